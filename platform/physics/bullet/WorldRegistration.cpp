/*
 * Registers bodies and colliders with the physics world and takes them out again. Each add call
 * builds a heap record, inserts it into a vector sorted by instance id and stores a raw pointer to
 * it in the component, which the matching remove call uses to find the record. Adding only marks
 * state dirty and does not insert into the Bullet world here, while removal undoes links, shapes
 * and broadphase entries before the record is destroyed.
 */
#include "platform/physics/bullet/World.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

// Bodies and colliders entering and leaving the world (their enable and disable hooks).
namespace Platform::PhysicsInternal {

void World::AddBody(Rigidbody& rb) {
    auto rec = std::make_unique<BodyRecord>();
    rec->world = this;
    rec->owner = &rb;
    rec->id = rb.InstanceId();
    const Transform& t = rb.GetTransform();
    rec->seenPosition = t.Position();
    rec->seenRotation = t.Rotation();
    // The seen values keep the raw transform, while the body starts from a usable pose: a NaN
    // position becomes zero and an unusable rotation becomes identity.
    Vec3 p = IsFinite(rec->seenPosition) ? rec->seenPosition : Vec3::Zero();
    Quat q = IsUsableRotation(rec->seenRotation) ? rec->seenRotation.Normalized() : Quat::Identity();

    // The empty shape and unit inertia let the body exist before its colliders are known;
    // shapeDirty below marks the real shape as still to be built.
    btRigidBody::btRigidBodyConstructionInfo info(rb.m_mass, nullptr, &m_emptyShape, btVector3(1, 1, 1));
    info.m_startWorldTransform = ToBt(p, q);
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserPointer(rec.get());
    rec->body->setUserIndex(kBodyObject);
    // Free bodies keep their angular velocity: no gyroscopic term.
    rec->body->setFlags(rec->body->getFlags() & ~(BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT |
                                                   BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                                                   BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY));
    rec->body->setCollisionFlags(rec->body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    rec->body->setLinearVelocity(ToBt(rb.m_velocity));
    rec->body->setAngularVelocity(ToBt(rb.m_angularVelocity));
    rec->writtenPose = rec->body->getWorldTransform();
    rec->shapeDirty = true;

    BodyRecord* raw = rec.get();
    // Keeps m_bodies ascending by id: with 3, 7 and 9 present, 8 goes in before 9.
    auto it = std::lower_bound(m_bodies.begin(), m_bodies.end(), raw->id,
                               [](const std::unique_ptr<BodyRecord>& r, std::int64_t id) { return r->id < id; });
    // Growing the vector moves only the unique_ptrs, so raw and the body's user pointer stay
    // valid.
    m_bodies.insert(it, std::move(rec));
    rb.m_record = raw;
    // Colliders registered earlier may belong to this new body, so all of them are resolved again.
    m_resolveAll = true;
    m_structureDirty = true;
}

// Does nothing without a record, so a second call is harmless.
void World::RemoveBody(Rigidbody& rb) {
    BodyRecord* rec = rb.m_record;
    if (rec == nullptr)
        return;
    // Saved to the component so that a later AddBody starts with the same velocities.
    rb.m_velocity = FromBt(rec->body->getLinearVelocity());
    rb.m_angularVelocity = FromBt(rec->body->getAngularVelocity());
    if (rec->inWorld)
        WakeTouching(rec->body.get());
    RemoveBodyFromWorld(*rec);
    // Colliders outlive the body: their records stay in m_colliders, unlinked and marked to be
    // resolved and built again.
    for (ColliderRecord* c : rec->solids) {
        c->body = nullptr;
        c->resolved = false;
        c->built = false;
        c->childIndex = -1;
    }
    // Unlike solids, triggers are not children of the compound, so each has its own broadphase
    // entry to remove.
    for (ColliderRecord* c : rec->triggers) {
        RemoveFromBroadphase(*c);
        c->body = nullptr;
        c->resolved = false;
        c->built = false;
    }
    rec->solids.clear();
    rec->triggers.clear();
    // The compound still points at the children's shapes: it goes first.
    rec->body->setCollisionShape(&m_emptyShape);
    rec->compound.reset();
    rb.m_record = nullptr;
    // Destroys the record and its btRigidBody, so rec must not be used after this.
    m_bodies.erase(std::find_if(m_bodies.begin(), m_bodies.end(),
                                [rec](const std::unique_ptr<BodyRecord>& r) { return r.get() == rec; }));
    m_structureDirty = true;
}

void World::AddCollider(Collider& collider) {
    auto rec = std::make_unique<ColliderRecord>();
    rec->world = this;
    rec->owner = &collider;
    rec->id = collider.InstanceId();
    rec->layer = collider.Object().Layer();
    rec->trigger = collider.IsTrigger();
    ColliderRecord* raw = rec.get();
    auto it = std::lower_bound(m_colliders.begin(), m_colliders.end(), raw->id,
                               [](const std::unique_ptr<ColliderRecord>& r, std::int64_t id) { return r->id < id; });
    m_colliders.insert(it, std::move(rec));
    // A second index by id, which must be kept in step with m_colliders.
    m_colliderById[raw->id] = raw;
    collider.m_record = raw;
    m_structureDirty = true;
}

void World::RemoveCollider(Collider& collider) {
    ColliderRecord* rec = collider.m_record;
    if (rec == nullptr)
        return;
    // Exit events are collected while the record still exists and held by value until the end.
    std::vector<ContactEvent> exits = TakePairsOf(rec->id);
    BodyRecord* body = rec->body;
    // Read before Detach, because the body is still needed after the link is cut.
    bool solid = body != nullptr && !rec->trigger;
    Detach(*rec);
    RemoveFromBroadphase(*rec);
    if (solid)
        RebuildBody(*body);  // before the child's shape goes
    collider.m_record = nullptr;
    m_colliderById.erase(rec->id);
    m_colliders.erase(std::find_if(m_colliders.begin(), m_colliders.end(),
                                   [rec](const std::unique_ptr<ColliderRecord>& r) { return r.get() == rec; }));
    m_structureDirty = true;
    if (m_engine != nullptr && m_engine->IsTearingDown())
        return;
    // Delivered last, when the records are consistent again and this collider's id can no longer
    // be found.
    for (const ContactEvent& e : exits)
        Deliver(e);
}

} // namespace Platform::PhysicsInternal
