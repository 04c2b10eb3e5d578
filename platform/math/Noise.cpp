/*
 * Turns a 2D point into a smooth pseudo-random value: the point's cell picks four corner gradients
 * through a shuffled table, and their contributions are blended across the cell. The table is
 * built on the first call and only read afterwards, so no call affects the result of another.
 */
#include "platform/math/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace Platform {

namespace {

// A fixed permutation of 0..255, shuffled once by a fixed-seed generator, doubled to skip wraps.
struct Permutation {
    std::array<std::uint8_t, 512> p{};
    Permutation() {
        std::array<std::uint8_t, 256> base{};
        for (int i = 0; i < 256; ++i) base[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        std::uint32_t s = 0x9E3779B9u;
        for (int i = 255; i > 0; --i) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            std::size_t j = s % static_cast<std::uint32_t>(i + 1);
            // Swapping with a slot in 0..i keeps base a permutation whatever s yields; each byte
            // value still occurs once.
            std::swap(base[static_cast<std::size_t>(i)], base[j]);
        }
        for (std::size_t i = 0; i < 512; ++i) p[i] = base[i & 255];
    }
};

const Permutation& Table() {
    static const Permutation table;
    return table;
}

// Runs from 0 to 1 with zero slope and curvature at both ends, so neighbouring cells join without
// a crease; Fade(0.5) is 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Grad(int hash, float x, float y) {
    switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}

} // namespace

float PerlinNoise(float x, float y) {
    // Converting NaN or infinity to int below would be undefined, so such input gets the middle
    // value.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const auto& p = Table().p;
    float fx = std::floor(x);
    float fy = std::floor(y);
    // The lattice repeats every 256 cells; fmod stays exact even for huge inputs.
    int xi = static_cast<int>(std::fmod(fx, 256.0f));
    int yi = static_cast<int>(std::fmod(fy, 256.0f));
    // fmod keeps the sign of its input: cell -1 stays -1 and becomes 255 here, a valid index.
    if (xi < 0) xi += 256;
    if (yi < 0) yi += 256;
    float dx = x - fx;
    float dy = y - fy;
    float u = Fade(dx);
    float v = Fade(dy);
    // The largest index used is 255 + 255 + 1 = 511, the table's last entry.
    int aa = p[static_cast<std::size_t>(p[static_cast<std::size_t>(xi)] + yi)];
    int ab = p[static_cast<std::size_t>(p[static_cast<std::size_t>(xi)] + yi + 1)];
    int ba = p[static_cast<std::size_t>(p[static_cast<std::size_t>(xi + 1)] + yi)];
    int bb = p[static_cast<std::size_t>(p[static_cast<std::size_t>(xi + 1)] + yi + 1)];
    float x1 = Grad(aa, dx, dy) + u * (Grad(ba, dx - 1.0f, dy) - Grad(aa, dx, dy));
    float x2 = Grad(ab, dx, dy - 1.0f) + u * (Grad(bb, dx - 1.0f, dy - 1.0f) - Grad(ab, dx, dy - 1.0f));
    float n = x1 + v * (x2 - x1);
    // Raw range is about -1..1.
    float r = (n + 1.0f) * 0.5f;
    return r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
}

} // namespace Platform
