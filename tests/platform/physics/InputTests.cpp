/*
 * Feeds NaN, infinity and senseless values to bodies, colliders, queries, world settings and
 * meshes, and checks that each is refused with an error in the log while the earlier state stays
 * in force. The body test lets a box come to rest, makes one bad call, steps on and expects the
 * box unchanged. The other tests check that bad queries find nothing, that settings keep their old
 * values, and that a refused mesh leaves its collider empty but still usable.
 */
#include "platform/physics/PhysicsFixture.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace PhysicsTest;
using MathExpect::Near;

namespace {

class PhysicsInputs : public PhysicsFixture {};

// NaN compares false with every number, so a range check written as "value < 0" lets it through;
// the cases below catch that.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(PhysicsInputs, NonFiniteOrNonsenseValuesAreRefusedWithALogLine) {
    // Each call gets a healthy, resting body and does one bad thing to it, either straight through
    // the Rigidbody or through its collider, its transform or a new child.
    struct Case {
        const char* name;
        std::function<void(Rigidbody&)> call;
    };
    const Case cases[] = {
        {"velocity", [](Rigidbody& b) { b.SetVelocity({kNaN, 0, 0}); }},
        {"angular velocity", [](Rigidbody& b) { b.SetAngularVelocity({0, kInf, 0}); }},
        {"force", [](Rigidbody& b) { b.AddForce({0, kNaN, 0}, ForceMode::Impulse); }},
        {"relative force", [](Rigidbody& b) { b.AddRelativeForce({kInf, 0, 0}); }},
        {"torque", [](Rigidbody& b) { b.AddTorque({0, 0, kNaN}, ForceMode::VelocityChange); }},
        {"relative torque", [](Rigidbody& b) { b.AddRelativeTorque({0, 0, -kInf}); }},
        {"force at a point", [](Rigidbody& b) { b.AddForceAtPosition({1, 0, 0}, {kNaN, 0, 0}); }},
        {"mass NaN", [](Rigidbody& b) { b.SetMass(kNaN); }},
        {"mass zero", [](Rigidbody& b) { b.SetMass(0); }},
        {"mass negative", [](Rigidbody& b) { b.SetMass(-1); }},
        {"centre of mass", [](Rigidbody& b) { b.SetCenterOfMass({kInf, 0, 0}); }},
        {"inertia", [](Rigidbody& b) { b.SetInertiaTensor({1, kNaN, 1}); }},
        {"inertia zero", [](Rigidbody& b) { b.SetInertiaTensor({1, 0, 1}); }},
        {"inertia rotation", [](Rigidbody& b) { b.SetInertiaTensorRotation(Quat(kNaN, 0, 0, 1)); }},
        {"drag", [](Rigidbody& b) { b.SetDrag(-1); }},
        {"angular drag", [](Rigidbody& b) { b.SetAngularDrag(kNaN); }},
        {"sleep threshold", [](Rigidbody& b) { b.SetSleepThreshold(kNaN); }},
        {"move position", [](Rigidbody& b) { b.MovePosition({0, kNaN, 0}); }},
        {"move rotation", [](Rigidbody& b) { b.MoveRotation(Quat(0, 0, 0, 0)); }},
        {"position", [](Rigidbody& b) { b.SetPosition({kInf, 0, 0}); }},
        {"rotation", [](Rigidbody& b) { b.SetRotation(Quat(0, kNaN, 0, 1)); }},
        {"box size", [](Rigidbody& b) { b.Object().GetComponent<BoxCollider>()->SetSize({1, kNaN, 1}); }},
        {"box centre", [](Rigidbody& b) { b.Object().GetComponent<BoxCollider>()->SetCenter({kInf, 0, 0}); }},
        {"transform moved to NaN", [](Rigidbody& b) { b.GetTransform().SetPosition({kNaN, 0, 0}); }},
        {"child collider scaled by NaN",
         [](Rigidbody& b) {
             // The bad scale reaches the body only by way of a child's transform, so no argument
             // check on the body or the collider's own setters sees it.
             auto child = SceneObject::Create("Fin", &b.Object());
             child->AddComponent<SphereCollider>();
             child->GetTransform().SetLocalScale({1, kNaN, 1});
         }},
        {"adds that overflow",
         [](Rigidbody& b) {
             // Each add is finite by itself, since a float reaches about 3.4e38. Only their sum,
             // 6e38, overflows to infinity, so checking the arguments one by one is not enough.
             b.AddForce({3e38f, 0, 0}, ForceMode::VelocityChange);
             b.AddForce({3e38f, 0, 0}, ForceMode::VelocityChange);
         }},
        {"child collider moved to NaN",
         [](Rigidbody& b) {
             auto child = SceneObject::Create("Fin", &b.Object());
             child->AddComponent<SphereCollider>();
             child->GetTransform().SetLocalPosition({0, kInf, 0});
         }},
    };
    for (const Case& c : cases) {
        Engine engine;
        Ground();
        auto o = BoxBody("Box", {0, 0.5f, 0});
        auto& rb = Body(o);
        // The box settles first, so that the position saved below is one of rest and later
        // movement can be put down to the bad call.
        engine.RunFrames(5, kDt);
        Vec3 before = rb.Position();
        float mass = rb.Mass();
        // The capture starts after the settling, so what it counts comes from the bad call and the
        // frames after it.
        LogCapture log;
        c.call(rb);
        // These frames are part of the test: queued adds and changed transforms take effect in a
        // step, and a bad value that slipped in would spread to position and velocity here.
        engine.RunFrames(5, kDt);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "[Physics]")) << c.name;
        // Together with the check above this asks for exactly one error; a complaint repeated in
        // each of the five frames would fail.
        EXPECT_LE(log.Count(LogLevel::Error), 1) << c.name << ": said once";
        EXPECT_TRUE(Finite(rb.Position())) << c.name;
        EXPECT_TRUE(Finite(rb.Velocity())) << c.name;
        EXPECT_TRUE(Finite(rb.AngularVelocity())) << c.name;
        EXPECT_TRUE(Finite(rb.InertiaTensor())) << c.name;
        EXPECT_TRUE(Near(rb.Position(), before, 1e-3f)) << c.name << ": still resting where it was";
        EXPECT_EQ(rb.Mass(), mass) << c.name;
        // The unit box must still be 1 high, which shows that a refused size, centre or scale did
        // not leak into its bounds.
        EXPECT_NEAR(o->GetComponent<BoxCollider>()->Bounds().Size().y, 1.0f, 0.01f) << c.name;
    }
}

TEST_F(PhysicsInputs, BadQueriesFindNothingAndSay) {
    // With ground in the world, an empty answer cannot be explained by there being nothing to hit.
    Ground();
    struct Case {
        const char* name;
        std::function<bool()> query;  // true when it found something
    };
    const Case cases[] = {
        {"ray origin", [] { return Physics::Raycast({kNaN, 1, 0}, {0, -1, 0}).has_value(); }},
        {"ray direction", [] { return Physics::Raycast({0, 1, 0}, {0, kInf, 0}).has_value(); }},
        {"ray distance", [] { return Physics::Raycast({0, 1, 0}, {0, -1, 0}, kNaN).has_value(); }},
        {"ray all", [] { return !Physics::RaycastAll({0, kNaN, 0}, {0, -1, 0}).empty(); }},
        {"line end", [] { return Physics::Linecast({0, 1, 0}, {0, kNaN, 0}).has_value(); }},
        {"sphere radius", [] { return Physics::SphereCast({0, 1, 0}, kNaN, {0, -1, 0}).has_value(); }},
        {"sphere origin", [] { return Physics::SphereCast({kInf, 1, 0}, 0.5f, {0, -1, 0}).has_value(); }},
    };
    for (const Case& c : cases) {
        // A new capture for each query, so an earlier query's error cannot stand in for a missing
        // one.
        LogCapture log;
        EXPECT_FALSE(c.query()) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "[Physics]")) << c.name;
    }
    LogCapture log;
    Physics::SetGravity({0, kNaN, 0});
    EXPECT_TRUE(log.Contains("[Physics]"));
    EXPECT_TRUE(Near(Physics::Gravity(), {0, -9.81f, 0}));
    // Layer 32 is one too many. The capture already holds the gravity error, so the check looks
    // for this function's name, and the pair 31 and 0 must still collide: the bad index may not be
    // turned into a neighbouring layer.
    Physics::SetLayerCollision(32, 0, false);
    EXPECT_TRUE(log.Contains("SetLayerCollision"));
    EXPECT_TRUE(Physics::LayerCollision(31, 0));
    // A zero direction is no error: it simply points nowhere.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 0}));
}

TEST_F(PhysicsInputs, BadMeshesAreRefused) {
    auto o = SceneObject::Create("Mesh");
    auto mesh = o->AddComponent<MeshCollider>();
    LogCapture log;
    // Three ways to be wrong: two indices do not make a triangle, index 3 is past the last of
    // three vertices, and one vertex is NaN. Each must log one error, hence the count of 3.
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}));
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}));
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}, {kNaN, 0, 0}, {0, 0, 1}}, {0, 1, 2}));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(mesh->Vertices().empty());
    // The point (0.2, 0.2) lies inside the refused triangle, as 0.2 + 0.2 < 1, so a mesh kept in
    // spite of the refusal could be hit here.
    EXPECT_FALSE(Physics::Raycast({0.2f, 1, 0.2f}, {0, -1, 0})) << "an empty mesh collides with nothing";

    // The same collider must accept a good mesh after the refusals. The ray at x = z = 0.2 comes
    // down on the diagonal shared by the two triangles, so it also checks that no gap opens along
    // that edge.
    EXPECT_TRUE(mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3}));
    auto hit = Physics::Raycast({0.2f, 1, 0.2f}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mesh.get());
    EXPECT_NEAR(hit->distance, 1.0f, 1e-4f);
}

} // namespace
