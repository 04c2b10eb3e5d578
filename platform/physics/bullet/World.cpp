/*
 * Builds the Bullet world from its parts and plugs in the decisions Bullet leaves to its caller:
 * which pairs may meet and what material a contact has. PairFilter judges whole objects in the
 * broadphase, ChildPairAllowed judges single colliders inside compounds, and OnContactAdded sets
 * friction and bounce on a contact point. The last two are plain functions with no world at hand,
 * so they work from the ColliderRecord in a shape's user pointer.
 */
#include "platform/physics/bullet/World.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/bullet/LeanStep.h"
#include "platform/physics/Rigidbody.h"

// The Bullet world itself: its parts, the material and layer callbacks it calls, teardown.
namespace Platform::PhysicsInternal {

namespace {

// Contact material: the colliders' own values, combined by their modes.
const ColliderRecord* RecordOfWrapper(const btCollisionObjectWrapper* w) {
    // The wrapper may stand for a part with no record of its own, such as one triangle of a mesh,
    // so the search climbs to the parents until a shape carries one.
    for (; w != nullptr; w = w->m_parent)
        if (const btCollisionShape* s = w->getCollisionShape(); s != nullptr && s->getUserPointer() != nullptr)
            return static_cast<const ColliderRecord*>(s->getUserPointer());
    return nullptr;
}

bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                    const btCollisionObjectWrapper* w1, int, int) {
    const ColliderRecord* a = RecordOfWrapper(w0);
    const ColliderRecord* b = RecordOfWrapper(w1);
    // Without both records the point keeps the values Bullet combined itself.
    if (a == nullptr || b == nullptr)
        return false;
    const PhysicsMaterial& ma = a->owner->Material();
    const PhysicsMaterial& mb = b->owner->Material();
    cp.m_combinedFriction =
        PhysicsMaterial::Combine(ma.dynamicFriction, ma.frictionCombine, mb.dynamicFriction, mb.frictionCombine);
    cp.m_combinedRestitution =
        PhysicsMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
    return false;
}

// Layers of two colliders inside compounds (the broadphase only sees whole bodies).
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = static_cast<const ColliderRecord*>(s0->getUserPointer());
    auto* b = static_cast<const ColliderRecord*>(s1->getUserPointer());
    if (a == nullptr || b == nullptr)
        return true;
    // Only a's row is read: for layers 2 and 5 that is bit 5 of m_layerMasks[2]. Layers must lie
    // in 0 to 31.
    return a->world->LayersCollide(a->layer, b->layer);
}

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const World& world) : m_world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return m_world.PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                   static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const World& m_world;
};

} // namespace

std::string NameOf(const Component& c) { return "'" + c.Object().Name() + "'"; }

World::World() {
    m_layerMasks.fill(0xffffffffu);
    // Each part keeps raw pointers to those made before it. The members are declared in the same
    // order, so m_dynamics is destroyed before the parts it uses.
    m_configuration = std::make_unique<btDefaultCollisionConfiguration>();
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_configuration.get());
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_solver = std::make_unique<LeanSolver>();
    m_dynamics = std::make_unique<LeanDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                            m_configuration.get());
    m_filter = std::make_unique<PairFilter>(*this);
    m_dynamics->getPairCache()->setOverlapFilterCallback(m_filter.get());
    m_dynamics->setGravity(ToBt(m_gravity));
    // Static objects get their boxes updated when they move, not every step.
    m_dynamics->setForceUpdateAllAabbs(false);
    // These hooks are Bullet globals shared by all worlds, so the functions hold no state of one
    // world.
    gContactAddedCallback = &OnContactAdded;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

// The records are declared after m_dynamics and so die before it. Taking their objects out first
// keeps Bullet from pointing at freed ones, and clearing m_record does the same for the
// components.
World::~World() {
    for (auto& c : m_colliders) {
        RemoveFromBroadphase(*c);
        c->owner->m_record = nullptr;
    }
    for (auto& b : m_bodies) {
        RemoveBodyFromWorld(*b);
        b->owner->m_record = nullptr;
    }
}

} // namespace Platform::PhysicsInternal
