#include "vehicle/TyreModel.h"
#include "vehicle/VehicleMath.h"

#include "VehicleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

using namespace Ruvex;
using VehicleTest::TestMaterial;

namespace {

struct ForceCase {
    TyreType type;
    float width, profile, radius;
    SurfaceType surface;
    float surfaceFriction;
    bool afterCombinedLimit;  // longitudinal shape as the first combined-limit step leaves it
    float kappa, alpha, fz, gamma;
    float bestSlipRatio, bestSlipAngle;  // peaks of the previous evaluation
    float treadSpeed;
    float fx, fy, nextBestSlipRatio, nextBestSlipAngle;
};

// Reference values worked out in double precision from the curve, load, camber and
// combined-slip rules, one compound, load and surface per row.
const ForceCase kForceCases[] = {
    {TyreType::Sport, 225, 60, 0.3382f, SurfaceType::Asphalt, 1, true, 5, 3, 3, 0, 10, 10, 20, 3586.38f, 2868.12f, 7.21238f, 7.0203f},
    {TyreType::Sport, 225, 60, 0.3382f, SurfaceType::Asphalt, 1, true, -8, -2, 4.5f, -1.5f, 10, 10, 5, -5201.27f, -2979.36f, 6.62762f, 6.97019f},
    {TyreType::Sport, 225, 45, 0.3f, SurfaceType::Asphalt, 1, true, 2, 12, 2, 3, 8, 6, 40, 271.794f, 2195.37f, 5.79443f, 7.10216f},
    {TyreType::Sport, 225, 60, 0.3382f, SurfaceType::Asphalt, 1, false, 5, 3, 3, 0, 10, 10, 20, 0, 2868.12f, 0.001f, 7.0203f},
    {TyreType::Sport, 345, 60, 0.36f, SurfaceType::Earth, 1, true, -4, 7, 6, -3, 9, 7, 65, -1426.62f, 3451.3f, 2.89375f, 4.01025f},
    {TyreType::Racing, 255, 40, 0.33f, SurfaceType::Asphalt, 1, false, 6, 4, 3.5f, -2.5f, 10, 10, 15, 5379.69f, 4365.86f, 10.7342f, 8.50053f},
    {TyreType::Racing, 255, 40, 0.33f, SurfaceType::Asphalt, 0.9f, true, -30, 1, 3.5f, 0, 10, 10, 70, -3562.21f, 106.63f, 6.98429f, 6.69387f},
    {TyreType::Drag, 345, 60, 0.36f, SurfaceType::Asphalt, 1, false, 12, 0.5f, 5, 0, 10, 10, 30, 7372.97f, 361.18f, 8.01863f, 8.88721f},
    {TyreType::Drag, 165, 30, 0.25f, SurfaceType::Ice, 1, true, 150, -4, 1.5f, 4.5f, 10, 10, 3, 141.816f, -1.82865f, 1.32022f, 0.913743f},
    {TyreType::Snow, 205, 55, 0.31f, SurfaceType::Snow, 1, true, 4, 5, 2.5f, 1, 10, 10, 10, 881.382f, 794.367f, 2.09408f, 2.13877f},
    {TyreType::AllSeason, 215, 50, 0.32f, SurfaceType::Asphalt, 1, true, -3, -6, 3, 0, 10, 10, 12, -2744.26f, -2866.27f, 5.01776f, 5.58771f},
    {TyreType::Sport, 225, 60, 0.3382f, SurfaceType::Sand, 1, true, 7, 8, 4, 0, 10, 10, 8, 1909.13f, 2621.62f, 4.5032f, 5.51993f},
    {TyreType::Sport, 225, 60, 0.3382f, SurfaceType::Grass, 0.8f, true, 20, 15, 3, 2.5f, 10, 10, 0, 1266.03f, 993.797f, 3.72797f, 4.31934f},
};

void ExpectNear(float expected, float actual, const char* what, int row)
{
    float tolerance = std::fmax(std::fabs(expected) * 2e-4f, 0.02f);
    EXPECT_NEAR(expected, actual, tolerance) << what << " in row " << row;
}

} // namespace

TEST(TyreModel, ForcesMatchReferenceValuesForEachCompound)
{
    int row = 0;
    for (const ForceCase& c : kForceCases) {
        TyreModel tyre;
        tyre.Build(c.type, c.width, c.profile, c.radius);
        TyreState& s = tyre.state;
        if (c.afterCombinedLimit) s.CombinedLimit(0, 0, {}, {}, {}, 0);
        s.bestSlipRatio = c.bestSlipRatio;
        s.bestSlipAngle = c.bestSlipAngle;
        s.kappa = c.kappa;
        s.alpha = c.alpha;
        s.fz = c.fz;
        s.gamma = c.gamma;
        TestMaterial ground(c.surface, c.surfaceFriction);
        tyre.Evaluate(ground, c.treadSpeed);
        ExpectNear(c.fx, s.fx, "fx", row);
        ExpectNear(c.fy, s.fy, "fy", row);
        ExpectNear(c.nextBestSlipRatio, s.bestSlipRatio, "best slip ratio", row);
        ExpectNear(c.nextBestSlipAngle, s.bestSlipAngle, "best slip angle", row);
        ++row;
    }
}

TEST(TyreModel, ScalingCornersAndNominalLoad)
{
    TyreModel tyre;
    tyre.Build(TyreType::Sport, 225, 45, 0.27f);
    EXPECT_FLOAT_EQ(1.0f, tyre.state.nominalLoad);

    tyre.Build(TyreType::Sport, 165, 30, 0.27f);  // last corner
    EXPECT_FLOAT_EQ(1350.0f, tyre.state.longFriction);
    EXPECT_FLOAT_EQ(550.0f, tyre.state.longStiffnessLin);
    tyre.Build(TyreType::Sport, 345, 60, 0.27f);  // first corner
    EXPECT_FLOAT_EQ(1500.0f, tyre.state.longFriction);
    EXPECT_FLOAT_EQ(600.0f, tyre.state.longStiffnessLin);

    // A radius below 1 cm counts as the nominal one.
    tyre.Build(TyreType::Racing, 450, 45, 0.005f);
    EXPECT_FLOAT_EQ(2.0f, tyre.state.nominalLoad);
    EXPECT_FLOAT_EQ(1675.0f * 2.0f, tyre.state.latStiffnessMax);
}

TEST(TyreModel, GripTablesPerCompound)
{
    struct Row {
        TyreType type;
        float asphalt, grass, ice;
    };
    const Row rows[] = {{TyreType::Sport, 1.0f, 0.6f, 0.1f},
                        {TyreType::Racing, 1.0f, 0.5f, 0.1f},
                        {TyreType::Drag, 1.0f, 0.5f, 0.1f},
                        {TyreType::AllSeason, 0.8f, 0.7f, 0.1f},
                        {TyreType::Snow, 0.7f, 0.7f, 0.25f}};
    for (const Row& r : rows) {
        TyreModel tyre;
        tyre.Build(r.type, 225, 60, 0.33f);
        EXPECT_EQ(r.type, tyre.tyreType);
        EXPECT_FLOAT_EQ(r.asphalt, tyre.SurfaceGrip(SurfaceType::Asphalt));
        EXPECT_FLOAT_EQ(r.grass, tyre.SurfaceGrip(SurfaceType::Grass));
        EXPECT_FLOAT_EQ(r.ice, tyre.SurfaceGrip(SurfaceType::Ice));
    }
    // Snow and all-season tyres keep the sport curves.
    TyreModel sport, snow;
    sport.Build(TyreType::Sport, 225, 60, 0.33f);
    snow.Build(TyreType::Snow, 225, 60, 0.33f);
    EXPECT_EQ(sport.state.latFriction, snow.state.latFriction);
    EXPECT_EQ(sport.state.longStiffnessLin, snow.state.longStiffnessLin);
    // A surface value outside the six types grips like asphalt instead of reading past the table.
    EXPECT_FLOAT_EQ(0.7f, snow.SurfaceGrip(static_cast<SurfaceType>(9)));
}

TEST(TyreModel, FreshSportTyreHasNoLongitudinalForceUntilTheFirstCombinedLimit)
{
    TyreModel tyre;
    TyreState& s = tyre.state;
    s.kappa = 5;
    s.alpha = 0;
    s.fz = 3;
    TestMaterial asphalt;
    tyre.Evaluate(asphalt, 10);
    EXPECT_EQ(0.0f, s.fx);
    EXPECT_FLOAT_EQ(0.001f, s.bestSlipRatio);

    s.CombinedLimit(s.fx, s.fy, {}, {}, {}, 0);
    EXPECT_FLOAT_EQ(1.45f, s.longShape);
    EXPECT_FLOAT_EQ(1300.0f, s.longFriction);

    // Past the lateral peak the longitudinal shape moves to its high-slip values.
    TyreModel racing;
    racing.Build(TyreType::Drag, 225, 60, 0.33f);
    racing.state.normSlipAngle = 1.5f;
    racing.state.CombinedLimit(0, 0, {}, {}, {}, 0);
    EXPECT_FLOAT_EQ(1.8f, racing.state.longShape);
    EXPECT_FLOAT_EQ(3000.0f, racing.state.longFriction);
}

TEST(TyreModel, CombinedSlipRescalesOnlyPastTheCircle)
{
    // Exactly on the circle: nothing is rescaled.
    TyreModel a;
    a.state.CombinedLimit(0, 0, {}, {}, {}, 0);
    a.state.bestSlipRatio = 10;
    a.state.bestSlipAngle = 10;
    a.state.kappa = 10;
    a.state.alpha = 0;
    a.state.fz = 3;
    TestMaterial asphalt;
    a.Evaluate(asphalt, 0);
    EXPECT_FLOAT_EQ(1.0f, a.state.normSlipRatio);
    EXPECT_FLOAT_EQ(0.0f, a.state.normSlipAngle);
    EXPECT_FLOAT_EQ(10.0f, a.state.kappa);
    EXPECT_FLOAT_EQ(0.0f, a.state.alpha);
    EXPECT_FLOAT_EQ((1.0f - 0.9f) * 0.7f, a.state.skidTarget[0]);

    // Past it, both slips move onto the combined level and the forces are shared.
    TyreModel b;
    b.state.CombinedLimit(0, 0, {}, {}, {}, 0);
    b.state.bestSlipRatio = 10;
    b.state.bestSlipAngle = 10;
    b.state.kappa = -12;
    b.state.alpha = 16;
    b.state.fz = 3;
    b.Evaluate(asphalt, 0);
    EXPECT_FLOAT_EQ(-20.0f, b.state.kappa);
    EXPECT_FLOAT_EQ(20.0f, b.state.alpha);
    EXPECT_FLOAT_EQ(std::fmin((2.0f - 0.9f) * 0.7f, 1.5f), b.state.skidTarget[1]);
    EXPECT_LT(b.state.fx, 0.0f);
    EXPECT_GT(b.state.fy, 0.0f);

    // A slip ratio beyond 100 percent is clamped in the curve.
    TyreModel c1, c2;
    for (TyreModel* t : {&c1, &c2}) {
        t->state.CombinedLimit(0, 0, {}, {}, {}, 0);
        t->state.bestSlipRatio = 200;
        t->state.bestSlipAngle = 10;
        t->state.fz = 3;
    }
    c1.state.kappa = 100;
    c2.state.kappa = 180;
    c1.Evaluate(asphalt, 0);
    c2.Evaluate(asphalt, 0);
    EXPECT_FLOAT_EQ(c1.state.fx, c2.state.fx);
}

TEST(TyreModel, SpeedFactorFollowsTreadSpeed)
{
    struct Row {
        float tread;
        float factor;
    };
    const Row rows[] = {{0, 1.02f}, {10, 1.0f}, {-10, 1.0f}, {35, 0.95f}, {60, 0.9f}, {90, 0.9f}};
    for (const Row& r : rows) {
        // The lateral force at a small slip angle scales with the peak D, which carries the factor.
        TyreModel tyre;
        tyre.state.fz = 3;
        tyre.state.alpha = 2;
        tyre.state.bestSlipAngle = 10;
        tyre.state.bestSlipRatio = 10;
        TestMaterial asphalt;
        tyre.Evaluate(asphalt, r.tread);
        TyreModel reference;
        reference.state = tyre.state;
        reference.state.alpha = 2;
        reference.state.bestSlipAngle = 10;
        reference.state.bestSlipRatio = 10;
        reference.state.Solve(1.0f, r.factor, false);
        EXPECT_FLOAT_EQ(reference.state.fy, tyre.state.fy) << "tread speed " << r.tread;
    }

}

TEST(TyreModel, PeakSlipIsClampedAndSafe)
{
    EXPECT_FLOAT_EQ(0.001f, TyreState::PeakSlip(100000, 0, 0, 0));  // tan of infinity
    EXPECT_FLOAT_EQ(20.0f, TyreState::PeakSlip(0.01f, 1.5f, 0, 0));
    EXPECT_FLOAT_EQ(0.001f, TyreState::PeakSlip(1e6f, 1.5f, 0, 0));
    // Without curvature the peak of the sine curve is tan(pi / 2C) / B.
    EXPECT_NEAR(std::tan(1.5707964f / 1.5f) / 0.5f, TyreState::PeakSlip(0.5f, 1.5f, 0, 0), 1e-4f);
}

namespace {

float FromBits(std::uint32_t u)
{
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Distance in representable floats (same sign assumed).
std::int64_t UlpDistance(float a, float b)
{
    std::int32_t i, j;
    std::memcpy(&i, &a, sizeof i);
    std::memcpy(&j, &b, sizeof j);
    std::int64_t d = static_cast<std::int64_t>(i) - j;
    return d < 0 ? -d : d;
}

} // namespace

// The curves' own arctangent: every float is within three units in the last place of the
// correctly rounded value (checked exhaustively when it was written; sampled here, densely
// where its ranges meet), and it is odd to the bit.
TEST(TyreCurveMaths, AtanIsWithinThreeUlpOverTheFloats)
{
    std::int64_t worst = 0;
    float worstAt = 0.0f;
    auto check = [&](float x) {
        float a = VehicleMath::Atan(x);
        std::int64_t e = UlpDistance(a, static_cast<float>(std::atan(static_cast<double>(x))));
        if (e > worst) {
            worst = e;
            worstAt = x;
        }
        float n = VehicleMath::Atan(-x);
        float minusA = -a;
        if (std::memcmp(&n, &minusA, sizeof n) != 0) {
            ADD_FAILURE() << "Atan(-x) is not -Atan(x) at " << x;
            worst = 1000;
        }
    };
    for (std::uint32_t u = 0; u < 0x7f800000u; u += 509) check(FromBits(u));
    for (float split : {0.41421357f, 2.4142137f}) {
        std::uint32_t s;
        std::memcpy(&s, &split, sizeof s);
        for (std::uint32_t u = s - 20000; u < s + 20000; ++u) check(FromBits(u));
    }
    EXPECT_LE(worst, 3) << "at " << worstAt;

    EXPECT_EQ(1.5707964f, VehicleMath::Atan(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(-1.5707964f, VehicleMath::Atan(-std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(std::signbit(VehicleMath::Atan(-0.0f)));
    EXPECT_TRUE(std::isnan(VehicleMath::Atan(std::numeric_limits<float>::quiet_NaN())));
}

// The slip angle's atan2 of two non-negative values, in one division: as close as Atan over
// magnitudes from 1e-30 to 1e30 and every ratio, with its edges.
TEST(TyreCurveMaths, Atan2PositiveIsWithinThreeUlp)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> exponent(-30.0, 30.0), unit(-1.0, 1.0);
    std::int64_t worst = 0;
    float worstY = 0.0f, worstX = 0.0f;
    for (int i = 0; i < 400000; ++i) {
        float x = static_cast<float>(std::pow(10.0, exponent(random)));
        float y = 0.0f;
        switch (i % 4) {
        case 0: y = static_cast<float>(std::pow(10.0, exponent(random))); break;
        case 1: y = x * static_cast<float>(std::pow(10.0, 2.0 * unit(random))); break;
        case 2: y = x * static_cast<float>(0.41421357 + 0.01 * unit(random)); break;  // where octants meet
        default: y = x * static_cast<float>(2.4142137 + 0.05 * unit(random)); break;
        }
        if (i & 1) std::swap(x, y);
        float reference = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
        std::int64_t e = UlpDistance(VehicleMath::Atan2Positive(y, x), reference);
        if (e > worst) {
            worst = e;
            worstY = y;
            worstX = x;
        }
    }
    EXPECT_LE(worst, 3) << "at " << worstY << ", " << worstX;

    EXPECT_EQ(0.0f, VehicleMath::Atan2Positive(0.0f, 0.0f));
    EXPECT_EQ(0.0f, VehicleMath::Atan2Positive(0.0f, 2.0f));
    EXPECT_EQ(1.5707964f, VehicleMath::Atan2Positive(3.0f, 0.0f));
    EXPECT_EQ(1.5707964f, VehicleMath::Atan2Positive(std::numeric_limits<float>::infinity(), 1.0f));
    EXPECT_FLOAT_EQ(0.78539819f, VehicleMath::Atan2Positive(5.0f, 5.0f));
    EXPECT_TRUE(std::isnan(VehicleMath::Atan2Positive(std::numeric_limits<float>::quiet_NaN(), 1.0f)));
}

// The curves' sine: absolute error below 2e-7 within [-pi, pi], the library's value beyond.
TEST(TyreCurveMaths, SinIsWithinTwoTenMillionthsUpToPi)
{
    double worst = 0.0;
    float worstAt = 0.0f;
    const float pi = 3.14159265f;
    std::uint32_t top;
    std::memcpy(&top, &pi, sizeof top);
    for (std::uint32_t u = 0; u <= top; u += 251) {
        for (float x : {FromBits(u), -FromBits(u)}) {
            double e = std::fabs(static_cast<double>(VehicleMath::Sin(x)) - std::sin(static_cast<double>(x)));
            if (e > worst) {
                worst = e;
                worstAt = x;
            }
        }
    }
    EXPECT_LT(worst, 2e-7) << "at " << worstAt;
    for (float x : {3.2f, -3.2f, 10.0f, 1e6f})
        EXPECT_EQ(std::sin(x), VehicleMath::Sin(x)) << x;
    EXPECT_TRUE(std::isnan(VehicleMath::Sin(std::numeric_limits<float>::infinity())));
}

// The kit's FMax and FMin stand in for the library's: the same bits for every pair of NaN,
// infinities and numbers, a NaN on either side or both; of two equal values (signed zeros) the
// second, where the library's own choice is unspecified and differs between builds.
TEST(TyreCurveMaths, FMaxAndFMinGiveTheLibrarysBits)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {nan, -inf, -1.5f, -0.0f, 0.0f, 1.5f, inf};
    auto bits = [](float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    };
    for (float x : values) {
        for (float y : values) {
            const bool equal = x == y;
            EXPECT_EQ(bits(equal ? y : std::fmax(x, y)), bits(VehicleMath::FMax(x, y))) << "FMax(" << x << ", " << y << ")";
            EXPECT_EQ(bits(equal ? y : std::fmin(x, y)), bits(VehicleMath::FMin(x, y))) << "FMin(" << x << ", " << y << ")";
        }
    }
}
