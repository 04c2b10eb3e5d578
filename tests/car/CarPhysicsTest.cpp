/*
 * Steps a car on a flat floor and compares the forces and drag of its physics component with
 * values worked out by hand. The fixture tests let the content car settle, write state straight
 * into it, then run a frame, an update or a single physics step. The force tests run separate
 * worlds, with a force on and with it off, and compare their yaw rates. Motion is written after
 * settling, since the settling frames would change it.
 */
#include "CarTestScene.h"

#include "platform/math/Quat.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/IWheel.h"

#include <cmath>
#include <functional>

namespace {

using Platform::Vec3;

class CarPhysicsScene : public CarTestScene {
protected:
    // SpawnContentCar checks with fatal assertions, and gtest skips the test body after a fatal
    // failure in SetUp, so the tests use car and physics without null checks.
    void SetUp() override { SpawnContentCar(); }
    Platform::Rigidbody& Body() { return *car->getRigidbody(); }
};

TEST_F(CarPhysicsScene, SettleDragFallsFromFortyToTheBodysOwnOverHalfASecond)
{
    Frame();
    EXPECT_TRUE(physics->bIsSetteling);
    EXPECT_NEAR(Body().Drag(), 40.0f, 1e-4f);
    Frame(12); // t = 13 steps × 0.02 / 0.5 at the last write
    // The drag falls in a straight line: 12 × 0.02 / 0.5 = 0.48 of the way from 40 to 0 leaves 40
    // − 19.2 = 20.8.
    EXPECT_NEAR(Body().Drag(), 40.0f + (12.0f * kFrame / 0.5f) * (0.0f - 40.0f), 1e-3f);
    Frame(20);
    EXPECT_FALSE(physics->bIsSetteling);
    EXPECT_FLOAT_EQ(Body().Drag(), 0.0f);
}

TEST_F(CarPhysicsScene, DownforcePressesTheFrontAtRestAndFadesWithSpeed)
{
    Frame(30);
    EXPECT_NEAR(car->aeroFrontDownforce(), 600.0f, 1.0f);
    EXPECT_NEAR(car->aeroRearDownforce(), -600.0f, 1.0f);
    car->velocity(Vec3(0.0f, 0.0f, 50.0f / 3.6f));
    // OnUpdate is called by hand so that no physics step changes the speed just set. The 600 at
    // rest is halved at 50 km/h and gone at 150.
    physics->OnUpdate();
    EXPECT_NEAR(car->aeroFrontDownforce(), 300.0f, 0.5f);
    car->velocity(Vec3(0.0f, 0.0f, 150.0f / 3.6f));
    physics->OnUpdate();
    EXPECT_NEAR(car->aeroFrontDownforce(), 0.0f, 1e-3f);
    car->velocity(Vec3::Zero());
    car->gear(-1);
    physics->OnUpdate();
    EXPECT_FLOAT_EQ(car->aeroFrontDownforce(), -600.0f) << "reverse swaps the ends";
    EXPECT_FLOAT_EQ(car->aeroRearDownforce(), 600.0f);
}

TEST_F(CarPhysicsScene, RevRockFollowsTheRevRiseAtStandstill)
{
    Frame(40);
    physics->rpmOld = car->rpm();
    physics->revTorqueAmountOld = 0.0f;
    // A rise of 10000 rpm per second is a full rock, smoothed at 30 per second.
    car->rpm(physics->rpmOld + 10000.0f * kFrame);
    // Worked back from the rpm the car now reports, so the step sees a rise of 10000 × 0.02 = 200
    // rpm whatever the setter kept.
    physics->rpmOld = car->rpm() - 10000.0f * kFrame;
    float speed = car->speedKMH();
    physics->OnPhysicsStep();
    // One step of smoothing gives 30 × 0.02 = 0.6 of a full rock, less the share lost to speed:
    // 0.6 at 0 km/h, 0.45 at 2.5, nothing from 10 up.
    float expected = (1.0f * 30.0f * kFrame) * (1.0f - std::fmin(speed / 10.0f, 1.0f));
    EXPECT_NEAR(physics->revTorqueAmount, expected, 1e-3f);
    car->velocity(Vec3(0.0f, 0.0f, 12.0f / 3.6f));
    physics->rpmOld = car->rpm() - 10000.0f * kFrame;
    physics->OnPhysicsStep();
    EXPECT_FLOAT_EQ(physics->revTorqueAmount, 0.0f) << "faded out at 10 km/h";
}

TEST_F(CarPhysicsScene, RollOfSixtyFiveIsNotFlippingButSixtyFivePointOneIs)
{
    Frame(30);
    struct Case {
        float roll;
        bool flipping;
    } cases[] = {{65.0f, false}, {65.1f, true}, {-65.1f, true}, {20.0f, false}, {180.0f, true}};
    racing = false;
    for (const Case& c : cases) {
        car->getTransform()->SetRotation(Platform::Quat::Euler(0.0f, 0.0f, c.roll));
        physics->OnPhysicsStep();
        EXPECT_EQ(physics->carIsFlipping, c.flipping) << c.roll;
        // The ramp runs from 65 to 150 degrees: 65.1 gives t = 0.0012, a force of about 1002 and a
        // drag of about 0.06, while 180 is clamped to t = 1, giving 3000 and 10.
        float t = std::fmin(std::fmax((std::fabs(c.roll) - 65.0f) / 85.0f, 0.0f), 1.0f);
        if (c.flipping) {
            EXPECT_NEAR(physics->flipForce, 1000.0f + t * 2000.0f, 0.5f) << c.roll;
            EXPECT_NEAR(Body().AngularDrag(), 0.05f + t * 9.95f, 1e-3f) << c.roll;
            EXPECT_EQ(physics->flipForceVector.z > 0.0f, physics->carRotationZ < 0.0f) << "torque rolls it back";
        } else {
            EXPECT_FLOAT_EQ(Body().AngularDrag(), 0.05f);
        }
    }
}

TEST_F(CarPhysicsScene, UpsideDownCarResetsAfterFiveSecondsToItsLastGroundedPlace)
{
    Frame(60);
    ASSERT_TRUE(physics->CarIsGrounded());
    // Copied now, because the component may record a new grounded place once the car lands again.
    Vec3 grounded = physics->lastGroundedPosition;
    EXPECT_NEAR(Vec3::Distance(grounded, car->getTransform()->Position()), 0.0f, 1e-3f);
    // On its roof, a few metres away, spinning.
    car->getTransform()->SetPositionAndRotation(grounded + Vec3(5.0f, 1.5f, 0.0f), Platform::Quat::Euler(0.0f, 30.0f, 180.0f));
    Body().SetAngularVelocity(Vec3(0.0f, 2.0f, 0.0f));
    Frame(2);
    ASSERT_TRUE(physics->waitingToReset);
    // 225 frames on top of the 2 above make 4.54 s, short of the five-second wait; the 30 that
    // follow bring it to 5.14 s.
    Frame(static_cast<int>(4.5f / kFrame));
    EXPECT_TRUE(physics->carIsFlipping) << "still waiting at 4.5 s";
    Frame(static_cast<int>(0.6f / kFrame));
    EXPECT_FALSE(physics->waitingToReset);
    Vec3 euler = car->getTransform()->EulerAngles();
    EXPECT_NEAR(std::fmod(euler.z + 360.0f, 360.0f), 0.0f, 3.0f);
    EXPECT_NEAR(Vec3::Distance(car->getTransform()->Position(), grounded), 0.0f, 0.5f);
}

TEST_F(CarPhysicsScene, ResetZeroesVelocityAndAngularVelocity)
{
    Frame(30);
    Body().SetVelocity(Vec3(3.0f, 0.0f, 4.0f));
    Body().SetAngularVelocity(Vec3(1.0f, 2.0f, 3.0f));
    physics->ResetCar();
    EXPECT_EQ(Body().Velocity(), Vec3::Zero());
    EXPECT_EQ(Body().AngularVelocity(), Vec3::Zero());
}

TEST_F(CarPhysicsScene, LeavingTheRaceDuringTheWaitLeavesTheCarWhereItIs)
{
    Frame(60);
    car->getTransform()->SetPositionAndRotation(Vec3(5.0f, 1.5f, 0.0f), Platform::Quat::Euler(0.0f, 0.0f, 180.0f));
    Frame(2);
    ASSERT_TRUE(physics->waitingToReset);
    racing = false;
    Frame();
    EXPECT_FALSE(physics->waitingToReset);
    // 300 frames are longer than the full wait, so a reset that was merely delayed would show up
    // as a car back at its grounded place.
    Frame(static_cast<int>(6.0f / kFrame));
    EXPECT_GT(std::fabs(car->getTransform()->Position().x - physics->lastGroundedPosition.x), 2.0f);
}

TEST_F(CarPhysicsScene, WheelContactsAreCountedOncePerStep)
{
    Frame(30);
    EXPECT_EQ(physics->GetContacts(), 4);
    EXPECT_TRUE(physics->wheelContactsCached);
    physics->wheelContacts = 2; // a count taken in a frame stands until the step ends
    EXPECT_FALSE(physics->CarIsGrounded());
    Frame();
    EXPECT_EQ(physics->GetContacts(), 4);
}

// Two identical worlds stepped once from the same drifting or spinning state, the force on in
// one of them: the difference in yaw rate is the force's own work.
struct TwinStep {
    float yawRate = 0.0f;
    float yawInertia = 0.0f;
    float steer = 0.0f;
    float spin = 0.0f;
};

// Each call builds and destroys its own world, so two runs do not overlap in the shared input and
// profile state that CarWorld resets. One frame runs after configure, and the velocities are
// written after it, so the measured frame starts from exactly the given motion.
TwinStep StepOnce(const std::function<void(CarPhysics&)>& configure, Vec3 velocity, float yawRate, float steer)
{
    CarWorld world;
    world.BuildCar();
    world.Frame(60);
    world.control->controlState = ControlState::Network;
    world.control->accel = 1.0f;
    world.control->steer = steer;
    configure(*world.physics);
    world.Frame();
    Platform::Rigidbody& body = *world.car->getRigidbody();
    body.SetVelocity(velocity);
    body.SetAngularVelocity(Vec3(0.0f, yawRate, 0.0f));
    // Old and current directions are made equal, since a change of direction would drop the spin
    // to zero, as the last test here shows.
    world.physics->steerDirectionOld = world.physics->steerDirection;
    world.physics->turnDirectionOld = world.physics->turnDirection;
    world.Frame();
    TwinStep out;
    out.yawRate = body.AngularVelocity().y;
    out.yawInertia = body.InertiaTensor().y;
    out.steer = world.car->GetSteer();
    out.spin = world.physics->vevozerSpinForceCurrent;
    return out;
}

TEST(CarPhysicsForces, DriftAssistTurnsTheCarTowardsItsPreferredAngle)
{
    // Sliding 20 degrees right of its facing, yawing right, steering left: a counter-steered drift.
    float a = 20.0f * 0.017453292f;
    Vec3 velocity = Vec3(std::sin(a), 0.0f, std::cos(a)) * 10.0f;
    auto setup = [](bool on) {
        return [on](CarPhysics& p) {
            p.DriftAssistEnable = on;
            p.vevozerSpinEnable = false;
            p.revTorqueEnable = false;
            p.DriftAssistTorqueCurve = Platform::Curve::Constant(0.0f, 1.0f, 1.0f);
            p.DriftAssist = 1.0f;
        };
    };
    TwinStep with = StepOnce(setup(true), velocity, 0.5f, 0.5f);
    TwinStep without = StepOnce(setup(false), velocity, 0.5f, 0.5f);
    // torque = dt × assist × kT × s × (40 − A) × 500 in acceleration mode: Δω = torque × dt.
    float dt = CarWorld::kFrame;
    // 0.02 × 20 × 500 × 0.02 = 4 rad/s. Acceleration mode leaves the inertia out, unlike the spin
    // test below.
    float expected = dt * 1.0f * 1.0f * 1.0f * (40.0f - 20.0f) * 500.0f * dt;
    EXPECT_NEAR(with.yawRate - without.yawRate, expected, 0.05f * expected);

    // With the template's curves empty the assist adds nothing.
    auto empty = [](CarPhysics& p) {
        p.vevozerSpinEnable = false;
        p.revTorqueEnable = false;
    };
    TwinStep none = StepOnce(empty, velocity, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(none.yawRate, without.yawRate);
}

TEST(CarPhysicsForces, VevozerSpinBuildsTorqueTheWayTheCarIsSteered)
{
    // Steering right and yawing right at speed: the spin pushes the yaw further right.
    Vec3 velocity(0.0f, 0.0f, 5.0f);
    auto setup = [](bool on) {
        return [on](CarPhysics& p) {
            p.vevozerSpinEnable = on;
            p.DriftAssistEnable = false;
            p.revTorqueEnable = false;
        };
    };
    TwinStep with = StepOnce(setup(true), velocity, 1.0f, -0.6f);
    TwinStep without = StepOnce(setup(false), velocity, 1.0f, -0.6f);
    // From standstill the spin was held at 0; one step at speed builds 5000 × 0.5 × dt.
    float dt = CarWorld::kFrame;
    EXPECT_NEAR(with.spin, 5000.0f * 0.5f * dt, 1e-3f);
    float torque = -with.steer * with.spin;
    EXPECT_GT(with.yawRate - without.yawRate, 0.0f);
    // This torque is divided by the yaw inertia. Positive steer is left, so the minus sign makes a
    // right steer of −0.6 with a spin of 50 push right with 30.
    EXPECT_NEAR(with.yawRate - without.yawRate, torque * dt / with.yawInertia, 0.05f * torque * dt / with.yawInertia);
}

TEST(CarPhysicsForces, ASpinWhoseDirectionChangesDropsToZero)
{
    CarWorld world;
    world.BuildCar();
    world.Frame(60);
    CarPhysics& p = *world.physics;
    // Starting from 2000 tells a drop from a slow decline: at the build rate of 5000 × 0.5 per
    // second, one frame moves the spin by just 50.
    p.vevozerSpinForceCurrent = 2000.0f;
    p.steerDirection = CarTurnDirection::Right;
    p.steerDirectionOld = CarTurnDirection::Left;
    p.turnDirection = p.turnDirectionOld = CarTurnDirection::Right;
    world.control->controlState = ControlState::Stopped;
    world.Frame();
    EXPECT_FLOAT_EQ(p.vevozerSpinForceCurrent, 0.0f);
}

} // namespace
