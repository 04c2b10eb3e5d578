#include "vehicle/CarCore.h"
#include "vehicle/VehicleWorld.h"

#include "VehicleTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace Ruvex;
using Platform::Vec3;

namespace {

void Move(CarCore& core, const Vec3& velocity, float mass = 1000.0f)
{
    BodyState state;
    state.mass = mass;
    state.inertia = Inertia(Vec3(1500.0f, 1700.0f, 400.0f));
    state.velocity = velocity;
    core.SetBodyState(state);
}

} // namespace

TEST(Aero, DownforceAndDragAgainstSpeed)
{
    struct Row {
        float speed;
        float front, rear;  // downforce coefficients (kg at 27.8 m/s)
        float cx, sx;
        float downforce, drag;  // N
    };
    const Row rows[] = {
        {27.8f, 100.0f, 0.0f, 0.0f, 0.0f, 1000.0f, 0.0f},
        {13.9f, 100.0f, 0.0f, 0.0f, 0.0f, 250.0f, 0.0f},
        {27.8f, 50.0f, 50.0f, 0.0f, 0.0f, 1000.0f, 0.0f},
        {30.0f, 0.0f, 0.0f, 0.35f, 2.2f, 0.0f, 0.5f * 0.35f * 2.2f * 1.29f * 900.0f},
        {0.0f, 100.0f, 100.0f, 0.35f, 2.2f, 0.0f, 0.0f},
    };
    const float dt = 0.02f;
    const int n = 10;
    for (const Row& r : rows) {
        CarCore core;
        core.frontDownforce = r.front;
        core.rearDownforce = r.rear;
        core.cx = r.cx;
        core.sx = r.sx;
        Move(core, {0.0f, 0.0f, r.speed});
        core.PreStep({0.0f, 0.0f, 0.0f}, dt, 1.0f / dt, n);
        float h = dt / n;
        EXPECT_NEAR(-r.downforce, core.aeroImpulse.y / h, r.downforce * 1e-4f + 1e-3f) << r.speed;
        EXPECT_NEAR(-r.drag, core.aeroImpulse.z / h, r.drag * 1e-4f + 1e-3f) << r.speed;
        // Front-heavy downforce pitches the nose down (a turn about +x).
        float Ff = r.speed * r.speed * r.front * 10.0f / 772.84f;
        float Fr = r.speed * r.speed * r.rear * 10.0f / 772.84f;
        EXPECT_NEAR(2.0f * (Ff - Fr), core.aeroTorqueImpulse.x / h, 1e-2f);
    }
}

TEST(Aero, GravityAndAeroAddEverySubStep)
{
    CarCore core;  // no wheels
    core.cx = 0.35f;
    core.sx = 2.2f;
    Move(core, {0.0f, 0.0f, 30.0f}, 1200.0f);
    const Vec3 g{0.0f, -9.81f, 0.0f};
    core.PreStep(g, 0.02f, 50.0f, 10);
    core.SubStep(g, 0.02f, 10);
    core.PostStep(g, 0.02f, 50.0f);
    Vec3 impulse, angular;
    core.GetForces(impulse, angular);
    // Ten sub-steps of the step-start values make one physics step's worth.
    EXPECT_NEAR(-9.81f * 1200.0f * 0.02f, impulse.y, 1e-2f);
    EXPECT_NEAR(-447.0294f * 0.02f, impulse.z, 1e-3f);
    EXPECT_NEAR(-9.81f * 0.02f, core.Body().velocity().y, 1e-5f);
    EXPECT_NEAR(-9.81f, core.GetVertAccel(), 1e-3f);
    EXPECT_NEAR(-447.0294f / 1200.0f, core.GetLongAccel(), 2e-3f);  // a small change of a large speed
}

TEST(Chassis, PointImpulsesTurnTheBody)
{
    ChassisBody body;
    BodyState state;
    state.mass = 100.0f;
    state.inertia = Inertia(Vec3(10.0f, 20.0f, 40.0f));
    state.centerOfMass = {0.0f, 0.5f, 0.0f};
    // Turned 90 degrees about up: body +z points along world +x.
    state.localToWorld = Platform::Mat4::TRS({1.0f, 0.0f, 2.0f}, Platform::Quat::AngleAxis(90.0f, Vec3::Up()), Vec3::One());
    body.SetState(state);
    EXPECT_NEAR(1.0f, body.worldCenterOfMass().x, 1e-5f);
    EXPECT_NEAR(0.5f, body.worldCenterOfMass().y, 1e-5f);

    body.BeginStep();
    // An upward push 1 m to the world +x of the centre turns the body about world +z, which is
    // its own -x axis (inertia 10).
    body.AddImpulseAtPoint({0.0f, 10.0f, 0.0f}, body.worldCenterOfMass() + Vec3(1.0f, 0.0f, 0.0f));
    body.Integrate();
    EXPECT_NEAR(0.1f, body.velocity().y, 1e-6f);
    EXPECT_NEAR(10.0f / 10.0f, body.angularVelocity().z, 1e-5f);
    EXPECT_NEAR(0.0f, body.angularVelocity().x, 1e-5f);
    EXPECT_NEAR(10.0f, body.stepImpulse().y, 1e-5f);
    EXPECT_NEAR(10.0f, body.stepAngularImpulse().z, 1e-5f);
    EXPECT_EQ(Vec3::Zero(), body.impulse());
    // The point velocity follows the turn.
    Vec3 p = body.worldCenterOfMass() + Vec3(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(0.1f + 1.0f, body.PointVelocity(p).y, 1e-5f);
}

// A step's sub-steps integrated with the step's fixed impulses and inverses held apart give the
// body's own AddForce, AddForce, AddTorque and Integrate to the bit: velocities, step sums and
// cleared impulses, with signed zeros and impulses that cancel.
TEST(Chassis, SubStepIntegrationIsTheBodysOwn)
{
    auto bits = [](const Vec3& v) {
        std::uint32_t u[3];
        std::memcpy(u, &v, sizeof u);
        return std::array<std::uint32_t, 3>{u[0], u[1], u[2]};
    };
    BodyState state;
    state.mass = 1234.5f;
    state.inertia = Inertia(Vec3(1500.0f, 1700.0f, 400.0f));
    state.centerOfMass = {0.1f, 0.3f, -0.2f};
    state.localToWorld = Platform::Mat4::TRS({1.0f, 2.0f, 3.0f}, Platform::Quat::AngleAxis(37.0f, Vec3(0.3f, 0.9f, 0.2f).Normalized()),
                                             Vec3::One());
    state.velocity = {3.0f, -0.0f, 12.5f};
    state.angularVelocity = {0.2f, -0.7f, 0.0f};
    ChassisBody plain, held;
    plain.SetState(state);
    held.SetState(state);
    plain.BeginStep();
    held.BeginStep();
    const Vec3 gravity{0.0f, -0.0981f * 1234.5f, -0.0f};
    const Vec3 aero{-0.03f, 0.01f, -0.2f};
    const Vec3 aeroTorque{0.0f, -0.0f, 0.004f};
    // What the wheels add before each integration.
    const Vec3 wheels[][2] = {{{10.0f, 1200.0f, -3.0f}, {5.0f, -2.0f, 0.5f}},
                              {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
                              {{-0.0f, -gravity.y, 0.2f}, {-0.0f, 0.0f, -0.004f}},
                              {{1e-8f, 3e5f, -1e-9f}, {-7.0f, 1e4f, 2.0f}},
                              // (0.37 + gravity) + aero rounds apart from (0.37 + aero) + gravity
                              {{0.0f, 0.37f, 0.0f}, {0.0f, 0.0f, 0.0f}}};
    ChassisBody::SubSteps steps(held, gravity, aero, aeroTorque);
    for (const auto& w : wheels) {
        for (ChassisBody* b : {&plain, &held}) {
            b->AddForce(w[0]);
            b->AddTorque(w[1]);
        }
        plain.AddForce(gravity);
        plain.AddForce(aero);
        plain.AddTorque(aeroTorque);
        plain.Integrate();
        steps.Integrate();
        EXPECT_EQ(bits(plain.velocity()), bits(held.velocity()));
        EXPECT_EQ(bits(plain.angularVelocity()), bits(held.angularVelocity()));
        EXPECT_EQ(bits(Vec3::Zero()), bits(held.impulse()));
        EXPECT_EQ(bits(Vec3::Zero()), bits(held.angularImpulse()));
    }
    steps.End();
    EXPECT_EQ(bits(plain.stepImpulse()), bits(held.stepImpulse()));
    EXPECT_EQ(bits(plain.stepAngularImpulse()), bits(held.stepAngularImpulse()));
    EXPECT_NE(0.0f, held.stepAngularImpulse().z);
}

// A unit mass at rest shows the sum itself: the wheels' force, then gravity, then aero, whose
// rounding depends on that order.
TEST(Chassis, SubStepIntegrationAddsGravityBeforeAero)
{
    BodyState state;
    state.mass = 1.0f;
    state.inertia = Inertia(Vec3(1.0f, 1.0f, 1.0f));
    ChassisBody plain, held;
    plain.SetState(state);
    held.SetState(state);
    plain.BeginStep();
    held.BeginStep();
    const Vec3 gravity{0.0f, -0.0981f * 1234.5f, 0.0f};
    const Vec3 aero{0.0f, 0.01f, 0.0f};
    ChassisBody::SubSteps steps(held, gravity, aero, Vec3::Zero());
    for (ChassisBody* b : {&plain, &held}) b->AddForce({0.0f, 0.37f, 0.0f});
    plain.AddForce(gravity);
    plain.AddForce(aero);
    plain.Integrate();
    steps.Integrate();
    steps.End();
    EXPECT_EQ(plain.velocity().y, held.velocity().y);
    EXPECT_NE((0.37f + 0.01f) + gravity.y, plain.velocity().y);  // the other order rounds apart
}

TEST(AntiRoll, ForcesFollowTheTravelDifference)
{
    struct Row {
        float left, right;  // spring lengths
        float force;        // on the right wheel; the left gets minus this
    };
    const Row rows[] = {{0.1f, 0.1f, 0.0f}, {0.05f, 0.1f, 0.05f * 20000.0f}, {0.12f, 0.02f, -0.1f * 20000.0f}};
    for (const Row& r : rows) {
        CarCore core;  // 20000 N/m front and rear
        for (int a = 0; a < 4; ++a) core.SetAxleWheels(static_cast<Axle>(a), a * 2, a * 2 + 1);
        for (int i = 0; i < 4; ++i) core.wheels[static_cast<size_t>(i)].m_enabled = true;
        for (int i : {0, 2}) core.wheels[static_cast<size_t>(i)].m_springLength = r.left;
        for (int i : {1, 3}) core.wheels[static_cast<size_t>(i)].m_springLength = r.right;
        core.rearStabilizer = 10000.0f;
        core.ApplyAntiRoll();
        EXPECT_NEAR(r.force, core.wheels[1].m_antiRollForce, 1e-2f);
        EXPECT_NEAR(-r.force, core.wheels[0].m_antiRollForce, 1e-2f);
        EXPECT_NEAR(r.force * 0.5f, core.wheels[3].m_antiRollForce, 1e-2f);
        EXPECT_FLOAT_EQ(0.0f, core.wheels[5].m_antiRollForce);  // no rear1 pair enabled
    }
}

TEST(Chassis, SolidAxleSetsAxleCamberAndClearsStaticCamber)
{
    CarCore core;
    core.SetAxleWheels(Axle::Front, 0, 1);
    core.SetAxleWheels(Axle::Rear, 2, 3);
    for (int i = 0; i < 4; ++i) {
        WheelSim& w = core.wheels[static_cast<size_t>(i)];
        w.m_enabled = true;
        w.m_topPos = {i % 2 ? 0.8f : -0.8f, 0.4f, i < 2 ? 1.3f : -1.3f};
        w.m_camber = -1.5f;
        w.m_springLength = 0.1f;
    }
    core.wheels[0].m_springLength = 0.05f;  // left wheel pushed up by 5 cm
    core.frontSuspType = SuspensionType::Dependent;
    Move(core, {});
    core.PreStep({}, 0.02f, 50.0f, 10);
    float x = std::atan2(0.05f, 1.6f) * 57.295776f;
    EXPECT_NEAR(x, core.wheels[0].m_axleCamber, 1e-4f);
    EXPECT_NEAR(-x, core.wheels[1].m_axleCamber, 1e-4f);
    for (int i : {0, 1}) {
        EXPECT_FLOAT_EQ(0.0f, core.wheels[static_cast<size_t>(i)].m_camber);
        EXPECT_FLOAT_EQ(0.0f, core.wheels[static_cast<size_t>(i)].m_camberCompressed);
        EXPECT_FLOAT_EQ(0.0f, core.wheels[static_cast<size_t>(i)].m_camberExtended);
    }
    // The independent rear keeps its camber.
    EXPECT_FLOAT_EQ(-1.5f, core.wheels[2].m_camber);
    EXPECT_FLOAT_EQ(0.0f, core.wheels[2].m_axleCamber);
}

TEST(Chassis, InertiaAndCentreOfMassFromTheWheelSpan)
{
    CarCore empty;
    // No enabled wheel: a 4 m span, so l = 0.9 (4 + 4.3) / 1.6.
    Vec3 i = empty.CalcInertia(1100.0f, 1.8f, 1.3f, 4.3f);
    float w = 0.9f * 1.8f, h = 0.8f * 1.3f, l = 0.9f * (4.0f + 4.3f) / 1.6f;
    EXPECT_NEAR(1100.0f * (h * h + l * l) / 12.0f, i.x, 1e-2f);
    EXPECT_NEAR(1100.0f * (w * w + l * l) / 12.0f, i.y, 1e-2f);
    EXPECT_NEAR(1100.0f * (w * w + h * h) / 12.0f, i.z, 1e-2f);

    // A short wheelbase (below half the length) uses the body length alone.
    CarCore shortCar;
    shortCar.wheels[0].m_enabled = shortCar.wheels[1].m_enabled = true;
    shortCar.wheels[0].m_topPos = {-0.7f, 0.3f, 0.9f};
    shortCar.wheels[1].m_topPos = {0.7f, 0.3f, -0.9f};
    Vec3 s = shortCar.CalcInertia(1000.0f, 1.8f, 1.3f, 4.0f);
    float ls = 0.9f * 4.0f;
    EXPECT_NEAR(1000.0f * (h * h + ls * ls) / 12.0f, s.x, 1e-2f);

    Vec3 com = shortCar.CalcCenterOfMass(true, true, {-1.0f, 0.0f, -2.0f}, {1.0f, 1.2f, 2.0f}, 25.0f, 60.0f, 30.0f);
    EXPECT_NEAR(-0.7f + 1.4f * 0.25f, com.x, 1e-5f);
    EXPECT_NEAR(-0.9f + 1.8f * 0.6f, com.z, 1e-5f);
    EXPECT_NEAR(1.2f * 0.3f, com.y, 1e-5f);
    Vec3 fromBounds = shortCar.CalcCenterOfMass(false, false, {-1.0f, 0.0f, -2.0f}, {1.0f, 1.2f, 2.0f}, 25.0f, 60.0f, 30.0f);
    EXPECT_NEAR(-0.5f, fromBounds.x, 1e-5f);
    EXPECT_NEAR(0.4f, fromBounds.z, 1e-5f);
}

TEST(World, BatchesOfTwoHundredInListOrder)
{
    VehicleWorld& world = VehicleWorld::Instance();
    std::vector<std::unique_ptr<CarCore>> cores;
    for (int i = 0; i < 450; ++i) {
        cores.push_back(std::make_unique<CarCore>());
        cores.back()->integrationSteps = 1 + i % 20;
        Move(*cores.back(), {});
        world.AddCar(cores.back().get());
    }
    world.Step({0.0f, -9.81f, 0.0f}, 0.02f);
    EXPECT_EQ((std::vector<int>{200, 200, 50}), world.LastBatchSizes());
    // Every car took one whole step of gravity, whatever its sub-step count.
    for (auto& core : cores) EXPECT_NEAR(-9.81f * 1000.0f * 0.02f, core->Body().stepImpulse().y, 1e-2f);
    for (auto& core : cores) world.RemoveCar(core.get());
    EXPECT_TRUE(world.Cars().empty());
    world.RemoveCar(cores[0].get());  // not listed: nothing happens
    world.Step({0.0f, -9.81f, 0.0f}, 0.02f);
    EXPECT_TRUE(world.LastBatchSizes().empty());
}
