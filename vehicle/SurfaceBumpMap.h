#pragma once

#include "platform/math/Vec2.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Ruvex {

// MT19937 with the standard seeding and tempering.
class MersenneTwister {
public:
    explicit MersenneTwister(uint32_t seed = 5489u) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextUInt();

private:
    std::array<uint32_t, 624> m_state{};
    int m_index = 624;
};

// A fixed field of smooth bumps in 0..1 that roughens the ground under the tyres.
class SurfaceBumpMap {
public:
    SurfaceBumpMap();

    // Height at world (x, z) within [min, max]; the field repeats every scale - offset metres.
    float Sample(float x, float z, float min, float max, Platform::Vec2 offset, Platform::Vec2 scale) const;

    float Cell(int row, int column) const;
    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<float>& values() const { return m_values; }

    // Built once, on first use.
    static const SurfaceBumpMap& Shared();

private:
    void AddBump(int cx, int cy, int radius, float amplitude);
    void Smooth(int radius);

    int m_width = 128;
    int m_height = 128;
    std::vector<float> m_values;
    MersenneTwister m_random;
};

} // namespace Ruvex
