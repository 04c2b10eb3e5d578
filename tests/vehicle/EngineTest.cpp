#include "vehicle/CarCore.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

using namespace Ruvex;

namespace {

const float kRpm = 9.549296f;

void SetCurve(CarCore& core, std::initializer_list<std::pair<float, float>> rpmTorque)
{
    core.SetTorqueCurveNumSamples(static_cast<int>(rpmTorque.size()));
    int i = 0;
    for (auto [rpm, torque] : rpmTorque) core.SetTorqueCurveSample(i++, rpm, torque);
}

} // namespace

TEST(Engine, DefaultCurveAndInertias)
{
    CarCore core;
    EXPECT_FLOAT_EQ(370.0f, core.maxTorque);
    EXPECT_FLOAT_EQ(4000.0f, core.maxTorqueRPM);
    EXPECT_FLOAT_EQ(8000.0f, core.maxCurveRPM);
    EXPECT_FLOAT_EQ(74.0f, core.starterTorque);
    EXPECT_FLOAT_EQ(0.32375f, core.engineInertia);
    EXPECT_FLOAT_EQ(0.0925f, core.gearboxInertia);
    EXPECT_FLOAT_EQ(0.0925f, core.shaftInertia);
    EXPECT_NEAR(1000.0f, core.engineSpeed * kRpm, 0.01f);
    EXPECT_EQ(4, core.curveSamples);
    EXPECT_FLOAT_EQ(0.35f * 370.0f, core.curveTorque[0]);
    EXPECT_FLOAT_EQ(0.6f * 370.0f, core.curveTorque[1]);
    EXPECT_FLOAT_EQ(0.7f * 370.0f, core.curveTorque[3]);
}

TEST(Engine, TorqueCurveLookup)
{
    CarCore core;
    SetCurve(core, {{1000, 100}, {3000, 200}, {5000, 150}});
    ASSERT_TRUE(core.FinalizeTorqueCurve());
    struct Row {
        float rpm, torque;
    };
    const Row rows[] = {
        {500, 100},    // flat below the first sample
        {1000, 100}, {2000, 150}, {3000, 200}, {4000, 175}, {5000, 150},
        {6000, 125},   // the last segment extrapolated
        {12000, 0},    // ... and floored at zero
    };
    for (const Row& r : rows) EXPECT_NEAR(r.torque, core.EvalTorqueCurve(r.rpm), 1e-3f) << r.rpm << " rpm";
    EXPECT_FLOAT_EQ(200.0f, core.maxTorque);
    EXPECT_FLOAT_EQ(3000.0f, core.maxTorqueRPM);
    EXPECT_FLOAT_EQ(5000.0f, core.maxCurveRPM);
    EXPECT_FLOAT_EQ(40.0f, core.starterTorque);

    // Equal peaks: the lower speed wins.
    SetCurve(core, {{2000, 250}, {4000, 250}, {6000, 100}});
    core.FinalizeTorqueCurve();
    EXPECT_FLOAT_EQ(2000.0f, core.maxTorqueRPM);

    // One sample: its torque everywhere; none: zero.
    SetCurve(core, {{3000, 90}});
    EXPECT_FLOAT_EQ(90.0f, core.EvalTorqueCurve(7000));
    core.SetTorqueCurveNumSamples(0);
    EXPECT_FLOAT_EQ(0.0f, core.EvalTorqueCurve(7000));

    // At most sixteen samples; writes beyond the count are ignored.
    core.SetTorqueCurveNumSamples(40);
    EXPECT_EQ(16, core.curveSamples);
    core.SetTorqueCurveNumSamples(2);
    core.SetTorqueCurveSample(2, 9000, 999);
    EXPECT_NE(9000.0f, core.curveRPM[2]);
}

// The sub-steps look the curve up through the segment of the step's starting speed while the
// speed stays in it: the same bits as the search, in and out of the segment, at its ends, below
// and past the curve, for curves with two samples at one speed, out of order or of one sample.
TEST(Engine, TorqueCurveThroughTheStepsSegmentIsTheSearchsValue)
{
    auto bits = [](float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::vector<std::pair<float, float>>> curves = {
        {{1000, 100}, {3000, 200}, {5000, 150}},
        {{1000, 100}, {2000, 180}, {2000, 220}, {4000, 250}, {8000, -10}},  // two at one speed
        {{1000, 100}, {3000, 200}, {2000, 150}, {5000, 120}},              // out of order
        {{1500, 80}, {6000, 300}},
        {{3000, 90}},
    };
    const float speeds[] = {-5,   0,    500,  1000, 1000.5f, 1999.9f, 2000, 2000.1f, 2999, 3000,
                            3001, 4000, 5000, 7999, 8000,    12000,   inf,  -inf,    nan};
    for (size_t c = 0; c < curves.size(); ++c) {
        CarCore core;
        core.SetTorqueCurveNumSamples(static_cast<int>(curves[c].size()));
        for (size_t i = 0; i < curves[c].size(); ++i)
            core.SetTorqueCurveSample(static_cast<int>(i), curves[c][i].first, curves[c][i].second);
        for (float from : speeds)
            for (float rpm : speeds)
                EXPECT_EQ(bits(core.EvalTorqueCurve(rpm)), bits(core.EvalTorqueCurveFrom(from, rpm)))
                    << "curve " << c << " from " << from << " at " << rpm;
    }
}

TEST(Engine, CurveWithoutPositiveTorqueIsRefused)
{
    Platform::LogCapture log;
    CarCore core;
    SetCurve(core, {{1000, 0}, {4000, -20}});
    EXPECT_FALSE(core.FinalizeTorqueCurve());
    EXPECT_TRUE(log.Contains("[CarCore] Refused a torque curve"));
    // The previous curve and its inertias stay.
    EXPECT_EQ(4, core.curveSamples);
    EXPECT_FLOAT_EQ(370.0f, core.maxTorque);
    EXPECT_FLOAT_EQ(0.32375f, core.engineInertia);
    EXPECT_FLOAT_EQ(370.0f, core.EvalTorqueCurve(4000));

    SetCurve(core, {{1000, NAN}, {4000, 200}});
    EXPECT_FALSE(core.FinalizeTorqueCurve());
    EXPECT_FALSE(core.SetMaxTorque(0.0f, 3000.0f));
    EXPECT_FALSE(core.SetMaxTorque(200.0f, -1.0f));
    EXPECT_FLOAT_EQ(370.0f, core.maxTorque);
    EXPECT_FLOAT_EQ(4000.0f, core.maxTorqueRPM);
    EXPECT_TRUE(core.SetMaxTorque(200.0f, 3000.0f));
    EXPECT_FLOAT_EQ(200.0f, core.EvalTorqueCurve(3000));
}

TEST(Engine, NetTorqueFromThrottleStarterAndBraking)
{
    CarCore core;  // 370 N m at 4000 rpm, braking ratio 0.07, starter 74 N m up to 800 rpm
    struct Row {
        float rpm, curve, throttle, idle, scale, starter, turbo;
        bool stopped;
        float expected;
    };
    auto braking = [](float rpm) { return rpm < 10.0f ? 0.0f : 370.0f * 0.07f * (1.5f * rpm / 4000.0f + 0.5f); };
    const Row rows[] = {
        {3000, 300, 1.0f, 0.0f, 1.0f, 0, 0, false, 300 * 1.14f - braking(3000)},
        {3000, 300, 0.5f, 0.1f, 1.0f, 0, 0, false, 300 * 1.14f * (0.1f + 0.5f * 0.9f) - braking(3000)},
        {3000, 300, 1.0f, 0.0f, 0.25f, 0, 0, false, 0.25f * 300 * 1.14f - braking(3000)},
        {3000, 300, 1.0f, 0.0f, 1.0f, 0, 0.8f, false, 300 * 1.14f * 1.4f - braking(3000)},
        {5, 100, 0.0f, 0.0f, 1.0f, 0, 0, false, 0.0f},
        {0, 100, 0.0f, 0.0f, 1.0f, 1.0f, 0, true, 74.0f},  // starter capped at its torque
        {700, 100, 0.0f, 0.0f, 1.0f, 1.0f, 0, true, 5 * 74.0f * 100 / 800 - braking(700)},
        {2000, 100, 0.0f, 0.0f, 1.0f, 1.0f, 0, true, -0.3f * 74.0f - braking(2000)},
        {2000, 100, 1.0f, 0.0f, 1.0f, 0.05f, 0, true, -braking(2000)},  // stopped, starter below 0.1
    };
    for (const Row& r : rows) {
        core.throttle = r.throttle;
        core.idleThrottle = r.idle;
        core.throttleScale = r.scale;
        core.starter = r.starter;
        core.turboMaxPressure = r.turbo > 0 ? 1.0f : 0.0f;
        core.turboPressure = r.turbo;
        core.engineStopped = r.stopped;
        EXPECT_NEAR(r.expected, core.EngineTorque(r.rpm, r.curve), 0.01f) << r.rpm << " rpm";
    }
}

TEST(Engine, RevLimiterCutsFullyThenRampsBack)
{
    CarCore core;
    core.accelerate = 1.0f;
    core.throttle = 1.0f;
    core.SetRpm(8100.0f);
    const float h = 0.002f;
    // Above the limiter for one sub-step, then below it. Without wheels the drive train
    // leaves the engine speed alone.
    std::vector<float> scale;
    for (int i = 0; i < 150; ++i) {
        if (i == 1) core.SetRpm(7000.0f);
        core.SubStep({0, 0, 0}, h, 1);
        scale.push_back(core.throttleScale);
    }
    // 0.1 s (50 sub-steps) fully cut, then back linearly over the next 0.1 s.
    EXPECT_FLOAT_EQ(0.0f, scale[0]);
    EXPECT_FLOAT_EQ(0.0f, scale[48]);
    EXPECT_NEAR(0.5f, scale[74], 0.03f);
    EXPECT_NEAR(1.0f, scale[100], 1e-5f);
    for (size_t i = 51; i < 100; ++i) EXPECT_GE(scale[i] + 1e-6f, scale[i - 1]);
}

TEST(Engine, StallAndRestartWithTheStarter)
{
    CarCore core;  // no wheels: the drive train leaves the engine alone in the post-step
    core.SetRpm(250.0f);  // below the 300 rpm cut
    core.PostStep({0, 0, 0}, 0.02f, 50.0f);
    EXPECT_TRUE(core.engineStopped);

    // Above the cut again, but with the starter held it runs only after more than a second.
    core.starter = 1.0f;
    core.SetRpm(600.0f);
    int steps = 0;
    while (core.engineStopped && steps < 200) {
        core.SetRpm(600.0f);
        core.PostStep({0, 0, 0}, 0.02f, 50.0f);
        ++steps;
    }
    EXPECT_FALSE(core.engineStopped);
    EXPECT_GE(steps, 50);  // more than 1 s of 0.02 s steps
    EXPECT_LE(steps, 51);
    EXPECT_FLOAT_EQ(0.0f, core.starterTime);

    // Without the starter a stopped engine turned above the cut runs at once (push start).
    core.ShutdownEngine();
    EXPECT_TRUE(core.engineStopped);
    EXPECT_FLOAT_EQ(0.0f, core.engineSpeed);
    core.starter = 0.0f;
    core.SetRpm(400.0f);
    core.PostStep({0, 0, 0}, 0.02f, 50.0f);
    EXPECT_FALSE(core.engineStopped);

    // Without the extended model a stalled engine stays stopped.
    CarCore::extended = false;
    core.ShutdownEngine();
    core.SetRpm(2000.0f);
    core.PostStep({0, 0, 0}, 0.02f, 50.0f);
    EXPECT_TRUE(core.engineStopped);
    CarCore::extended = true;
}

TEST(Engine, IdleThrottleBelowTwiceIdle)
{
    struct Row {
        float rpm, idle;
    };
    const Row rows[] = {{2000, 0.01f}, {1500, 0.25f * 0.25f + 0.01f}, {800, 0.46f}, {400, 0.5f}};
    for (const Row& r : rows) {
        CarCore core;
        core.idleRPM = 1000.0f;
        core.SetRpm(r.rpm);
        core.PostStep({0, 0, 0}, 0.02f, 50.0f);
        EXPECT_NEAR(r.idle, core.idleThrottle, 1e-5f) << r.rpm << " rpm";
    }
}

TEST(Engine, TurboBuildsToItsMaximumAndBlowsOff)
{
    CarCore core;
    core.turboMaxPressure = 1.2f;
    core.throttle = 1.0f;
    core.load = 1.0f;
    core.SetRpm(4000.0f);
    for (int i = 0; i < 500; ++i) core.UpdateTurbo(0.02f);
    EXPECT_NEAR(1.2f, core.turboPressure, 1e-4f);
    EXPECT_FLOAT_EQ(0.0f, core.turboBlowOff);

    core.throttle = 0.1f;
    float before = core.turboPressure;
    core.UpdateTurbo(0.02f);
    EXPECT_FLOAT_EQ(before, core.turboBlowOff);
    EXPECT_LT(core.turboPressure, before);

    // No turbo: nothing moves.
    CarCore plain;
    plain.UpdateTurbo(0.02f);
    EXPECT_FLOAT_EQ(0.0f, plain.turboPressure);
}

TEST(Engine, ClutchSolveLocksWithinCapacity)
{
    // Lossless part: equal speeds after the impulse when the capacity allows it.
    float Ie = 0.3f, Jr = 0.05f, we = 300.0f, wd = 200.0f;
    float engine, drive;
    CarCore::SolveClutch(1000.0f, 0.0f, 0.0f, Ie, Jr, we, wd, engine, drive);
    // The gearbox loss branch takes 3 % of the flow toward the wheels.
    float weAfter = we + engine / Ie;
    float wdAfter = wd + drive / Jr;
    EXPECT_NEAR(weAfter, wdAfter, 0.03f * std::fabs(wdAfter));
    EXPECT_LT(engine, 0.0f);
    EXPECT_GT(drive, 0.0f);

    // A small capacity caps the transferred impulse.
    CarCore::SolveClutch(0.5f, 0.0f, 0.0f, Ie, Jr, we, wd, engine, drive);
    EXPECT_NEAR(-0.5f, engine, 1e-5f);
    // A released clutch transfers nothing.
    CarCore::SolveClutch(0.0f, 2.0f, -1.0f, Ie, Jr, we, wd, engine, drive);
    EXPECT_FLOAT_EQ(2.0f, engine);

    CarCore core;
    core.clutchMaxTorque = 500.0f;
    core.clutch = 0.4f;
    EXPECT_FLOAT_EQ(250.0f, core.GetClutchTorque());
    core.clutch = 0.9f;
    EXPECT_FLOAT_EQ(0.0f, core.GetClutchTorque());
}
