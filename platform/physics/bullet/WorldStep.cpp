#include "platform/physics/bullet/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

// One physics step, and the boxes queries need after it.
namespace Platform::PhysicsInternal {

void World::SyncTransforms() {
    for (auto& c : m_colliders)
        if (!ColliderUnchanged(*c))
            SyncCollider(*c);
    m_resolveAll = false;
    for (auto& b : m_bodies)
        SyncBody(*b);
    m_retiredShapes.clear();
    m_retiredMeshes.clear();
    m_structureDirty = false;
}

void World::Refresh() {
    if (m_structureDirty || m_resolveAll)
        SyncTransforms();
}

void World::Step(float dt) {
    if (m_reporting) {
        Log::Error("[Physics] A physics step was asked for inside a contact callback; it is skipped");
        return;
    }
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        Log::Error("[Physics] A physics step of " + std::to_string(dt) + " s was refused");
        return;
    }
    SyncTransforms();
    for (auto& b : m_bodies)
        ApplyMovesAndForces(*b, dt);
    for (auto& b : m_bodies)
        for (ColliderRecord* t : b->triggers)
            PlaceTrigger(*t);
    // Exactly one internal step of dt; no interpolation.
    m_dynamics->stepSimulation(dt, 0, dt);
    for (auto& b : m_bodies) {
        WriteBack(*b);
        if (b->owner->m_kinematic)
            b->stepVelocity = b->body->getLinearVelocity();
        for (ColliderRecord* t : b->triggers)
            PlaceTrigger(*t);
    }
    m_aabbsStale = true;
    ReportContacts();
}

void World::UpdateForQueries() {
    Refresh();
    if (!m_aabbsStale)
        return;
    // What Bullet's updateAabbs does, for the only objects it would touch (static colliders
    // are never awake), in its order: the broadphase sees the very same updates.
    if (m_movableDirty)
        CollectMovable();
    for (btCollisionObject* o : m_movable)
        if (o->isActive())
            UpdateAabb(*o);
    m_aabbsStale = false;
}

void World::CollectMovable() {
    m_movable.clear();
    for (auto& b : m_bodies)
        if (b->inWorld)
            m_movable.push_back(b->body.get());
    for (auto& c : m_colliders)
        if (c->inBroadphase && c->trigger)
            m_movable.push_back(c->object.get());
    std::sort(m_movable.begin(), m_movable.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    m_movableDirty = false;
}

void World::UpdateAabb(btCollisionObject& o) {
    // Bullet's updateSingleAabb, but the box of a body's interpolated pose is only worked out
    // when that pose differs from the current one (after a step it is the same pose).
    const btCollisionShape& shape = *o.getCollisionShape();
    btVector3 low, high;
    shape.getAabb(o.getWorldTransform(), low, high);
    btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    low -= threshold;
    high += threshold;
    if (m_dynamics->getDispatchInfo().m_useContinuous && o.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !o.isStaticOrKinematicObject() &&
        std::memcmp(&o.getInterpolationWorldTransform(), &o.getWorldTransform(), sizeof(btTransform)) != 0) {
        btVector3 low2, high2;
        shape.getAabb(o.getInterpolationWorldTransform(), low2, high2);
        low2 -= threshold;
        high2 += threshold;
        low.setMin(low2);
        high.setMax(high2);
    }
    if (!o.isStaticObject() && !((high - low).length2() < btScalar(1e12))) {
        m_dynamics->updateSingleAabb(&o);  // its own handling of runaway boxes
        return;
    }
    m_dynamics->getBroadphase()->setAabb(o.getBroadphaseHandle(), low, high, m_dynamics->getDispatcher());
}

} // namespace Platform::PhysicsInternal
