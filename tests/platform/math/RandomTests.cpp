/*
 * Tests the random number source by its properties, not by stored outputs: repeatability, ranges
 * and lack of bias. The generators here get fixed seeds, so a failure repeats from run to run; the
 * crypto bytes take no seed and are checked for success and for two fills that differ.
 */
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

using namespace Platform;

TEST(MathRandom, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    std::vector<std::uint32_t> first;
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        std::uint32_t x = a.NextUInt();
        first.push_back(x);
        EXPECT_EQ(x, b.NextUInt());
        // One differing draw in the hundred is enough, since two seeds may agree on single values
        // by chance.
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
    a.Seed(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextUInt(), first[static_cast<std::size_t>(i)]);

    Random d(7);
    d.NextUInt();
    // Saved after one draw, so restoring has to resume in mid-sequence; going back to the seed
    // would replay the first draw.
    Random::State saved = d.GetState();
    std::uint32_t next = d.NextUInt();
    d.SetState(saved);
    EXPECT_EQ(d.NextUInt(), next);
    EXPECT_EQ(&Random::Engine(), &Random::Engine());
}

TEST(MathRandom, IntRangeExcludesTheTopAndReachesEveryOtherValue) {
    Random r(1);
    std::array<int, 6> counts{};
    for (int i = 0; i < 6000; ++i) {
        int v = r.Range(-2, 4);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 4);
        // Adding 2 maps -2..3 onto the slots 0..5. The ASSERTs above leave the test before a bad
        // value could index outside the array.
        ++counts[static_cast<std::size_t>(v + 2)];
    }
    for (int n : counts) EXPECT_GT(n, 800);  // about 1000 each
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 3), 5);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(r.Range(9, 10), 9);
    for (int i = 0; i < 100; ++i) {
        // The width of this range, 2^32 - 1, does not fit in an int, so computing it in signed
        // arithmetic would overflow.
        int v = r.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(MathRandom, FloatRangeAndValueIncludeBothEnds) {
    Random r(3);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::fmin(lo, v);
        hi = std::fmax(hi, v);
        float f = r.Range(-3.0f, 2.0f);
        ASSERT_GE(f, -3.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

TEST(MathRandom, SpherePoints) {
    Random r(11);
    Vec3 sum;
    Vec3 turned;
    for (int i = 0; i < 2000; ++i) {
        Vec3 in = r.InsideUnitSphere();
        ASSERT_LE(in.SqrMagnitude(), 1.0f);
        Vec3 on = r.OnUnitSphere();
        ASSERT_NEAR(on.Magnitude(), 1.0f, 1e-5f);
        sum += on;
        ASSERT_LE(r.InsideUnitCircle().SqrMagnitude(), 1.0f);
        Quat q = r.Rotation();
        ASSERT_NEAR(Quat::Dot(q, q), 1.0f, 1e-5f);
        turned += q * Vec3::Forward();
    }
    // No preferred direction.
    EXPECT_LT((sum / 2000.0f).Magnitude(), 0.1f);
    // The mean of 2000 independent unit vectors is about 1/sqrt(2000) = 0.022 long, well under
    // 0.1.
    EXPECT_LT((turned / 2000.0f).Magnitude(), 0.1f);
}

TEST(MathRandom, CryptoBytesFillTheBuffer) {
    std::array<std::uint8_t, 32> a{}, b{};
    ASSERT_TRUE(CryptoRandomBytes(a));
    ASSERT_TRUE(CryptoRandomBytes(b));
    EXPECT_NE(a, b);
    EXPECT_TRUE(CryptoRandomBytes(std::span<std::uint8_t>()));
}
