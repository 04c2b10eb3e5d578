#pragma once

#include "platform/math/Vec3.h"

#include <array>
#include <vector>

namespace Ruvex {

class CarCore;

// An engine's list of car cores, stepped in order once per physics step.
class VehicleWorld {
public:
    static constexpr int kBatchSize = 200;

    static VehicleWorld& Instance();

    void AddCar(CarCore* car);
    void RemoveCar(CarCore* car);
    const std::vector<CarCore*>& Cars() const { return m_cars; }

    // Each car completely, in list order: pre-step, its sub-steps, post-step.
    void Step(const Platform::Vec3& gravity, float dt);
    // Stepped in batches of up to 200; the sizes of the last step's batches, for checks.
    const std::vector<int>& LastBatchSizes() const { return m_lastBatches; }

    // Stored and reported only: the kit steps on the calling thread.
    int numThreads = -1;
    bool useMultiThreading = true;
    static int MinimumWorkerCount();

    VehicleWorld();

private:
    void StepBatch(const Platform::Vec3& gravity, float dt, float invDt, int count);

    std::vector<CarCore*> m_cars;
    std::array<CarCore*, kBatchSize> m_batch{};
    std::array<int, kBatchSize> m_steps{};  // each batched car's sub-steps for this step
    std::vector<int> m_lastBatches;
};

} // namespace Ruvex
