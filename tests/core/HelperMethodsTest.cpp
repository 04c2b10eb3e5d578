/*
 * Checks the numeric, spring, matrix, text and random helpers of HelperMethods against results
 * that can be worked out by hand. The helpers are called directly; the spring and matrix ones also
 * hand results back through reference arguments, which the tests check or reset between calls. Bad
 * input is judged by its fallback result together with what a LogCapture recorded, so a capture is
 * opened shortly before the calls it should count. The shuffle test depends on the shared Platform
 * random engine and seeds it again before the run it compares.
 */
#include "core/HelperMethods.h"
#include "platform/engine/Log.h"
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Vec3;

// NaN compares unequal even to itself, so the tests that feed it in compare the helper's output
// with a fixed value instead.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(HelperMethods, RemapForms)
{
    EXPECT_FLOAT_EQ(HelperMethods::Remap(5, 0, 10), 0.5f);
    EXPECT_FLOAT_EQ(HelperMethods::Remap(15, 0, 10, true), 1.0f);
    EXPECT_FLOAT_EQ(HelperMethods::Remap(-5, 0, 10, true), 0.0f);
    // With clamp off the fraction may leave 0..1: 15 in 0..10 is 1.5. The same input with clamp on
    // stops at 1.
    EXPECT_FLOAT_EQ(HelperMethods::Remap(15, 0, 10, false), 1.5f);
    EXPECT_FLOAT_EQ(HelperMethods::Remap(5, 0, 10, 100.0f, 200.0f), 150.0f);
    // 20 in 0..10 is the fraction 2, which would map to 300; clamping holds the result at the
    // upper target, 200.
    EXPECT_FLOAT_EQ(HelperMethods::Remap(20, 0, 10, 100.0f, 200.0f, true), 200.0f);
    // Smoothing inside the target range: 0.25 -> 3(0.25)^2 - 2(0.25)^3.
    EXPECT_FLOAT_EQ(HelperMethods::Remap(2.5f, 0, 10, false, true), 0.15625f);
    // Smoothing acts on the fraction before it is mapped to the target: 10 + 10 x 0.15625 =
    // 11.5625.
    EXPECT_FLOAT_EQ(HelperMethods::Remap(2.5f, 0, 10, 10.0f, 20.0f, false, true), 11.5625f);
    // Outside the target range smoothing leaves the value alone.
    EXPECT_FLOAT_EQ(HelperMethods::Remap(12, 0, 10, false, true), 1.2f);
}

TEST(HelperMethods, RemapRefusesInvalidNumbers)
{
    {
        LogCapture log;
        EXPECT_EQ(HelperMethods::Remap(kNaN, 0, 1), 0.0f);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "NAN Value!"));
    }
    {
        // A block of its own ends the NaN capture first, so the single-entry check here counts
        // just this call's message.
        LogCapture log;
        // An empty source range divides 0 by 0. The helper turns that into 0 and one error rather
        // than passing NaN on.
        EXPECT_EQ(HelperMethods::Remap(1, 1, 1), 0.0f);
        ASSERT_EQ(log.Entries().size(), 1u);
        // The whole message is compared, so its double spaces and the capitalised False are part
        // of what must stay unchanged.
        EXPECT_EQ(log.Entries()[0].text, "HelperMethods.Remap is not returning a valid number!  value:1  fromLow: 1  "
                                         "fromHigh: 1  toHigh: 1  clamp: False  smoothStep: False");
    }
}

TEST(HelperMethods, RoundingAndWrapping)
{
    // Halves go to the even multiple: 25 / 10 = 2.5 becomes 2, so 20, while 35 / 10 = 3.5 becomes
    // 4, so 40.
    EXPECT_EQ(HelperMethods::RoundToNearest(25, 10), 20.0f);
    EXPECT_EQ(HelperMethods::RoundToNearest(35, 10), 40.0f);
    EXPECT_EQ(HelperMethods::RoundToNearest(36, 10), 40.0f);
    // 0.37 / 0.25 = 1.48 rounds to 1 step, so the result is 0.25.
    EXPECT_FLOAT_EQ(HelperMethods::RoundToNearest(0.37f, 0.25f), 0.25f);

    struct Case {
        int value, min, max, expected;
    };
    // Both ends belong to the range, so 0..9 holds 10 numbers: -11 + 20 = 9 and 23 - 20 = 3. The
    // range 0..INT32_MAX holds 2^31 numbers, more than an int can count, so the last case passes
    // only if the span is worked out in a wider type: -2^31 + 2^31 = 0.
    const Case cases[] = {{-1, 0, 9, 9}, {10, 0, 9, 0}, {5, 0, 9, 5}, {-11, 0, 9, 9}, {23, 0, 9, 3},
                          {7, 5, 7, 7}, {8, 5, 7, 5}, {4, 5, 7, 7}, {3, 3, 3, 3}, {INT32_MIN, 0, INT32_MAX, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(HelperMethods::WrapNumber(c.value, c.min, c.max), c.expected) << c.value << " in " << c.min << ".." << c.max;
    // The two-argument form starts its range at 0, so -1 wraps to the top of 0..4.
    EXPECT_EQ(HelperMethods::WrapNumber(-1, 4), 4);

    // Opened after the valid wraps, so the count covers just the call whose minimum lies above its
    // maximum. That call falls back to the minimum, 5.
    LogCapture log;
    EXPECT_EQ(HelperMethods::WrapNumber(3, 5, 4), 5);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(HelperMethods, CurvesThroughTheirPoints)
{
    const Vec3 p0(0, 0, 0), p1(1, 2, 0), p2(3, 2, 0), p3(4, 0, 0);
    EXPECT_EQ(HelperMethods::Bezier(p0, p1, p2, p3, 0), p0);
    EXPECT_EQ(HelperMethods::Bezier(p0, p1, p2, p3, 1), p3);
    // Halfway, the four points weigh 1, 3, 3 and 1 eighths: x = (0 + 3 + 9 + 4) / 8 = 2 and y = (0
    // + 6 + 6 + 0) / 8 = 1.5.
    Vec3 mid = HelperMethods::Bezier(p0, p1, p2, p3, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 2.0f);
    EXPECT_FLOAT_EQ(mid.y, 1.5f);

    // Unlike the Bezier curve, this one runs from the second point to the third; the outer two
    // only shape it. Halfway the weights are -1, 9, 9 and -1 sixteenths: (0 + 9 + 27 - 4) / 16 =
    // 2.
    EXPECT_FLOAT_EQ(HelperMethods::Catmullrom(0, 1, 3, 4, 0), 1.0f);
    EXPECT_FLOAT_EQ(HelperMethods::Catmullrom(0, 1, 3, 4, 1), 3.0f);
    EXPECT_FLOAT_EQ(HelperMethods::Catmullrom(0, 1, 3, 4, 0.5f), 2.0f);
    Vec3 c = HelperMethods::Catmullrom(Vec3(0, 0, 0), Vec3(1, 1, 1), Vec3(3, 2, 1), Vec3(4, 3, 1), 1);
    EXPECT_EQ(c, Vec3(3, 2, 1));
}

TEST(HelperMethods, ClampSoftBendsPastTheEdges)
{
    EXPECT_EQ(HelperMethods::ClampSoft(5, 0, 10, 2), 5.0f);
    EXPECT_EQ(HelperMethods::ClampSoft(0, 0, 10, 2), 0.0f);
    // 12 lies 2 past the edge and the softness is 2, so the overshoot becomes atan(2 / 2) x 2,
    // about 1.57.
    EXPECT_FLOAT_EQ(HelperMethods::ClampSoft(12, 0, 10, 2), 10.0f + std::atan(1.0f) * 2.0f);
    EXPECT_FLOAT_EQ(HelperMethods::ClampSoft(-2, 0, 10, 2), -std::atan(1.0f) * 2.0f);
    // Since atan stays below pi / 2, the overshoot at softness 2 stays below pi however large the
    // input is.
    EXPECT_LT(HelperMethods::ClampSoft(1e9f, 0, 10, 2), 10.0f + 3.1416f);
}

TEST(HelperMethods, SpringStep)
{
    // k 10, z 0.1, dt 0.1: b = 1, c = 1.2, s = 1 / 2.2.
    float velocity = 0;
    // velocity is read and written by reference. The position moves with the new velocity, not the
    // old one: 0 + 0.1 x 10 / 2.2 = 1 / 2.2.
    float x = HelperMethods::Spring(0, 1, velocity, 10, 0.1f, 0.1f);
    EXPECT_FLOAT_EQ(x, 1.0f / 2.2f);
    EXPECT_FLOAT_EQ(velocity, 10.0f / 2.2f);
    // Goes on from the position and velocity left by the first step. 500 steps of 0.02 cover 10
    // units of time, enough for this damping to bring the spring to rest at its target.
    for (int i = 0; i < 500; ++i)
        x = HelperMethods::Spring(x, 1, velocity, 10, 0.5f, 0.02f);
    EXPECT_NEAR(x, 1.0f, 1e-4f);
    EXPECT_NEAR(velocity, 0.0f, 1e-3f);
}

TEST(HelperMethods, SpringAnglesTakeTheShortWay)
{
    float v = 0;
    // The gap is 20 rather than -340, and one step covers 1 / 2.2 of it as in SpringStep. The
    // result may run past 360 or below 0, since the target is moved next to the angle and not the
    // other way round.
    float a = HelperMethods::SpringAngle(350, 10, v, 10, 0.1f, 0.1f); // toward 370
    EXPECT_FLOAT_EQ(a, 350.0f + 20.0f / 2.2f);
    EXPECT_GT(v, 0.0f);
    // The speed carries over between calls, so it must be cleared or the previous spring would
    // push this one.
    v = 0;
    float b = HelperMethods::SpringAngle(10, 350, v, 10, 0.1f, 0.1f); // toward -10
    EXPECT_FLOAT_EQ(b, 10.0f - 20.0f / 2.2f);
    v = 0;
    // The same rule in whole turns: from 0.9 the short way to 0.1 is up by 0.2, not down by 0.8.
    float t = HelperMethods::SpringAngle01(0.9f, 0.1f, v, 10, 0.1f, 0.1f); // toward 1.1
    EXPECT_GT(t, 0.9f);
    EXPECT_GT(v, 0.0f);
}

TEST(HelperMethods, MatrixPieces)
{
    const Vec3 position(1, 2, 3);
    const Platform::Quat rotation = Platform::Quat::Euler(10, 90, 30);
    const Vec3 scale(2, 3, 4);
    const Platform::Mat4 m = Platform::Mat4::TRS(position, rotation, scale);
    Vec3 p, s;
    Platform::Quat q;
    HelperMethods::DecomposeMatrix(m, p, q, s);
    EXPECT_EQ(p, position);
    // Rotations are compared by the angle between them, because a quaternion and its negative are
    // the same rotation and their components need not match.
    EXPECT_LT(Platform::Quat::Angle(q, rotation), 0.05f);
    EXPECT_NEAR(s.x, 2.0f, 1e-5f);
    EXPECT_NEAR(s.y, 3.0f, 1e-5f);
    EXPECT_NEAR(s.z, 4.0f, 1e-5f);

    const Platform::Mat4 t = HelperMethods::TranslationMatrix(Vec3(5, 6, 7));
    // A point takes the translation; the direction on the next line must come through unchanged.
    EXPECT_EQ(t.MultiplyPoint3x4(Vec3(1, 1, 1)), Vec3(6, 7, 8));
    EXPECT_EQ(t.MultiplyVector(Vec3(1, 1, 1)), Vec3(1, 1, 1));
}

TEST(HelperMethods, SecondsTexts)
{
    struct Case {
        float seconds;
        const char* text;
    };
    // Rounding to hundredths comes before the split into minutes, so 59.999 carries over to
    // 01:00.00 instead of showing 60 seconds. Minutes are not turned into hours: 6000 seconds give
    // 100 minutes.
    const Case cases[] = {{75.126f, "01:15.13"}, {59.999f, "01:00.00"}, {0.0f, "00:00.00"},
                          {5.5f, "00:05.50"}, {3599.99f, "59:59.99"}, {6000.0f, "100:00.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(HelperMethods::SecondsToString(c.seconds), c.text) << c.seconds;

    EXPECT_EQ(HelperMethods::SecondsToStringDifference(5.25f), "[be0000]+05.250");
    EXPECT_EQ(HelperMethods::SecondsToStringDifference(0.0f), "[be0000]+00.000");
    EXPECT_EQ(HelperMethods::SecondsToStringDifference(59.5f), "[be0000]+59.500");
    EXPECT_EQ(HelperMethods::SecondsToStringDifference(60.0f), "");
    EXPECT_EQ(HelperMethods::SecondsToStringDifference(kNaN), "");
}

TEST(HelperMethods, TimeSpanTexts)
{
    // Parts go in as days, hours, minutes, seconds. The result of FromParts is dereferenced
    // unchecked, which holds as long as the tests pass parts that make a valid span.
    const auto span = [](int d, int h, int m, int s) { return *TimeSpan::FromParts(d, h, m, s); };
    // Just two units are shown, starting at the largest one that is not zero: 2 days 5 hours drops
    // the 7 minutes and 9 seconds.
    EXPECT_EQ(HelperMethods::TimeSpanToString(span(2, 5, 7, 9), "fff", "d", "h", "m", "s", "0"),
              "2[fff]d[-][fff] [-]5[fff]h[-]");
    EXPECT_EQ(HelperMethods::TimeSpanToString(span(0, 3, 4, 0), "c", "d", "h", "m", "s", "00"),
              "03[c]h[-][c] [-]04[c]m[-]");
    // The second unit is shown even when it is zero, here 0 seconds after 1 minute.
    EXPECT_EQ(HelperMethods::TimeSpanToString(span(0, 0, 1, 0), "c", "d", "h", "m", "s", ""), "1[c]m[-][c] [-]0[c]s[-]");
    EXPECT_EQ(HelperMethods::TimeSpanToString(span(0, 0, 0, 45), "c", "d", "h", "m", "s", "0"), "45[c]s[-]");
    EXPECT_EQ(HelperMethods::TimeSpanToString(span(0, 0, 0, 0), "c", "d", "h", "m", "s", "0"), "");
    EXPECT_EQ(HelperMethods::TimeSpanToString(TimeSpan(-TimeSpan::TicksPerHour), "c", "d", "h", "m", "s", "0"), "");

    // The short form keeps only the largest unit that is not zero and cuts the last letter of the
    // label when the count is 1, so Hours becomes Hour.
    EXPECT_EQ(HelperMethods::TimeSpanToStringShort(span(0, 1, 0, 0), "c", "Days", "Hours", "Minutes", "Seconds", "0"),
              "1[c] Hour[-]");
    EXPECT_EQ(HelperMethods::TimeSpanToStringShort(span(3, 1, 0, 0), "c", "Days", "Hours", "Minutes", "Seconds", "0"),
              "3[c] Days[-]");
    EXPECT_EQ(HelperMethods::TimeSpanToStringShort(span(0, 0, 0, 1), "c", "Days", "Hours", "Minutes", "Seconds", "0"),
              "1[c] Second[-]");
    // With no unit to pick, the number 0 stands alone, with a blank where the label would follow.
    EXPECT_EQ(HelperMethods::TimeSpanToStringShort(span(0, 0, 0, 0), "c", "Days", "Hours", "Minutes", "Seconds", "0"),
              "0[c] [-]");
}

TEST(HelperMethods, MoneyAndNumberTexts)
{
    EXPECT_EQ(HelperMethods::FloatToCurrency(1234567.0f), "1,234,567");
    // Halves round to the even number here too: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(HelperMethods::FloatToCurrency(2.5f), "2");
    EXPECT_EQ(HelperMethods::FloatToCurrency(3.5f), "4");
    EXPECT_EQ(HelperMethods::FloatToCurrency(-1500.0f), "-1,500");
    EXPECT_EQ(HelperMethods::FloatAbbreviated(999), "999");
    EXPECT_EQ(HelperMethods::FloatAbbreviated(1500), "1.5K");
    EXPECT_EQ(HelperMethods::FloatAbbreviated(12.25f), "12.25");
    // A caller's suffix replaces K, but the scale stays at thousands: 2000000 / 1000 = 2000,
    // written without a separator.
    EXPECT_EQ(HelperMethods::FloatAbbreviated(2000000, " thousand"), "2000 thousand");
}

TEST(HelperMethods, OrdinalsAndTrackNames)
{
    const char* suffixes[] = {"st", "nd", "rd", "th"};
    for (int place = 1; place <= 4; ++place)
        EXPECT_EQ(HelperMethods::OrdinalNumberLetterSuffix(place), suffixes[place - 1]);
    // Opened after places 1 to 4, so the two warnings counted below belong to 5 and 0.
    LogCapture log;
    EXPECT_EQ(HelperMethods::OrdinalNumberLetterSuffix(5), "");
    EXPECT_EQ(HelperMethods::OrdinalNumberLetterSuffix(0), "");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("Ordinal number out of programmed range!"));

    struct Case {
        TrackName track;
        const char* plain;
        const char* spaced;
    };
    const Case cases[] = {{TrackName::ConcreteRiver, "ConcreteRiver", "Concrete River"},
                          {TrackName::SanFrancisco, "SanFrancisco", "San Francisco"},
                          {TrackName::ShippingYard, "ShippingYard", "Shipping Yard"},
                          {TrackName::Tokyo, "Tokyo", "Tokyo"},
                          {static_cast<TrackName>(9), "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(HelperMethods::GetTrackName(c.track, false), c.plain);
        EXPECT_EQ(HelperMethods::GetTrackName(c.track, true), c.spaced);
    }
}

TEST(HelperMethods, RandomIntArrayIsAPermutationFromTheEngine)
{
    Platform::Random::Engine().Seed(42);
    std::vector<int> a = HelperMethods::randomIntArray(50);
    // Seeding the shared engine alike must give the same array again, which would fail if the
    // helper drew from a source of its own.
    Platform::Random::Engine().Seed(42);
    std::vector<int> b = HelperMethods::randomIntArray(50);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, the array must be exactly 0..49, so no number is missing or repeated.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
    // The fixed seed makes this repeatable: the run cannot now and then happen to produce the
    // sorted order.
    EXPECT_NE(a, sorted);
    EXPECT_TRUE(HelperMethods::randomIntArray(0).empty());
    EXPECT_EQ(HelperMethods::randomIntArray(1), std::vector<int>{0});
}

TEST(HelperMethods, TimeToTravelDistance)
{
    // Arguments are speed, acceleration and distance. Without acceleration this is 100 / 10 = 10.
    EXPECT_FLOAT_EQ(HelperMethods::CalculateTimeToTravelDistance(10, 0, 100), 10.0f);
    EXPECT_FLOAT_EQ(HelperMethods::CalculateTimeToTravelDistance(0, 2, 100), 10.0f);
    // Solves 24 = 10t + t^2, half the acceleration of 2 being 1; t = 2 gives 20 + 4.
    EXPECT_FLOAT_EQ(HelperMethods::CalculateTimeToTravelDistance(10, 2, 24), 2.0f);
    LogCapture log;
    // With no speed, acceleration or distance the result stays NaN and is only logged, unlike
    // Remap, which swaps NaN for 0.
    EXPECT_TRUE(std::isnan(HelperMethods::CalculateTimeToTravelDistance(0, 0, 0)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CalculateTimeToTravelDistance is NaN!"));
}

} // namespace
