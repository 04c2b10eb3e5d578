/*
 * Builds a repeating grid of bump heights from a fixed-seed random sequence and reads it with
 * bilinear interpolation. The constructor adds round bumps in three passes, then smooths and caps
 * the grid. Cell indices wrap at the edges, so the field tiles without seams. The heights depend
 * on the order of the random draws, so reordering them changes the ground.
 */
#include "vehicle/SurfaceBumpMap.h"

#include <cmath>

namespace Ruvex {

void MersenneTwister::Seed(uint32_t seed)
{
    m_state[0] = seed;
    for (uint32_t i = 1; i < 624; ++i)
        m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + i;
    // Index 624 marks the block as used up, so the next draw renews all the words before handing
    // one out.
    m_index = 624;
}

uint32_t MersenneTwister::NextUInt()
{
    if (m_index >= 624) {
        for (int i = 0; i < 624; ++i) {
            // The block is renewed in place, so later entries read words already renewed: from i =
            // 227 on, (i + 397) % 624 wraps to 0 and up.
            uint32_t y = (m_state[i] & 0x80000000u) | (m_state[(i + 1) % 624] & 0x7fffffffu);
            uint32_t next = m_state[(i + 397) % 624] ^ (y >> 1);
            if (y & 1u) next ^= 0x9908b0dfu;
            m_state[i] = next;
        }
        m_index = 0;
    }
    uint32_t y = m_state[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

namespace {

int Wrap(int i, int n)
{
    // A C++ remainder takes the sign of i: -1 % 128 is -1, which becomes 127.
    int r = i % n;
    return r < 0 ? r + n : r;
}

} // namespace

SurfaceBumpMap::SurfaceBumpMap() : m_values(static_cast<size_t>(m_width * m_height), 0.0f), m_random(5489u)
{
    struct Pass {
        int count;
        int radius;
        uint32_t modulus;
    };
    const Pass passes[] = {{10, 20, 2000u}, {20, 15, 1500u}, {50, 5, 600u}};
    for (const Pass& pass : passes) {
        for (int k = 0; k < pass.count; ++k) {
            int cx = static_cast<int>(m_random.NextUInt() % static_cast<uint32_t>(m_width));
            int cy = static_cast<int>(m_random.NextUInt() % static_cast<uint32_t>(m_height));
            // The modulus sets the tallest bump of a pass: 2000 gives 0 to 1999 / 999, about 2,
            // and 600 gives up to about 0.6.
            float amplitude = static_cast<float>(m_random.NextUInt() % pass.modulus) / 999.0f;
            AddBump(cx, cy, pass.radius, amplitude);
        }
    }
    Smooth(5);
}

void SurfaceBumpMap::AddBump(int cx, int cy, int radius, float amplitude)
{
    float r = static_cast<float>(radius);
    for (int i = cy - radius; i <= cy + radius; ++i) {
        for (int j = cx - radius; j <= cx + radius; ++j) {
            float di = static_cast<float>(cy - i);
            float dj = static_cast<float>(cx - j);
            float d = std::sqrt(di * di + dj * dj) / r;
            // Parabolic profile: full amplitude at the centre, 0.75 of it at half the radius,
            // nothing at the rim. Overlapping bumps add up.
            if (d <= 1.001f)
                m_values[static_cast<size_t>(Wrap(j, m_width) + Wrap(i, m_height) * m_width)] +=
                    (1.0f - d * d) * amplitude;
        }
    }
}

void SurfaceBumpMap::Smooth(int radius)
{
    // Averages go to a second grid, since writing in place would mix smoothed cells into later
    // sums.
    std::vector<float> smoothed(m_values.size(), 0.0f);
    float r = static_cast<float>(radius);
    for (int row = 0; row < m_height; ++row) {
        for (int col = 0; col < m_width; ++col) {
            float sum = 0.0f;
            float weights = 0.0f;
            for (int i = row - radius; i <= row + radius; ++i) {
                for (int j = col - radius; j <= col + radius; ++j) {
                    float di = static_cast<float>(row - i);
                    float dj = static_cast<float>(col - j);
                    float d = std::sqrt(di * di + dj * dj) / r;
                    if (d > 1.001f) continue;
                    float weight = 1.0f - d;
                    sum += weight * Cell(i, j);
                    weights += weight;
                }
            }
            float mean = weights > 0.0f ? sum / weights : 0.0f;
            smoothed[static_cast<size_t>(col + row * m_width)] = mean > 1.0f ? 1.0f : mean;
        }
    }
    m_values.swap(smoothed);
}

float SurfaceBumpMap::Cell(int row, int column) const
{
    return m_values[static_cast<size_t>(Wrap(column, m_width) + Wrap(row, m_height) * m_width)];
}

float SurfaceBumpMap::Sample(float x, float z, float min, float max, Platform::Vec2 offset,
                             Platform::Vec2 scale) const
{
    float fh = static_cast<float>(m_height);
    float fw = static_cast<float>(m_width);
    // Grid values sit at cell centres: with offset 0, scale 30 and 128 cells, z = 0 gives v =
    // -0.5, so a is -1, which wraps to row 127, and fv is 0.5.
    float v = ((z - offset.y) / (scale.y - offset.y) - 0.5f / fh) * fh;
    float u = ((x - offset.x) / (scale.x - offset.x) - 0.5f / fw) * fw;
    float a = std::floor(v);
    float b = std::floor(u);
    float fv = v - a;
    float fu = u - b;
    // Equal scale and offset or a non-finite position end here, before a cast to int that would be
    // undefined for them.
    if (!std::isfinite(a) || !std::isfinite(b)) return min;
    // Far from the origin the cell index would overflow an int; the field repeats anyway.
    int ia = Wrap(static_cast<int>(std::fmod(a, fh)), m_height);
    int ib = Wrap(static_cast<int>(std::fmod(b, fw)), m_width);
    float g = (1.0f - fu) * ((1.0f - fv) * Cell(ia, ib) + fv * Cell(ia + 1, ib)) +
              fu * ((1.0f - fv) * Cell(ia, ib + 1) + fv * Cell(ia + 1, ib + 1));
    return min + (max - min) * g;
}

const SurfaceBumpMap& SurfaceBumpMap::Shared()
{
    static const SurfaceBumpMap map;
    return map;
}

} // namespace Ruvex
