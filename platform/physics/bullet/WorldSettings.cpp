/*
 * Holds the world-wide settings and answers queries about records. Changing a layer pair edits a
 * symmetric mask table and then puts objects through the broadphase again, so that PairAllowed
 * judges existing pairs by the new masks. Both the filter and ColliderAt read a Bullet object's
 * user index to tell whether its user pointer is a body record or a collider record.
 */
#include "platform/physics/bullet/World.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

// Gravity, the layer-pair filter and look-ups of records.
namespace Platform::PhysicsInternal {

void World::SetGravity(const Vec3& gravity) {
    m_gravity = gravity;
    m_dynamics->setGravity(ToBt(gravity));
    // The world only updates awake bodies; sleeping ones would wake with the old value.
    for (auto& b : m_bodies)
        ApplyGravity(*b);
}

// Both layers must lie in 0 to 31, since they are shift counts for a 32-bit mask as well as
// indices. For layers 3 and 5, bit 5 changes in mask 3 and bit 3 in mask 5.
void World::SetLayerCollision(int a, int b, bool collide) {
    std::uint32_t bitA = 1u << a;
    std::uint32_t bitB = 1u << b;
    std::uint32_t before = m_layerMasks[a];
    if (collide) {
        m_layerMasks[a] |= bitB;
        m_layerMasks[b] |= bitA;
    } else {
        m_layerMasks[a] &= ~bitB;
        m_layerMasks[b] &= ~bitA;
    }
    // The table is symmetric, so an unchanged mask for a means b's is unchanged too, and the
    // costly refresh is skipped.
    if (before == m_layerMasks[a])
        return;
    RefreshAllPairs();
}

bool World::LayerCollision(int a, int b) const { return LayersCollide(a, b); }

void World::RefreshAllPairs() {
    // The broadphase asks its filter only for new pairs: every object is put in again.
    for (auto& b : m_bodies)
        b->shapeDirty = true;
    for (auto& c : m_colliders)
        if (c->inBroadphase) {
            m_dynamics->removeCollisionObject(c->object.get());
            // Cleared along with the removal, so the flag matches the world when AddToBroadphase
            // runs.
            c->inBroadphase = false;
            m_movableDirty = true;
            AddToBroadphase(*c);
        }
    m_structureDirty = true;
    Refresh();
}

bool World::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    struct Side {
        const BodyRecord* body = nullptr;
        std::uint32_t bits = 0;
        std::uint32_t mask = 0;
        bool trigger = false;
        bool dynamic = false;
    };
    // An object with any other user index keeps zero bits and mask, so the layer test below
    // rejects it.
    auto describe = [this](const btCollisionObject* o) {
        Side s;
        if (o->getUserIndex() == kBodyObject) {
            s.body = static_cast<const BodyRecord*>(o->getUserPointer());
            s.bits = s.body->layerBits;
            s.mask = s.body->layerMask;
            s.dynamic = !s.body->owner->m_kinematic;
        } else if (o->getUserIndex() == kColliderObject) {
            auto* c = static_cast<const ColliderRecord*>(o->getUserPointer());
            s.body = c->body;
            s.bits = 1u << c->layer;
            s.mask = m_layerMasks[c->layer];
            s.trigger = c->trigger;
            s.dynamic = c->body != nullptr && !c->body->owner->m_kinematic;
        }
        return s;
    };
    Side sa = describe(a);
    Side sb = describe(b);
    // Parts of one body never meet, including its own triggers.
    if (sa.body != nullptr && sa.body == sb.body)
        return false;
    // One direction is enough because the masks are symmetric.
    if ((sa.bits & sb.mask) == 0)
        return false;
    // A trigger needs a body on at least one side, and a kinematic one will do.
    if (sa.trigger || sb.trigger)
        return sa.body != nullptr || sb.body != nullptr;
    // Solid pairs need a non-kinematic body: kinematic against kinematic or against a bodiless
    // collider is dropped.
    return sa.dynamic || sb.dynamic;
}

// Returns null for an unknown id. The record belongs to m_colliders and dies in RemoveCollider.
ColliderRecord* World::FindCollider(std::int64_t id) const {
    auto it = m_colliderById.find(id);
    return it == m_colliderById.end() ? nullptr : it->second;
}

ColliderRecord* World::ColliderAt(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == kColliderObject)
        return static_cast<ColliderRecord*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject)
        return nullptr;
    auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
    // Quick path for the common body with one solid; the loop below handles the rest.
    if (body->solids.size() == 1 && body->solids.front()->childIndex == childIndex)
        return body->solids.front();
    for (ColliderRecord* c : body->solids)
        if (c->childIndex == childIndex)
            return c;
    // A single child is known without its index.
    if (childIndex < 0 && body->solids.size() == 1)
        return body->solids.front();
    return nullptr;
}

// Without a body, pose is already in world space. Otherwise it is relative to the body and passes
// through offsetInverse first: with no rotations, pose x 1, offsetInverse x -0.5 and body x 10
// give 10.5.
btTransform World::ColliderWorldPose(const ColliderRecord& rec) const {
    if (rec.body == nullptr)
        return rec.pose;
    return rec.body->body->getWorldTransform() * rec.body->offsetInverse * rec.pose;
}

} // namespace Platform::PhysicsInternal
