/*
 * Checks which contact and trigger callbacks reach which object, in what order and with what data.
 * ContactRecorder components log each call as hook and partner name, such as
 * "ContactEnter:Ground", and keep the Contact values; tests step the world and compare the logs,
 * often calling Clear first so that only later events count. Other tests end contacts in unusual
 * ways: disabling, destroying inside a callback, switching to a trigger or tearing down the
 * Engine. The last group covers how two materials combine and what this does to sliding and
 * bouncing.
 */
#include "platform/physics/PhysicsFixture.h"

#include <algorithm>

using namespace PhysicsTest;
using MathExpect::Near;

namespace {

class PhysicsContacts : public PhysicsFixture {};

// Calls of one receiver for one partner must read enter, stays, exit, enter, ...
::testing::AssertionResult WellFormed(const std::vector<std::string>& calls, const std::string& kind) {
    // Whether the pair touches before the call being examined. Enter needs false; stay and exit
    // need true. A log that is empty or ends while still touching is accepted.
    bool touching = false;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::string& c = calls[i];
        // Keeps the text before the colon and drops the partner's name, so a log that mixes
        // several partners would be judged as if they were one.
        std::string hook = c.substr(0, c.find(':'));
        bool ok = hook == kind + "Enter" ? !touching : touching;
        if (!ok)
            return ::testing::AssertionFailure() << "call " << i << " " << c << " out of order";
        // Enter and stay leave the pair touching. For Enter, Stay, Exit, Enter the flag runs true,
        // true, false, true.
        touching = hook != kind + "Exit";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(PhysicsContacts, ARestingContactEntersOnceStaysEachStepAndExitsWhenSeparated) {
    Ground();
    // Placed with its bottom exactly on the ground, so the contact begins in the first step: one
    // enter and nine stays make ten.
    auto box = BoxBody("Box", {0, 0.5f, 0});
    auto rec = box->AddComponent<ContactRecorder>();
    Steps(10);
    EXPECT_EQ(rec->Count("ContactEnter:Ground"), 1);
    EXPECT_EQ(rec->Count("ContactStay:Ground"), 9);
    EXPECT_EQ(rec->Count("ContactExit:Ground"), 0);
    EXPECT_EQ(rec->calls.front(), "ContactEnter:Ground");

    // Refers into the recorder's own list, so the checks on it come before Clear and further steps
    // can change that list.
    const Contact& c = rec->contacts.back();
    EXPECT_EQ(c.thisCollider, box->GetComponent<BoxCollider>());
    EXPECT_EQ(c.otherCollider->Object().Name(), "Ground");
    ASSERT_FALSE(c.points.empty());
    ASSERT_EQ(c.points.size(), c.normals.size());
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        EXPECT_NEAR(c.points[i].y, 0.0f, 0.01f);
        // Contact points lie within the box's half width of 0.5, plus a little slack.
        EXPECT_LE(std::fabs(c.points[i].x), 0.51f);
        EXPECT_TRUE(Near(c.normals[i], {0, 1, 0}, 1e-4f)) << "from the ground towards the box";
    }
    // Resting: the ground holds the weight, m g dt per step.
    EXPECT_NEAR(c.impulse.y, 9.81f * kDt, 0.02f);
    EXPECT_NEAR(c.impulse.x, 0.0f, 1e-4f);

    rec->Clear();
    // A teleport out of contact still owes the partner an exit, which the next step delivers. The
    // five steps after that add no call, as the box is still falling far above the ground.
    Body(box).SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"ContactExit:Ground"}));
    Steps(5);
    EXPECT_EQ(rec->calls.size(), 1u);
}

TEST_F(PhysicsContacts, ABouncingBallEntersAndExitsEachBounce) {
    auto ground = Ground();
    PhysicsMaterial bouncy;
    bouncy.bounciness = 0.9f;
    // Maximum outranks the other modes, so the pair bounces with at least 0.9 whatever mode the
    // ground has.
    bouncy.bounceCombine = CombineMode::Maximum;
    auto ball = SceneObject::Create("Ball");
    ball->GetTransform().SetPosition({0, 2, 0});
    auto sphere = ball->AddComponent<SphereCollider>();
    sphere->SetRadius(0.25f);
    sphere->SetMaterial(bouncy);
    ball->AddComponent<Rigidbody>();
    auto onBall = ball->AddComponent<ContactRecorder>();
    auto onGround = ground->AddComponent<ContactRecorder>();

    float fallSpeed = 0.0f;
    int steps = 0;
    for (; steps < 200; ++steps) {
        std::size_t before = onBall->calls.size();
        // Read before the step: afterwards the collision has already turned the velocity round.
        // The value from the first touch is kept as fallSpeed, whose 0 means that no touch has
        // happened yet.
        float v = Body(ball).Velocity().y;
        Steps(1);
        // At most one call per step for the pair.
        EXPECT_LE(onBall->calls.size() - before, 1u);
        if (onBall->calls.size() > before && onBall->calls.back() == "ContactEnter:Ground" && fallSpeed == 0.0f)
            fallSpeed = v;
    }
    int enters = onBall->Count("ContactEnter:Ground");
    int exits = onBall->Count("ContactExit:Ground");
    EXPECT_GE(enters, 3) << "it bounces";
    // The loop may stop while the ball is on the ground, which leaves one enter without its exit.
    EXPECT_TRUE(enters == exits || enters == exits + 1);
    EXPECT_TRUE(WellFormed(onBall->calls, "Contact"));
    EXPECT_TRUE(WellFormed(onGround->calls, "Contact"));
    EXPECT_EQ(onGround->calls.size(), onBall->calls.size()) << "both sides hear of every step";
    EXPECT_EQ(onGround->calls.front(), "ContactEnter:Ball");

    // The first touch reports the speed of the fall, from each side.
    ASSERT_FALSE(onBall->contacts.empty());
    // Falling 1.75 units, from height 2 to the radius 0.25, gives about sqrt(2 * 9.81 * 1.75) =
    // 5.9.
    EXPECT_LT(fallSpeed, -4.0f);
    EXPECT_NEAR(onBall->contacts.front().relativeVelocity.y, fallSpeed, 0.3f);
    // Relative velocity is the receiver's minus the partner's, so the two sides see opposite
    // signs. The same holds for impulse and normal below.
    EXPECT_NEAR(onGround->contacts.front().relativeVelocity.y, -fallSpeed, 0.3f);
    EXPECT_GT(onBall->contacts.front().impulse.y, 0.0f);
    EXPECT_LT(onGround->contacts.front().impulse.y, 0.0f);
    EXPECT_TRUE(Near(onGround->contacts.front().normals.front(), {0, -1, 0}, 1e-4f));
}

TEST_F(PhysicsContacts, ChildCollidersReportToTheirObjectAndTheBodysObject) {
    Ground();
    auto car = SceneObject::Create("Car");
    car->GetTransform().SetPosition({0, 0.5f, 0});
    car->AddComponent<Rigidbody>();
    auto onCar = car->AddComponent<ContactRecorder>();
    // The car has a body but no collider of its own; the shape sits on the child. Calls have to
    // reach both the object with the collider and the object with the body.
    auto hull = SceneObject::Create("Hull", car.get());
    auto box = hull->AddComponent<BoxCollider>();
    auto onHull = hull->AddComponent<ContactRecorder>();
    EXPECT_EQ(box->AttachedRigidbody(), car->GetComponent<Rigidbody>());
    EXPECT_EQ(SceneObject::Find("Ground")->GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
    Steps(3);
    EXPECT_EQ(onCar->calls, (std::vector<std::string>{"ContactEnter:Ground", "ContactStay:Ground", "ContactStay:Ground"}));
    EXPECT_EQ(onHull->calls, onCar->calls);
    EXPECT_EQ(onHull->contacts.front().thisCollider, box.get());
    EXPECT_EQ(onCar->contacts.front().thisCollider, box.get());

    // A body object seen from the ground is the body's, not the child collider's.
    auto ground = SceneObject::Find("Ground");
    // Added when the contact is already three steps old, so the first call it hears is a stay, not
    // an enter.
    auto onGround = ground->AddComponent<ContactRecorder>();
    Steps(1);
    EXPECT_EQ(onGround->calls, (std::vector<std::string>{"ContactStay:Car"}));
    // The partner is named after the body's object, yet the collider reported is still the
    // child's, so a receiver can tell which part was hit.
    EXPECT_EQ(onGround->contacts.front().otherCollider, box.get());
}

TEST_F(PhysicsContacts, DisablingOrDestroyingAColliderEndsItsContactsAtOnce) {
    struct Case {
        const char* name;
        // Ends the contact from outside a step, each time in a different way.
        std::function<void(SceneObject& box)> end;
    };
    const Case cases[] = {
        {"collider disabled", [](SceneObject& b) { b.GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"object deactivated", [](SceneObject& b) { b.SetActive(false); }},
        {"object destroyed now", [](SceneObject& b) { SceneObject::DestroyImmediate(&b); }},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto ground = Ground();
        auto onGround = ground->AddComponent<ContactRecorder>();
        auto box = BoxBody("Box", {0, 0.5f, 0});
        engine.RunFrames(3, kDt);
        onGround->Clear();
        // No step runs between this and the check below, so the exit has to be sent from within
        // the call itself.
        c.end(*box);
        EXPECT_EQ(onGround->calls, (std::vector<std::string>{"ContactExit:Box"})) << c.name;
        engine.RunFrames(3, kDt);
        // Later steps must not report the same exit a second time.
        EXPECT_EQ(onGround->calls.size(), 1u) << c.name;
    }
}

TEST_F(PhysicsContacts, ACallbackMayDestroyThePartner) {
    Ground();
    auto a = BoxBody("A", {0, 0.5f, 0});
    // Stacked on A, so A touches the ground and B at once and has a contact left after B is gone.
    auto b = BoxBody("B", {0, 1.5f, 0});
    // Destroys its partner in the middle of callback delivery, when the step may still hold
    // contacts that refer to it. A must still get its exit for B, and its contact with the ground
    // must carry on.
    struct Smasher : Component {
        PLATFORM_CLONEABLE(Smasher)
        void OnContactEnter(const Contact& c) override {
            if (c.otherObject->Name() == "B")
                SceneObject::DestroyImmediate(c.otherObject);
        }
    };
    a->AddComponent<Smasher>();
    auto onA = a->AddComponent<ContactRecorder>();
    Steps(5);
    EXPECT_EQ(SceneObject::Find("B"), nullptr);
    EXPECT_EQ(onA->Count("ContactExit:B"), 1);
    EXPECT_GE(onA->Count("ContactStay:Ground"), 3);
}

TEST_F(PhysicsContacts, EngineTeardownReportsNothing) {
    std::vector<std::string> heard;
    struct Listener : Component {
        // Stores a pointer to a list outside the Engine. The list has to outlive the Engine,
        // because an exit sent during teardown would write to it.
        explicit Listener(std::vector<std::string>& sink) : sink(&sink) {}
        PLATFORM_CLONEABLE(Listener)
        void OnContactExit(const Contact&) override { sink->push_back("exit"); }
        std::vector<std::string>* sink;
    };
    {
        // This scope ends while box and ground still touch, so destroying the Engine has a live
        // contact to dispose of. Objects must not be called back at that point.
        Engine inner;
        Ground()->AddComponent<Listener>(heard);
        BoxBody("Box", {0, 0.5f, 0})->AddComponent<Listener>(heard);
        inner.RunFrames(3, kDt);
    }
    EXPECT_TRUE(heard.empty());
}

class PhysicsTriggers : public PhysicsFixture {};

TEST_F(PhysicsTriggers, TurningAColliderIntoATriggerEndsItsContacts) {
    auto ground = Ground();
    auto box = BoxBody("Box", {0, 0.5f, 0});
    auto onBox = box->AddComponent<ContactRecorder>();
    Steps(3);
    onBox->Clear();
    // The pair goes on overlapping but changes its kind. The contact is closed before the trigger
    // enter, so a receiver that keeps count of both never sees them open together.
    ground->GetComponent<BoxCollider>()->SetTrigger(true);
    Steps(3);
    // An ASSERT, since the lines below index the first three entries.
    ASSERT_GE(onBox->calls.size(), 3u);
    EXPECT_EQ(onBox->calls[0], "ContactExit:Ground");
    EXPECT_EQ(onBox->calls[1], "TriggerEnter:Ground");
    EXPECT_EQ(onBox->calls[2], "TriggerStay:Ground");
    EXPECT_LT(box->GetTransform().Position().y, 0.5f) << "nothing holds it up any more";
}

TEST_F(PhysicsTriggers, AMovingBodyEntersAndLeavesATrigger) {
    struct Case {
        const char* name;
        bool kinematic;
    };
    for (Case c : {Case{"dynamic", false}, Case{"kinematic", true}}) {
        Engine engine;
        auto gate = SceneObject::Create("Gate");
        auto zone = gate->AddComponent<BoxCollider>();
        zone->SetSize({1, 4, 4});
        zone->SetTrigger(true);
        auto onGate = gate->AddComponent<ContactRecorder>();

        auto runner = BoxBody("Runner", {-3, 0, 0}, {0.5f, 0.5f, 0.5f});
        auto& rb = Body(runner);
        rb.SetUseGravity(false);
        rb.SetKinematic(c.kinematic);
        auto onRunner = runner->AddComponent<ContactRecorder>();
        for (int i = 0; i < 60; ++i) {
            // Both ways advance 0.1 per step, 5 * 0.02 for the dynamic body, so one set of counts
            // fits both. Sixty steps carry the runner from x = -3 to 3. The velocity is set again
            // each step to keep that speed steady.
            if (c.kinematic)
                rb.MovePosition(rb.Position() + Vec3(0.1f, 0, 0));
            else
                rb.SetVelocity({5, 0, 0});
            engine.RunFrame(kDt);
        }
        EXPECT_GT(runner->GetTransform().Position().x, 2.5f) << c.name << ": it passed straight through";
        EXPECT_EQ(onGate->Count("TriggerEnter:Runner"), 1) << c.name;
        EXPECT_EQ(onGate->Count("TriggerExit:Runner"), 1) << c.name;
        // Overlapping while the centre moves from -0.75 to 0.75: 15 steps of 0.1.
        EXPECT_NEAR(onGate->Count("TriggerStay:Runner"), 14, 1) << c.name;
        EXPECT_TRUE(WellFormed(onGate->calls, "Trigger")) << c.name;
        // Gate and runner each hear every event of the pair, so the logs have equal length.
        EXPECT_EQ(onRunner->calls.size(), onGate->calls.size()) << c.name;
        EXPECT_EQ(onRunner->calls.front(), "TriggerEnter:Gate") << c.name;
        // A trigger must not produce contact calls as well.
        EXPECT_EQ(onGate->Count("ContactEnter:Runner"), 0) << c.name;
    }
}

TEST_F(PhysicsTriggers, ATriggerChildOfAMovingBodyMeetsStaticColliders) {
    Ground();
    // The wall stands at z = 3, clear of the car, whose box reaches only z = 0.5. Nothing but the
    // sensor can touch it.
    auto wall = StaticBox("Wall", {0, 1, 3}, {1, 2, 0.2f});
    auto onWall = wall->AddComponent<ContactRecorder>();

    auto car = BoxBody("Car", {-4, 1, 0});
    Body(car).SetUseGravity(false);
    Body(car).SetVelocity({4, 0, 0});
    auto sensor = SceneObject::Create("Sensor", car.get());
    auto capsule = sensor->AddComponent<CapsuleCollider>();
    capsule->SetDirection(CapsuleCollider::Axis::Z);
    // Half of 7 is 3.5, so the capsule reaches past the wall at z = 3. Its radius of 0.4 around
    // height 1 leaves the lowest part at 0.6, above the ground.
    capsule->SetHeight(7);
    capsule->SetRadius(0.4f);
    capsule->SetTrigger(true);
    auto onSensor = sensor->AddComponent<ContactRecorder>();
    auto onCar = car->AddComponent<ContactRecorder>();

    // At speed 4 the car goes from x = -4 towards 4 in these 100 steps. The sensor overlaps the
    // wall between about x = -0.9 and 0.9, half the wall's width plus the radius, so it both
    // enters and leaves.
    Steps(100);
    EXPECT_GT(car->GetTransform().Position().x, 1.0f) << "the sensor does not stop the car";
    EXPECT_EQ(onSensor->Count("TriggerEnter:Wall"), 1);
    EXPECT_EQ(onSensor->Count("TriggerExit:Wall"), 1);
    EXPECT_EQ(onWall->Count("TriggerEnter:Sensor"), 1);
    EXPECT_EQ(onWall->Count("TriggerExit:Sensor"), 1);
    EXPECT_EQ(onCar->Count("TriggerEnter:Wall"), 1) << "the body's object hears its child trigger";
    EXPECT_EQ(onSensor->Count("TriggerEnter:Ground"), 0) << "the sensor floats above the ground";
    EXPECT_EQ(onSensor->Count("TriggerEnter:Car"), 0) << "nor does it meet its own body";
    EXPECT_TRUE(WellFormed(onWall->calls, "Trigger"));
}

} // namespace

namespace {

class PhysicsMaterials : public PhysicsFixture {};

TEST_F(PhysicsMaterials, CombineModesTakeTheLaterOfTheTwo) {
    struct Case {
        CombineMode a;
        CombineMode b;
        float expected;  // of 0.2 and 0.8
    };
    using M = CombineMode;
    // The rows rank the modes Average, Minimum, Multiply, Maximum; the higher of the two wins,
    // whichever side it is on. Multiply against Minimum gives 0.2 * 0.8 = 0.16.
    const Case cases[] = {
        {M::Average, M::Average, 0.5f},   {M::Minimum, M::Average, 0.2f}, {M::Average, M::Minimum, 0.2f},
        {M::Multiply, M::Minimum, 0.16f}, {M::Maximum, M::Multiply, 0.8f}, {M::Average, M::Maximum, 0.8f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PhysicsMaterial::Combine(0.2f, c.a, 0.8f, c.b), c.expected, 1e-6f);
}

TEST_F(PhysicsMaterials, FrictionDecidesHowFarABoxSlides) {
    struct Case {
        float friction;
        CombineMode mode;
        float mu;  // what the pair ends up with against the ground's 0.6 (Average)
    };
    const Case cases[] = {
        {0.6f, CombineMode::Average, 0.6f},
        {0.2f, CombineMode::Average, 0.4f},
        {0.2f, CombineMode::Minimum, 0.2f},
        {0.8f, CombineMode::Maximum, 0.8f},
    };
    for (const Case& c : cases) {
        Engine engine;
        Ground();
        auto box = BoxBody("Box", {0, 0.5f, 0});
        PhysicsMaterial m;
        m.dynamicFriction = c.friction;
        m.frictionCombine = c.mode;
        box->GetComponent<BoxCollider>()->SetMaterial(m);
        // Lets the box settle on the ground first, so that friction acts from the moment it is
        // pushed.
        engine.RunFrames(5, kDt);
        Body(box).SetVelocity({4, 0, 0});
        engine.RunFrames(200, kDt);
        float slid = box->GetTransform().Position().x;
        // Sliding distance is v^2 / (2 mu g): for mu = 0.6 it is 16 / 11.77 = 1.36. At the lowest
        // friction, 0.2, the box needs about 2 seconds to stop, and 200 steps give it 4.
        float expected = 16.0f / (2.0f * c.mu * 9.81f);
        EXPECT_NEAR(slid, expected, 0.1f * expected) << "friction " << c.friction;
    }
}

TEST_F(PhysicsMaterials, BouncinessKeepsThatShareOfTheApproachSpeed) {
    for (float bounce : {0.0f, 0.5f, 1.0f}) {
        Engine engine;
        Ground();
        auto ball = SceneObject::Create("Ball");
        ball->GetTransform().SetPosition({0, 1.5f, 0});
        auto s = ball->AddComponent<SphereCollider>();
        PhysicsMaterial m;
        m.bounciness = bounce;
        m.bounceCombine = CombineMode::Maximum;
        s->SetMaterial(m);
        auto& rb = *ball->AddComponent<Rigidbody>();
        float fastestDown = 0.0f;
        float fastestUp = 0.0f;
        // The ball falls 1 unit before its radius of 0.5 touches, which takes about 0.45 seconds
        // or 23 steps. Forty steps take in the first bounce and stop before a second one.
        for (int i = 0; i < 40; ++i) {
            engine.RunFrame(kDt);
            fastestDown = std::min(fastestDown, rb.Velocity().y);
            fastestUp = std::max(fastestUp, rb.Velocity().y);
        }
        // The speed at impact is about 4.4, so a bounciness of 0.5 should send the ball up at
        // about 2.2. The margin grows with the fall speed, and the constant 0.05 is added on top
        // of it.
        EXPECT_NEAR(fastestUp, -fastestDown * bounce, 0.15f * -fastestDown + 0.05f) << "bounciness " << bounce;
    }
}

} // namespace
