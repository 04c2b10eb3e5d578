/*
 * Runs arena props through a small engine at a fixed time step and checks their motion and state:
 * the level box that brings strays back, force fields, a swinging sign and race obstacles. One
 * fixture holds the engine and a play-state switch that the props read through ScoringHooks. The
 * tests build objects, step frames and then read rigidbodies and component fields. Components that
 * need settings at start are set up on an inactive object, which is activated afterwards. A force
 * field has to exist before the bodies it is to push.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scoring/props/ForceGenerator.h"
#include "scoring/props/LevelBounds.h"
#include "scoring/props/PhysicsSwing.h"
#include "scoring/props/RaceObstacle.h"
#include "scoring/rewards/ScoringHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace Platform;

namespace {

constexpr float kStep = 0.02f;

// An engine stepping physics once a frame, with the race's play state switched by the test.
class Props : public ::testing::Test {
protected:
    Props()
    {
        // The hook is global, so whatever an earlier test left is cleared before this fixture
        // installs its own answer. That answer is true for InGamePlayState alone and follows the
        // playing flag at the moment of the call.
        ScoringHooks::Reset();
        ScoringHooks::currentStateIs = [this](std::string_view state) { return playing && state == "InGamePlayState"; };
    }
    // The installed lambda holds a pointer to this fixture, so it has to go before the fixture
    // does.
    ~Props() override { ScoringHooks::Reset(); }

    void Step(int n = 1) { engine.RunFrames(n, kStep); }
    // The box is 2 m wide, so its faces lie 1 m from the centre. Gravity is off, so a velocity
    // read later comes from the test or from the component under test.
    static Rigidbody* Body(SceneObject& o, float mass = 10.0f)
    {
        o.AddComponent<BoxCollider>()->SetSize({2, 2, 2});
        auto* body = o.AddComponent<Rigidbody>().get();
        body->SetMass(mass);
        body->SetUseGravity(false);
        return body;
    }
    std::shared_ptr<SceneObject> Make(const std::string& name, Vec3 at)
    {
        auto o = SceneObject::Create(name);
        o->GetTransform().SetPosition(at);
        return o;
    }
    // The object stays inactive until body, type and curve are set, so activation finds them in
    // place. The shared pointer is kept in objects because the caller receives just a raw pointer.
    ForceGenerator* Field(Vec3 at, ForceType type = ForceType::PushPull, bool withBody = false)
    {
        auto o = Make("Field", at);
        o->SetActive(false);
        if (withBody) Body(*o, 100.0f);
        auto* g = o->AddComponent<ForceGenerator>().get();
        g->forceType = type;
        g->forceFalloffCurve = Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f); // full force over the whole range
        o->SetActive(true);
        objects.push_back(o);
        return g;
    }

    // Declared first and so destroyed last, after the objects made by Field have been released.
    Engine engine;
    bool playing = true;
    std::vector<std::shared_ptr<SceneObject>> objects;
};

TEST_F(Props, TheLevelBoxIsTheArenasOrAThousandMetresAroundTheOrigin)
{
    // The second argument is the full size, so the default box reaches 500 m from the origin along
    // each axis. It holds before a level sets its own box and again once that level object is
    // destroyed.
    EXPECT_EQ(LevelBounds::Current(), Bounds(Vec3::Zero(), Vec3{1000, 1000, 1000}));
    auto o = SceneObject::Create("Level");
    o->SetActive(false);
    o->AddComponent<LevelBounds>()->Bounds = Bounds({0, 5, 0}, {40, 20, 40});
    o->SetActive(true);
    EXPECT_EQ(LevelBounds::Current(), Bounds({0, 5, 0}, {40, 20, 40}));
    SceneObject::DestroyImmediate(o.get());
    EXPECT_EQ(LevelBounds::Current().Size(), (Vec3{1000, 1000, 1000}));
}

TEST_F(Props, APropKnockedOutOfTheLevelBoxReturns)
{
    auto level = SceneObject::Create("Level");
    level->SetActive(false);
    level->AddComponent<LevelBounds>()->Bounds = Bounds({0, 0, 0}, {40, 40, 40});
    level->SetActive(true);
    auto barrel = Make("Barrel", {3, 1, 4});
    Rigidbody* body = Body(*barrel);
    barrel->AddComponent<PreventOutOfBounds>();
    // One frame at rest comes first, so the component starts from the pose the barrel must return
    // to. At 30 m/s, ten steps of 0.02 s cover about 6 m, from x = 3 to about 9, inside the face
    // at 20; the next forty carry it past.
    Step();
    body->SetVelocity({30, 0, 0});
    body->SetAngularVelocity({0, 5, 0});
    Step(10);
    EXPECT_GT(barrel->GetTransform().Position().x, 5.0f) << "still inside, still moving";
    LogCapture log;
    Step(40);
    EXPECT_TRUE(log.Contains("Barrel was out of bounds, reseting!"));
    EXPECT_LT((barrel->GetTransform().Position() - Vec3{3, 1, 4}).Magnitude(), 1.0f);
    // Moving the barrel back is not enough: with its speed kept it would leave the box again.
    EXPECT_LT(body->Velocity().Magnitude(), 1e-3f);
    EXPECT_LT(body->AngularVelocity().Magnitude(), 1e-3f);
}

// A push-pull field pushes a body away from its centre and its own body the other way.
TEST_F(Props, APushPullFieldPushesAwayAndFeelsTheReaction)
{
    ForceGenerator* g = Field({0, 0, 0}, ForceType::PushPull, true);
    Rigidbody* own = g->Object().GetComponent<Rigidbody>();
    auto crate = Make("Crate", {5, 0, 0});
    Rigidbody* body = Body(*crate);
    auto* affected = crate->AddComponent<ForceEffectedObject>().get();
    Step();
    // Registration is checked apart from the push, so a crate the field did not find is not
    // mistaken for a missing force.
    ASSERT_EQ(g->forceEffectedObjects.size(), 1u);
    Step();
    EXPECT_TRUE(g->forceEnabled);
    EXPECT_GT(body->Velocity().x, 0.0f);
    EXPECT_NEAR(body->Velocity().y, 0.0f, 1e-4f);
    EXPECT_LT(own->Velocity().x, 0.0f) << "the reaction pushes the generator back";
    // The crate is already moving: 5000 on 10 kg over one 0.02 s step gives 10 m/s and 0.2 m,
    // hence 5.2 and not 5. The recorded vector points toward the field, so its x is negative
    // although the crate moves to +x.
    EXPECT_NEAR((affected->forcePosition - Vec3{5.2f, 0, 0}).Magnitude(), 0.0f, 0.3f) << "through its centre, not its near face at x = 4";
    EXPECT_NEAR(affected->forceVector.x, -5000.0f, 1e-2f);
}

TEST_F(Props, ABodyAtTheEdgeOfTheRangeGetsNothing)
{
    ForceGenerator* g = Field({0, 0, 0});
    auto crate = Make("Crate", {15, 0, 0});
    Rigidbody* body = Body(*crate);
    crate->AddComponent<ForceEffectedObject>();
    // Seeded with a non-zero value, so zero afterwards shows that the field clears its feedback
    // when it pushes no body. The curve is flat at full force, so the crate is left alone because
    // of its distance and not because of the falloff.
    g->feedbackForce = {1, 2, 3};
    Step(3);
    EXPECT_EQ(body->Velocity(), Vec3::Zero());
    EXPECT_EQ(g->feedbackForce, Vec3::Zero());
}

TEST_F(Props, AFieldIsOnOnlyWhileTheRaceIsPlayedAndPulsesOnItsBeat)
{
    playing = false;
    ForceGenerator* g = Field({0, 0, 0});
    g->forceBehaviour = ForceBehaviour::Pulse;
    g->pusleWidth = 1.0f;
    auto crate = Make("Crate", {5, 0, 0});
    Rigidbody* body = Body(*crate);
    crate->AddComponent<ForceEffectedObject>();
    Step(20);
    EXPECT_FALSE(g->forceEnabled);
    EXPECT_EQ(body->Velocity(), Vec3::Zero());
    playing = true;
    std::vector<bool> states;
    // Each sample is taken half a beat into a one-second beat, at 0.5, 1.5, 2.5 and 3.5 s after
    // play begins, away from the moment of switching. That reads on, off, on, off.
    for (int i = 0; i < 4; ++i) {
        Step(25); // half a beat
        states.push_back(g->forceEnabled);
        Step(25);
    }
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false}));
    playing = false;
    // Four beats have passed and the next would be an on beat, so off here comes from leaving play
    // and not from the pulse.
    Step();
    EXPECT_FALSE(g->forceEnabled) << "leaving play switches it off";
}

TEST_F(Props, ADirectionalFieldPushesAlongItsDirection)
{
    ForceGenerator* g = Field({0, 0, 0}, ForceType::Directional);
    g->forceDirection = {0, 0, 1};
    g->Object().GetTransform().SetEulerAngles({0, 90, 0}); // its forward is world +x
    // Both bodies stand 5 m from the field but on different sides. A push away from the centre
    // would give the second one a velocity along z, which the checks below rule out.
    auto a = Make("A", {5, 0, 0});
    auto b = Make("B", {0, 0, -5});
    Rigidbody* bodyA = Body(*a);
    Rigidbody* bodyB = Body(*b);
    a->AddComponent<ForceEffectedObject>();
    b->AddComponent<ForceEffectedObject>();
    Step(3);
    for (Rigidbody* body : {bodyA, bodyB}) {
        EXPECT_GT(body->Velocity().x, 0.1f);
        EXPECT_NEAR(body->Velocity().z, 0.0f, 1e-3f);
    }
    EXPECT_NEAR(bodyA->Velocity().x, bodyB->Velocity().x, 1e-4f) << "the direction does not hang on the order of the bodies";
}

// A complex body is pushed at the point of its box nearest the field's centre.
TEST_F(Props, AComplexBodyIsPushedAtItsNearestPoint)
{
    Field({10, 0.5f, 0});
    auto crate = Make("Crate", {0, 0, 0});
    Body(*crate);
    auto* affected = crate->AddComponent<ForceEffectedObject>().get();
    affected->forceEffectedObjectType = ForceEffectedObjectType::Complex;
    affected->forcePositionUpdateRate = 0.0f;
    Step(); // measured, then pushed once before it turns
    EXPECT_NEAR(affected->objectSize.x, 2.0f, 1e-4f);
    // The crate spans -1 to 1 on each axis, so its point nearest to (10, 0.5, 0) is (1, 0.5, 0).
    // The ratios match that point's place across the box from 0 to 1: (1 + 1) / 2 = 1 and (0.5 +
    // 1) / 2 = 0.75.
    EXPECT_NEAR((affected->forcePosition - Vec3{1.0f, 0.5f, 0.0f}).Magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(affected->leftRightRatio, 1.0f, 1e-5f);
    EXPECT_NEAR(affected->upDownRatio, 0.75f, 1e-5f);
}

TEST_F(Props, AFieldMadeLaterLeavesEarlierBodiesAlone)
{
    auto crate = Make("Crate", {5, 0, 0});
    Rigidbody* body = Body(*crate);
    crate->AddComponent<ForceEffectedObject>();
    // The crate has its first frame before the field exists. The field does not pick it up
    // afterwards, however near it stands, which is why the tests above make the field first.
    Step();
    ForceGenerator* g = Field({0, 0, 0});
    Step(3);
    EXPECT_TRUE(g->forceEffectedObjects.empty());
    EXPECT_EQ(body->Velocity(), Vec3::Zero());
}

TEST_F(Props, ASwingIsPushedOnlyInsideItsStartAngle)
{
    playing = false;
    auto o = Make("Sign", {0, 5, 0});
    o->SetActive(false);
    o->AddComponent<BoxCollider>()->SetSize({4, 1, 0.2f});
    auto* body = o->AddComponent<Rigidbody>().get();
    body->SetUseGravity(false);
    // Rotation about x is what stays free, so the sign turns as if hinged. With gravity off, its
    // weight adds nothing to the swing.
    body->SetConstraints(RigidbodyConstraints::FreezePosition | RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ);
    auto* swing = o->AddComponent<PhysicsSwing>().get();
    swing->StartAngle = 10.0f;
    swing->SwingForce = 2.0f;
    o->SetActive(true);
    Step(5);
    // Out of play the sign is held kinematic at its start angle; the first frame in play lets it
    // go.
    EXPECT_TRUE(swing->StartLocked());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_NEAR(swing->GetAngle(), 10.0f, 1e-3f);
    playing = true;
    Step();
    EXPECT_FALSE(body->IsKinematic());
    // Beyond the angle: no push.
    o->GetTransform().SetLocalEulerAngles({30, 0, 0});
    // The spin is cleared so that the sign does not turn during the frame. At 30 degrees against a
    // limit of 10, the torque must be exactly zero.
    body->SetAngularVelocity(Vec3::Zero());
    Step();
    EXPECT_EQ(swing->LastTorque(), 0.0f);
    // Inside it, the push follows the motion.
    o->GetTransform().SetLocalEulerAngles({2, 0, 0});
    Step();
    // The torque takes the sign of the spin, so both directions are tried. At 1 rad/s the sign
    // turns little more than 1 degree a frame, which keeps it well inside the limit.
    body->SetAngularVelocity({-1.0f, 0, 0});
    Step();
    EXPECT_LT(swing->LastTorque(), 0.0f);
    body->SetAngularVelocity({1.0f, 0, 0});
    Step(2);
    EXPECT_GT(swing->LastTorque(), 0.0f);
}

// ---- race obstacles ----

TEST_F(Props, APositionTriggerCountsNumberedCarsUpToItsDrivers)
{
    // An entry counts when its tag is Car_ followed by a number below driverCount. In the second
    // row the repeated Car_0 raises the count again, so Car_0, Car_0 and Car_2 make 3 and Car_1
    // comes too late to be flagged. In the third row Car_1 alone fits. With the automatic count,
    // driverCount is not used, and this scene has no drivers to find.
    struct Case {
        bool automatic;
        int drivers;
        std::vector<std::string> tags;
        std::vector<bool> triggered;
        int count;
    } cases[] = {
        {true, 3, {"Car_0", "Car_1"}, {}, 0},
        {false, 3, {"Car_0", "Car_0", "Car_2", "Car_1"}, {true, false, true}, 3},
        {false, 3, {"Car_7", "Player", "Car_", "Car_x", "Car_10", "Car_1"}, {false, true, false}, 1},
    };
    for (const auto& c : cases) {
        auto gate = SceneObject::Create("Gate");
        gate->SetActive(false);
        auto* trigger = gate->AddComponent<RacePositionTrigger>().get();
        trigger->automaticDriverCount = c.automatic;
        trigger->driverCount = c.drivers;
        gate->SetActive(true);
        for (const auto& tag : c.tags) {
            auto car = SceneObject::Create(tag);
            car->SetTag(tag);
            trigger->OnTriggerEnter(*car->AddComponent<BoxCollider>());
        }
        EXPECT_EQ(trigger->Triggered(), c.triggered);
        EXPECT_EQ(trigger->triggerCount, c.count);
        // Resetting clears the count but keeps one flag per driver.
        trigger->ResetTrigger();
        EXPECT_EQ(trigger->triggerCount, 0);
        EXPECT_EQ(trigger->Triggered().size(), c.automatic ? 0u : static_cast<std::size_t>(c.drivers));
    }
}

// Through the physics: a car driving into the gate is counted once, on entry.
TEST_F(Props, AnObstacleTriggerFiresOnEntry)
{
    auto gate = Make("Gate", {0, 1, 10});
    gate->SetActive(false);
    gate->AddComponent<BoxCollider>()->SetSize({10, 2, 1});
    gate->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* trigger = gate->AddComponent<RacePositionTrigger>().get();
    trigger->automaticDriverCount = false;
    trigger->driverCount = 2;
    gate->SetActive(true);
    auto car = Make("Car", {0, 1, 0});
    car->SetTag("Car_1");
    Rigidbody* body = Body(*car);
    Step();
    // At 10 m/s the car overlaps the gate from z = 8.5 to 11.5, about 15 frames, and still counts
    // once. Its slot comes from the tag Car_1, not from the object's name.
    body->SetVelocity({0, 0, 10});
    Step(100);
    EXPECT_GT(car->GetTransform().Position().z, 12.0f) << "it drove through";
    EXPECT_EQ(trigger->Triggered(), (std::vector<bool>{false, true}));
    EXPECT_EQ(trigger->triggerCount, 1);
}

TEST_F(Props, AnObstacleKeepsItsHelpersOnTheGround)
{
    auto o = Make("Obstacle", {10, 3, 20});
    auto* obstacle = o->AddComponent<RaceObstacle>().get();
    const Vec3 local[] = {{-2, 1, 0}, {2, 1, 0}, {0, 1, -3}};
    // Three of the four names get an object; the last has none and so takes the fallback.
    for (int i = 0; i < 3; ++i) SceneObject::Create(RaceObstacle::kHelperNames[static_cast<std::size_t>(i)], o.get())->GetTransform().SetLocalPosition(local[i]);
    LogCapture log;
    obstacle->updateOffsetHelperPosition();
    ASSERT_EQ(obstacle->offsetHelperPosition.size(), 4u);
    // Local (-2, 1, 0) on an obstacle at (10, 3, 20) is (8, 4, 20) in the world, and (8, 0, 20)
    // once the height is dropped.
    EXPECT_EQ(obstacle->offsetHelperPosition[0], (Vec3{8, 0, 20}));
    EXPECT_EQ(obstacle->offsetHelperPosition[1], (Vec3{12, 0, 20}));
    EXPECT_EQ(obstacle->offsetHelperPosition[2], (Vec3{10, 0, 17}));
    EXPECT_EQ(obstacle->offsetHelperPosition[3], (Vec3{10, 0, 20})) << "a missing helper stands at the obstacle";
    EXPECT_TRUE(log.Contains("Missing helper CentreOffsetEnd"));
    EXPECT_EQ(RaceObstacle::vector3ZeroY({1, 2, 3}), (Vec3{1, 0, 3}));
}

} // namespace
