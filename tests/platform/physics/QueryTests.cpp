#include "platform/physics/PhysicsFixture.h"

#include "platform/math/Random.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

using namespace PhysicsTest;
using MathExpect::Near;

namespace {

// A column of things under a ray from (0, 10, 0) downwards: a trigger ball (layer 4,
// top at 4.5), a crate (layer 3, top at 2.5) and the ground (layer 0, top at 0).
std::array<std::uint32_t, 3> Bits(const Vec3& v) {
    return {std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y), std::bit_cast<std::uint32_t>(v.z)};
}

class PhysicsQueries : public PhysicsFixture {
protected:
    PhysicsQueries() {
        Ground();
        StaticBox("Crate", {0, 2, 0}, {1, 1, 1}, 3);
        auto zone = SceneObject::Create("Zone");
        zone->SetLayer(4);
        zone->GetTransform().SetPosition({0, 4, 0});
        auto s = zone->AddComponent<SphereCollider>();
        s->SetTrigger(true);
    }

    static std::string NameOf(const std::optional<RaycastHit>& hit) {
        return hit ? hit->collider->Object().Name() : "none";
    }
};

TEST_F(PhysicsQueries, RaycastsHonourTheLayerMaskAndTheTriggerOption) {
    struct Case {
        std::uint32_t mask;
        bool triggers;
        const char* hit;
        float distance;
    };
    const Case cases[] = {
        {kAllLayers, false, "Crate", 7.5f},
        {kAllLayers, true, "Zone", 5.5f},
        {~(1u << 3), false, "Ground", 10.0f},
        {1u << 3, false, "Crate", 7.5f},
        {1u << 4, false, "none", 0.0f},
        {1u << 4, true, "Zone", 5.5f},
        {1u << 5, true, "none", 0.0f},
        {(1u << 0) | (1u << 4), false, "Ground", 10.0f},
    };
    for (const Case& c : cases) {
        auto hit = Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, c.mask, c.triggers);
        EXPECT_EQ(NameOf(hit), c.hit) << "mask " << std::hex << c.mask << " triggers " << c.triggers;
        if (hit) {
            EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
            EXPECT_TRUE(Near(hit->point, {0, 10 - c.distance, 0}, 1e-4f));
            EXPECT_TRUE(Near(hit->normal, {0, 1, 0}, 1e-4f));
        }
    }
    EXPECT_EQ(NameOf(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 7.0f)), "none") << "too short";
    EXPECT_EQ(NameOf(Physics::Raycast({0, 10, 0}, {0, -3, 0}, 8.0f)), "Crate") << "direction is normalised";
    EXPECT_EQ(NameOf(Physics::Raycast(Ray{{0, 10, 0}, {0, -1, 0}}, 100.0f)), "Crate");
}

TEST_F(PhysicsQueries, LinecastsStopAtTheirEnd) {
    EXPECT_EQ(NameOf(Physics::Linecast({0, 10, 0}, {0, 3, 0})), "none");
    EXPECT_EQ(NameOf(Physics::Linecast({0, 10, 0}, {0, 2, 0})), "Crate");
    EXPECT_EQ(NameOf(Physics::Linecast({0, 10, 0}, {0, -1, 0}, 1u << 0)), "Ground");
    auto side = Physics::Linecast({5, 2, 0}, {-5, 2, 0});
    ASSERT_TRUE(side);
    EXPECT_EQ(side->collider->Object().Name(), "Crate");
    EXPECT_TRUE(Near(side->normal, {1, 0, 0}, 1e-4f));
    EXPECT_NEAR(side->distance, 4.5f, 1e-4f);
}

TEST_F(PhysicsQueries, RaycastAllListsEveryColliderNearestFirst) {
    auto hits = Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, 100.0f, kAllLayers, true);
    std::vector<std::string> names;
    for (auto& h : hits)
        names.push_back(h.collider->Object().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Zone", "Crate", "Ground"}));
    EXPECT_EQ(Physics::RaycastAll({0, 10, 0}, {0, -1, 0}).size(), 2u) << "triggers are left out by default";
}

TEST_F(PhysicsQueries, SphereCastsHitWhatTheRayMisses) {
    // The crate's side is at x = 0.5; a ray at x = 0.8 misses it, a 0.5 sphere does not.
    EXPECT_EQ(NameOf(Physics::Raycast({0.8f, 10, 0}, {0, -1, 0})), "Ground");
    auto hit = Physics::SphereCast({0.8f, 10, 0}, 0.5f, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Object().Name(), "Crate");
    // The sphere touches the top edge when its centre is 0.4 above it (box edges are
    // rounded by the 4 cm collision margin).
    EXPECT_TRUE(Near(hit->point, {0.5f, 2.5f, 0}, 0.03f));
    EXPECT_NEAR(hit->distance, 10.0f - 2.5f - 0.4f, 0.03f);
    // Straight onto a face it is exact.
    auto face = Physics::SphereCast({0.2f, 10, 0}, 0.5f, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(face);
    EXPECT_NEAR(face->distance, 7.0f, 1e-3f);
    EXPECT_TRUE(Near(face->normal, {0, 1, 0}, 1e-4f));
    EXPECT_EQ(NameOf(Physics::SphereCast({0.8f, 10, 0}, 0.5f, {0, -1, 0}, 100.0f, ~(1u << 3))), "Ground");
    EXPECT_EQ(NameOf(Physics::SphereCast({0.8f, 10, 0}, 0.1f, {0, -1, 0}, 100.0f)), "Ground");
    EXPECT_EQ(NameOf(Physics::SphereCast({0, 2, 0}, 0.2f, {0, -1, 0}, 100.0f)), "Ground")
        << "a sphere that starts inside the crate does not report it";
}

TEST_F(PhysicsQueries, ACollidersOwnRaycastSeesOnlyIt) {
    auto* crate = SceneObject::Find("Crate")->GetComponent<BoxCollider>();
    auto hit = crate->Raycast(Ray{{0, -5, 0}, {0, 1, 0}}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, crate);
    EXPECT_NEAR(hit->distance, 6.5f, 1e-4f);
    EXPECT_TRUE(Near(hit->normal, {0, -1, 0}, 1e-4f));
    EXPECT_FALSE(crate->Raycast(Ray{{3, -5, 0}, {0, 1, 0}}, 100.0f));
    EXPECT_FALSE(crate->Raycast(Ray{{0, -5, 0}, {0, 1, 0}}, 5.0f));

    Bounds b = crate->Bounds();
    EXPECT_TRUE(Near(b.center, {0, 2, 0}));
    EXPECT_TRUE(Near(b.Size(), {1, 1, 1}));
    crate->SetEnabled(false);
    EXPECT_FALSE(crate->Raycast(Ray{{0, -5, 0}, {0, 1, 0}}, 100.0f));
    EXPECT_EQ(NameOf(Physics::Raycast({0, 10, 0}, {0, -1, 0})), "Ground") << "disabled colliders leave the world";
}

TEST_F(PhysicsQueries, ABodysOwnRaysMissItByMaskOrByFilter) {
    // A car on its own layer with rays cast from inside its body, as wheels do.
    auto car = BoxBody("Car", {0, 6, 5}, {2, 1, 4});
    car->SetLayer(8);
    Body(car).SetUseGravity(false);
    auto hood = SceneObject::Create("Hood", car.get());
    hood->SetLayer(8);
    hood->GetTransform().SetLocalPosition({0, 1, 0});
    hood->AddComponent<BoxCollider>();

    Vec3 inside{0, 6, 5};
    EXPECT_EQ(NameOf(Physics::Raycast(inside, {0, -1, 0}, 20.0f)), "Ground")
        << "a ray starting inside a collider does not report it";
    Vec3 above{0, 9, 5};
    EXPECT_EQ(NameOf(Physics::Raycast(above, {0, -1, 0}, 20.0f)), "Hood");
    EXPECT_EQ(NameOf(Physics::Raycast(above, {0, -1, 0}, 20.0f, ~(1u << 8))), "Ground");

    QueryFilter notMine;
    notMine.ignoreBody = &Body(car);
    EXPECT_EQ(NameOf(Physics::Raycast(above, {0, -1, 0}, 20.0f, notMine)), "Ground");
    QueryFilter notHood;
    notHood.ignoreColliders = {hood->GetComponent<BoxCollider>()};
    EXPECT_EQ(NameOf(Physics::Raycast(above, {0, -1, 0}, 20.0f, notHood)), "Car");

    // A collider of a body answers its own raycast where the body is.
    auto own = hood->GetComponent<BoxCollider>()->Raycast(Ray{{0, 7, 0}, {0, 0, 1}}, 20.0f);
    ASSERT_TRUE(own);
    EXPECT_NEAR(own->distance, 4.5f, 1e-4f);
    EXPECT_TRUE(Near(own->normal, {0, 0, -1}, 1e-4f));

    // The hood on another layer than its body: masks go by the collider's own layer.
    hood->SetLayer(9);
    Physics::SyncTransforms();
    EXPECT_EQ(NameOf(Physics::Raycast(above, {0, -1, 0}, 20.0f, ~(1u << 9))), "Car");
}

TEST_F(PhysicsQueries, QueriesFollowBodiesThroughTheStep) {
    auto ball = SceneObject::Create("Ball");
    ball->GetTransform().SetPosition({3, 5, 0});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    EXPECT_EQ(NameOf(Physics::Raycast({3, 10, 0}, {0, -1, 0})), "Ball");
    Steps(10);
    auto hit = Physics::Raycast({3, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, ball->GetTransform().Position().y + 0.5f, 1e-3f);
    // Moved by game code: seen after a sync (or the next step).
    ball->GetTransform().SetPosition({-3, 5, 0});
    Physics::SyncTransforms();
    EXPECT_EQ(NameOf(Physics::Raycast({3, 10, 0}, {0, -1, 0})), "Ground");
    EXPECT_EQ(NameOf(Physics::Raycast({-3, 10, 0}, {0, -1, 0})), "Ball");
}

TEST_F(PhysicsQueries, BoundsHoldTheShapeAsPlaced) {
    struct Case {
        const char* name;
        std::function<Collider*(SceneObject&)> add;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        Vec3 min;
        Vec3 max;
    };
    const Quat quarterY = Quat::AngleAxis(90, Vec3::Up());
    const Case cases[] = {
        {"box turned", [](SceneObject& o) { auto b = o.AddComponent<BoxCollider>(); b->SetSize({4, 1, 2}); return b.get(); },
         {1, 0, 0}, quarterY, {1, 1, 1}, {0, -0.5f, -2}, {2, 0.5f, 2}},
        {"box centre scaled",
         [](SceneObject& o) {
             auto b = o.AddComponent<BoxCollider>();
             b->SetCenter({1, 0, 0});
             return b.get();
         },
         {0, 0, 0}, Quat::Identity(), {2, 1, 1}, {1, -0.5f, -0.5f}, {3, 0.5f, 0.5f}},
        {"sphere scaled by its largest axis",
         [](SceneObject& o) { auto s = o.AddComponent<SphereCollider>(); s->SetRadius(1); return s.get(); },
         {0, 5, 0}, Quat::Identity(), {1, 3, 2}, {-3, 2, -3}, {3, 8, 3}},
        {"capsule along z",
         [](SceneObject& o) {
             auto c = o.AddComponent<CapsuleCollider>();
             c->SetDirection(CapsuleCollider::Axis::Z);
             c->SetRadius(0.5f);
             c->SetHeight(4);
             return c.get();
         },
         {0, 0, 0}, Quat::Identity(), {1, 1, 1}, {-0.5f, -0.5f, -2}, {0.5f, 0.5f, 2}},
        {"capsule turned onto x",
         [](SceneObject& o) {
             auto c = o.AddComponent<CapsuleCollider>();
             c->SetDirection(CapsuleCollider::Axis::Z);
             c->SetRadius(0.5f);
             c->SetHeight(4);
             return c.get();
         },
         {0, 0, 0}, quarterY, {1, 1, 1}, {-2, -0.5f, -0.5f}, {2, 0.5f, 0.5f}},
        {"mesh",
         [](SceneObject& o) {
             auto m = o.AddComponent<MeshCollider>();
             m->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}}, {0, 1, 2});
             return m.get();
         },
         {0, 0, 10}, Quat::Identity(), {1, 1, 3}, {0, 0, 10}, {1, 2, 10}},
    };
    for (const Case& c : cases) {
        auto o = SceneObject::Create(c.name);
        o->GetTransform().SetPosition(c.position);
        o->GetTransform().SetRotation(c.rotation);
        o->GetTransform().SetLocalScale(c.scale);
        Collider* collider = c.add(*o);
        Bounds b = collider->Bounds();
        EXPECT_TRUE(Near(b.Min(), c.min, 1e-4f)) << c.name;
        EXPECT_TRUE(Near(b.Max(), c.max, 1e-4f)) << c.name;
    }
}

// A ball thrown into a rubber wall it overlaps bounces back within one step, to where the
// step's own sweep (from where it was to where it was heading) never went: the query after the
// step still finds it there.
TEST_F(PhysicsQueries, QueriesFindBodiesWhereTheStepLeftThem) {
    auto wall = StaticBox("Wall", {1.0f, 3, 10}, {1, 4, 4});
    PhysicsMaterial rubber;
    rubber.bounciness = 1.0f;
    rubber.bounceCombine = CombineMode::Maximum;
    wall->GetComponent<BoxCollider>()->SetMaterial(rubber);
    auto ball = SceneObject::Create("Ball");
    ball->GetTransform().SetPosition({0.3f, 3, 10});  // 0.3 into the wall's face at x = 0.5
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto& rb = *ball->AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity({20, 0, 0});
    Steps(1);
    Vec3 p = ball->GetTransform().Position();
    ASSERT_LT(p.x, -0.1f) << "it bounced back in the step";
    // Across the ball's far side, outside everything the ball covered before the step.
    auto hit = Physics::Raycast({p.x - 0.4f, 20, p.z}, {0, -1, 0});
    ASSERT_EQ(NameOf(hit), "Ball");
    EXPECT_NEAR(hit->point.y, p.y + 0.3f, 1e-3f);
}

// A linecast is the raycast along its segment, bit for bit.
TEST_F(PhysicsQueries, LinecastsAreRaycastsAlongTheirSegment) {
    auto ball = SceneObject::Create("Ball");
    ball->GetTransform().SetPosition({-2, 1, 0});
    ball->AddComponent<SphereCollider>();
    auto ramp = SceneObject::Create("Ramp");
    ramp->GetTransform().SetPosition({0, 0, 4});
    ramp->AddComponent<MeshCollider>()->SetMesh({{-1, 0, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 0, 1}}, {0, 1, 2, 0, 2, 3});
    Steps(1);
    struct Segment {
        Vec3 from;
        Vec3 to;
        const char* hit;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Segment segments[] = {
        {{0.2f, 6, 0.1f}, {0.1f, -1, -0.2f}, "Crate"},  // past the trigger onto the top
        {{5, 2.2f, 0.3f}, {-5, 1.9f, -0.1f}, "Crate"},  // its side
        {{-5, 1.2f, 0.3f}, {5, 0.9f, -0.1f}, "Ball"},
        {{0.3f, 5, 4.2f}, {0.1f, -2, 3.9f}, "Ramp"},
        {{7, 2, 0}, {3, 2, 0}, "none"},                 // short of the crate
        {{1, 2, 3}, {1, 2, 3}, "none"},                 // no length
        {{0, 3, 0}, {0, 3 - 1e-6f, 0}, "none"},         // too short to have a direction
        {{0.2f, 2e5f, 0}, {0.2f, -1, 0}, "none"},       // longer than queries go
        {{inf, 1, 0}, {0, 0, 0}, "none"},               // refused
    };
    auto same = [](const Vec3& from, const Vec3& to) {
        auto line = Physics::Linecast(from, to);
        auto ray = Physics::Raycast(from, to - from, (to - from).Magnitude());
        if (NameOf(line) != NameOf(ray))
            return false;
        return !line || (Bits(line->point) == Bits(ray->point) && Bits(line->normal) == Bits(ray->normal) &&
                         std::bit_cast<std::uint32_t>(line->distance) == std::bit_cast<std::uint32_t>(ray->distance));
    };
    for (const Segment& s : segments) {
        EXPECT_EQ(NameOf(Physics::Linecast(s.from, s.to)), s.hit);
        EXPECT_TRUE(same(s.from, s.to)) << s.from.x << "," << s.from.y << "," << s.from.z;
    }
    // Rays of every slant onto the crate, the ball and the ramp.
    Random random(7);
    for (int i = 0; i < 200; ++i) {
        Vec3 from{random.Range(-4.0f, 4.0f), random.Range(3.0f, 8.0f), random.Range(-2.0f, 6.0f)};
        Vec3 to{random.Range(-3.0f, 3.0f), random.Range(-1.0f, 2.0f), random.Range(-1.0f, 5.0f)};
        EXPECT_TRUE(same(from, to)) << i;
    }
}

class PhysicsLayers : public PhysicsFixture {};

TEST_F(PhysicsLayers, TheCollisionMatrixIsSymmetricAndDecidesWhoMeets) {
    EXPECT_TRUE(Physics::LayerCollision(8, 10));
    auto ground = Ground();
    ground->SetLayer(10);
    auto ghost = BoxBody("Ghost", {-2, 1, 0});
    ghost->SetLayer(8);
    auto solid = BoxBody("Solid", {2, 1, 0});
    solid->SetLayer(9);
    Physics::SetLayerCollision(10, 8, false);
    EXPECT_FALSE(Physics::LayerCollision(8, 10));
    EXPECT_FALSE(Physics::LayerCollision(10, 8));
    EXPECT_TRUE(Physics::LayerCollision(9, 10));
    auto onGhost = ghost->AddComponent<ContactRecorder>();
    Steps(60);
    EXPECT_LT(ghost->GetTransform().Position().y, -2.0f) << "fell through";
    EXPECT_NEAR(solid->GetTransform().Position().y, 0.5f, 0.01f);
    EXPECT_TRUE(onGhost->calls.empty());
    // Queries do not use the matrix.
    EXPECT_EQ(Physics::Raycast({-2, 20, 0}, {0, -1, 0})->collider->Object().Name(), "Ground");

    // Switched back on, pairs already overlapping are found again.
    auto sinker = BoxBody("Sinker", {6, 0.2f, 0});
    sinker->SetLayer(8);
    Body(sinker).SetUseGravity(false);
    Steps(2);
    Physics::SetLayerCollision(8, 10, true);
    Steps(2);
    EXPECT_GT(sinker->GetTransform().Position().y, 0.2f) << "pushed out of the ground";

    Physics::SetLayerCollision(8, 8, false);
    EXPECT_FALSE(Physics::LayerCollision(8, 8));
    EXPECT_FALSE(Physics::LayerCollision(-1, 3));
}

TEST_F(PhysicsLayers, ChildCollidersOnTheirOwnLayer) {
    Ground();
    auto body = SceneObject::Create("Body");
    body->GetTransform().SetPosition({0, 2, 0});
    body->AddComponent<Rigidbody>();
    auto foot = SceneObject::Create("Foot", body.get());
    foot->SetLayer(12);
    foot->GetTransform().SetLocalPosition({0, -1, 0});
    foot->AddComponent<SphereCollider>()->SetRadius(0.25f);
    body->AddComponent<BoxCollider>();
    Physics::SetLayerCollision(12, 0, false);
    Steps(100);
    // The foot passes into the ground; the box on the default layer stops the body.
    EXPECT_NEAR(body->GetTransform().Position().y, 0.5f, 0.01f);
}

} // namespace

// Wheel rays land on arena floors thousands of metres wide: the hit must sit on the face.
TEST_F(PhysicsFixture, RaysLandOnTheFaceOfAVeryLargeBox) {
    const struct {
        Vec3 origin;
        float length;
    } rays[] = {{{0, 1, 0}, 2}, {{700, 0.5f, -900}, 1}, {{-950, 3, 950}, 5}};
    auto floor = StaticBox("Floor", {0, -5, 0}, {2000, 10, 2000});
    for (const auto& r : rays) {
        auto hit = Physics::Raycast(r.origin, {0, -1, 0}, r.length);
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->point.y, 0.0f, 2e-3f) << r.origin.x << "," << r.origin.z;
        EXPECT_NEAR(hit->distance, r.origin.y, 2e-3f);
    }
    auto own = floor->GetComponent<BoxCollider>()->Raycast(Ray{{10, 2, 10}, {0, -1, 0}}, 4);
    ASSERT_TRUE(own.has_value());
    EXPECT_NEAR(own->point.y, 0.0f, 2e-3f);
}

namespace {

// A crowded patch of ground: two meshes over the same floor (ties broken by who comes first),
// boxes, a ball and a capsule that roll, a kinematic crate, a trigger and an object on its own
// layer, with bodies moved by a few steps.
class PhysicsBatchQueries : public PhysicsFixture {
protected:
    PhysicsBatchQueries() {
        // FloorB lies turned and shifted in its own plane; Ramp is a tilted mesh.
        for (const char* name : {"FloorA", "FloorB", "Ramp"}) {
            auto floor = SceneObject::Create(name);
            if (name[0] == 'F' && name[5] == 'B')
                floor->GetTransform().SetPositionAndRotation({0.3f, 0, -0.2f}, Quat::AngleAxis(30.0f, {0, 1, 0}));
            if (name[0] == 'R')
                floor->GetTransform().SetPositionAndRotation({-3, 0.2f, 2}, Quat::AngleAxis(12.0f, {1, 0, 0.3f}));
            const float h = name[0] == 'R' ? 1.5f : 20.0f;
            floor->AddComponent<MeshCollider>()->SetMesh({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}},
                                                        {0, 2, 1, 0, 3, 2});
        }
        // Shelf lies shifted, not turned: a mesh's frame that moves the lines without turning them.
        auto shelf = SceneObject::Create("Shelf");
        shelf->GetTransform().SetPosition({-2.5f, 0.6f, 2.5f});
        shelf->AddComponent<MeshCollider>()->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
        StaticBox("Step", {2, 0.1f, 1}, {2, 0.4f, 3});
        StaticBox("OwnLayer", {-2, 0.5f, -2}, {1, 1, 1}, 5);
        auto zone = SceneObject::Create("Zone");
        zone->GetTransform().SetPosition({0, 1, 3});
        zone->AddComponent<SphereCollider>()->SetTrigger(true);
        auto ball = SceneObject::Create("Ball");
        ball->GetTransform().SetPosition({-1, 1.5f, 1});
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<Rigidbody>()->SetVelocity({1, 0, 0.5f});
        auto pill = SceneObject::Create("Pill");
        pill->GetTransform().SetPositionAndRotation({1, 2, -1}, Quat::AngleAxis(70.0f, {1, 0, 1}));
        pill->AddComponent<CapsuleCollider>();
        car = pill->AddComponent<Rigidbody>().get();
        auto crate = SceneObject::Create("Crate");
        crate->GetTransform().SetPosition({0, 0.8f, -2.5f});
        crate->AddComponent<BoxCollider>()->SetSize({1.5f, 0.6f, 1});
        crate->AddComponent<Rigidbody>()->SetKinematic(true);
        for (int i = 0; i < 12; ++i)
            PhysicsWorld::Current().Step(kDt);
    }

    Rigidbody* car = nullptr;
};

void ExpectSame(const std::optional<RaycastHit>& one, const std::optional<RaycastHit>& batch, int line) {
    ASSERT_EQ(one.has_value(), batch.has_value()) << "line " << line;
    if (!one)
        return;
    EXPECT_EQ(one->collider, batch->collider) << "line " << line;
    EXPECT_EQ(Bits(one->point), Bits(batch->point)) << "line " << line;
    EXPECT_EQ(Bits(one->normal), Bits(batch->normal)) << "line " << line;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(one->distance), std::bit_cast<std::uint32_t>(batch->distance))
        << "line " << line;
}

} // namespace

TEST_F(PhysicsBatchQueries, LinecastsFindWhatEachLinecastFinds) {
    Random random(7);
    QueryFilter filters[4];
    filters[1].layerMask = ~(1u << 5);
    filters[2].includeTriggers = true;
    filters[3].ignoreBody = car;
    int hits = 0;
    std::array<int, 4> floors = {0, 0, 0, 0};
    for (int round = 0; round < 400; ++round) {
        // Groups of short lines around a point, as a car's wheels cast them (four, or up to
        // eight), tilted as a car would be; some straight down, some from below, some of no
        // length.
        const Vec3 centre{random.Range(-4.0f, 4.0f), random.Range(0.2f, 2.5f), random.Range(-4.0f, 4.0f)};
        const int count = round % 3 == 0 ? 1 + (round / 3) % 8 : 4;
        Vec3 from[8], to[8];
        for (int i = 0; i < count; ++i) {
            from[i] = centre + Vec3{random.Range(-1.0f, 1.0f), random.Range(-0.2f, 0.2f), random.Range(-1.5f, 1.5f)};
            Vec3 down{random.Range(-0.3f, 0.3f), -1.0f, random.Range(-0.3f, 0.3f)};
            if (round % 5 == 0)
                down = {0, -1, 0};
            to[i] = from[i] + down * random.Range(0.5f, 3.0f);
        }
        if (round % 17 == 0)
            std::swap(from[0], to[0]);
        if (round % 23 == 0)
            to[count - 1] = from[count - 1];
        if (round % 19 == 0) {
            // In the plane x = 0, ends of both zeros: a mesh's frame can turn a zero's sign.
            from[0].x = 0.0f;
            to[0].x = -0.0f;
        }
        const QueryFilter& filter = filters[round % 4];
        std::optional<RaycastHit> batch[8];
        Physics::Linecasts(from, to, count, filter, batch);
        for (int i = 0; i < count; ++i) {
            const std::optional<RaycastHit> one = Physics::Linecast(from[i], to[i], filter);
            ExpectSame(one, batch[i], round * 4 + i);
            if (one) {
                ++hits;
                const std::string& name = one->collider->Object().Name();
                floors[0] += name == "FloorA";
                floors[1] += name == "FloorB";
                floors[2] += name == "Ramp";
                floors[3] += name == "Shelf";
            }
        }
        if (round % 50 == 49)
            PhysicsWorld::Current().Step(kDt);
    }
    EXPECT_GT(hits, 800);
    // The tie between the two floors goes one way, the same way in both.
    EXPECT_GT(floors[0] + floors[1], 100);
    EXPECT_GT(floors[2], 20);
    EXPECT_GT(floors[3], 20);
}

TEST_F(PhysicsBatchQueries, LinecastsRefuseWhatLinecastRefuses) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Vec3 from[3] = {{0, 2, 0}, {nan, 2, 0}, {1, 2, 1}};
    Vec3 to[3] = {{0, -1, 0}, {0, -1, 0}, {1, -1, 1}};
    std::optional<RaycastHit> hits[3];
    hits[1] = RaycastHit{};
    LogCapture log;
    Physics::Linecasts(from, to, 3, QueryFilter{}, hits);
    EXPECT_TRUE(hits[0]);
    EXPECT_FALSE(hits[1]);
    EXPECT_TRUE(hits[2]);
    int refused = 0;
    for (const LogEntry& e : log.Entries())
        refused += e.text.find("refused a non-finite") != std::string::npos;
    EXPECT_EQ(1, refused);
}

TEST_F(PhysicsBatchQueries, LinecastsOverAMeshOfManyTrianglesFindWhatEachLinecastFinds) {
    // A bumpy, turned and scaled grid: the tree under it is deep, so the batched rays' walk
    // takes and skips whole branches, and many rays cross near shared edges.
    Random random(11);
    constexpr int kCells = 24;
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
            vertices.push_back({0.5f * static_cast<float>(x - kCells / 2), random.Range(0.0f, 0.4f),
                                0.5f * static_cast<float>(z - kCells / 2)});
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            int a = z * (kCells + 1) + x, b = a + 1, c = a + kCells + 1, d = c + 1;
            for (int i : {a, c, b, b, c, d})
                indices.push_back(i);
        }
    auto bumps = SceneObject::Create("Bumps");
    bumps->GetTransform().SetPositionAndRotation({0.4f, 0.3f, -0.6f}, Quat::AngleAxis(17.0f, {0.2f, 1, 0}));
    bumps->GetTransform().SetLocalScale({1.3f, 0.8f, 1.1f});
    bumps->AddComponent<MeshCollider>()->SetMesh(vertices, indices);
    PhysicsWorld::Current().Step(kDt);

    int bumpHits = 0;
    for (int round = 0; round < 300; ++round) {
        const Vec3 centre{random.Range(-6.0f, 6.0f), random.Range(0.5f, 2.0f), random.Range(-6.0f, 6.0f)};
        Vec3 from[4], to[4];
        for (int i = 0; i < 4; ++i) {
            from[i] = centre + Vec3{random.Range(-1.0f, 1.0f), random.Range(-0.2f, 0.2f), random.Range(-1.5f, 1.5f)};
            // Some along a grid line or across the slope, some nearly level.
            Vec3 down{random.Range(-0.3f, 0.3f), -1.0f, random.Range(-0.3f, 0.3f)};
            if (round % 7 == 0)
                down = {0, -1, 0};
            if (round % 11 == 0)
                down = {1, -0.05f, 0.3f};
            to[i] = from[i] + down * random.Range(0.5f, 3.0f);
        }
        if (round % 13 == 0)
            std::swap(from[3], to[3]);
        std::optional<RaycastHit> batch[4];
        Physics::Linecasts(from, to, 4, QueryFilter{}, batch);
        for (int i = 0; i < 4; ++i) {
            const std::optional<RaycastHit> one = Physics::Linecast(from[i], to[i], QueryFilter{});
            ExpectSame(one, batch[i], round * 4 + i);
            bumpHits += one && one->collider->Object().Name() == "Bumps";
        }
    }
    EXPECT_GT(bumpHits, 400);

    // Every triangle under a fine grid of short lines, four at a time along a row: each walk
    // skips most of the tree, so a leaf right after a skipped branch is met too.
    int sweepHits = 0;
    for (float z = -8.0f; z <= 8.0f; z += 0.23f)
        for (float x = -9.0f; x <= 9.0f; x += 0.92f) {
            Vec3 from[4], to[4];
            for (int i = 0; i < 4; ++i) {
                from[i] = {x + 0.23f * static_cast<float>(i), 1.2f, z};
                to[i] = from[i] + Vec3{0.02f, -1.5f, 0.01f};
            }
            std::optional<RaycastHit> batch[4];
            Physics::Linecasts(from, to, 4, QueryFilter{}, batch);
            for (int i = 0; i < 4; ++i) {
                const std::optional<RaycastHit> one = Physics::Linecast(from[i], to[i], QueryFilter{});
                ExpectSame(one, batch[i], -1);
                sweepHits += one && one->collider->Object().Name() == "Bumps";
            }
        }
    EXPECT_GT(sweepHits, 3000);

    // Small triangles far apart, an odd number so that some leaves sit beside whole branches:
    // a line through one misses every branch before it.
    std::vector<Vec3> chips;
    std::vector<int> chipIndices;
    std::vector<Vec3> centres;
    constexpr int kChips = 37;
    for (int i = 0; i < kChips; ++i) {
        const Vec3 c{3.0f * static_cast<float>(i % 7) + 20.0f, 0.1f * static_cast<float>(i % 3),
                     2.5f * static_cast<float>(i / 7) - 6.0f};
        centres.push_back(c);
        for (const Vec3& d : {Vec3{-0.3f, 0, -0.2f}, Vec3{0, 0, 0.35f}, Vec3{0.3f, 0, -0.2f}}) {
            chipIndices.push_back(static_cast<int>(chips.size()));
            chips.push_back(c + d);
        }
    }
    auto scattered = SceneObject::Create("Chips");
    scattered->AddComponent<MeshCollider>()->SetMesh(chips, chipIndices);
    PhysicsWorld::Current().Step(kDt);
    int chipHits = 0;
    for (int first = 0; first < kChips; first += 4) {
        Vec3 from[4], to[4];
        const int count = std::min(4, kChips - first);
        for (int i = 0; i < count; ++i) {
            from[i] = centres[static_cast<size_t>(first + i)] + Vec3{0.01f, 1.0f, 0.02f};
            to[i] = from[i] - Vec3{0, 2.0f, 0};
        }
        std::optional<RaycastHit> batch[4];
        Physics::Linecasts(from, to, count, QueryFilter{}, batch);
        for (int i = 0; i < count; ++i) {
            const std::optional<RaycastHit> one = Physics::Linecast(from[i], to[i], QueryFilter{});
            ExpectSame(one, batch[i], first + i);
            chipHits += one && one->collider->Object().Name() == "Chips";
        }
    }
    EXPECT_EQ(kChips, chipHits);
}

TEST_F(PhysicsBatchQueries, LinecastsOverAMeshOfAFewTrianglesFindWhatEachLinecastFinds) {
    // A few triangles, scanned leaf by leaf, beside the floors: a rectangle's two halves share
    // one box; two more rise from a shared corner, one steeper (their boxes start there,
    // neither holds the other), so a line may cross both and keep the nearer whichever
    // it meets first, or pass one leaf's box and not the next one's.
    const std::vector<Vec3> vertices = {{30, 0, 0}, {32, 0, 0}, {32, 0, 2}, {30, 0, 2},      // rectangle
                                        {34, 0.2f, 0}, {35, 0.2f, 0}, {34.5f, 0.3f, 1},    // low
                                        {34, 0.2f, 0}, {34.4f, 0.2f, 0}, {34.2f, 0.6f, 1.4f}}; // steep
    auto few = SceneObject::Create("Few");
    few->AddComponent<MeshCollider>()->SetMesh(vertices, {0, 2, 1, 0, 3, 2, 4, 6, 5, 7, 9, 8});
    PhysicsWorld::Current().Step(kDt);
    // Down onto each half, down and up through the crossing pair, onto each of the pair alone
    // (outside the other's box); and lines that miss though they pass the leaves' boxes: beside
    // the pair's slanted sides, and from just off the rectangle away from it (on one side of its
    // plane all along).
    struct Line {
        Vec3 start;
        float dy;
        float height;  // of the hit, below zero for none
    };
    const auto low = [](float z) { return 0.2f + 0.1f * z; };
    const auto steep = [](float z) { return 0.2f + 0.4f * z / 1.4f; };
    const Line table[10] = {{{30.5f, 1, 1.5f}, -2, 0},        {{31.5f, 1, 0.5f}, -2, 0},
                            {{34.25f, 1, 0.3f}, -2, steep(0.3f)}, {{34.25f, -1, 0.3f}, 2, low(0.3f)},
                            {{34.19f, 1, 1.2f}, -2, steep(1.2f)}, {{34.75f, 1, 0.3f}, -2, low(0.3f)},
                            {{34.9f, 1, 0.9f}, -2, -1},       {{34.05f, 1, 0.9f}, -2, -1},
                            {{30.5f, -1e-5f, 1.2f}, -2, -1},  {{31.2f, 1e-5f, 0.6f}, 2, -1}};
    for (int order = 0; order < 20; ++order) {
        const int count = 3 + order % 6;  // up to eight lines, some twice
        Vec3 from[8], to[8];
        int spot[8];
        for (int i = 0; i < count; ++i) {
            spot[i] = (i + order) % 10;
            from[i] = table[spot[i]].start + Vec3{0.005f * static_cast<float>(order % 5), 0, 0};
            to[i] = from[i] + Vec3{0, table[spot[i]].dy, 0};
        }
        std::optional<RaycastHit> batch[8];
        Physics::Linecasts(from, to, count, QueryFilter{}, batch);
        for (int i = 0; i < count; ++i) {
            const std::optional<RaycastHit> one = Physics::Linecast(from[i], to[i], QueryFilter{});
            ExpectSame(one, batch[i], order * 8 + i);
            const Line& line = table[spot[i]];
            ASSERT_EQ(line.height >= 0, one.has_value()) << order << " " << i;
            if (!one)
                continue;
            EXPECT_EQ("Few", one->collider->Object().Name());
            EXPECT_NEAR(line.height, one->point.y, 1e-5f);
            EXPECT_GT(-line.dy * one->normal.y, 0.9f);  // facing the line's start
        }
    }
}
