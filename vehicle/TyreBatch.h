#pragma once

#include "vehicle/Surface.h"
#include "vehicle/TyreModel.h"

namespace Ruvex {

// Evaluates up to four tyres at once, lane by lane with the very operations of
// TyreModel::Evaluate, so the results are the same to the bit; only faster.
class TyreBatch {
public:
    static constexpr int kLanes = 4;

    // Adds a tyre with its surface and tread speed (w x loaded radius); false when full.
    bool Add(TyreModel& tyre, const IMaterial& material, float treadSpeed);
    int Count() const { return m_count; }
    // Evaluates every added tyre and empties the batch.
    void Evaluate();

private:
    TyreState* m_states[kLanes] = {};
    float m_mu[kLanes] = {};
    float m_sf[kLanes] = {};
    bool m_soft[kLanes] = {};
    int m_count = 0;
};

} // namespace Ruvex
