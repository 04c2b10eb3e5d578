/*
 * Checks CarRig as the link between a car description, the CarCore simulation and the rigid body.
 * Values enter through SetCarDesc or the tuning setters, are converted into the core's units, and
 * can be read back with GetCarDesc. Bad values must be stopped at that entrance, with a warning
 * and the earlier values kept. The last test covers the way out: a step is prepared, simulated and
 * finished in a fixed order before ApplyForces hands its impulses to the body, and a result that
 * is not finite must not get through.
 */
#include "vehicle/CarRig.h"

#include "platform/engine/Log.h"

#include "VehicleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Ruvex;
using Platform::Vec3;
using VehicleTest::FlatCar;

// Follows the default numbers through to the simulation, so a changed conversion or unit shows up
// as a wrong wheel, gear or inertia.
TEST(CarRig, DescriptionBecomesCoreAndWheelValues)
{
    FlatCar car;
    const CarCore& core = car.rig.Core();
    // Tyre: 16 x 0.5 x 0.0254 + 0.225 x 0.6 = 0.3382 m; mass r^2 x width x 1000.
    for (int i = 0; i < 4; ++i) {
        const WheelSim& w = core.wheels[static_cast<size_t>(i)];
        EXPECT_NEAR(0.3382f, w.m_radius, 1e-6f);
        EXPECT_NEAR(0.3382f * 0.3382f * 0.225f * 1000.0f, w.m_mass, 1e-3f);
        // The same mass as a plain number, 0.3382 x 0.3382 x 0.225 x 1000, so that the check does
        // not rest on the formula alone.
        EXPECT_NEAR(25.7355f, w.m_mass, 1e-3f);
        EXPECT_NEAR(0.7f * 0.3382f * 0.3382f * w.m_mass, w.m_inertia, 1e-4f);
        EXPECT_FLOAT_EQ(0.225f, w.m_width);
        // The sidewall is 60 % of the width: 0.225 x 0.6 = 0.135 m.
        EXPECT_NEAR(0.135f, w.m_sidewallHeight, 1e-6f);
        EXPECT_FLOAT_EQ(0.15f, w.m_maxSpringLen);
        EXPECT_FLOAT_EQ(45000.0f, w.m_springCoef);
        // Wheels 0 and 1 are the front axle. The rear suspension record has no caster, so its
        // wheels get 0.
        EXPECT_FLOAT_EQ(i < 2 ? 4.0f : 0.0f, w.m_caster);
        EXPECT_TRUE(w.m_enabled);
    }
    for (int i = 4; i < 8; ++i) EXPECT_FALSE(core.wheels[static_cast<size_t>(i)].m_enabled);

    EXPECT_EQ(5, core.numGears);
    // Slot 0 is reverse and is stored negated, while the description gives 3.5 as a positive
    // number. Forward gear n sits in slot n + 1, so first gear is slot 2 and fifth is slot 6.
    EXPECT_FLOAT_EQ(-3.5f, core.gearRatios[0]);
    EXPECT_FLOAT_EQ(3.63f, core.gearRatios[2]);
    EXPECT_FLOAT_EQ(0.78f, core.gearRatios[6]);
    EXPECT_FLOAT_EQ(3.9f, core.finalDrive);
    EXPECT_FLOAT_EQ(1000.0f, core.idleRPM);
    EXPECT_FLOAT_EQ(10000.0f, core.frontStabilizer);
    EXPECT_FLOAT_EQ(0.6f, core.brakeFrontShare);
    EXPECT_FLOAT_EQ(10.0f, core.frontDownforce);
    // No curve samples: the four-point curve from 120 N m at 3400 rpm.
    EXPECT_EQ(4, core.curveSamples);
    EXPECT_FLOAT_EQ(120.0f, car.rig.engineMaxTorque());
    EXPECT_FLOAT_EQ(3400.0f, car.rig.engineMaxTorqueRPM());
    EXPECT_FLOAT_EQ(0.35f * 120.0f, core.curveTorque[0]);
    // The steering lock is given in degrees and used in radians: 30 degrees is about 0.5236.
    EXPECT_FLOAT_EQ(30.0f * 0.017453292f, car.rig.Assistant().maxAngle);

    // Body: gravity off, mass, centre of mass from the wheels and bounds, inertia from the box.
    EXPECT_FALSE(car.body.UseGravity());
    EXPECT_FLOAT_EQ(1100.0f, car.body.Mass());
    Vec3 com = car.body.CenterOfMass();
    EXPECT_NEAR(0.0f, com.x, 1e-6f);
    // Measured forward from the rear axle at -1.3: 60 % of the 2.6 m wheelbase puts the centre of
    // mass at z = 0.26, nearer the front wheels.
    EXPECT_NEAR(-1.3f + 2.6f * 0.6f, com.z, 1e-5f);
    // A quarter of the 1.3 m body height above its lower edge at 0.05 gives 0.375 m.
    EXPECT_NEAR(0.05f + 1.3f * 0.25f, com.y, 1e-5f);
    // The inertia box is smaller than the body: 1.62 m wide, 1.04 m high and about 3.88 m long,
    // its length taken from both the wheelbase and the body length.
    float w = 0.9f * 1.8f, h = 0.8f * 1.3f, l = 0.9f * (2.6f + 4.3f) / 1.6f;
    // A solid box, m / 12 times the squares of the two sides across the axis: about 1480 kg m2 for
    // pitch, 1621 for yaw and 340 for roll.
    EXPECT_NEAR(1100.0f * (h * h + l * l) / 12.0f, car.body.InertiaTensor().x, 1e-2f);
    EXPECT_NEAR(1100.0f * (w * w + l * l) / 12.0f, car.body.InertiaTensor().y, 1e-2f);
    EXPECT_NEAR(1100.0f * (w * w + h * h) / 12.0f, car.body.InertiaTensor().z, 1e-2f);
}

// A tuning setter has to write both sides. If it reached just the core, the next ApplyCarDesc
// would undo it; if it reached just the description, the running car would not change.
TEST(CarRig, TuningWritesCoreAndDescription)
{
    struct Row {
        const char* name;
        std::function<void(CarRig&)> write;
        std::function<bool(const CarRig&, const CarDesc&)> check;
    };
    // Values stored as given are compared exactly. Brake balance and Ackermann are shares in the
    // core but percentages in the description, 0.7 against 70, so the converted side gets a small
    // tolerance. The step count is held between 1 and 20, so 30 reads back as 20 and 0 as 1.
    const Row rows[] = {
        {"final drive", [](CarRig& r) { r.finaldrive(4.2f); },
         [](const CarRig& r, const CarDesc& d) { return r.Core().finalDrive == 4.2f && d.gearBox.finalDrive == 4.2f; }},
        {"up-shift", [](CarRig& r) { r.gearBoxUpLimitRPM(5000.0f); },
         [](const CarRig& r, const CarDesc& d) { return r.Core().gearUpRPM == 5000.0f && d.gearBox.gearUpRPM == 5000.0f; }},
        {"layout", [](CarRig& r) { r.gearType(GearType::GEAR_RWD); },
         [](const CarRig& r, const CarDesc& d) {
             return r.Core().gearType == GearType::GEAR_RWD && d.transmission.gearType == GearType::GEAR_RWD;
         }},
        {"differential", [](CarRig& r) { r.viscoDiffCoef(25.0f); },
         [](const CarRig& r, const CarDesc& d) { return r.Core().diffLockCoef == 25.0f && d.transmission.diffLockCoef == 25.0f; }},
        {"front anti-roll", [](CarRig& r) { r.frontStabSpringCoef(15000.0f); },
         [](const CarRig& r, const CarDesc& d) {
             return r.Core().frontStabilizer == 15000.0f && d.frontSuspension.stabilizer == 15000.0f;
         }},
        {"brake balance", [](CarRig& r) { r.brakeFrontBalance(0.7f); },
         [](const CarRig& r, const CarDesc& d) {
             return r.Core().brakeFrontShare == 0.7f && std::fabs(d.brakes.frontPercent - 70.0f) < 1e-4f;
         }},
        {"Ackermann", [](CarRig& r) { r.ackerman(0.4f); },
         [](const CarRig& r, const CarDesc& d) {
             return r.Core().ackerman == 0.4f && std::fabs(d.frontSuspension.ackerman - 40.0f) < 1e-4f;
         }},
        {"idle", [](CarRig& r) { r.engineIdleRPM(850.0f); },
         [](const CarRig& r, const CarDesc& d) { return r.Core().idleRPM == 850.0f && d.engine.idleRPM == 850.0f; }},
        {"ABS", [](CarRig& r) { r.useABS(false); },
         [](const CarRig& r, const CarDesc& d) { return !r.Core().useABS && !d.brakes.useABS; }},
        {"drag", [](CarRig& r) { r.aeroCx(0.31f); },
         [](const CarRig& r, const CarDesc& d) { return r.Core().cx == 0.31f && d.aero.cx == 0.31f; }},
        {"steps", [](CarRig& r) { r.integrationSteps(30); },
         [](const CarRig& r, const CarDesc&) { return r.integrationSteps() == 20 && r.Core().integrationSteps == 20; }},
        {"one step", [](CarRig& r) { r.integrationSteps(0); },
         [](const CarRig& r, const CarDesc&) { return r.integrationSteps() == 1 && r.Core().integrationSteps == 1; }},
        {"reverse ratio", [](CarRig& r) { r.SetGearRatio(0, 3.2f); },
         [](const CarRig& r, const CarDesc& d) { return r.Core().gearRatios[0] == -3.2f && d.gearBox.gearR == 3.2f; }},
        {"second gear", [](CarRig& r) { r.SetGearRatio(2, 2.1f); },
         [](const CarRig& r, const CarDesc& d) { return r.Core().gearRatios[3] == 2.1f && d.gearBox.gears[1] == 2.1f; }},
        {"peak torque", [](CarRig& r) { r.SetEngineMaxTorque(250.0f, 4500.0f); },
         [](const CarRig& r, const CarDesc& d) {
             // Index 2 of the curve is its peak point, so the new peak speed must appear there.
             return r.engineMaxTorque() == 250.0f && r.Core().curveRPM[2] == 4500.0f && d.engine.maxTorque == 250.0f;
         }},
    };
    // Every row gets its own car, so the checks see one write at a time.
    for (const Row& row : rows) {
        FlatCar car;
        row.write(car.rig);
        CarDesc d;
        car.rig.GetCarDesc(d);
        EXPECT_TRUE(row.check(car.rig, d)) << row.name;
    }

    // A later application keeps what the tuning wrote.
    FlatCar car;
    car.rig.brakeFrontBalance(0.6f);
    car.rig.ApplyCarDesc();
    EXPECT_FLOAT_EQ(0.6f, car.rig.Core().brakeFrontShare);
}

// The pressure is remembered while the turbo is off, but the core sees 0 until the turbo is
// switched on, so the two setters work in the order used here.
TEST(CarRig, TurboPressureReachesTheCoreOnlyWithATurbo)
{
    FlatCar car;
    car.rig.engineTurboPressure(1.5f);
    EXPECT_FLOAT_EQ(1.5f, car.rig.engineTurboPressure());
    EXPECT_FLOAT_EQ(0.0f, car.rig.Core().turboMaxPressure);
    car.rig.engineTurboCharged(true);
    // Switching the turbo on is enough to bring the remembered 1.5 into the core; the pressure is
    // not set again.
    EXPECT_FLOAT_EQ(1.5f, car.rig.Core().turboMaxPressure);
    float maxPressure, pressure, blowOff;
    car.rig.GetEngineTurboParams(maxPressure, pressure, blowOff);
    EXPECT_FLOAT_EQ(1.5f, maxPressure);
}

TEST(CarRig, TyreTuningRebuildsTheAxle)
{
    FlatCar car;
    // Tyre width is tuned in millimetres and simulated in metres. The radius has to follow it,
    // since the sidewall is a share of the width: 0.2032 + 0.255 x 0.6 = 0.3562 m.
    car.rig.rearTyreWidth(255.0f);
    const WheelSim& rear = car.rig.Core().wheels[2];
    EXPECT_FLOAT_EQ(255.0f, car.rig.rearTyreWidth());
    EXPECT_FLOAT_EQ(0.255f, rear.m_width);
    EXPECT_NEAR(16.0f * 0.5f * 0.0254f + 0.255f * 0.6f, rear.m_radius, 1e-6f);
    EXPECT_FLOAT_EQ(0.225f, car.rig.Core().wheels[0].m_width);  // the front is untouched

    car.rig.frontTyreType(TyreType::Racing);
    EXPECT_EQ(TyreType::Racing, car.rig.frontTyreType());
    EXPECT_EQ(TyreType::Sport, car.rig.rearTyreType());
    // Changing the type must also replace the friction data in the wheels, not just the name in
    // the description.
    EXPECT_FLOAT_EQ(1550.0f, car.rig.Core().wheels[1].m_tyre.state.latFriction);

    // The rim is given in inches: 18 x 0.5 x 0.0254 + 0.135 = 0.3636 m, with the sidewall
    // unchanged.
    car.rig.frontTyreDiscDiam(18.0f);
    EXPECT_NEAR(18.0f * 0.5f * 0.0254f + 0.225f * 0.6f, car.rig.Core().wheels[0].m_radius, 1e-6f);
}

TEST(CarRig, GearRequestsThroughTheCar)
{
    FlatCar car;
    EXPECT_EQ(1, car.rig.gear());
    // Requests outside the gearbox are ignored rather than clamped: after 7 and -2 the car is
    // still in first and no shift has begun.
    car.rig.gear(7);  // five gears
    car.rig.gear(-2);
    EXPECT_EQ(1, car.rig.gear());
    EXPECT_FALSE(car.rig.isShifting());
    car.rig.gear(3);
    // The requested gear is reported at once, while the shift itself is still under way.
    EXPECT_EQ(3, car.rig.gear());
    EXPECT_TRUE(car.rig.isShifting());
    EXPECT_FLOAT_EQ(3.63f, car.rig.GetGearRatio(1));
    // Reverse reads back as a positive ratio although the core's table holds it negated.
    EXPECT_FLOAT_EQ(3.5f, car.rig.GetGearRatio(-1));
    // A gear outside the table gives 0 instead of reading past its end.
    EXPECT_FLOAT_EQ(0.0f, car.rig.GetGearRatio(30));
}

// A description the rig cannot use must leave the running car as it was: the same mass, inertia,
// wheel radius and gears, and still able to drive.
TEST(CarRig, BadDescriptionsAreRefusedAndThePreviousValuesKept)
{
    // What to spoil in a good description, and a piece of the warning that must name the refused
    // value.
    struct Row {
        const char* name;
        std::function<void(CarDesc&)> spoil;
        const char* logged;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Row rows[] = {
        {"zero mass", [](CarDesc& d) { d.weight.mass = 0.0f; }, "Refused mass"},
        {"negative mass", [](CarDesc& d) { d.weight.mass = -50.0f; }, "Refused mass"},
        {"flat body", [](CarDesc& d) { d.weight.bounds = Platform::Bounds({0, 0, 0}, {0, 1, 4}); }, "body bounds"},
        {"curve without torque",
         [](CarDesc& d) {
             // Neither sample has a positive torque, so the curve as a whole could not drive the
             // car.
             d.engine.torqueCurveSamples = {std::make_shared<TorqueCurveSample>(0.0f, 1000.0f),
                                            std::make_shared<TorqueCurveSample>(-5.0f, 6000.0f)};
         },
         "torque curve"},
        {"zero peak torque", [](CarDesc& d) { d.engine.maxTorque = 0.0f; }, "peak torque"},
        {"zero rim and tyre", [](CarDesc& d) { d.frontTyre.width = 0.0f; }, "front tyre width"},
        {"negative pressure", [](CarDesc& d) { d.rearTyre.pressure = -1.0f; }, "rear tyre pressure"},
        {"no spring travel", [](CarDesc& d) { d.rearSuspension.springLength = 0.0f; }, "rear spring travel"},
        {"not-a-number drag", [nan](CarDesc& d) { d.aero.cx = nan; }, "drag coefficient"},
        {"not-a-number gear", [nan](CarDesc& d) { d.gearBox.gears[2] = nan; }, "gear table"},
        {"infinite inertia ratio", [](CarDesc& d) { d.engine.inertiaRatio = INFINITY; }, "inertia ratio"},
    };
    for (const Row& row : rows) {
        FlatCar car;
        // The state before the bad description, taken from the rig, the core and the body, since a
        // refusal halfway through could leave these disagreeing.
        CarDesc before;
        car.rig.GetCarDesc(before);
        float engineInertia = car.rig.Core().engineInertia;
        float radius = car.rig.Core().wheels[0].m_radius;
        Vec3 inertia = car.body.InertiaTensor();

        // Starts from the same description the car was built with, so the spoiled value is the one
        // thing that can cause the refusal.
        CarDesc bad = FlatCar::Description();
        row.spoil(bad);
        Platform::LogCapture log;
        car.rig.SetCarDesc(bad, true);
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, row.logged)) << row.name;
        EXPECT_TRUE(log.Contains("[Car]")) << row.name;

        CarDesc after;
        car.rig.GetCarDesc(after);
        EXPECT_FLOAT_EQ(before.weight.mass, after.weight.mass) << row.name;
        EXPECT_FLOAT_EQ(1100.0f, car.body.Mass()) << row.name;
        // Compared exactly, so even an inertia recomputed with slightly different numbers would be
        // noticed.
        EXPECT_EQ(inertia, car.body.InertiaTensor()) << row.name;
        EXPECT_FLOAT_EQ(engineInertia, car.rig.Core().engineInertia) << row.name;
        EXPECT_FLOAT_EQ(radius, car.rig.Core().wheels[0].m_radius) << row.name;
        EXPECT_TRUE(std::isfinite(after.aero.cx)) << row.name;
        EXPECT_EQ(before.gearBox.gears, after.gearBox.gears) << row.name;

        // The car still drives normally.
        car.rig.accelerate(1.0f);
        // Two seconds at full throttle, to catch a bad value that was stored but had not yet been
        // used.
        car.Run(2.0f);
        EXPECT_TRUE(VehicleMath::IsFinite(car.body.Velocity())) << row.name;
        EXPECT_GT(car.rig.speedMPS(), 1.0f) << row.name;
    }

    // Inputs that are not numbers are refused too.
    FlatCar car;
    car.rig.accelerate(0.5f);
    Platform::LogCapture log;
    car.rig.accelerate(nan);
    car.rig.brake(INFINITY);
    car.rig.SetSteer(nan, false, 0.02f);
    car.rig.velocity({nan, 0.0f, 0.0f});
    // One warning for each of the four refused calls above.
    EXPECT_EQ(4, log.Count(Platform::LogLevel::Warning));
    // The refused throttle leaves the earlier 0.5 in place instead of falling back to 0. The brake
    // had not been set, so it stays at 0.
    EXPECT_FLOAT_EQ(0.5f, car.rig.accelerate());
    EXPECT_FLOAT_EQ(0.0f, car.rig.brake());
    EXPECT_TRUE(VehicleMath::IsFinite(car.body.Velocity()));
}

// Steps a car by hand on a body that counts its impulses, then puts a NaN into one wheel to see
// what the body receives and whether the car recovers.
TEST(CarRig, NoNonFiniteImpulseReachesTheBody)
{
    // A body that records what it is given.
    struct Recorder final : IVehicleBody {
        // Does the real physics. The recorder passes each call on, so the car behaves normally
        // while it is being watched.
        StandaloneBody inner{Vec3(0.0f, 0.05f, 0.0f), Platform::Quat::Identity()};
        int impulses = 0;
        int torques = 0;
        Vec3 lastImpulse;
        // Once false it stays false, so a single bad impulse anywhere in the run is still seen at
        // the end.
        bool finite = true;
        float Mass() const override { return inner.Mass(); }
        void SetMass(float m) override { inner.SetMass(m); }
        Vec3 CenterOfMass() const override { return inner.CenterOfMass(); }
        void SetCenterOfMass(const Vec3& c) override { inner.SetCenterOfMass(c); }
        Vec3 InertiaTensor() const override { return inner.InertiaTensor(); }
        void SetInertiaTensor(const Vec3& i) override { inner.SetInertiaTensor(i); }
        void SetUseGravity(bool g) override { inner.SetUseGravity(g); }
        Vec3 Velocity() const override { return inner.Velocity(); }
        void SetVelocity(const Vec3& v) override { inner.SetVelocity(v); }
        Vec3 AngularVelocity() const override { return inner.AngularVelocity(); }
        void SetAngularVelocity(const Vec3& w) override { inner.SetAngularVelocity(w); }
        Platform::Mat4 LocalToWorld() const override { return inner.LocalToWorld(); }
        void AddTorqueImpulse(const Vec3& j) override
        {
            ++torques;
            finite = finite && VehicleMath::IsFinite(j);
            inner.AddTorqueImpulse(j);
        }
        void AddForceImpulse(const Vec3& j) override
        {
            ++impulses;
            lastImpulse = j;
            finite = finite && VehicleMath::IsFinite(j);
            inner.AddForceImpulse(j);
        }
    } body;

    CarRig rig;
    rig.SetRayTracer(std::make_shared<PlaneRayTracer>());
    // Four mounts are filled in, left then right for each axle, with the last flag set on the
    // right-hand wheels. The other four keep their initial values.
    CarRig::WheelMount mounts[8];
    mounts[0] = {true, {-0.78f, 0.4f, 1.3f}, false};
    mounts[1] = {true, {0.78f, 0.4f, 1.3f}, true};
    mounts[2] = {true, {-0.78f, 0.4f, -1.3f}, false};
    mounts[3] = {true, {0.78f, 0.4f, -1.3f}, true};
    // The description goes in before Create, which then connects the rig to the body and the
    // mounts.
    rig.SetCarDesc(FlatCar::Description(), false);
    rig.Create(&body, mounts);
    const Vec3 g{0.0f, -9.81f, 0.0f};
    // One frame of 0.02 s, with 50 as its inverse. The order matters: the core needs the body's
    // current state before it steps, ApplyForces needs the finished step, and the body moves last,
    // using the impulses it has just been given.
    auto step = [&] {
        rig.SetupRigidbody();
        CarCore& c = rig.Core();
        c.PreStep(g, 0.02f, 50.0f, c.integrationSteps);
        c.SubStep(g, 0.02f, c.integrationSteps);
        c.PostStep(g, 0.02f, 50.0f);
        rig.ApplyForces();
        body.inner.Integrate(0.02f, g);
    };
    // 0.4 s for the car to settle on its wheels, so the counts below start from normal running.
    for (int i = 0; i < 20; ++i) step();
    int good = body.impulses;
    int goodTorques = body.torques;

    // Something inside the model goes wrong: the step's impulse is dropped and the body gets
    // only its weight (its own gravity is off), then the car recovers.
    Platform::LogCapture log;
    rig.Core().wheels[1].m_w = std::numeric_limits<float>::quiet_NaN();
    step();
    // The bad step still gives exactly one force impulse, the weight, and no torque impulse.
    // Without the weight the car would float for that step.
    EXPECT_EQ(good + 1, body.impulses);
    EXPECT_EQ(goodTorques, body.torques);
    // For 1100 kg this is 1100 x 9.81 x 0.02, about 216 N s downward.
    EXPECT_EQ(g * body.Mass() * 0.02f, body.lastImpulse);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "[Car] Dropped a non-finite impulse"));
    // One more second for the car to recover and come to rest.
    for (int i = 0; i < 50; ++i) step();
    EXPECT_TRUE(body.finite);
    // Rules out a car that merely stopped sending impulses, which would pass the finite check as
    // well.
    EXPECT_GT(body.impulses, good + 40);
    // The NaN must be gone from the wheel itself; left there, it would spoil every later step.
    EXPECT_TRUE(std::isfinite(rig.Core().wheels[1].m_w));
    EXPECT_NEAR(0.0f, body.inner.Velocity().Magnitude(), 0.1f);
}
