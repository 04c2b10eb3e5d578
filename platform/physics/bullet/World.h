#pragma once

// The physics world behind the public interface. Bullet's types stay inside
// platform/physics; nothing outside it includes this header.

#include <array>
#include <deque>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/math/Bounds.h"
#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/bullet/Convert.h"
#include "platform/physics/bullet/LineRays.h"
#include "platform/physics/bullet/MeshRays.h"

namespace Platform {
class Engine;
class Collider;
class Component;
class Rigidbody;
class Transform;
} // namespace Platform

namespace Platform::PhysicsInternal {

class World;
struct BodyRecord;

// User index of a Bullet collision object: which record its user pointer holds.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

// "'<object name>'" for log lines.
std::string NameOf(const Component& component);

// Contacts closer than this count as touching; triggers need a true overlap.
inline constexpr float kContactOffset = 0.01f;

// A transform's local pose as it was read.
struct LocalPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

struct ColliderRecord {
    World* world = nullptr;
    Collider* owner = nullptr;
    std::int64_t id = 0;
    int layer = 0;
    bool trigger = false;

    // Where it belongs: a body (a compound child when solid; its own object following the
    // body when a trigger) or nothing (its own static object).
    BodyRecord* body = nullptr;
    // Transforms from its own object up to the body's object (or the root), to notice
    // changes of the tree.
    std::vector<const Transform*> chain;
    bool resolved = false;

    std::unique_ptr<btStridingMeshInterface> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    // A static triangle mesh's layout for rays, built with its shape (null for other shapes).
    std::unique_ptr<MeshRayTable> rays;
    std::uint32_t builtVersion = 0;
    bool built = false;
    // Local-to-world (static) or the matrix from its object to the unscaled frame of the
    // body's object (attached), as last used.
    Mat4 placement;
    // What else placement and scale were computed from: the world scale of its object
    // (static) or of the body's object (attached), and the local poses of the chain below
    // the body's object.
    Vec3 placedScale;
    std::vector<LocalPose> placedLocals;
    // Shape pose in the world (static) or in the body object's frame (attached).
    btTransform pose = btTransform::getIdentity();
    bool poseValid = true;
    Vec3 builtScale{1.0f, 1.0f, 1.0f};
    float volume = 0.0f;
    int childIndex = -1;
    bool inBroadphase = false;
};

struct BodyRecord {
    World* world = nullptr;
    Rigidbody* owner = nullptr;
    std::int64_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRecord*> solids;    // by collider id
    std::vector<ColliderRecord*> triggers;  // by collider id
    bool shapeDirty = true;
    bool massDirty = false;
    bool inWorld = false;

    // The Bullet body frame in the object frame: T(centre of mass) R(inertia rotation).
    btTransform offset = btTransform::getIdentity();
    btTransform offsetInverse = btTransform::getIdentity().inverse();  // kept with offset
    Vec3 autoCenterOfMass;
    Vec3 autoInertia{1.0f, 1.0f, 1.0f};
    Quat autoInertiaRotation;

    // The object pose as last written or read, to notice moves by game code.
    Vec3 seenPosition;
    Quat seenRotation;
    btTransform writtenPose = btTransform::getIdentity();

    std::uint32_t layerBits = 0;  // layers of its solid colliders
    std::uint32_t layerMask = 0;  // layers those collide with
    btVector3 stepVelocity{0, 0, 0};
};

struct ContactSample {
    Vec3 point;
    Vec3 normal;  // towards the pair's first collider
    float impulse = 0.0f;
};

// Two colliders by id, the smaller first.
struct PairKey {
    std::int64_t a;
    std::int64_t b;
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};

// Points of one manifold that belong to one pair of colliders.
struct ContactRun {
    PairKey key;
    ColliderRecord* a;
    ColliderRecord* b;
    bool trigger;
    std::uint32_t order;
    std::uint32_t first;
    std::uint32_t count;
};

// One pair touching this step and its points.
struct ContactSpan {
    ColliderRecord* a;
    ColliderRecord* b;
    std::size_t first;
    std::size_t count;
};

struct ContactEvent {
    enum class Phase { Enter, Stay, Exit };
    Phase phase = Phase::Enter;
    bool trigger = false;
    // Held so that a callback destroying one side leaves the others safe to call.
    std::shared_ptr<Collider> a;
    std::shared_ptr<Collider> b;
    std::shared_ptr<Rigidbody> aBody;
    std::shared_ptr<Rigidbody> bBody;
    std::size_t first = 0;
    std::size_t count = 0;
    Vec3 relativeVelocity;  // a's minus b's
};

// The Bullet side: bodies, colliders, the step, queries and contact reports.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // From the components' enable and disable hooks.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);

    // Push moves and forces, integrate once, write poses back, report contacts.
    void Step(float dt);
    // Attachments, shape changes and transforms moved by game code into Bullet.
    void SyncTransforms();
    // The same, only when something structural changed since.
    void Refresh();

    Vec3 Gravity() const { return m_gravity; }
    void SetGravity(const Vec3& gravity);
    void SetLayerCollision(int a, int b, bool collide);
    bool LayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const { return (m_layerMasks[a] >> b) & 1u; }

    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      const QueryFilter& filter);
    // Raycast from `from` along to - from, as far as `to`.
    std::optional<RaycastHit> Linecast(const Vec3& from, const Vec3& to, const QueryFilter& filter);
    // Linecast for each of count lines near one another: the same hits, from one walk of the
    // broadphase instead of one per line.
    void Linecasts(const Vec3* from, const Vec3* to, int count, const QueryFilter& filter,
                   std::optional<RaycastHit>* hits);
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       const QueryFilter& filter);
    std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance, const QueryFilter& filter);
    std::optional<RaycastHit> RaycastCollider(const Collider& collider, const Vec3& origin,
                                              const Vec3& direction, float maxDistance);
    Bounds ColliderBounds(const Collider& collider);

    // From the Rigidbody calls.
    void ApplyBodySettings(BodyRecord& record);
    void MassPropertiesChanged(BodyRecord& record);
    void KinematicChanged(BodyRecord& record);
    void Teleport(BodyRecord& record, const Vec3& position, const Quat& rotation);
    // Object-frame pose as the simulation holds it.
    void ObjectPose(const BodyRecord& record, Vec3& position, Quat& rotation) const;
    void ShapeChanged() { m_structureDirty = true; }
    // The engine whose objects live here; contacts ended by its teardown are not reported.
    void SetEngine(Engine* engine) { m_engine = engine; }

    // Whether two Bullet objects may meet (the broadphase filter).
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    // The collider of a Bullet object (at a compound child index for bodies).
    ColliderRecord* ColliderAt(const btCollisionObject* object, int childIndex) const;
    ColliderRecord* FindCollider(std::int64_t id) const;

private:
    struct Pair {
        PairKey key;
        bool trigger;
    };

    void Resolve(ColliderRecord& record);
    void Detach(ColliderRecord& record);
    bool ChainChanged(const ColliderRecord& record) const;
    bool PlacementInputsSame(const ColliderRecord& record) const;
    void KeepPlacementInputs(ColliderRecord& record);
    bool ColliderUnchanged(const ColliderRecord& record) const;
    void SyncCollider(ColliderRecord& record);
    void AddToBroadphase(ColliderRecord& record);
    void RemoveFromBroadphase(ColliderRecord& record);
    void PlaceTrigger(ColliderRecord& record);
    void WakeTouching(btCollisionObject* object);

    void AddBodyToWorld(BodyRecord& record);
    void RemoveBodyFromWorld(BodyRecord& record);
    void ApplyGravity(BodyRecord& record);
    void ComputeAutoMass(BodyRecord& record);
    void ApplyMass(BodyRecord& record);
    void RebuildBody(BodyRecord& record);
    void UpdateMass(BodyRecord& record);
    void SyncBody(BodyRecord& record);
    void ApplyMovesAndForces(BodyRecord& record, float dt);
    void WriteBack(BodyRecord& record);
    void RefreshAllPairs();
    // Before each query: pending structure changes, then the boxes of what the last step moved.
    void PrepareQueries() {
        if (m_structureDirty || m_resolveAll || m_aabbsStale)
            UpdateForQueries();
    }
    void UpdateForQueries();
    void CollectMovable();
    void UpdateAabb(btCollisionObject& object);
    std::optional<RaycastHit> ClosestHit(const btVector3& from, const btVector3& to, float length,
                                         const QueryFilter& filter);
    btTransform ColliderWorldPose(const ColliderRecord& record) const;

    ContactEvent MakeEvent(ContactEvent::Phase phase, bool trigger, const ColliderRecord& a,
                           const ColliderRecord& b) const;
    std::vector<ContactEvent> TakePairsOf(std::int64_t colliderId);
    void ReportContacts();
    void Deliver(const ContactEvent& event);

    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_broadphase;  // its trees serve the batched line casts
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_dynamics;
    std::unique_ptr<btOverlapFilterCallback> m_filter;
    btEmptyShape m_emptyShape;

    // In creation order.
    std::vector<std::unique_ptr<BodyRecord>> m_bodies;
    std::vector<std::unique_ptr<ColliderRecord>> m_colliders;
    std::unordered_map<std::int64_t, ColliderRecord*> m_colliderById;
    // Replaced shapes a compound may still point at until its body is rebuilt.
    std::vector<std::unique_ptr<btStridingMeshInterface>> m_retiredMeshes;
    std::vector<std::unique_ptr<btCollisionShape>> m_retiredShapes;
    std::vector<Pair> m_pairs;  // touching now, by key
    std::vector<ContactSample> m_samples;
    // Buffers kept between steps.
    std::vector<ContactRun> m_runScratch;
    std::vector<ContactSample> m_pointScratch;
    std::vector<ContactSpan> m_spanScratch;
    std::vector<Pair> m_pairScratch;
    std::vector<ContactEvent> m_eventScratch;
    std::vector<std::unique_ptr<Contact>> m_contactPool;
    // Per delivery depth, the components being called.
    std::deque<std::vector<std::shared_ptr<Component>>> m_componentScratch;
    // Bodies and triggers in the Bullet world, in its order.
    std::vector<btCollisionObject*> m_movable;
    bool m_movableDirty = true;
    std::size_t m_deliveryDepth = 0;
    Vec3 m_gravity{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, 32> m_layerMasks;
    Engine* m_engine = nullptr;
    bool m_resolveAll = false;
    bool m_structureDirty = false;
    bool m_aabbsStale = false;
    bool m_reporting = false;
};

} // namespace Platform::PhysicsInternal
