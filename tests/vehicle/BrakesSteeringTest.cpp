#include "vehicle/CarCore.h"
#include "vehicle/SteerAssistant.h"

#include "VehicleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Ruvex;
using Platform::Vec3;

namespace {

// Six wheels bound in the usual slots; 2.6 m from the front to the rear axle, 1.56 m track.
void BindSixWheels(CarCore& core)
{
    for (int a = 0; a < 3; ++a) core.SetAxleWheels(static_cast<Axle>(a), a * 2, a * 2 + 1);
    for (int i = 0; i < 6; ++i) {
        WheelSim& w = core.wheels[static_cast<size_t>(i)];
        w.m_enabled = true;
        w.m_topPos = {i % 2 ? 0.78f : -0.78f, 0.4f, i < 2 ? 1.3f : -1.3f - 0.6f * static_cast<float>(i / 4)};
    }
}

void Move(CarCore& core, const Vec3& velocity, const Vec3& angular = {})
{
    BodyState state;
    state.mass = 1100.0f;
    state.inertia = Inertia(Vec3(1500.0f, 1700.0f, 400.0f));
    state.velocity = velocity;
    state.angularVelocity = angular;
    core.SetBodyState(state);
}

} // namespace

TEST(Brakes, PedalSplitAndHandbrake)
{
    CarCore core;  // 2000 N m, 60 % to the front
    BindSixWheels(core);
    core.SetBrake(0.5f);
    EXPECT_FLOAT_EQ(0.25f * 0.6f * 2000.0f, core.wheels[0].m_brakeTorqueRequest);
    EXPECT_FLOAT_EQ(300.0f, core.wheels[1].m_brakeTorqueRequest);
    for (int i = 2; i < 6; ++i) EXPECT_FLOAT_EQ(200.0f, core.wheels[static_cast<size_t>(i)].m_brakeTorqueRequest) << i;
    EXPECT_FLOAT_EQ(0.15f, core.frontBrakeFactor);
    EXPECT_FLOAT_EQ(0.1f, core.rearBrakeFactor);

    core.clutch = 0.2f;
    core.SetHandbrake(1.0f);
    EXPECT_FLOAT_EQ(0.0f, core.wheels[0].m_handbrakeTorque);
    EXPECT_FLOAT_EQ(0.0f, core.wheels[1].m_handbrakeTorque);
    for (int i = 2; i < 6; ++i) EXPECT_FLOAT_EQ(2000.0f, core.wheels[static_cast<size_t>(i)].m_handbrakeTorque) << i;
    EXPECT_FLOAT_EQ(1.0f, core.clutch);  // fully released

    core.SetHandbrake(0.3f);
    EXPECT_FLOAT_EQ(1.0f, core.clutch);  // never pulled back in by the handbrake
    EXPECT_FLOAT_EQ(600.0f, core.wheels[2].m_handbrakeTorque);
}

TEST(Brakes, TractionControlCut)
{
    struct Row {
        GearType layout;
        float speed;       // body speed, m/s
        float w, w0, sr;   // of the worse watched wheel
        float cut;
    };
    const Row rows[] = {
        {GearType::GEAR_FWD, 5.0f, 15.0f, 10.0f, 0.0f, (5.0f - 1.0f - 1.0f) * 0.25f},
        {GearType::GEAR_FWD, 15.0f, 40.0f, 37.0f, 0.0f, (3.0f - 1.0f - 1.0f) * 0.35f},
        {GearType::GEAR_FWD, 5.0f, 12.0f, 10.0f, 0.0f, 0.0f},   // 2 - 1 is not above 1
        {GearType::GEAR_FWD, 25.0f, 90.0f, 70.0f, 2.0f, 0.5f},  // above 20 m/s the slip ratio counts
        {GearType::GEAR_FWD, 25.0f, 90.0f, 70.0f, 4.0f, 0.8f},  // capped
        {GearType::GEAR_0WD, 5.0f, 15.0f, 10.0f, 0.0f, 0.0f},
        {GearType::GEAR_4WDR1, 5.0f, 15.0f, 10.0f, 0.0f, 0.0f},
    };
    for (const Row& r : rows) {
        CarCore core;
        BindSixWheels(core);
        core.gearType = r.layout;
        core.speed = r.speed;
        WheelSim& w = core.wheels[0];
        w.m_w = r.w;
        w.m_w0 = r.w0;
        w.m_sr = r.sr;
        EXPECT_NEAR(r.cut, core.TractionControlCut(), 1e-5f) << "speed " << r.speed << " w " << r.w;
    }
    // Rear-driven layouts watch the rear axle.
    CarCore rwd;
    BindSixWheels(rwd);
    rwd.gearType = GearType::GEAR_RWD;
    rwd.speed = 5.0f;
    rwd.wheels[0].m_w = 40.0f;  // a spinning front wheel is not watched
    EXPECT_FLOAT_EQ(0.0f, rwd.TractionControlCut());
    rwd.wheels[3].m_w = 15.0f;
    rwd.wheels[3].m_w0 = 10.0f;
    EXPECT_NEAR(0.75f, rwd.TractionControlCut(), 1e-5f);
}

TEST(Steering, AckermannToeAndExtraSteer)
{
    CarCore core;
    BindSixWheels(core);

    core.SetSteerAngle(0.0005f);  // below 1 mrad: no geometry
    EXPECT_FLOAT_EQ(0.0005f, core.wheels[0].m_steerAngle);
    EXPECT_FLOAT_EQ(0.0005f, core.wheels[1].m_steerAngle);

    // Full Ackermann (share 0): L = 2.6, e = 0.78.
    float delta = 0.3f;
    float radius = 2.6f / std::tan(delta);
    core.SetSteerAngle(delta);
    EXPECT_NEAR(std::atan(2.6f / (radius - 0.78f)), core.wheels[0].m_steerAngle, 1e-5f);
    EXPECT_NEAR(std::atan(2.6f / (radius + 0.78f)), core.wheels[1].m_steerAngle, 1e-5f);
    EXPECT_GT(core.wheels[0].m_steerAngle, delta);  // positive steers left: the left wheel is inside
    EXPECT_LT(core.wheels[1].m_steerAngle, delta);

    // Parallel steering plus each wheel's toe and extra steer.
    core.ackerman = 1.0f;
    for (WheelSim& w : core.wheels) {
        w.m_toeIn = 1.0f;
        w.m_addSteerAngle = 2.0f;
    }
    core.SetSteerAngle(delta);
    const float deg = 0.017453292f;
    EXPECT_NEAR(delta - deg + 2 * deg, core.wheels[0].m_steerAngle, 1e-6f);
    EXPECT_NEAR(delta + deg + 2 * deg, core.wheels[1].m_steerAngle, 1e-6f);
    EXPECT_NEAR((2.0f - 1.0f) * deg, core.wheels[2].m_steerAngle, 1e-6f);
    EXPECT_NEAR((1.0f + 2.0f) * deg, core.wheels[3].m_steerAngle, 1e-6f);
    EXPECT_FLOAT_EQ(0.0f, core.wheels[4].m_steerAngle);  // extra axles keep theirs
    EXPECT_FLOAT_EQ(delta, core.steerAngle);
}

TEST(Steering, AssistantLimitsAndRates)
{
    CarCore core;
    BindSixWheels(core);
    SteerAssistant assistant(0.5235988f);
    assistant.SetCore(&core);

    // Below 5 m/s the full lock is allowed.
    Move(core, {0.0f, 0.0f, 4.0f});
    float low, high;
    assistant.GetSteerLimits(low, high);
    EXPECT_FLOAT_EQ(-0.5235988f, low);
    EXPECT_FLOAT_EQ(0.5235988f, high);

    // At speed the range centres on the front wheels' direction of travel, a few degrees wide.
    Move(core, {2.0f, 0.0f, 20.0f});
    assistant.GetSteerLimits(low, high);
    float centre = -std::atan2(2.0f, 20.0f) / std::cos(0.0f);
    float margin = std::fmax(10.0f, 6.0f) * 0.017453292f * 1.2f;  // best slip angle of a fresh tyre: 10
    EXPECT_NEAR(centre - margin, low, 1e-5f);
    EXPECT_NEAR(centre + margin, high, 1e-5f);
    // ... but in reverse the full lock again.
    core.targetGearSlot = 0;
    assistant.GetSteerLimits(low, high);
    EXPECT_FLOAT_EQ(0.5235988f, high);
    core.targetGearSlot = 2;

    // Any partial input acts as a full one.
    SteerAssistant a(0.5235988f), b(0.5235988f);
    CarCore ca, cb;
    BindSixWheels(ca);
    BindSixWheels(cb);
    Move(ca, {0.0f, 0.0f, 3.0f});
    Move(cb, {0.0f, 0.0f, 3.0f});
    a.SetCore(&ca);
    b.SetCore(&cb);
    a.Steer(0.3f, 0.02f);
    b.Steer(1.0f, 0.02f);
    EXPECT_FLOAT_EQ(b.angle, a.angle);
    EXPECT_GT(a.angle, 0.0f);
    // The angle moves at most 2 rad/s.
    EXPECT_LE(a.angle, 2.0f * 0.02f + 1e-6f);
    EXPECT_FLOAT_EQ(a.angle, ca.steerAngle);

    // Without input it returns toward the centre.
    a.angle = 0.3f;
    a.Steer(0.0f, 0.02f);
    EXPECT_LT(a.angle, 0.3f);
    EXPECT_GE(a.angle, 0.3f - 2.0f * 0.02f - 1e-6f);

    // Without a core nothing happens.
    SteerAssistant loose;
    loose.Steer(1.0f, 0.02f);
    EXPECT_FLOAT_EQ(0.0f, loose.angle);
}

// How fast full input turns the wheels from straight ahead, from the speed, the yaw rate and the
// yaw acceleration. Worked out by hand: the asked yaw rate r = 10 / v, the yaw rate predicted
// 0.2 s ahead at most o, the base rate 7 / (0.05 v + 10) raised by 1 + |r - o| (at most x3)
// while the car yaws less than asked, halved while the car yaws about as asked. A left turn
// yaws negative about up.
TEST(Steering, AssistantTurnsTheWheelsAtItsRate)
{
    struct Case {
        float speed;
        float yawRate;
        float yawAccel;
        float rate;  // rad/s
    };
    const Case cases[] = {
        {10.0f, 0.0f, 0.0f, 0.5f * (7.0f / 10.5f) * 2.0f},    // r 1, o 0
        {20.0f, 0.0f, 0.0f, 0.5f * (7.0f / 11.0f) * 1.5f},    // r 0.5, o 0
        {40.0f, 0.0f, 0.0f, 0.5f * (7.0f / 12.0f) * 1.25f},   // r 0.25, o 0
        {20.0f, -0.5f, 0.0f, 0.5f * (7.0f / 11.0f)},          // already yawing left as asked: o 0.5
        {20.0f, 0.0f, -2.0f, 0.5f * (7.0f / 11.0f) * 1.1f},   // yaw growing to the left: o 0.2 x 2
        {20.0f, 0.0f, 2.0f, 0.5f * (7.0f / 11.0f) * 1.5f},    // growing to the right: not predicted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " m/s, yaw " + std::to_string(c.yawRate) + ", accel " +
                     std::to_string(c.yawAccel));
        CarCore core;
        BindSixWheels(core);
        Move(core, {0.0f, 0.0f, c.speed}, {0.0f, c.yawRate, 0.0f});
        core.angAccel = c.yawAccel;
        SteerAssistant assistant(0.5235988f);
        assistant.SetCore(&core);
        assistant.Steer(1.0f, 0.02f);
        EXPECT_NEAR(c.rate, assistant.angle / 0.02f, 1e-3f * c.rate);
    }
}

TEST(Steering, PositiveSteerTurnsLeft)
{
    VehicleTest::FlatCar car;
    car.Run(1.0f);
    car.rig.accelerate(0.6f);
    car.Run(4.0f);
    float heading = car.Heading();
    car.rig.SetSteer(0.5f, false, car.dt);
    car.Run(1.5f);
    // Heading is measured toward +x (right): a left turn makes it smaller.
    EXPECT_LT(car.Heading(), heading - 10.0f);
    EXPECT_LT(car.rig.Core().body.angularVelocity().y, 0.0f);
    EXPECT_NEAR(0.5f, car.rig.GetSteer(), 1e-5f);
}
