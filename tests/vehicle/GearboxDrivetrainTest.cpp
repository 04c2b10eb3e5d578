#include "vehicle/CarCore.h"

#include "VehicleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <string>

using namespace Ruvex;
using Platform::Vec3;

namespace {

const float kRpm = 9.549296f;
const Vec3 kNoGravity{0.0f, 0.0f, 0.0f};

// A core with wheels in the air under a still, heavy body.
struct AirborneCore {
    CarCore core;

    explicit AirborneCore(int pairs = 2)
    {
        for (int a = 0; a < 4; ++a) core.SetAxleWheels(static_cast<Axle>(a), a * 2, a * 2 + 1);
        for (int i = 0; i < pairs * 2; ++i) {
            WheelSim& w = core.wheels[static_cast<size_t>(i)];
            w.m_enabled = true;
            w.m_topPos = {i % 2 ? 0.78f : -0.78f, 0.4f, 1.3f - 1.3f * static_cast<float>(i / 2)};
            w.radius(0.3f);
            w.mass(1.0f / (0.7f * 0.09f));  // spin inertia 1 kg m^2
            w.m_loadedRadius = 0.3f;
        }
        Hold();
    }

    void Hold()
    {
        BodyState state;
        state.mass = 1e6f;
        state.inertia = Inertia(Vec3(1e6f, 1e6f, 1e6f));
        state.localToWorld = Platform::Mat4::Translate({0.0f, 50.0f, 0.0f});
        core.SetBodyState(state);
    }

    void Step(int n = 10)
    {
        Hold();
        for (WheelSim& w : core.wheels) w.SetRayTraceResult(false, {});
        core.PreStep(kNoGravity, 0.02f, 50.0f, n);
        core.SubStep(kNoGravity, 0.02f, n);
        core.PostStep(kNoGravity, 0.02f, 50.0f);
    }
};

} // namespace

TEST(Gearbox, RatioTable)
{
    CarCore core;
    const float defaults[] = {3.9f, 0.0f, 5.2f, 3.9f, 2.6f, 1.3f, 0.91f, 0.65f, 0.0f};
    for (int slot = 0; slot < 9; ++slot)
        EXPECT_NEAR(slot == 0 ? -3.9f : defaults[slot], core.gearRatios[static_cast<size_t>(slot)], 1e-5f) << slot;
    EXPECT_FLOAT_EQ(3.9f, core.GetGearRatio(0));
    EXPECT_FLOAT_EQ(3.9f, core.GetGearRatio(-1));
    EXPECT_FLOAT_EQ(5.2f, core.GetGearRatio(1));
    EXPECT_FLOAT_EQ(0.0f, core.GetGearRatio(30));

    core.SetGearRatio(0, 3.2f);
    EXPECT_FLOAT_EQ(-3.2f, core.gearRatios[0]);
    core.SetGearRatio(-2, -2.8f);
    EXPECT_FLOAT_EQ(-2.8f, core.gearRatios[0]);
    core.SetGearRatio(3, -1.7f);
    EXPECT_FLOAT_EQ(1.7f, core.gearRatios[4]);
    core.SetGearRatio(26, 9.0f);  // slot 27 does not exist
    core.SetGearRatio(25, 0.4f);
    EXPECT_FLOAT_EQ(0.4f, core.gearRatios[26]);

    core.SetNumGears(0);
    EXPECT_EQ(1, core.numGears);
    core.SetNumGears(40);
    EXPECT_EQ(25, core.numGears);
}

TEST(Gearbox, GearRequests)
{
    struct Row {
        int engagedSlot;
        int request;  // -1 reverse, 0 neutral, 1.. forward
        bool shifts;
    };
    const Row rows[] = {{2, 3, true}, {2, 1, false}, {2, 7, false}, {2, 6, true},
                        {2, -1, true}, {2, -2, false}, {2, 0, true}, {0, -1, false}};
    for (const Row& r : rows) {
        CarCore core;  // six forward gears, 0.25 s per shift
        core.gearSlot = r.engagedSlot;
        core.SetGear(r.request);
        if (r.shifts) {
            EXPECT_EQ(r.request + 1, core.targetGearSlot) << r.request;
            EXPECT_FLOAT_EQ(0.25f, core.shiftTimer);
            EXPECT_FLOAT_EQ(0.25f, core.clutchShiftTimer);
        } else {
            EXPECT_EQ(2, core.targetGearSlot) << r.request;
            EXPECT_FLOAT_EQ(0.0f, core.shiftTimer);
        }
    }

    CarCore top;
    top.gearSlot = top.numGears + 1;
    top.targetGearSlot = top.gearSlot;
    top.GearUp();
    EXPECT_EQ(top.numGears + 1, top.targetGearSlot);
    EXPECT_FLOAT_EQ(0.0f, top.shiftTimer);
    top.GearDown();
    EXPECT_EQ(top.numGears, top.targetGearSlot);

    CarCore reverse;
    reverse.gearSlot = 0;
    reverse.targetGearSlot = 0;
    reverse.GearDown();
    EXPECT_EQ(0, reverse.targetGearSlot);
    reverse.GearUp();
    EXPECT_EQ(1, reverse.targetGearSlot);
}

TEST(Gearbox, ShiftProfileEngagesTheGearAtSeventyPercent)
{
    struct Row {
        float timerLeft;  // of 0.25 s
        float clutch;
        bool engaged;
    };
    const Row rows[] = {{0.25f, 0.0f, false}, {0.2f, 2.0f / 3.0f, false}, {0.15f, 1.0f, false},
                        {0.05f, 1.0f - (0.8f - 0.7f) / 0.3f, true}, {0.0f, -1.0f, true}};
    for (const Row& r : rows) {
        AirborneCore a;
        CarCore& core = a.core;
        core.SetRpm(3000.0f);
        core.speed = 0.0f;
        core.targetGearSlot = 3;
        core.shiftTimer = r.timerLeft;
        core.SubStep(kNoGravity, 0.002f, 1);
        if (r.clutch >= 0.0f) {
            EXPECT_NEAR(r.clutch, core.clutch, 1e-4f) << r.timerLeft;
        }
        EXPECT_EQ(r.engaged ? 3 : 2, core.gearSlot) << r.timerLeft;
    }

    // Without the automatic clutch the requested gear engages at once.
    AirborneCore manual;
    manual.core.autoClutch = false;
    manual.core.SetGear(4);
    manual.core.SubStep(kNoGravity, 0.002f, 1);
    EXPECT_EQ(5, manual.core.gearSlot);
}

TEST(Gearbox, AutomaticShiftsWaitOutTheLock)
{
    CarCore core;  // up at 3500 rpm, down at 2000 rpm
    core.clutch = 0.0f;
    core.SetRpm(4000.0f);
    core.PostStep(kNoGravity, 0.02f, 50.0f);
    EXPECT_EQ(3, core.targetGearSlot);
    EXPECT_FLOAT_EQ(1.0f, core.autoShiftLock);
    EXPECT_FLOAT_EQ(0.25f, core.shiftTimer);

    // Engaged, still high: nothing more until the second has passed.
    core.gearSlot = 3;
    core.shiftTimer = core.clutchShiftTimer = 0.0f;
    int steps = 0;
    while (core.targetGearSlot == 3 && steps < 100) {
        core.SetRpm(4000.0f);
        core.PostStep(kNoGravity, 0.02f, 50.0f);
        ++steps;
    }
    EXPECT_GE(steps, 50);
    EXPECT_LE(steps, 51);
    EXPECT_EQ(4, core.targetGearSlot);

    // In the top gear the up rule only sets the lock.
    CarCore top;
    top.clutch = 0.0f;
    top.gearSlot = top.targetGearSlot = top.numGears + 1;
    top.SetRpm(5000.0f);
    top.PostStep(kNoGravity, 0.02f, 50.0f);
    EXPECT_EQ(top.numGears + 1, top.targetGearSlot);
    EXPECT_FLOAT_EQ(1.0f, top.autoShiftLock);

    // A slipping clutch (0.7 or more) holds the gear.
    CarCore slipping;
    slipping.clutch = 0.7f;
    slipping.SetRpm(5000.0f);
    slipping.PostStep(kNoGravity, 0.02f, 50.0f);
    EXPECT_EQ(2, slipping.targetGearSlot);

    // Down-shifts: from third to second, none below first or from neutral.
    struct Row {
        int slot;
        int target;
    };
    const Row rows[] = {{4, 3}, {3, 2}, {2, 2}, {1, 1}, {0, 0}};
    for (const Row& r : rows) {
        CarCore down;
        down.gearSlot = down.targetGearSlot = r.slot;
        down.SetRpm(1200.0f);
        down.PostStep(kNoGravity, 0.02f, 50.0f);
        EXPECT_EQ(r.target, down.targetGearSlot) << "slot " << r.slot;
    }

    // A manual box never shifts by itself.
    CarCore manual;
    manual.gearShiftType = GearShiftType::Manual;
    manual.clutch = 0.0f;
    manual.SetRpm(6000.0f);
    manual.PostStep(kNoGravity, 0.02f, 50.0f);
    EXPECT_EQ(2, manual.targetGearSlot);
}

TEST(Gearbox, ClutchEngagesFromAStandingStart)
{
    VehicleTest::FlatCar car;
    car.Run(1.0f);  // settle
    car.rig.accelerate(1.0f);
    // Below the band the clutch stays open while the engine revs up from idle.
    car.Run(0.2f);
    EXPECT_FLOAT_EQ(1.0f, car.rig.clutch());
    EXPECT_LT(car.rig.speedMPS(), 0.05f);
    car.Run(0.3f);
    // Then it slips so as to hold the engine in the standing-start band (2200..2900 rpm).
    float lowest = 1e9f, highest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        car.Step();
        lowest = std::fmin(lowest, car.rig.rpm());
        highest = std::fmax(highest, car.rig.rpm());
        EXPECT_GT(car.rig.clutch(), 0.0f);
        EXPECT_LT(car.rig.clutch(), 1.0f);
    }
    EXPECT_GT(lowest, 2200.0f);
    EXPECT_LT(highest, 2900.0f);
    EXPECT_GT(car.rig.speedMPS(), 3.0f);
    // Once the car carries the engine past the band it is closed, still in first gear.
    car.Run(0.8f);
    EXPECT_FLOAT_EQ(0.0f, car.rig.clutch());
    EXPECT_EQ(1, car.rig.gear());
    EXPECT_GT(car.rig.rpm(), 2900.0f);
}

TEST(Drivetrain, EachLayoutDrivesItsWheels)
{
    struct Row {
        GearType layout;
        int pairs;
        std::set<int> driven;
    };
    const Row rows[] = {
        {GearType::GEAR_RWD, 2, {2, 3}},
        {GearType::GEAR_FWD, 2, {0, 1}},
        {GearType::GEAR_4WD, 2, {0, 1, 2, 3}},
        {GearType::GEAR_0WD, 2, {}},
        {GearType::GEAR_AWD, 2, {2, 3}},  // the front takes torque only once its shaft turns
        {GearType::GEAR_4WDR1, 3, {2, 3, 4, 5}},
        {GearType::GEAR_4WDR1, 2, {}},  // no first extra axle: nothing is driven
        {GearType::GEAR_4WDR2, 4, {4, 5, 6, 7}},
        {GearType::GEAR_4WDR2, 3, {}},
    };
    for (const Row& r : rows) {
        AirborneCore a(r.pairs);
        CarCore& core = a.core;
        core.gearType = r.layout;
        core.autoClutch = false;
        core.clutch = 0.0f;
        core.gearShiftType = GearShiftType::Manual;
        core.accelerate = 1.0f;
        float rpmBefore = core.engineSpeed;
        for (int i = 0; i < 5; ++i) a.Step();
        for (int i = 0; i < r.pairs * 2; ++i) {
            float w = core.wheels[static_cast<size_t>(i)].m_w;
            if (r.driven.count(i)) {
                EXPECT_GT(w, 1.0f) << "layout " << static_cast<int>(r.layout) << " wheel " << i;
            } else {
                EXPECT_NEAR(0.0f, w, 1e-4f) << "layout " << static_cast<int>(r.layout) << " wheel " << i;
            }
        }
        if (r.driven.empty()) {
            EXPECT_FLOAT_EQ(rpmBefore, core.engineSpeed) << static_cast<int>(r.layout);
        }
    }
}

// The sub-steps keep the wheel layout they derive from one step to the next: a layout changed
// between steps has to reach the next one.
TEST(Drivetrain, LayoutChangedBetweenStepsReachesTheNextStep)
{
    struct Row {
        const char* name;
        void (*change)(CarCore&);
        std::set<int> driven;  // wheels the engine turns after the change
    };
    const Row rows[] = {
        {"drive layout", [](CarCore& c) { c.gearType = GearType::GEAR_FWD; }, {0, 1}},
        // An axle counts while its left wheel is enabled.
        {"disabled wheel", [](CarCore& c) { c.wheels[2].m_enabled = false; }, {}},
        {"slot table",
         [](CarCore& c) {
             c.SetAxleWheels(Axle::Rear, 0, 1);
             c.SetAxleWheels(Axle::Front, 2, 3);
         },
         {0, 1}},
    };
    for (const Row& r : rows) {
        AirborneCore a;
        CarCore& core = a.core;
        core.gearType = GearType::GEAR_RWD;
        core.autoClutch = false;
        core.clutch = 0.0f;
        core.gearShiftType = GearShiftType::Manual;
        core.accelerate = 1.0f;
        a.Step();
        r.change(core);
        float before[4];
        for (int i = 0; i < 4; ++i) before[i] = core.wheels[static_cast<size_t>(i)].m_w;
        for (int i = 0; i < 5; ++i) a.Step();
        for (int i = 0; i < 4; ++i) {
            float gain = core.wheels[static_cast<size_t>(i)].m_w - before[i];
            if (r.driven.count(i)) {
                EXPECT_GT(gain, 1.0f) << r.name << " wheel " << i;
            } else {
                EXPECT_NEAR(0.0f, gain, 1e-4f) << r.name << " wheel " << i;
            }
        }
    }
}

TEST(Drivetrain, AntiRollBarTakesTheStiffnessOfTheCall)
{
    AirborneCore a;
    CarCore& core = a.core;
    core.wheels[0].m_springLength = 0.10f;
    core.wheels[1].m_springLength = 0.12f;
    core.ApplyAntiRoll();
    EXPECT_FLOAT_EQ(0.02f * 20000.0f, core.wheels[1].m_antiRollForce);
    EXPECT_FLOAT_EQ(-0.02f * 20000.0f, core.wheels[0].m_antiRollForce);
    core.wheels[2].m_springLength = 0.10f;
    core.wheels[3].m_springLength = 0.11f;
    // One bar at a time, so that each change has to be seen on its own.
    core.frontStabilizer = 5000.0f;
    core.ApplyAntiRoll();
    EXPECT_FLOAT_EQ(0.02f * 5000.0f, core.wheels[1].m_antiRollForce);
    EXPECT_NEAR(0.01f * 20000.0f, core.wheels[3].m_antiRollForce, 1e-2f);
    core.rearStabilizer = 3000.0f;
    core.ApplyAntiRoll();
    EXPECT_FLOAT_EQ(0.02f * 5000.0f, core.wheels[1].m_antiRollForce);
    EXPECT_NEAR(0.01f * 3000.0f, core.wheels[3].m_antiRollForce, 1e-3f);
}

TEST(Drivetrain, AllWheelDriveTransfersToARollingFrontShaft)
{
    struct Row {
        float load;
        float front, rear;  // shaft speeds, rad/s
        bool transfers;
    };
    const Row rows[] = {{0.8f, 10.0f, 10.1f, true}, {0.8f, 10.0f, 9.9f, false}, {0.4f, 10.0f, 12.0f, false},
                        {0.8f, 0.5f, 3.0f, false}};
    for (const Row& r : rows) {
        AirborneCore a;
        CarCore& core = a.core;
        core.gearSlot = 1;
        // Engine torque over curve torque gives the load.
        core.throttle = 1.0f;
        core.idleThrottle = 0.0f;
        core.engineBrakeTorqueRatio = 0.0f;
        core.throttleScale = r.load / 1.14f;
        core.frontShaftSpeed = r.front;
        core.shaftSpeed = r.rear;
        for (int i = 0; i < 4; ++i) core.wheels[static_cast<size_t>(i)].m_w = i < 2 ? r.front : r.rear;
        core.DriveAwd(0.002f, 500.0f, core.wheels[0], core.wheels[1], core.wheels[2], core.wheels[3]);
        EXPECT_NEAR(r.load, core.load, 1e-4f);
        if (r.transfers) {
            // min(q / 0.03, 1) x 3000 N m into the front shaft.
            float q = (r.rear - r.front) / r.front;
            float T = std::fmin(q / 0.03f, 1.0f) * 3000.0f;
            float J = core.gearboxInertia + core.shaftInertia + 2.0f;
            EXPECT_NEAR(r.front + T / J * 0.002f, core.frontShaftSpeed, 1e-3f);
        } else {
            EXPECT_NEAR(r.front, core.frontShaftSpeed, 1e-5f);
        }
    }
}

TEST(Drivetrain, LimitedSlipAxleHasASixRadianDeadBand)
{
    struct Row {
        float difference;  // left minus right, rad/s
        float after;
    };
    // Lock torque -k (d - 6) outside the band, k = 10; both wheels 1 kg m^2, one 2 ms sub-step.
    const Row rows[] = {{5.0f, 5.0f},   {-5.0f, -5.0f},           {6.0f, 6.0f},
                        {8.0f, 8.0f - 2.0f * 20.0f * 0.002f}, {-8.0f, -8.0f + 2.0f * 20.0f * 0.002f}};
    for (const Row& r : rows) {
        AirborneCore a;
        CarCore& core = a.core;
        core.gearSlot = 1;  // neutral: only the differential acts
        core.wheels[0].m_w = 20.0f + 0.5f * r.difference;
        core.wheels[1].m_w = 20.0f - 0.5f * r.difference;
        core.shaftSpeed = 20.0f;
        core.DriveAxle(0.002f, 500.0f, core.wheels[0], core.wheels[1]);
        EXPECT_NEAR(r.after, core.wheels[0].m_w - core.wheels[1].m_w, 1e-4f) << r.difference;
        EXPECT_NEAR(20.0f, 0.5f * (core.wheels[0].m_w + core.wheels[1].m_w), 1e-4f);
    }

    // The two-axle solve locks without a dead band.
    AirborneCore b;
    b.core.gearSlot = 1;
    b.core.wheels[2].m_w = 22.5f;
    b.core.wheels[3].m_w = 17.5f;
    b.core.wheels[0].m_w = b.core.wheels[1].m_w = 20.0f;
    b.core.DriveTwoAxles(0.002f, 500.0f, b.core.wheels[0], b.core.wheels[1], b.core.wheels[2], b.core.wheels[3]);
    EXPECT_LT(b.core.wheels[2].m_w - b.core.wheels[3].m_w, 5.0f);
}

TEST(Drivetrain, BrakesAtMostStopTheWheel)
{
    // The friction impulse never reverses the spin.
    EXPECT_FLOAT_EQ(-10.0f, CarCore::LimitWheelTorque(0.0f, -1e5f, 0.01f, 1.0f, 10.0f));
    // A weak brake only slows it.
    EXPECT_FLOAT_EQ(-1.0f, CarCore::LimitWheelTorque(0.0f, -100.0f, 0.01f, 1.0f, 10.0f));
    // Drive beyond the friction passes.
    EXPECT_FLOAT_EQ(5.0f - 1.0f, CarCore::LimitWheelTorque(500.0f, -100.0f, 0.01f, 1.0f, 0.0f));

    AirborneCore a;
    CarCore& core = a.core;
    core.gearType = GearType::GEAR_0WD;
    core.wheels[0].m_w = 10.0f;
    core.wheels[0].m_brakeTorqueRequest = 3000.0f;
    a.Step();
    EXPECT_FLOAT_EQ(0.0f, core.wheels[0].m_w);
}

// A step of several sub-steps sets the values it only reports (engine torque, load, the
// wheels' angular accelerations) as its last sub-step leaves them, takes a gear engaged by one
// of its sub-steps from the next, and has the engine torque of the general sum with a turbo,
// the starter or a stall as without: the same, to the bit, as the sub-steps taken one call
// each, where every one is the last and starts from the gear as it finds it.
TEST(Drivetrain, StepOfSubStepsEndsAsTheSubStepsOneByOne)
{
    auto bits = [](float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    };
    const GearType layouts[] = {GearType::GEAR_FWD, GearType::GEAR_RWD, GearType::GEAR_4WD, GearType::GEAR_AWD,
                                GearType::GEAR_0WD};
    enum Setup { Plain, Shift, Turbo, Starter, Stalled };
    const char* setupNames[] = {"", " shifting", " turbo", " starter", " stalled"};
    for (Setup setup : {Plain, Shift, Turbo, Starter, Stalled}) {
        const bool shift = setup == Shift;
        for (GearType layout : layouts) {
            AirborneCore a, b;
            for (CarCore* core : {&a.core, &b.core}) {
                core->gearType = layout;
                core->accelerate = 0.7f;
                core->SetBrake(0.2f);
                for (int i = 0; i < 4; ++i) core->wheels[static_cast<size_t>(i)].m_w = 3.0f + static_cast<float>(i);
                // Engages the second gear at the first sub-step of the step that passes 70 % of
                // the shift.
                if (shift) core->SetGear(2);
                if (setup == Turbo) {
                    core->turboMaxPressure = 0.8f;
                    core->turboPressure = 0.5f;
                }
                if (setup == Starter) {
                    core->starter = 1.0f;
                    core->SetRpm(300.0f);
                }
                if (setup == Stalled) core->engineStopped = true;
            }
            const int n = 5;
            const std::string name = std::to_string(static_cast<int>(layout)) + setupNames[setup];
            for (int step = 0; step < 12; ++step) {
                a.Step(n);
                b.Hold();
                for (WheelSim& w : b.core.wheels) w.SetRayTraceResult(false, {});
                b.core.PreStep(kNoGravity, 0.02f, 50.0f, n);
                const float h = 0.02f / static_cast<float>(n);
                float lastTorque = 0.0f;  // the engine torque as the last sub-step starts
                for (int i = 0; i < n; ++i) {
                    const float rpm = b.core.engineSpeed * kRpm;
                    lastTorque = b.core.EngineTorque(rpm, b.core.EvalTorqueCurve(rpm));
                    b.core.SubStep(kNoGravity, h, 1);
                }
                b.core.PostStep(kNoGravity, 0.02f, 50.0f);
                if (layout != GearType::GEAR_0WD) {
                    EXPECT_EQ(bits(lastTorque), bits(a.core.engineTorque)) << name;
                }

                EXPECT_EQ(b.core.gearSlot, a.core.gearSlot) << name;
                EXPECT_EQ(bits(b.core.engineTorque), bits(a.core.engineTorque)) << name;
                EXPECT_EQ(bits(b.core.load), bits(a.core.load)) << name;
                EXPECT_EQ(bits(b.core.engineSpeed), bits(a.core.engineSpeed)) << name;
                EXPECT_EQ(bits(b.core.shaftSpeed), bits(a.core.shaftSpeed)) << name;
                EXPECT_EQ(bits(b.core.clutch), bits(a.core.clutch)) << name;
                for (int i = 0; i < 4; ++i) {
                    const WheelSim& wa = a.core.wheels[static_cast<size_t>(i)];
                    const WheelSim& wb = b.core.wheels[static_cast<size_t>(i)];
                    EXPECT_EQ(bits(wb.m_angularAccel), bits(wa.m_angularAccel)) << name << " wheel " << i;
                    EXPECT_EQ(bits(wb.m_w), bits(wa.m_w)) << name << " wheel " << i;
                    // Every wheel turns against its brake, driven or not, until it stops.
                    if (step == 0) {
                        EXPECT_NE(0.0f, wa.m_angularAccel) << name << " wheel " << i;
                    }
                }
            }
            EXPECT_EQ(shift ? 3 : 2, a.core.gearSlot) << name;
        }
    }
}

// A single driven axle and two free wheels take their torques side by side; the results are
// those of the wheels one by one, to the bit, at rest, in reverse, against a brake that stops
// the wheel, outside the differential's dead band and with a force that is not a number (NaN
// where the wheels one by one give NaN).
TEST(Drivetrain, SideBySideWheelTorquesAreThoseOneByOne)
{
    // Bits, with any NaN as one: which NaN a sum of two comes out as follows the compiler's
    // choice of operand order, not the code.
    auto bits = [](float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        return std::isnan(v) ? 0x7fc00000u : u;
    };
    struct Guard {
        ~Guard() { CarCore::batchDrive = true; }
    } guard;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* name;
        float w[4], brake[4], handbrake[4], longForce[4], roll[4], drive[2];
    };
    const Row rows[] = {
        {"rolling", {20, 21, 19, 18}, {300, 280, 100, 90}, {0, 0, 0, 0}, {1000, 900, -50, -40}, {5, 6, 7, 8}, {-40, -35}},
        {"reverse", {-15, -14, -16, -17}, {100, 0, 50, 0}, {0, 0, 0, 0}, {-500, -450, 30, 20}, {2, 2, 3, 3}, {25, 20}},
        {"at rest", {0, 0, 0, 0}, {5000, 5000, 5000, 5000}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0}},
        {"signed zeros", {-0.0f, 0, -0.0f, 0}, {0, -0.0f, 0, -0.0f}, {0, 0, 0, 0}, {-0.0f, 0, -0.0f, 0}, {0, -0.0f, 0, 0},
         {-0.0f, 0}},
        {"stopping", {5, -5, 3, -3}, {1e5f, 1e5f, 1e5f, 1e5f}, {0, 0, 0, 0}, {10, -10, 5, -5}, {1, 1, 1, 1}, {-3, 3}},
        {"handbrake", {12, 12, 12, 12}, {0, 0, 0, 0}, {0, 0, 2000, 2000}, {100, 100, 100, 100}, {1, 1, 1, 1}, {0, 0}},
        {"dead band", {30, 10, 20, 20}, {10, 10, 10, 10}, {0, 0, 0, 0}, {200, 100, 0, 0}, {1, 1, 1, 1}, {-10, -10}},
        {"other side", {10, 30, 20, 20}, {10, 10, 10, 10}, {0, 0, 0, 0}, {200, 100, 0, 0}, {1, 1, 1, 1}, {-10, -10}},
        {"not a number", {10, 10, 10, 10}, {10, 10, 10, 10}, {0, 0, 0, 0}, {100, 100, nan, 100}, {1, 1, 1, nan}, {0, 0}},
    };
    // The last: the front axle's wheels also on the rear, so the free wheels are the driven
    // ones, which go one by one.
    for (bool shared : {false, true}) {
        for (GearType layout : {GearType::GEAR_FWD, GearType::GEAR_RWD}) {
            for (int gear : {-1, 0, 1, 3}) {
                for (const Row& r : rows) {
                    AirborneCore cores[2];
                    for (int k = 0; k < 2; ++k) {
                        CarCore& core = cores[k].core;
                        if (shared) core.SetAxleWheels(Axle::Rear, 0, 1);
                        core.gearType = layout;
                        core.gearSlot = gear + 1;
                        core.clutch = 0.3f;
                        core.throttle = 0.6f;
                        core.shaftSpeed = 15.0f;
                        const int first = layout == GearType::GEAR_FWD ? 0 : 2;
                        const int order[4] = {first, first + 1, 2 - first, 3 - first};  // driven, then free
                        for (int i = 0; i < 4; ++i) {
                            WheelSim& w = core.wheels[static_cast<size_t>(order[i])];
                            w.m_w = r.w[i];
                            w.m_brakeTorque = r.brake[i];
                            w.m_handbrakeTorque = r.handbrake[i];
                            w.m_longForceValue = r.longForce[i];
                            w.m_rollResistance = r.roll[i];
                            w.m_driveTorque = i < 2 ? r.drive[i] : 0.0f;
                            w.m_angularAccel = 0.0f;
                        }
                        CarCore::batchDrive = k == 1;
                        core.DriveWheels(0.002f, 500.0f);
                    }
                    const CarCore& one = cores[0].core;
                    const CarCore& side = cores[1].core;
                    const std::string name = std::string(r.name) + " layout " + std::to_string(static_cast<int>(layout)) +
                                             " gear " + std::to_string(gear) + (shared ? " shared" : "");
                    for (int i = 0; i < 4; ++i) {
                        const WheelSim& a = one.wheels[static_cast<size_t>(i)];
                        const WheelSim& b = side.wheels[static_cast<size_t>(i)];
                        EXPECT_EQ(bits(a.m_w), bits(b.m_w)) << name << " wheel " << i;
                        EXPECT_EQ(bits(a.m_angularAccel), bits(b.m_angularAccel)) << name << " wheel " << i;
                        EXPECT_EQ(bits(a.m_driveTorque), bits(b.m_driveTorque)) << name << " wheel " << i;
                    }
                    EXPECT_EQ(bits(one.engineSpeed), bits(side.engineSpeed)) << name;
                    EXPECT_EQ(bits(one.shaftSpeed), bits(side.shaftSpeed)) << name;
                    EXPECT_EQ(bits(one.load), bits(side.load)) << name;
                    EXPECT_EQ(bits(one.engineTorque), bits(side.engineTorque)) << name;
                }
            }
        }
    }
}

// A gear with a zero ratio would divide by zero in the clutch solve: it turns like neutral.
TEST(Drivetrain, ZeroRatioInGearTurnsLikeNeutral)
{
    AirborneCore cores[2];
    for (int k = 0; k < 2; ++k) {
        CarCore& core = cores[k].core;
        core.gearType = GearType::GEAR_FWD;
        core.gearSlot = k == 0 ? 1 : 9;  // neutral; a gear past the table's ratios
        core.clutch = 0.0f;
        core.throttle = 0.8f;
        for (WheelSim& w : core.wheels) w.m_w = 10.0f;
        core.DriveWheels(0.002f, 500.0f);
    }
    EXPECT_EQ(0.0f, cores[1].core.gearRatios[9]);
    EXPECT_TRUE(std::isfinite(cores[1].core.engineSpeed));
    EXPECT_EQ(cores[0].core.engineSpeed, cores[1].core.engineSpeed);
    EXPECT_EQ(cores[0].core.shaftSpeed, cores[1].core.shaftSpeed);
    EXPECT_EQ(cores[0].core.wheels[0].m_w, cores[1].core.wheels[0].m_w);
}
