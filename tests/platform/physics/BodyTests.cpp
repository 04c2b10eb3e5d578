/*
 * Runs rigid bodies through the fixed-step simulation and compares them with mechanics worked out
 * by hand. The usual pattern is to build objects, set body properties, advance with Steps or
 * RunFrames and then read both the Rigidbody and the object's transform, which have to agree.
 * Setters such as SetPosition show at once, while forces and kinematic targets wait for the next
 * step, so where a test places its Steps calls matters. Several tests change mass, shapes or
 * parents halfway to check what is recomputed and what is kept.
 */
#include "platform/physics/PhysicsFixture.h"

#include <cmath>
#include <functional>

using namespace PhysicsTest;
using MathExpect::Near;
using MathExpect::SameRotation;

namespace {

class PhysicsBodies : public PhysicsFixture {};

TEST_F(PhysicsBodies, FallOntoTheGroundBoxAndComeToRestAtTheirHeight) {
    struct Case {
        const char* name;
        // Runs after the Rigidbody has been added, which is why a shape may look the body up and
        // constrain it.
        std::function<void(SceneObject&)> shape;
        Vec3 scale;
        float restHeight;  // of the object's origin
    };
    const Case cases[] = {
        {"box", [](SceneObject& o) { o.AddComponent<BoxCollider>(); }, {1, 1, 1}, 0.5f},
        {"tall box", [](SceneObject& o) { o.AddComponent<BoxCollider>()->SetSize({1, 3, 1}); }, {1, 1, 1}, 1.5f},
        {"offset box",
         [](SceneObject& o) {
             auto b = o.AddComponent<BoxCollider>();
             // The box spans 0.5 to 1.5 above the origin, so the origin ends up half a unit below
             // the ground surface.
             b->SetCenter({0, 1, 0});
         },
         {1, 1, 1}, -0.5f},
        {"sphere", [](SceneObject& o) { o.AddComponent<SphereCollider>()->SetRadius(0.3f); }, {1, 1, 1}, 0.3f},
        {"capsule lying along x",
         [](SceneObject& o) {
             auto c = o.AddComponent<CapsuleCollider>();
             c->SetDirection(CapsuleCollider::Axis::X);
             c->SetRadius(0.25f);
             // Nothing stops a capsule rolling about its own axis.
             o.GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
         },
         {1, 1, 1}, 0.25f},
        {"scaled box", [](SceneObject& o) { o.AddComponent<BoxCollider>(); }, {2, 2, 2}, 1.0f},
        {"convex mesh cube",
         [](SceneObject& o) {
             std::vector<Vec3> v;
             // The three low bits of i pick the signs of x, y and z: i = 5, binary 101, gives
             // (0.5, -0.5, 0.5). The index list below relies on this numbering, with two triangles
             // for each face of the cube.
             for (int i = 0; i < 8; ++i)
                 v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
             auto m = o.AddComponent<MeshCollider>();
             m->SetMesh(v, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                            2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
             m->SetConvex(true);
         },
         {1, 1, 1}, 0.5f},
        {"box on a child",
         [](SceneObject& o) {
             auto child = SceneObject::Create("Child", &o);
             // The child's box reaches from 0 down to -1 below the parent's origin, so the parent,
             // which holds the body, rests at height 1.
             child->GetTransform().SetLocalPosition({0, -0.5f, 0});
             child->AddComponent<BoxCollider>();
         },
         {1, 1, 1}, 1.0f},
    };
    for (const Case& c : cases) {
        // Each shape gets a fresh Engine. It is declared before the object handles, so those are
        // released before the Engine is torn down.
        Engine engine;
        Ground();
        auto o = SceneObject::Create(c.name);
        o->GetTransform().SetPosition({0, 3, 0});
        o->GetTransform().SetLocalScale(c.scale);
        auto rb = o->AddComponent<Rigidbody>();
        c.shape(*o);
        engine.RunFrames(200, kDt);
        EXPECT_NEAR(o->GetTransform().Position().y, c.restHeight, 0.01f) << c.name;
        // The transform and the body are checked separately, since a stale copy in either one
        // would pass a single check.
        EXPECT_NEAR(rb->Position().y, c.restHeight, 0.01f) << c.name;
        EXPECT_LT(rb->Velocity().Magnitude(), 0.01f) << c.name;
        EXPECT_TRUE(SameRotation(o->GetTransform().Rotation(), Quat::Identity(), 1e-4f)) << c.name;
    }
}

TEST_F(PhysicsBodies, LandOnAStaticTriangleMesh) {
    auto floor = SceneObject::Create("Floor");
    floor->GetTransform().SetPosition({0, 1, 0});
    // Two triangles share the diagonal x = z, wound so that the cross product of their edges
    // points up. Vertices lie at local height 0, so the floor is at y = 1 and shapes with half
    // height 0.5 rest at 1.5.
    floor->AddComponent<MeshCollider>()->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                                   {0, 2, 1, 0, 3, 2});
    // The box comes down across the shared diagonal and the ball, at x = z = 3, exactly on it. The
    // position check at the end makes sure the inner edge does not knock the ball sideways.
    auto box = BoxBody("Box", {0.3f, 4, -0.2f});
    auto ball = SceneObject::Create("Ball");
    ball->GetTransform().SetPosition({3, 4, 3});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    Steps(150);
    EXPECT_NEAR(box->GetTransform().Position().y, 1.5f, 0.01f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 1.5f, 0.01f);
    EXPECT_TRUE(Near(ball->GetTransform().Position(), {3, 1.5f, 3}, 0.01f));
}

TEST_F(PhysicsBodies, FreeFallFollowsGravityOneStepPerFixedStep) {
    auto o = BoxBody("Falling", {0, 100, 0});
    Steps(10);
    // Semi-implicit Euler: v_n = n g dt, y_n = y0 + g dt^2 n(n+1)/2.
    float g = -9.81f;
    EXPECT_NEAR(Body(o).Velocity().y, 10 * g * kDt, 1e-4f);
    // The factor 55 is 1 + 2 + ... + 10: velocity is updated before position, so the first step
    // already moves the body by g dt^2.
    EXPECT_NEAR(o->GetTransform().Position().y, 100.0f + g * kDt * kDt * 55.0f, 1e-3f);

    Physics::SetGravity({0, 0, 0});
    float v = Body(o).Velocity().y;
    Steps(5);
    EXPECT_NEAR(Body(o).Velocity().y, v, 1e-5f);

    // The body's flag goes off before the world's gravity comes back, so the velocity reached in
    // free fall has to stay constant from here on.
    Body(o).SetUseGravity(false);
    Physics::SetGravity({0, -20, 0});
    Steps(5);
    EXPECT_NEAR(Body(o).Velocity().y, v, 1e-5f) << "a body without gravity ignores the world's";

    // Leaving and rejoining the world, or a new shape, keeps it that way (and its velocity).
    o->SetActive(false);
    o->SetActive(true);
    // Adding a shape changes the body's make-up while it moves; neither the gravity flag nor the
    // velocity may fall back to a default.
    o->AddComponent<SphereCollider>()->SetCenter({0, 1, 0});
    Steps(5);
    EXPECT_NEAR(Body(o).Velocity().y, v, 1e-5f);
}

TEST_F(PhysicsBodies, TheObjectTransformIsTheBodyFrameAndTurnsAboutTheCentreOfMass) {
    auto o = SceneObject::Create("Car");
    o->GetTransform().SetPosition({1, 2, 3});
    o->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
    auto rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetCenterOfMass({0, 0, 1});

    EXPECT_TRUE(Near(rb->CenterOfMass(), {0, 0, 1}));
    // World centre of mass = object position plus the turned local offset: (1, 2, 3) + (0, 0, 1).
    EXPECT_TRUE(Near(rb->WorldCenterOfMass(), {1, 2, 4}));
    EXPECT_TRUE(Near(rb->Position(), {1, 2, 3}));

    // Half a turn about y in 25 steps: the centre of mass stays, the origin swings round it.
    rb->SetAngularVelocity({0, 3.14159265f / (25 * kDt), 0});
    Steps(25);
    EXPECT_TRUE(Near(rb->WorldCenterOfMass(), {1, 2, 4}, 1e-3f));
    // The origin started 1 behind the centre of mass, at z = 3 against 4. Half a turn puts it 1 in
    // front, at z = 5.
    EXPECT_TRUE(Near(o->GetTransform().Position(), {1, 2, 5}, 1e-3f));
    EXPECT_TRUE(SameRotation(o->GetTransform().Rotation(), Quat::AngleAxis(180, Vec3::Up()), 1e-5f));
    EXPECT_TRUE(Near(rb->Position(), o->GetTransform().Position()));

    // An impulse at the centre of mass turns nothing.
    rb->SetAngularVelocity({0, 0, 0});
    // The point is read after the turn, because the origin has moved; a position kept from before
    // could leave a lever arm.
    rb->AddForceAtPosition({0, 0, 6}, rb->WorldCenterOfMass(), ForceMode::Impulse);
    Steps(1);
    EXPECT_TRUE(Near(rb->AngularVelocity(), {0, 0, 0}, 1e-6f));
    EXPECT_TRUE(Near(rb->Velocity(), {0, 0, 6}, 1e-5f));
    // The same impulse off the centre of mass: dw = I^-1 ((p - c) x J).
    rb->SetVelocity({0, 0, 0});
    // Lever (1, 0, 0) crossed with impulse (0, 0, 6) gives (0, -6, 0), and the y moment 3 turns
    // that into -2 rad/s. The body's half turn was about y, so its y axis still matches the
    // world's and no tensor rotation is needed.
    rb->SetInertiaTensor({2, 3, 4});
    Vec3 c = rb->WorldCenterOfMass();
    rb->AddForceAtPosition({0, 0, 6}, c + Vec3(1, 0, 0), ForceMode::Impulse);
    Steps(1);
    EXPECT_TRUE(Near(rb->AngularVelocity(), {0, -6.0f / 3.0f, 0}, 1e-4f));
    EXPECT_TRUE(Near(rb->Velocity(), {0, 0, 6}, 1e-5f));
}

TEST_F(PhysicsBodies, CentreOfMassIsTheShapesCentroidUntilSet) {
    auto o = SceneObject::Create("Body");
    auto a = o->AddComponent<BoxCollider>();
    a->SetCenter({-1, 0, 0});
    auto b = o->AddComponent<BoxCollider>();
    b->SetCenter({2, 0, 0});
    b->SetSize({2, 1, 1});  // twice the volume of a
    auto rb = o->AddComponent<Rigidbody>();
    // Centroid weighted by volume: (1 * -1 + 2 * 2) / 3 = 1.
    EXPECT_TRUE(Near(rb->CenterOfMass(), {1, 0, 0}));
    rb->SetCenterOfMass({0, 5, 0});
    EXPECT_TRUE(Near(rb->CenterOfMass(), {0, 5, 0}));
    rb->ResetCenterOfMass();
    EXPECT_TRUE(Near(rb->CenterOfMass(), {1, 0, 0}));
}

TEST_F(PhysicsBodies, ExplicitInertiaIsKeptAfterMassAndCentreOfMassChanges) {
    auto o = SceneObject::Create("Body");
    o->AddComponent<BoxCollider>()->SetSize({1, 2, 3});
    auto rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);

    // Solid box: I = m/12 (b^2 + c^2, ...).
    EXPECT_TRUE(Near(rb->InertiaTensor(), Vec3(13, 10, 5) / 12.0f, 1e-4f));
    rb->SetMass(2);
    EXPECT_TRUE(Near(rb->InertiaTensor(), Vec3(13, 10, 5) / 6.0f, 1e-4f)) << "computed inertia follows the mass";

    // An explicit tensor overrides the computed one. The mass, centre of mass and shape changes
    // that follow would each alter a computed tensor; the comparison with tolerance 0 shows that
    // no recalculation took place.
    rb->SetInertiaTensor({1, 2, 4});
    rb->SetMass(10);
    rb->SetCenterOfMass({0, 0.5f, 0});
    o->AddComponent<SphereCollider>()->SetCenter({0, 0, 3});
    Steps(1);
    EXPECT_TRUE(Near(rb->InertiaTensor(), {1, 2, 4}, 0));
    EXPECT_TRUE(SameRotation(rb->InertiaTensorRotation(), Quat::Identity(), 0));

    // The simulation uses it: an angular impulse J gives J / I.
    rb->AddTorque({4, 4, 4}, ForceMode::Impulse);
    // The body has not turned, so the tensor's axes match the world's: 4/1, 4/2 and 4/4.
    Steps(1);
    EXPECT_TRUE(Near(rb->AngularVelocity(), {4, 2, 1}, 1e-4f));

    rb->ResetInertiaTensor();
    // At mass 10 the box alone has 10 * 13/12 = 10.8 about x through its own centre, while the
    // explicit value was 1, so passing 10 shows that the override is gone.
    EXPECT_GT(rb->InertiaTensor().x, 10.0f) << "computed again from mass 10 and both shapes";
}

TEST_F(PhysicsBodies, InertiaRotationTurnsThePrincipalAxes) {
    auto o = SceneObject::Create("Body");
    o->AddComponent<BoxCollider>();
    auto rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetInertiaTensor({1, 1, 4});
    // A quarter turn about x carries the tensor's z axis onto the object's y axis. The two torques
    // below add up within one step: 8/1 about x and 8/4 = 2 about y.
    rb->SetInertiaTensorRotation(Quat::AngleAxis(90, Vec3::Right()));
    // The principal moment 4 now lies along the object's y axis.
    rb->AddTorque({0, 8, 0}, ForceMode::Impulse);
    rb->AddTorque({8, 0, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_TRUE(Near(rb->AngularVelocity(), {8, 2, 0}, 1e-4f));
    // One step turns the body by its speed times kDt about the direction of the angular velocity.
    // AngleAxis takes degrees, hence the conversion.
    EXPECT_TRUE(SameRotation(o->GetTransform().Rotation(),
                             Quat::AngleAxis(Vec3(8, 2, 0).Magnitude() * kDt * kRad2Deg, Vec3(8, 2, 0)), 1e-5f));
}

TEST_F(PhysicsBodies, MovesByGameCodeTeleportTheBody) {
    Ground();
    auto o = BoxBody("Box", {0, 0.5f, 0});
    Steps(5);
    // Writing the transform between steps moves the body too; the next step simulates from the new
    // place, so y has dropped only by one step of falling.
    o->GetTransform().SetPosition({5, 3, 0});
    Steps(1);
    EXPECT_NEAR(o->GetTransform().Position().x, 5.0f, 1e-5f);
    EXPECT_LT(o->GetTransform().Position().y, 3.0f);
    EXPECT_GT(o->GetTransform().Position().y, 2.9f);

    // The other direction: a position set on the body appears in the transform without a step.
    Body(o).SetPosition({-2, 0.5f, 1});
    EXPECT_TRUE(Near(Body(o).Position(), {-2, 0.5f, 1}));
    EXPECT_TRUE(Near(o->GetTransform().Position(), {-2, 0.5f, 1}));
}

TEST_F(PhysicsBodies, KinematicBodiesTravelToTheirTargetAndPushDynamicOnes) {
    Ground();
    auto pusher = BoxBody("Pusher", {-3, 0.5f, 0});
    Body(pusher).SetKinematic(true);
    auto box = BoxBody("Box", {0, 0.5f, 0});
    Steps(10);
    EXPECT_TRUE(Near(pusher->GetTransform().Position(), {-3, 0.5f, 0}));

    // MovePosition only sets a target. The next step travels there and reports distance over time
    // as the velocity, which is what lets contacts push other bodies.
    Body(pusher).MovePosition({-2.9f, 0.5f, 0});
    Steps(1);
    EXPECT_TRUE(Near(pusher->GetTransform().Position(), {-2.9f, 0.5f, 0}, 1e-5f));
    EXPECT_TRUE(Near(Body(pusher).Velocity(), {0.1f / kDt, 0, 0}, 1e-3f));

    for (int i = 0; i < 50; ++i) {
        // The target is built from Position(), which changes during the step, so each move needs
        // its own step; two moves in a row would start from the same place.
        Body(pusher).MovePosition(Body(pusher).Position() + Vec3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_GT(box->GetTransform().Position().x, 0.3f) << "the kinematic body pushed the box";
    // 50 moves of 0.05 add up to 2.5. The box in the way must not slow the kinematic body.
    EXPECT_NEAR(pusher->GetTransform().Position().x, -2.9f + 2.5f, 1e-3f);

    Quat turned = Quat::AngleAxis(10, Vec3::Up());
    Body(pusher).MoveRotation(turned);
    EXPECT_TRUE(SameRotation(Body(pusher).Rotation(), Quat::Identity())) << "not before the step";
    Steps(1);
    EXPECT_TRUE(SameRotation(pusher->GetTransform().Rotation(), turned, 1e-6f));
    EXPECT_TRUE(Near(Body(pusher).AngularVelocity(), {0, 10 * kDeg2Rad / kDt, 0}, 1e-3f));
    // With no new target the body stays put, so the velocity derived from its last move has to
    // drop to zero.
    Steps(1);
    EXPECT_TRUE(Near(Body(pusher).AngularVelocity(), {0, 0, 0}, 1e-4f)) << "it stopped turning";
}

TEST_F(PhysicsBodies, FrozenAxesNeitherMoveNorTurn) {
    auto o = BoxBody("Box", {0, 10, 0});
    auto& rb = Body(o);
    rb.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX |
                      RigidbodyConstraints::FreezeRotationZ);
    // VelocityChange bypasses mass: the body gets 1 unit per second along x and covers 10 * kDt in
    // ten steps. Of the torque only the y part survives, as x and z rotation are frozen.
    rb.AddForce({1, 0, 0}, ForceMode::VelocityChange);
    rb.AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_NEAR(o->GetTransform().Position().y, 10.0f, 1e-6f);
    EXPECT_NEAR(o->GetTransform().Position().x, 10 * kDt, 1e-5f);
    EXPECT_TRUE(Near(rb.AngularVelocity(), {0, 5, 0}, 1e-5f));
}

TEST_F(PhysicsBodies, RestingBodiesFallAsleepUnlessToldNotTo) {
    Ground();
    auto sleeper = BoxBody("Sleeper", {-2, 0.5f, 0});
    auto awake = BoxBody("Awake", {2, 0.5f, 0});
    // Both boxes rest in the same way, so this flag is all that separates the one that dozes off
    // from the one that stays awake.
    Body(awake).SetNeverSleep(true);
    Steps(200);
    EXPECT_TRUE(Body(sleeper).IsSleeping());
    EXPECT_FALSE(Body(awake).IsSleeping());
    Body(awake).Sleep();
    EXPECT_FALSE(Body(awake).IsSleeping()) << "a body that never sleeps refuses to";
    Body(awake).SetNeverSleep(false);
    Body(awake).Sleep();
    EXPECT_TRUE(Body(awake).IsSleeping());
    Body(awake).WakeUp();
    EXPECT_FALSE(Body(awake).IsSleeping());
    // The force is queued, not applied, so the sleep state does not change until the step. 100
    // upwards beats the weight of 9.81, so the box lifts off.
    Body(sleeper).AddForce({0, 100, 0});
    EXPECT_TRUE(Body(sleeper).IsSleeping()) << "an added force wakes the body at the next step";
    Steps(1);
    EXPECT_FALSE(Body(sleeper).IsSleeping());
    EXPECT_GT(Body(sleeper).Velocity().y, 0.0f);
}

TEST_F(PhysicsBodies, CopiesKeepTheirSettingsAndMoveOnTheirOwn) {
    Ground();
    auto original = SceneObject::Create("Crate");
    original->GetTransform().SetPosition({-2, 3, 0});
    original->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
    auto rb = original->AddComponent<Rigidbody>();
    rb->SetMass(4);
    rb->SetInertiaTensor({1, 2, 3});
    rb->SetCenterOfMass({0, -0.5f, 0});
    rb->SetDrag(0.25f);
    rb->SetVelocity({1, 0, 0});

    // The copy is made with values set by hand, not computed ones, and the comparisons with
    // tolerance 0 rule out that they were calculated again from the shapes.
    auto copy = SceneObject::Instantiate(*original, Vec3(2, 3, 0), Quat::Identity());
    auto& crb = Body(copy);
    EXPECT_EQ(crb.Mass(), 4.0f);
    EXPECT_TRUE(Near(crb.InertiaTensor(), {1, 2, 3}, 0));
    EXPECT_TRUE(Near(crb.CenterOfMass(), {0, -0.5f, 0}, 0));
    EXPECT_EQ(crb.Drag(), 0.25f);
    EXPECT_TRUE(Near(crb.Velocity(), {1, 0, 0}, 0));
    EXPECT_TRUE(Near(crb.WorldCenterOfMass(), {2, 2.5f, 0}));

    // Sends the copy the opposite way. If both shared one body, they could not drift apart in x.
    // The boxes are 2 high, so each settles at y = 1.
    crb.SetVelocity({-1, 0, 0});
    Steps(100);
    EXPECT_LT(copy->GetTransform().Position().x, 2.0f);
    EXPECT_GT(original->GetTransform().Position().x, -2.0f);
    EXPECT_NEAR(copy->GetTransform().Position().y, 1.0f, 0.01f);
    EXPECT_NEAR(original->GetTransform().Position().y, 1.0f, 0.01f);
}

TEST_F(PhysicsBodies, CollidersFollowTheTreeToTheNearestBody) {
    Ground();
    auto body = BoxBody("Body", {0, 5, 0});
    Body(body).SetUseGravity(false);
    auto plate = StaticBox("Plate", {3, 5, 0}, {1, 0.2f, 1});
    EXPECT_EQ(plate->GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);

    // Reparenting keeps the world position: the plate stays at x = 3 and now counts as one of the
    // body's shapes.
    plate->GetTransform().SetParent(body.get());
    Body(body).SetVelocity({0, 0, 1});
    Steps(10);
    auto* collider = plate->GetComponent<BoxCollider>();
    EXPECT_EQ(collider->AttachedRigidbody(), &Body(body));
    EXPECT_TRUE(Near(collider->Bounds().center, {3, 5, 0.2f}, 1e-4f)) << "it moves with the body";
    // The volumes are 1 and 0.2 at equal density, so the plate 3 units away pulls the centre to 3
    // * 0.2 / 1.2 = 0.5.
    EXPECT_TRUE(Near(Body(body).CenterOfMass(), {3 * 0.2f / 1.2f, 0, 0}, 1e-4f)) << "and weighs in";

    // Detached, the plate stays where it was while the body travels on, and the body's centre of
    // mass goes back to its own box.
    plate->GetTransform().SetParent(nullptr);
    Steps(10);
    EXPECT_EQ(collider->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(Near(collider->Bounds().center, {3, 5, 0.2f}, 1e-4f)) << "left behind, static";
    EXPECT_TRUE(Near(Body(body).CenterOfMass(), {0, 0, 0}, 1e-5f));
    // Asks the physics world and not the component: a collider still registered at an old place,
    // or not at all, would be missed here. The body, near x = 0, is out of the ray's way.
    auto hit = Physics::Raycast({3, 10, 0.2f}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, collider);

    // A Rigidbody added above takes its children's colliders.
    auto frame = SceneObject::Create("Frame");
    plate->GetTransform().SetParent(frame.get());
    // The Rigidbody arrives after the plate is already a child, so adding it has to look for
    // existing colliders further down the tree.
    auto frameBody = frame->AddComponent<Rigidbody>();
    Steps(1);
    EXPECT_EQ(collider->AttachedRigidbody(), frameBody.get());
    EXPECT_LT(plate->GetTransform().Position().y, 5.0f) << "and falls with it";
}

TEST_F(PhysicsBodies, TheSameSceneRunsToTheSameBits) {
    // Each run builds the scene in the same order inside its own Engine, so nothing carries over
    // from the first run to the second.
    auto run = [] {
        Engine engine;
        auto g = SceneObject::Create("Ground");
        g->GetTransform().SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        std::vector<std::shared_ptr<SceneObject>> boxes;
        for (int i = 0; i < 12; ++i) {
            auto o = SceneObject::Create("Box");
            o->GetTransform().SetPosition({0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)});
            // Offset and tilted boxes tumble into one another, and such a pile magnifies a tiny
            // difference in contact order or rounding until it shows in the final poses.
            o->GetTransform().SetRotation(Quat::Euler(10.0f * i, 7.0f * i, 0));
            o->AddComponent<BoxCollider>();
            o->AddComponent<Rigidbody>();
            boxes.push_back(o);
        }
        engine.RunFrames(150, kDt);
        std::vector<float> out;
        for (auto& b : boxes) {
            Vec3 p = b->GetTransform().Position();
            Quat q = b->GetTransform().Rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    // Compares 12 * 7 floats with ==, without a tolerance.
    EXPECT_EQ(run(), run());
}

} // namespace
