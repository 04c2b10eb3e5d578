/*
 * Perlin noise is sampled over a grid that includes negative x, checking range, repeatability and
 * smoothness, then at special inputs.
 */
#include "platform/math/Noise.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform;

TEST(MathNoise, PerlinIsBoundedSmoothAndRepeatable) {
    // Each starts at the opposite end of the range, so the samples pull them apart.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) {
            float x = i * 0.137f - 13.0f, y = j * 0.091f + 5.5f;
            float n = PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lo = std::fmin(lo, n);
            hi = std::fmax(hi, n);
            ASSERT_EQ(n, PerlinNoise(x, y));
            // Small steps give small changes.
            ASSERT_LT(std::fabs(PerlinNoise(x + 1e-3f, y) - n), 0.01f);
        }
    // It really varies.
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    // Whole-number coordinates land on lattice points, where the noise sits at its midpoint.
    EXPECT_EQ(PerlinNoise(3, 7), 0.5f);
    EXPECT_EQ(PerlinNoise(-20, 0), 0.5f);
    // Coordinates far beyond integer range must still give a value from 0 to 1.
    float far = PerlinNoise(1e20f, -3e19f);
    EXPECT_GE(far, 0.0f);
    EXPECT_LE(far, 1.0f);
    EXPECT_EQ(PerlinNoise(NAN, 0), 0.5f);
}
