#include "vehicle/CarCore.h"

#include "VehicleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

using namespace Ruvex;
using Platform::Vec3;
using VehicleTest::TestMaterial;

namespace {

// One front-left wheel under a heavy, still body at the origin: 0.4 m from the suspension
// top to the ground, default tyre (0.3382 m, 225/60) and suspension (0.15 m, 45000 N/m).
struct SingleWheel {
    CarCore core;
    WheelSim& wheel = core.wheels[0];
    TestMaterial asphalt;

    explicit SingleWheel(float bodyHeight = 0.0f)
    {
        core.SetAxleWheels(Axle::Front, 0, 1);
        wheel.m_enabled = true;
        wheel.m_topPos = {-0.78f, 0.4f, 1.3f};
        wheel.m_maxSpringLen = 0.15f;
        wheel.m_springCoef = 45000.0f;
        wheel.m_slowBump = 4000.0f;
        wheel.m_fastBump = 2000.0f;
        wheel.m_slowRebound = 5000.0f;
        wheel.m_fastRebound = 4000.0f;
        core.SetAxleTyre(Axle::Front, TyreType::Sport, 225.0f, 60.0f);
        wheel.radius(0.3382f);
        wheel.mass(0.3382f * 0.3382f * 0.225f * 1000.0f);
        wheel.tyrePressure(200000.0f);
        Hold(bodyHeight);
    }

    void Hold(float height)
    {
        BodyState state;
        state.mass = 1e6f;
        state.inertia = Inertia(Vec3(1e6f, 1e6f, 1e6f));
        state.localToWorld = Platform::Mat4::Translate({0.0f, height, 0.0f});
        core.SetBodyState(state);
    }

    // Ray against a plane at groundY, then frame and contact as the pre-step does.
    void Trace(float groundY, const IMaterial* material)
    {
        Vec3 from, to;
        wheel.GetRayTracePoints(from, to);
        RayTraceInfo info;
        bool hit = from.y >= groundY && to.y <= groundY;
        if (hit) {
            info.target = {from.x, groundY, from.z};
            info.normal = Vec3::Up();
            info.material = material;
        }
        wheel.SetRayTraceResult(hit, info);
        wheel.UpdateFrame();
        wheel.UpdateContact();
    }

    // One suspension sub-step; the body's impulse of it.
    Vec3 SuspensionImpulse(float h)
    {
        core.body.BeginStep();
        wheel.StepSuspension(h);
        return core.body.impulse();
    }
};

} // namespace

TEST(WheelSuspension, DamperSlopesMeetAtTheKnee)
{
    struct Row {
        float hubSpeed;  // relative to the mount, positive in compression
        float damper;
    };
    // slow bump 4000, fast bump 2000, slow rebound 5000, fast rebound 4000, knee 0.1 m/s
    const Row rows[] = {{0.05f, -200.0f},   {0.0999f, -399.6f}, {0.1f, -400.0f},  {0.2f, -600.0f},
                        {0.0f, 0.0f},       {-0.05f, 250.0f},   {-0.0999f, 499.5f}, {-0.1f, 500.0f},
                        {-0.3f, 1300.0f}};
    const float h = 0.002f;
    for (const Row& r : rows) {
        SingleWheel s;
        s.Trace(-10.0f, &s.asphalt);  // hanging: the ray finds nothing
        ASSERT_FALSE(s.wheel.m_hasContact);
        s.wheel.m_springLength = 0.1f;
        s.wheel.m_hubVelocity = r.hubSpeed;
        Vec3 impulse = s.SuspensionImpulse(h);
        float spring = 45000.0f * (0.1f - 0.15f);
        float damper = -(impulse.y / h) - spring;
        EXPECT_NEAR(r.damper, damper, 0.5f) << "hub speed " << r.hubSpeed;
    }
}

TEST(WheelSuspension, WheelUnderAStillBodySettlesAtItsStaticDeflection)
{
    SingleWheel s;
    const float h = 0.002f;
    for (int step = 0; step < 200; ++step) {
        s.Hold(0.0f);
        s.Trace(0.0f, &s.asphalt);
        for (int sub = 0; sub < 10; ++sub) {
            s.wheel.m_hasContact = true;
            s.core.body.BeginStep();
            s.wheel.StepSuspension(h);
        }
    }
    // Spring and tyre in series between a mount 0.4 m up and the ground:
    // kt (r - (D - L)) = ks (Lmax - L), kt = p (w / 2) / sidewall.
    const float kt = 200000.0f * (0.225f * 0.5f) / 0.135f;
    const float ks = 45000.0f;
    const float L = (ks * 0.15f + kt * (0.4f - 0.3382f)) / (kt + ks);
    EXPECT_NEAR(L, s.wheel.m_springLength, 1e-4f);
    EXPECT_NEAR(0.0f, s.wheel.m_hubVelocity, 1e-3f);
    // The tyre then carries what the spring carries, along the contact normal.
    float carried = ks * (0.15f - s.wheel.m_springLength);
    Vec3 tyre = s.wheel.m_verticalImpulse * (1.0f / h);
    EXPECT_NEAR(carried, tyre.y, carried * 1e-3f);
    EXPECT_NEAR(0.0f, tyre.x, 1e-3f);
    EXPECT_NEAR(0.0f, tyre.z, 1e-3f);
}

TEST(WheelSuspension, BottomedSpringPassesTheWholeTyreForce)
{
    SingleWheel s;
    s.Trace(0.2f, &s.asphalt);  // ground 0.2 m below the mount
    ASSERT_TRUE(s.wheel.m_hasContact);
    s.wheel.m_springLength = 0.0f;
    s.wheel.m_hubVelocity = 0.0f;
    const float h = 0.002f;
    Vec3 impulse = s.SuspensionImpulse(h);
    // Deflection capped at the sidewall height.
    const float kt = 200000.0f * (0.225f * 0.5f) / 0.135f;
    float tyreForce = kt * 0.135f;
    EXPECT_NEAR(tyreForce, impulse.y / h, 1.0f);
    EXPECT_FLOAT_EQ(0.0f, s.wheel.m_springLength);
    EXPECT_NEAR(0.0f, s.wheel.m_hubVelocity, 1e-6f);
}

TEST(WheelSuspension, LiftedWheelPullsTheBodyAlongTheRay)
{
    SingleWheel s(1.0f);
    s.Trace(0.0f, &s.asphalt);  // 1.4 m below the mount: out of reach
    EXPECT_FALSE(s.wheel.m_hasContact);
    EXPECT_FLOAT_EQ(s.wheel.m_radius, s.wheel.m_loadedRadius);
    EXPECT_EQ(nullptr, s.wheel.patchMaterial());
    s.wheel.m_springLength = 0.1f;
    s.wheel.m_hubVelocity = 0.0f;
    const float h = 0.002f;
    Vec3 impulse = s.SuspensionImpulse(h);
    // The compressed spring pushes the body up at the wheel's frame centre.
    EXPECT_NEAR(45000.0f * 0.05f * h, impulse.y, 1e-3f);
    Vec3 arm = s.wheel.m_frameCentre - s.core.body.worldCenterOfMass();
    Vec3 expectedTorque = Vec3::Cross(arm, impulse);
    EXPECT_NEAR(expectedTorque.x, s.core.body.angularImpulse().x, 1e-4f);
    EXPECT_NEAR(expectedTorque.z, s.core.body.angularImpulse().z, 1e-4f);
    // The hub moves under the spring: down, away from the body.
    EXPECT_LT(s.wheel.m_hubVelocity, 0.0f);
}

TEST(WheelSuspension, SoftGroundHoldsTheTyreFiveCentimetresDeep)
{
    TestMaterial sand(SurfaceType::Sand, 1.0f, 0.13f);
    SingleWheel s;
    s.wheel.m_springLength = 0.1f;
    s.Trace(0.0f, &sand);
    ASSERT_TRUE(s.wheel.m_hasContact);
    EXPECT_TRUE(s.wheel.m_onSoftSurface);
    EXPECT_NEAR(-0.05f, s.wheel.m_patchCentre.y, 1e-5f);
    EXPECT_NEAR(0.45f, s.wheel.m_rayDistance, 1e-5f);
    EXPECT_NEAR(0.1f + 0.3382f - 0.4f, s.wheel.m_sinkDepth, 1e-5f);

    // Beyond the wheel's current reach (spring length + radius) the sand is not touched.
    SingleWheel far;
    far.wheel.m_springLength = 0.05f;
    far.Trace(0.0f, &sand);
    EXPECT_FALSE(far.wheel.m_hasContact);
    EXPECT_EQ(nullptr, far.wheel.patchMaterial());

    // Drag across the patch: (sink depth x 40 + 1) x 10 N s/m.
    s.wheel.m_patchVelocity = {1.0f, 0.0f, 0.0f};
    s.core.body.BeginStep();
    s.wheel.StepSoftSurfaceDrag(0.002f);
    float coefficient = (s.wheel.m_sinkDepth * 40.0f + 1.0f) * 10.0f;
    EXPECT_NEAR(-coefficient, s.wheel.m_latForce.x, 1e-3f);
    EXPECT_NEAR(-coefficient * 0.002f, s.core.body.impulse().x, 1e-5f);
}

TEST(WheelSuspension, BumpsTiltTheNormalOnlyOnRoughGround)
{
    SingleWheel flat;
    flat.Trace(0.0f, &flat.asphalt);
    EXPECT_EQ(Vec3::Up(), flat.wheel.m_patchNormal);
    EXPECT_FLOAT_EQ(0.0f, flat.wheel.m_patchCentre.y);

    TestMaterial rough(SurfaceType::Earth, 1.0f, 0.06f, -0.03f, 0.03f, 8.0f);
    bool tilted = false;
    for (float x = -3.0f; x < 3.0f; x += 0.37f) {
        SingleWheel s;
        s.wheel.m_topPos = {x, 0.4f, 0.77f * x};
        s.Trace(0.0f, &rough);
        ASSERT_TRUE(s.wheel.m_hasContact);
        EXPECT_GE(s.wheel.m_patchCentre.y, -0.03f - 1e-5f);
        EXPECT_LE(s.wheel.m_patchCentre.y, 0.03f + 1e-5f);
        EXPECT_NEAR(1.0f, s.wheel.m_patchNormal.Magnitude(), 1e-5f);
        tilted = tilted || s.wheel.m_patchNormal.y < 0.99999f;
    }
    EXPECT_TRUE(tilted);
}

TEST(WheelSuspension, AntiLockGate)
{
    struct Row {
        bool abs;
        float w, w0, sr;
        float torque;
    };
    const Row rows[] = {
        {true, 5.0f, 40.0f, -1.5f, 0.0f},    // locking: released
        {false, 5.0f, 40.0f, -1.5f, 300.0f}, // without ABS it stays
        {true, 39.0f, 40.0f, -1.5f, 300.0f}, // within 2 rad/s of rolling
        {true, 5.0f, 40.0f, -0.5f, 300.0f},  // below the peak slip
        {true, -5.0f, -40.0f, 1.5f, 0.0f},   // reversing
    };
    for (const Row& r : rows) {
        SingleWheel s;
        s.core.useABS = r.abs;
        s.wheel.m_brakeTorqueRequest = 300.0f;
        s.wheel.m_handbrakeTorque = 500.0f;
        s.wheel.m_w = r.w;
        s.wheel.m_w0 = r.w0;
        s.wheel.m_sr = r.sr;
        s.wheel.ApplyAbs();
        EXPECT_FLOAT_EQ(r.torque, s.wheel.m_brakeTorque) << "w " << r.w << " sr " << r.sr;
        EXPECT_FLOAT_EQ(500.0f, s.wheel.m_handbrakeTorque);
    }
}

TEST(WheelSuspension, SpinAnglesWrapOnlyTogether)
{
    SingleWheel s;
    s.wheel.m_hasContact = true;
    s.wheel.m_rollAngle = 62.8f;
    s.wheel.m_rollAnchor = 62.9f;
    s.wheel.m_w = 20.0f;
    s.wheel.m_w0 = 20.0f;
    s.wheel.IntegrateRollAngle(0.01f);  // 63.0 and 63.1: both past ten turns
    EXPECT_NEAR(63.0f - 62.831856f, s.wheel.m_rollAngle, 1e-4f);
    EXPECT_NEAR(63.1f - 62.831856f, s.wheel.m_rollAnchor, 1e-4f);

    s.wheel.m_rollAngle = 62.7f;
    s.wheel.m_rollAnchor = 62.9f;
    s.wheel.m_w = 10.0f;
    s.wheel.m_w0 = 0.0f;
    s.wheel.IntegrateRollAngle(0.01f);  // 62.8 and 62.9: only one past
    EXPECT_NEAR(62.8f, s.wheel.m_rollAngle, 1e-4f);
    EXPECT_NEAR(62.9f, s.wheel.m_rollAnchor, 1e-4f);

    s.wheel.m_hasContact = false;  // without contact the anchor follows the wheel
    s.wheel.IntegrateRollAngle(0.01f);
    EXPECT_FLOAT_EQ(s.wheel.m_rollAngle, s.wheel.m_rollAnchor);
}

TEST(WheelSuspension, WithoutTheExtendedModelCamberIsZeroAndPressureFixed)
{
    struct Restore {
        ~Restore() { CarCore::extended = true; }
    } restore;
    SingleWheel s;
    s.wheel.m_camber = 2.0f;
    s.wheel.m_springLength = 0.1f;
    EXPECT_NE(0.0f, s.wheel.FrameCamber());
    s.wheel.tyrePressure(300000.0f);
    CarCore::extended = false;
    EXPECT_FLOAT_EQ(0.0f, s.wheel.FrameCamber());
    s.Trace(0.35f, &s.asphalt);
    s.wheel.m_hasContact = true;
    s.core.body.BeginStep();
    s.wheel.StepSuspension(0.002f);
    EXPECT_FLOAT_EQ(200000.0f * (0.225f * 0.5f) / 0.135f, s.wheel.m_verticalStiffness);
}

TEST(WheelSuspension, FootprintNarrowsWhenSliding)
{
    SingleWheel s;
    s.Trace(0.0f, &s.asphalt);
    ASSERT_TRUE(s.wheel.m_hasContact);
    Vec3 a, b, c, n;
    s.wheel.m_patchVelocity = {0.0f, 0.0f, 10.0f};  // rolling straight
    ASSERT_TRUE(s.wheel.GetMarkPatch(a, b, c, n));
    EXPECT_NEAR(0.225f, Vec3::Distance(a, b), 1e-5f);
    s.wheel.m_patchVelocity = {10.0f, 0.0f, 0.0f};  // sliding sideways
    ASSERT_TRUE(s.wheel.GetMarkPatch(a, b, c, n));
    EXPECT_NEAR(0.3f * 0.225f, Vec3::Distance(a, b), 1e-5f);
    EXPECT_EQ(Vec3::Up(), n);

    int userData = 7;
    SingleWheel air(2.0f);
    air.Trace(0.0f, &air.asphalt);
    EXPECT_FALSE(air.wheel.GetPatch(a, b, c, n));
    EXPECT_EQ(Vec3::Zero(), a);
    EXPECT_FALSE(air.wheel.GetUserData(userData));
    EXPECT_EQ(0, userData);
}

TEST(WheelSuspension, SimpleModelCarriesTheCarAndSlipsLinearly)
{
    VehicleTest::FlatCar car;
    car.rig.simpleSimulationMode(true);
    car.Run(2.0f);
    float carried = 0.0f;
    for (int i = 0; i < 4; ++i) carried += car.rig.GetWheel(i)->vertForce().y;
    EXPECT_NEAR(1100.0f * 9.81f, carried, 1100.0f * 9.81f * 0.02f);
    car.rig.accelerate(1.0f);
    car.Run(3.0f);
    EXPECT_GT(car.rig.speedMPS(), 3.0f);

    // One wheel sliding at 0.1 rad: sa = 1; the load is capped at 10 kN.
    SingleWheel s;
    s.core.simpleSimulation = true;
    s.Trace(0.0f, &s.asphalt);
    ASSERT_TRUE(s.wheel.m_hasContact);
    s.wheel.m_verticalImpulse = Vec3(0.0f, 30000.0f * 0.002f, 0.0f);  // 30 kN over one sub-step
    s.wheel.m_lateralStiffness = s.wheel.m_longStiffness = 1e5f;
    s.wheel.m_patchVelocity = {20.0f * std::sin(-0.1f), 0.0f, 20.0f * std::cos(0.1f)};
    s.wheel.m_w = s.wheel.m_patchVelocity.z / s.wheel.m_loadedRadius;
    s.core.body.BeginStep();
    s.wheel.StepTyreSimple(0.002f);
    EXPECT_NEAR(1.0f, std::fabs(s.wheel.m_sa), 1e-4f);
    // Lateral force 12 x 0.1 x Fz beyond the cap 1.2 Fz (Fz at most 10 kN): the cap holds.
    EXPECT_NEAR(12000.0f, s.wheel.m_latForce.Magnitude(), 1.0f);
}

TEST(WheelSuspension, DisplayPoseFollowsTheStepChain)
{
    using namespace Ruvex::VehicleMath;
    const Vec3 right = Vec3::Right(), up = Vec3::Up(), forward = Vec3::Forward();
    for (int variant = 0; variant < 4; ++variant) {
        SingleWheel s;
        WheelSim& w = s.wheel;
        w.m_caster = 4.0f + variant;
        w.m_steerAngle = 0.3f - 0.2f * variant;
        w.m_rollAngle = 1.7f * variant + 0.2f;
        w.m_springLength = 0.08f;
        w.m_camber = -1.0f;
        w.m_leftHanded = variant % 2 == 1;
        w.m_isLeftSide = variant < 2;
        Platform::Mat4 body =
            Platform::Mat4::TRS({1.0f, 0.5f, -2.0f}, Platform::Quat::Euler(3.0f, 40.0f * variant, -2.0f), Vec3::One());
        w.UpdateWheelMatrix(body);

        // start, R(right, roll), T(c right), R(right, caster), R(up, -steer), R(right, -caster),
        // T(-c right), R(forward, camber), T(top - up x spring), each step from the left.
        float c = w.PivotOffset();
        float caster = w.m_caster * 0.017453292f;
        Pose start;
        if (w.m_leftHanded) start.r = Rot3{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
        Pose chain = Pose::Translation(w.m_topPos - up * w.m_springLength) *
                     Pose::Rotation(AxisAngle(forward, w.FrameCamber())) * Pose::Translation(-right * c) *
                     Pose::Rotation(AxisAngle(right, -caster)) * Pose::Rotation(AxisAngle(up, -w.m_steerAngle)) *
                     Pose::Rotation(AxisAngle(right, caster)) * Pose::Translation(right * c) *
                     Pose::Rotation(AxisAngle(right, w.m_rollAngle)) * start;
        Platform::Mat4 expected = body * Mat4FromPose(chain);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected.m[i], w.WheelMatrix().m[i], 2e-5f) << "variant " << variant << " " << i;

        Platform::Quat q;
        Vec3 p;
        w.GetRotationAndPosition(q, p);
        EXPECT_NEAR(0.0f, Vec3::Distance(expected.Position(), p), 2e-5f);
        Vec3 axis = q * Vec3::Right();
        EXPECT_NEAR(0.0f, Vec3::Distance(Vec3(expected.Column(0)), axis), 2e-5f);
    }
}

TEST(WheelSuspension, ForceFrameAxleIsTheTurnChainToTheBit)
{
    // The frame's axle is R(forward, camber) R(right, -caster) R(up, -steer) R(right, caster) x
    // right; zero angles of either sign make exact and signed zeros that must come out the same.
    using namespace Ruvex::VehicleMath;
    auto bits = [](float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    };
    struct Case {
        float caster, steer, camber, camberCompressed, camberExtended;
        bool left, extended;
    };
    const Case cases[] = {
        {4.0f, 0.3f, -1.0f, -3.0f, 5.0f, true, true},     {4.0f, -0.3f, -1.0f, -3.0f, 5.0f, false, true},
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true, true},       {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false, true},
        {-0.0f, -0.0f, 0.0f, 0.0f, 0.0f, false, true},    {0.0f, 0.2f, -1.0f, -3.0f, 5.0f, true, true},
        {6.0f, 0.0f, 0.0f, 0.0f, 0.0f, false, true},      {6.0f, -0.0f, 2.0f, -3.0f, 5.0f, true, false},
        {0.0f, 0.0f, 2.0f, -3.0f, 5.0f, false, false},    {-7.0f, 1.2f, 0.5f, -3.0f, 5.0f, false, true},
        {80.0f, 0.4f, 30.0f, -3.0f, 5.0f, true, true},    {100.0f, 2.0f, 100.0f, 0.0f, 0.0f, false, true},
    };
    const bool extended = CarCore::extended;
    for (const Case& c : cases) {
        CarCore::extended = c.extended;
        SingleWheel s;
        WheelSim& w = s.wheel;
        w.m_caster = c.caster;
        w.m_steerAngle = c.steer;
        w.m_camber = c.camber;
        w.m_camberCompressed = c.camberCompressed;
        w.m_camberExtended = c.camberExtended;
        w.m_isLeftSide = c.left;
        w.m_springLength = 0.06f;
        w.UpdateFrame();

        float caster = c.caster * kDegToRad;
        Rot3 chain = RotationZ(w.FrameCamber()) * RotationX(-caster) * RotationY(-c.steer) * RotationX(caster);
        Vec3 expected = s.core.body.pose().r * (chain * Vec3::Right());
        EXPECT_EQ(bits(expected.x), bits(w.m_frameRight.x)) << c.caster << " " << c.steer << " " << c.camber;
        EXPECT_EQ(bits(expected.y), bits(w.m_frameRight.y)) << c.caster << " " << c.steer << " " << c.camber;
        EXPECT_EQ(bits(expected.z), bits(w.m_frameRight.z)) << c.caster << " " << c.steer << " " << c.camber;
    }
    CarCore::extended = extended;
}

TEST(WheelSuspension, WorldDisplayPoseFollowsTheLatestBodyMatrix)
{
    SingleWheel s;
    WheelSim& w = s.wheel;
    w.m_rollAngle = 0.4f;
    w.UpdateWheelMatrix(Platform::Mat4::Translate({1.0f, 0.0f, 0.0f}));
    Platform::Quat q;
    Vec3 first;
    w.GetRotationAndPosition(q, first);
    // Moved and read again: the pose is the new one, not the one built for the first read.
    w.UpdateWheelMatrix(Platform::Mat4::Translate({1.0f, 0.0f, 5.0f}));
    Vec3 second;
    w.GetRotationAndPosition(q, second);
    EXPECT_NEAR(5.0f, second.z - first.z, 1e-6f);
    EXPECT_EQ(w.m_wheelLocal.p.x + 1.0f, second.x);
}

TEST(WheelSuspension, DisplayPoseIsBuiltAgainWhenAnyOfItsInputsChanges)
{
    // Each change alone, with the spin angle kept: the pose must be the one a wheel that never
    // saw the old inputs builds.
    struct Change {
        const char* what;
        void (*apply)(WheelSim&);
    };
    const Change changes[] = {
        {"nothing", [](WheelSim&) {}},
        {"spin", [](WheelSim& w) { w.m_rollAngle += 0.3f; }},
        {"spring", [](WheelSim& w) { w.m_springLength = 0.05f; }},
        {"camber", [](WheelSim& w) { w.m_camber = 2.0f; }},
        {"caster", [](WheelSim& w) { w.m_caster = 7.0f; }},
        {"steer", [](WheelSim& w) { w.m_steerAngle = -0.2f; }},
        {"top", [](WheelSim& w) { w.m_topPos.y += 0.1f; }},
        {"side", [](WheelSim& w) { w.m_isLeftSide = !w.m_isLeftSide; }},
        {"mirror", [](WheelSim& w) { w.m_leftHanded = !w.m_leftHanded; }},
    };
    auto setUp = [](WheelSim& w) {
        w.m_rollAngle = 0.9f;
        w.m_springLength = 0.08f;
        w.m_camber = -1.0f;
        w.m_caster = 4.0f;
        w.m_steerAngle = 0.25f;
    };
    for (bool simple : {false, true}) {
        for (const Change& change : changes) {
            SingleWheel seen;
            setUp(seen.wheel);
            Platform::Mat4 body = Platform::Mat4::Translate({0.5f, 0.2f, -1.0f});
            if (simple)
                seen.wheel.UpdateWheelMatrixSimple(body);
            else
                seen.wheel.UpdateWheelMatrix(body);
            change.apply(seen.wheel);

            SingleWheel fresh;
            setUp(fresh.wheel);
            change.apply(fresh.wheel);
            for (SingleWheel* s : {&seen, &fresh}) {
                if (simple)
                    s->wheel.UpdateWheelMatrixSimple(body);
                else
                    s->wheel.UpdateWheelMatrix(body);
            }
            const Ruvex::VehicleMath::Pose& a = seen.wheel.m_wheelLocal;
            const Ruvex::VehicleMath::Pose& b = fresh.wheel.m_wheelLocal;
            for (const auto& [x, y] : {std::pair{a.p, b.p}, std::pair{a.r.c0, b.r.c0}, std::pair{a.r.c1, b.r.c1},
                                       std::pair{a.r.c2, b.r.c2}}) {
                EXPECT_EQ(x.x, y.x) << change.what << (simple ? " simple" : "");
                EXPECT_EQ(x.y, y.y) << change.what << (simple ? " simple" : "");
                EXPECT_EQ(x.z, y.z) << change.what << (simple ? " simple" : "");
            }
        }
    }
}

// Landing from a drop the hubs rebound hard off the ground; a tyre only ever pushes, so the
// load it works with (and the force it gives) never goes below zero, in every way of stepping.
TEST(WheelSuspension, TyreLoadNeverGoesNegativeOnALanding)
{
    struct Case {
        const char* name;
        bool lanes;
        bool simple;
    };
    for (Case c : {Case{"four at a time", true, false}, Case{"one by one", false, false}, Case{"simple model", true, true}}) {
        SCOPED_TRACE(c.name);
        const bool lanes = CarCore::batchTyres;
        CarCore::batchTyres = c.lanes;
        for (float drop : {0.5f, 1.0f, 2.0f}) {
            VehicleTest::FlatCar car;
            car.rig.simpleSimulationMode(c.simple);
            car.Run(0.5f);
            car.body.SetPosition(car.body.Position() + Vec3(0.0f, drop, 0.0f));
            car.body.SetVelocity(Vec3(0.0f, 0.0f, 15.0f));
            bool landed = false;
            float lowest = 1e9f;
            for (int i = 0; i < 150; ++i) {
                car.Step();
                for (int w = 0; w < 4; ++w) {
                    const WheelSim& wheel = car.rig.Core().wheels[static_cast<size_t>(w)];
                    if (!wheel.m_hasContact) continue;
                    landed = true;
                    lowest = std::fmin(lowest, wheel.m_tyreLoad);
                    ASSERT_GE(wheel.m_tyreLoad, 0.0f) << "drop " << drop << " step " << i << " wheel " << w;
                    if (c.simple) continue;  // its springs act on the body straight, the tyre rides on them
                    ASSERT_GE(wheel.m_tyre.state.fz, 0.0f) << "drop " << drop << " step " << i << " wheel " << w;
                    ASSERT_GE(wheel.m_vertForce.y, 0.0f) << "drop " << drop << " step " << i << " wheel " << w;
                }
            }
            EXPECT_TRUE(landed);
            EXPECT_GE(lowest, 0.0f);
        }
        CarCore::batchTyres = lanes;
    }
}

// A tyre that grips (rolling slowly, hardly sliding) acts as two springs from where it stuck:
// set sideways it pulls back against the set, and however far it is wound up sideways and
// round its axle together, the two forces together stay inside its friction circle, whose
// radius is the load times the mean of the two peak frictions.
TEST(WheelSuspension, GrippingTyreSpringsBackInsideItsFrictionCircle)
{
    const float h = 0.002f;
    struct Case {
        float lateralSet;  // m from where it stuck, along the ground's side axis
        float rollSet;     // rad of spin past where it stuck
    };
    for (Case c : {Case{0.0005f, 0.0f}, Case{-0.0005f, 0.0f}, Case{0.2f, 0.5f}, Case{-0.2f, 0.5f}, Case{0.2f, -0.5f}}) {
        SCOPED_TRACE(std::to_string(c.lateralSet) + " m, " + std::to_string(c.rollSet) + " rad");
        SingleWheel s;
        s.Hold(-0.03f);  // pressed onto the ground
        s.Trace(0.0f, &s.asphalt);
        ASSERT_TRUE(s.wheel.m_hasContact);
        s.core.body.BeginStep();
        s.wheel.StepSuspension(h);
        ASSERT_TRUE(s.wheel.m_hasContact);
        s.wheel.m_lateralDeflection = c.lateralSet;
        s.wheel.m_lateralAnchor = 0.0f;
        s.wheel.m_rollAngle = c.rollSet;
        s.wheel.m_rollAnchor = 0.0f;
        s.wheel.m_latForce = s.wheel.m_longForce = Vec3::Zero();
        s.wheel.StepTyre(h);
        ASSERT_TRUE(s.wheel.m_stickyGrip);

        const float Fy = VehicleMath::Dot(s.wheel.m_latForce, s.wheel.m_groundLateral);
        const float Fx = VehicleMath::Dot(s.wheel.m_longForce, s.wheel.m_groundForward);
        const TyreState& ts = s.wheel.m_tyre.state;
        const float Fz = s.wheel.m_tyreLoad;
        ASSERT_GT(Fz, 1000.0f);
        if (c.rollSet == 0.0f) {
            // Inside the limit: a plain spring back toward where it stuck.
            EXPECT_NEAR(-c.lateralSet * s.wheel.m_lateralStiffness, Fy, 1e-3f * std::fabs(c.lateralSet * s.wheel.m_lateralStiffness));
            EXPECT_LT(Fy * c.lateralSet, 0.0f);
            EXPECT_NEAR(0.0f, Fx, 1e-3f);
        } else {
            const float muy = std::fmax((ts.latFrictionLoad * ts.fz + ts.latFriction) * 0.001f, 0.1f);
            const float mux = std::fmax((ts.longFrictionLoad * ts.fz + ts.longFriction) * 0.001f, 0.1f);
            EXPECT_NEAR(Fz * 0.5f * (muy + mux), std::sqrt(Fx * Fx + Fy * Fy), 1e-3f * Fz);
            EXPECT_LT(Fy * c.lateralSet, 0.0f);
            EXPECT_GT(Fx * c.rollSet, 0.0f);  // wound forward, it drives forward
        }
    }
}
