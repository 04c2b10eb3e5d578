#include "platform/physics/bullet/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/Shapes.h"

namespace Platform::PhysicsInternal {

namespace {

// Contact material: the colliders' own values, combined by their modes.
const ColliderRecord* RecordOfWrapper(const btCollisionObjectWrapper* w) {
    for (; w != nullptr; w = w->m_parent)
        if (const btCollisionShape* s = w->getCollisionShape(); s != nullptr && s->getUserPointer() != nullptr)
            return static_cast<const ColliderRecord*>(s->getUserPointer());
    return nullptr;
}

bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                    const btCollisionObjectWrapper* w1, int, int) {
    const ColliderRecord* a = RecordOfWrapper(w0);
    const ColliderRecord* b = RecordOfWrapper(w1);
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

std::string NameOf(const Component& c) { return "'" + c.Object().Name() + "'"; }

btTransform Inverse(const btTransform& t) { return t.inverse(); }

Vec3 FactorsOf(RigidbodyConstraints c, bool rotation) {
    using RC = RigidbodyConstraints;
    if (rotation)
        return {HasFlag(c, RC::FreezeRotationX) ? 0.0f : 1.0f, HasFlag(c, RC::FreezeRotationY) ? 0.0f : 1.0f,
                HasFlag(c, RC::FreezeRotationZ) ? 0.0f : 1.0f};
    return {HasFlag(c, RC::FreezePositionX) ? 0.0f : 1.0f, HasFlag(c, RC::FreezePositionY) ? 0.0f : 1.0f,
            HasFlag(c, RC::FreezePositionZ) ? 0.0f : 1.0f};
}

// Matrix of a local pose, scale included.
Mat4 LocalMatrix(const Transform& t) { return Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale()); }

// Bit for bit, a column at a time (run for every static collider every step).
bool SameMatrix(const Mat4& a, const Mat4& b) {
    static_assert(sizeof(a.m) == 16 * sizeof(float));
#if defined(__SSE2__)
    __m128i diff = _mm_setzero_si128();
    for (int i = 0; i < 16; i += 4)
        diff = _mm_or_si128(diff, _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a.m + i)),
                                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.m + i))));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(diff, _mm_setzero_si128())) == 0xffff;
#else
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
#endif
}

bool SameScale(const Vec3& a, const Vec3& b) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-6f * std::max(1.0f, std::fabs(b[i])))
            return false;
    return true;
}

template <class R>
void InsertById(std::vector<R*>& list, R* item) {
    auto it = std::lower_bound(list.begin(), list.end(), item, [](const R* x, const R* y) { return x->id < y->id; });
    list.insert(it, item);
}

template <class R>
void EraseItem(std::vector<R*>& list, const R* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

World::World() {
    m_layerMasks.fill(0xffffffffu);
    m_configuration = std::make_unique<btDefaultCollisionConfiguration>();
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_configuration.get());
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_dynamics = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                            m_configuration.get());
    m_filter = std::make_unique<PairFilter>(*this);
    m_dynamics->getPairCache()->setOverlapFilterCallback(m_filter.get());
    m_dynamics->setGravity(ToBt(m_gravity));
    // Static objects get their boxes updated when they move, not every step.
    m_dynamics->setForceUpdateAllAabbs(false);
    gContactAddedCallback = &OnContactAdded;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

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

// ---------------------------------------------------------------- registration

void World::AddBody(Rigidbody& rb) {
    auto rec = std::make_unique<BodyRecord>();
    rec->world = this;
    rec->owner = &rb;
    rec->id = rb.InstanceId();
    const Transform& t = rb.GetTransform();
    rec->seenPosition = t.Position();
    rec->seenRotation = t.Rotation();
    Vec3 p = IsFinite(rec->seenPosition) ? rec->seenPosition : Vec3::Zero();
    Quat q = IsUsableRotation(rec->seenRotation) ? rec->seenRotation.Normalized() : Quat::Identity();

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
    auto it = std::lower_bound(m_bodies.begin(), m_bodies.end(), raw->id,
                               [](const std::unique_ptr<BodyRecord>& r, std::int64_t id) { return r->id < id; });
    m_bodies.insert(it, std::move(rec));
    rb.m_record = raw;
    m_resolveAll = true;
    m_structureDirty = true;
}

void World::RemoveBody(Rigidbody& rb) {
    BodyRecord* rec = rb.m_record;
    if (rec == nullptr)
        return;
    rb.m_velocity = FromBt(rec->body->getLinearVelocity());
    rb.m_angularVelocity = FromBt(rec->body->getAngularVelocity());
    if (rec->inWorld)
        WakeTouching(rec->body.get());
    RemoveBodyFromWorld(*rec);
    for (ColliderRecord* c : rec->solids) {
        c->body = nullptr;
        c->resolved = false;
        c->built = false;
        c->childIndex = -1;
    }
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
    m_colliderById[raw->id] = raw;
    collider.m_record = raw;
    m_structureDirty = true;
}

void World::RemoveCollider(Collider& collider) {
    ColliderRecord* rec = collider.m_record;
    if (rec == nullptr)
        return;
    std::vector<ContactEvent> exits = TakePairsOf(rec->id);
    BodyRecord* body = rec->body;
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
    for (const ContactEvent& e : exits)
        Deliver(e);
}

// ---------------------------------------------------------------- attachment

void World::Resolve(ColliderRecord& rec) {
    std::vector<const Transform*> chain;
    BodyRecord* found = nullptr;
    for (SceneObject* o = &rec.owner->Object(); o != nullptr; o = o->ParentObject()) {
        chain.push_back(&o->GetTransform());
        for (Rigidbody* rb : o->GetComponents<Rigidbody>())
            if (rb->m_record != nullptr && rb->m_record->world == this) {
                found = rb->m_record;
                break;
            }
        if (found != nullptr)
            break;
    }
    bool trigger = rec.owner->IsTrigger();
    rec.chain = std::move(chain);
    if (rec.resolved && found == rec.body && trigger == rec.trigger)
        return;
    Detach(rec);
    RemoveFromBroadphase(rec);
    rec.body = found;
    rec.trigger = trigger;
    if (found != nullptr) {
        InsertById(trigger ? found->triggers : found->solids, &rec);
        if (!trigger)
            found->shapeDirty = true;
    }
    rec.built = false;
    rec.resolved = true;
}

void World::Detach(ColliderRecord& rec) {
    if (rec.body == nullptr)
        return;
    if (rec.trigger) {
        EraseItem(rec.body->triggers, &rec);
    } else {
        EraseItem(rec.body->solids, &rec);
        rec.body->shapeDirty = true;
    }
    rec.body = nullptr;
    rec.childIndex = -1;
}

bool World::ChainChanged(const ColliderRecord& rec) const {
    const Transform* t = &rec.owner->GetTransform();
    for (const Transform* link : rec.chain) {
        if (link != t)
            return true;
        t = t->Parent();
    }
    // A static collider's chain ends at a root.
    return rec.body == nullptr && t != nullptr;
}

bool World::PlacementInputsSame(const ColliderRecord& rec) const {
    if (rec.body == nullptr) {
        const Transform& t = *rec.chain.front();  // its own, as ChainChanged saw
        return SameMatrix(t.LocalToWorld(), rec.placement) && SameBits(t.LossyScale(), rec.placedScale);
    }
    if (!SameBits(rec.chain.back()->LossyScale(), rec.placedScale))
        return false;
    for (std::size_t i = 0; i + 1 < rec.chain.size(); ++i) {
        const Transform& t = *rec.chain[i];
        const LocalPose& seen = rec.placedLocals[i];
        if (!SameBits(t.LocalPosition(), seen.position) || !SameBits(t.LocalRotation(), seen.rotation) ||
            !SameBits(t.LocalScale(), seen.scale))
            return false;
    }
    return true;
}

void World::KeepPlacementInputs(ColliderRecord& rec) {
    if (rec.body == nullptr) {
        rec.placedScale = rec.owner->GetTransform().LossyScale();
        rec.placedLocals.clear();
        return;
    }
    rec.placedScale = rec.chain.back()->LossyScale();
    rec.placedLocals.resize(rec.chain.size() - 1);
    for (std::size_t i = 0; i + 1 < rec.chain.size(); ++i) {
        const Transform& t = *rec.chain[i];
        rec.placedLocals[i] = {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    }
}

bool World::ColliderUnchanged(const ColliderRecord& rec) const {
    // Most colliders, most steps: nothing the last pass read has changed, so it would change
    // nothing. Static and trigger colliders must also be in the broadphase as it left them.
    bool settled = (rec.body != nullptr && !rec.trigger) || rec.shape == nullptr || !rec.poseValid || rec.inBroadphase;
    return rec.resolved && !m_resolveAll && rec.built && settled && rec.builtVersion == rec.owner->m_shapeVersion &&
           rec.owner->Object().Layer() == rec.layer && !ChainChanged(rec) && PlacementInputsSame(rec);
}

void World::SyncCollider(ColliderRecord& rec) {
    if (!rec.resolved || m_resolveAll || ChainChanged(rec))
        Resolve(rec);
    int layer = rec.owner->Object().Layer();
    bool layerChanged = layer != rec.layer;
    rec.layer = layer;

    Mat4 placement;
    Vec3 scale;
    if (rec.body != nullptr) {
        // From the collider's object up to (not including) the body's object, then the
        // body object's world scale: the frame of the unscaled body object.
        Vec3 bodyScale = rec.chain.back()->LossyScale();
        placement = Mat4::Scale(bodyScale);
        if (rec.chain.size() > 1) {
            Mat4 below = LocalMatrix(*rec.chain[rec.chain.size() - 2]);
            for (std::size_t i = rec.chain.size() - 2; i-- > 0;)
                below = below * LocalMatrix(*rec.chain[i]);
            placement = placement * below;
            scale = placement.LossyScale();
        } else {
            scale = Vec3(std::fabs(bodyScale.x), std::fabs(bodyScale.y), std::fabs(bodyScale.z));
        }
    } else {
        placement = rec.owner->GetTransform().LocalToWorld();
        scale = rec.owner->GetTransform().LossyScale();
    }
    KeepPlacementInputs(rec);

    bool moved = !rec.built || !SameMatrix(placement, rec.placement);
    if (!IsFinite(scale)) {
        // No shape is built from it; said once per change.
        if (rec.poseValid || !SameMatrix(placement, rec.placement)) {
            Log::Error("[Physics] Collider on " + NameOf(*rec.owner) + " has a non-finite scale; it is left out");
            if (rec.body != nullptr && !rec.trigger)
                rec.body->shapeDirty = true;
        }
        rec.placement = placement;
        rec.poseValid = false;
        RemoveFromBroadphase(rec);
        return;
    }
    bool rebuild = !rec.built || rec.builtVersion != rec.owner->m_shapeVersion || !SameScale(scale, rec.builtScale);

    if (rebuild) {
        bool forceConvex = rec.body != nullptr && !rec.trigger;
        if (auto* mesh = dynamic_cast<const MeshCollider*>(rec.owner);
            mesh != nullptr && forceConvex && !mesh->Convex() && rec.builtVersion != rec.owner->m_shapeVersion)
            Log::Warning("[Physics] MeshCollider on " + NameOf(*rec.owner) +
                         " moves with a Rigidbody: its convex hull is used");
        RemoveFromBroadphase(rec);
        BuiltShape built = BuildShape(*rec.owner, scale, forceConvex);
        // A compound may still hold the old shape until its body is rebuilt below.
        if (rec.shape)
            m_retiredShapes.push_back(std::move(rec.shape));
        if (rec.mesh)
            m_retiredMeshes.push_back(std::move(rec.mesh));
        rec.shape = std::move(built.shape);
        rec.mesh = std::move(built.mesh);
        rec.volume = built.volume;
        if (rec.shape)
            rec.shape->setUserPointer(&rec);
        rec.builtScale = scale;
        rec.builtVersion = rec.owner->m_shapeVersion;
        rec.built = true;
        moved = true;
        if (rec.body != nullptr && !rec.trigger)
            rec.body->shapeDirty = true;
    }

    if (moved) {
        rec.placement = placement;
        Vec3 center = ShapeCenter(*rec.owner);
        Quat rot = placement.Rotation();
        Vec3 pos = placement.MultiplyPoint3x4(center);
        bool valid = IsFinite(pos) && IsUsableRotation(rot);
        if (!valid) {
            Log::Error("[Physics] Collider on " + NameOf(*rec.owner) + " has a non-finite pose; it is left out");
            RemoveFromBroadphase(rec);
        } else {
            rec.pose = ToBt(pos, rot.Normalized());
        }
        rec.poseValid = valid;
        if (rec.body != nullptr && !rec.trigger)
            rec.body->shapeDirty = true;
    }

    if (rec.body != nullptr && !rec.trigger) {
        if (layerChanged)
            rec.body->shapeDirty = true;  // its layer bits change
        return;
    }
    // Static and trigger colliders are their own Bullet objects.
    if (rec.shape == nullptr || !rec.poseValid)
        return;
    if (rec.inBroadphase && layerChanged)
        RemoveFromBroadphase(rec);
    if (!rec.inBroadphase) {
        if (!rec.object) {
            rec.object = std::make_unique<btCollisionObject>();
            rec.object->setUserPointer(&rec);
            rec.object->setUserIndex(kColliderObject);
        }
        rec.object->setCollisionShape(rec.shape.get());
        int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (rec.trigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rec.object->setCollisionFlags(flags);
        rec.object->forceActivationState(rec.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        if (rec.body != nullptr)
            PlaceTrigger(rec);
        else
            rec.object->setWorldTransform(rec.pose);
        AddToBroadphase(rec);
    } else if (moved && rec.body == nullptr) {
        rec.object->setWorldTransform(rec.pose);
        m_dynamics->updateSingleAabb(rec.object.get());
        WakeTouching(rec.object.get());
    }
}

void World::AddToBroadphase(ColliderRecord& rec) {
    if (rec.inBroadphase || !rec.object)
        return;
    m_dynamics->addCollisionObject(rec.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rec.inBroadphase = true;
    m_movableDirty = true;
}

void World::RemoveFromBroadphase(ColliderRecord& rec) {
    if (!rec.inBroadphase)
        return;
    WakeTouching(rec.object.get());
    m_dynamics->removeCollisionObject(rec.object.get());
    rec.inBroadphase = false;
    m_movableDirty = true;
}

void World::PlaceTrigger(ColliderRecord& rec) {
    if (!rec.object || rec.body == nullptr)
        return;
    rec.object->setWorldTransform(rec.body->body->getWorldTransform() * rec.body->offsetInverse * rec.pose);
    if (rec.inBroadphase)
        m_dynamics->updateSingleAabb(rec.object.get());
}

void World::WakeTouching(btCollisionObject* object) {
    if (object == nullptr || object->getBroadphaseHandle() == nullptr)
        return;
    btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    btBroadphasePairArray& pairs = m_dynamics->getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphaseProxy* other = nullptr;
        if (pairs[i].m_pProxy0 == proxy)
            other = pairs[i].m_pProxy1;
        else if (pairs[i].m_pProxy1 == proxy)
            other = pairs[i].m_pProxy0;
        if (other == nullptr)
            continue;
        auto* co = static_cast<btCollisionObject*>(other->m_clientObject);
        if (co->getUserIndex() == kBodyObject && !co->isStaticOrKinematicObject())
            co->activate(true);
    }
}

// ---------------------------------------------------------------- bodies

void World::AddBodyToWorld(BodyRecord& rec) {
    if (rec.inWorld)
        return;
    m_dynamics->addRigidBody(rec.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rec.inWorld = true;
    m_movableDirty = true;
    // Adding sets the world's gravity; per-body gravity rules.
    ApplyGravity(rec);
}

void World::RemoveBodyFromWorld(BodyRecord& rec) {
    if (!rec.inWorld)
        return;
    m_dynamics->removeRigidBody(rec.body.get());
    rec.inWorld = false;
    m_movableDirty = true;
}

void World::ApplyGravity(BodyRecord& rec) {
    btRigidBody& b = *rec.body;
    if (rec.owner->m_useGravity) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(ToBt(m_gravity));
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
}

void World::ComputeAutoMass(BodyRecord& rec) {
    const Rigidbody& rb = *rec.owner;
    float total = 0.0f;
    btVector3 weighted(0, 0, 0);
    for (const ColliderRecord* c : rec.solids)
        if (c->shape && c->poseValid) {
            total += c->volume;
            weighted += c->pose.getOrigin() * c->volume;
        }
    if (!(total > 0.0f)) {
        // No shape to go by: a solid ball of 0.5 m radius at the origin.
        rec.autoCenterOfMass = Vec3::Zero();
        float k = 0.1f * rb.m_mass;
        rec.autoInertia = Vec3(k, k, k);
        rec.autoInertiaRotation = Quat::Identity();
        return;
    }
    rec.autoCenterOfMass = FromBt(weighted / total);
    btVector3 com = ToBt(rb.m_explicitCenterOfMass ? rb.m_centerOfMass : rec.autoCenterOfMass);
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const ColliderRecord* c : rec.solids) {
        if (!c->shape || !c->poseValid)
            continue;
        float m = rb.m_mass * c->volume / total;
        btVector3 local;
        c->shape->calculateLocalInertia(m, local);
        const btMatrix3x3& r = c->pose.getBasis();
        btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
        btMatrix3x3 rotated = r * diag * r.transpose();
        btVector3 d = c->pose.getOrigin() - com;
        float d2 = d.length2();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                tensor[i][j] += rotated[i][j] + m * ((i == j ? d2 : 0.0f) - d[i] * d[j]);
    }
    btMatrix3x3 rot;
    tensor.diagonalize(rot, 1e-7f, 32);
    rec.autoInertia = Vec3(tensor[0][0], tensor[1][1], tensor[2][2]);
    btQuaternion q;
    rot.getRotation(q);
    rec.autoInertiaRotation = FromBt(q).Normalized();
}

void World::ApplyMass(BodyRecord& rec) {
    const Rigidbody& rb = *rec.owner;
    btRigidBody& b = *rec.body;
    if (rb.m_kinematic) {
        b.setMassProps(0, btVector3(0, 0, 0));
        b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        Vec3 inertia = rb.m_explicitInertia ? rb.m_inertia : rec.autoInertia;
        b.setMassProps(rb.m_mass, ToBt(inertia));
        b.setCollisionFlags(b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                       btCollisionObject::CF_KINEMATIC_OBJECT));
    }
    b.updateInertiaTensor();
}

void World::RebuildBody(BodyRecord& rec) {
    const Rigidbody& rb = *rec.owner;
    Vec3 objPos;
    Quat objRot;
    ObjectPose(rec, objPos, objRot);
    RemoveBodyFromWorld(rec);

    ComputeAutoMass(rec);
    Vec3 com = rb.m_explicitCenterOfMass ? rb.m_centerOfMass : rec.autoCenterOfMass;
    Quat inertiaRot = rb.m_explicitInertia ? rb.m_inertiaRotation : rec.autoInertiaRotation;
    rec.offset = ToBt(com, inertiaRot.Normalized());
    rec.offsetInverse = Inverse(rec.offset);
    const btTransform& toBody = rec.offsetInverse;

    rec.body->setCollisionShape(&m_emptyShape);
    rec.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec.solids.size()));
    rec.layerBits = 0;
    rec.layerMask = 0;
    int index = 0;
    for (ColliderRecord* c : rec.solids) {
        c->childIndex = -1;
        if (!c->shape || !c->poseValid)
            continue;
        rec.compound->addChildShape(toBody * c->pose, c->shape.get());
        c->childIndex = index++;
        rec.layerBits |= 1u << c->layer;
        rec.layerMask |= m_layerMasks[c->layer];
    }
    if (index > 0)
        rec.body->setCollisionShape(rec.compound.get());
    ApplyMass(rec);

    btTransform pose = ToBt(objPos, objRot) * rec.offset;
    rec.body->setCenterOfMassTransform(pose);
    rec.body->setInterpolationWorldTransform(pose);
    rec.writtenPose = pose;
    rec.shapeDirty = false;
    rec.massDirty = false;
    AddBodyToWorld(rec);
    ApplyBodySettings(rec);
    for (ColliderRecord* t : rec.triggers)
        PlaceTrigger(*t);
}

void World::ApplyBodySettings(BodyRecord& rec) {
    const Rigidbody& rb = *rec.owner;
    btRigidBody& b = *rec.body;
    ApplyGravity(rec);
    b.setDamping(0, 0);
    b.setLinearFactor(ToBt(FactorsOf(rb.m_constraints, false)));
    b.setAngularFactor(ToBt(FactorsOf(rb.m_constraints, true)));
    float speed = std::sqrt(2.0f * std::max(0.0f, rb.m_sleepThreshold));
    b.setSleepingThresholds(speed, speed);
    if (rb.m_kinematic || rb.m_neverSleep || !(rb.m_sleepThreshold > 0.0f)) {
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else if (b.getActivationState() == DISABLE_DEACTIVATION) {
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0);
    }
}

void World::MassPropertiesChanged(BodyRecord& rec) {
    rec.massDirty = true;
    m_structureDirty = true;
}

void World::UpdateMass(BodyRecord& rec) {
    const Rigidbody& rb = *rec.owner;
    ComputeAutoMass(rec);
    Vec3 com = rb.m_explicitCenterOfMass ? rb.m_centerOfMass : rec.autoCenterOfMass;
    Quat inertiaRot = rb.m_explicitInertia ? rb.m_inertiaRotation : rec.autoInertiaRotation;
    if (!(ToBt(com, inertiaRot.Normalized()) == rec.offset)) {
        // The body frame moves: children and pose are laid out again.
        RebuildBody(rec);
        return;
    }
    ApplyMass(rec);
    rec.massDirty = false;
}

void World::KinematicChanged(BodyRecord& rec) {
    // Static and kinematic bodies meet different partners: pairs are found again.
    RemoveBodyFromWorld(rec);
    ApplyMass(rec);
    if (rec.owner->m_kinematic) {
        rec.body->setLinearVelocity(btVector3(0, 0, 0));
        rec.body->setAngularVelocity(btVector3(0, 0, 0));
        rec.body->setInterpolationWorldTransform(rec.body->getWorldTransform());
    }
    AddBodyToWorld(rec);
    ApplyBodySettings(rec);
    rec.body->activate(true);
    for (ColliderRecord* t : rec.triggers)
        if (t->inBroadphase) {
            RemoveFromBroadphase(*t);
            AddToBroadphase(*t);
        }
}

void World::ObjectPose(const BodyRecord& rec, Vec3& position, Quat& rotation) const {
    btTransform obj = rec.body->getWorldTransform() * rec.offsetInverse;
    position = FromBt(obj.getOrigin());
    btQuaternion q;
    obj.getBasis().getRotation(q);
    rotation = FromBt(q).Normalized();
}

void World::Teleport(BodyRecord& rec, const Vec3& position, const Quat& rotation) {
    btTransform pose = ToBt(position, rotation.Normalized()) * rec.offset;
    rec.body->setCenterOfMassTransform(pose);
    rec.body->setInterpolationWorldTransform(pose);
    rec.writtenPose = pose;
    rec.seenPosition = position;
    rec.seenRotation = rotation;
    if (!rec.owner->m_kinematic)
        rec.body->activate(true);
    if (rec.inWorld)
        m_dynamics->updateSingleAabb(rec.body.get());
    for (ColliderRecord* t : rec.triggers)
        PlaceTrigger(*t);
}

void World::SyncBody(BodyRecord& rec) {
    if (rec.shapeDirty)
        RebuildBody(rec);
    else if (rec.massDirty)
        UpdateMass(rec);
    const Transform& t = rec.owner->GetTransform();
    Vec3 p = t.Position();
    Quat q = t.Rotation();
    if (SameBits(p, rec.seenPosition) && SameBits(q, rec.seenRotation))
        return;
    if (!IsFinite(p) || !IsUsableRotation(q)) {
        Log::Error("[Physics] Rigidbody on " + NameOf(*rec.owner) +
                   " was moved to a non-finite pose; the move is ignored");
        rec.seenPosition = p;
        rec.seenRotation = q;
        return;
    }
    Teleport(rec, p, q);
}

void World::ApplyMovesAndForces(BodyRecord& rec, float dt) {
    Rigidbody& rb = *rec.owner;
    if (rb.m_movePosition || rb.m_moveRotation) {
        Vec3 p;
        Quat q;
        ObjectPose(rec, p, q);
        Vec3 targetP = rb.m_movePosition.value_or(p);
        Quat targetQ = rb.m_moveRotation.value_or(q);
        rb.m_movePosition.reset();
        rb.m_moveRotation.reset();
        if (rb.m_kinematic) {
            // The step turns the pose change into the body's velocity.
            btTransform pose = ToBt(targetP, targetQ.Normalized()) * rec.offset;
            rec.body->setWorldTransform(pose);
            rec.body->updateInertiaTensor();
        } else {
            Teleport(rec, targetP, targetQ);
        }
    }
    if (rb.m_kinematic) {
        rb.ClearAdded();
        return;
    }
    btRigidBody& b = *rec.body;
    bool added = !IsZero(rb.m_addedAcceleration) || !IsZero(rb.m_addedVelocity) || !IsZero(rb.m_addedTorque) ||
                 !IsZero(rb.m_addedAngularImpulse) || !IsZero(rb.m_addedAngularAcceleration) ||
                 !IsZero(rb.m_addedAngularVelocity);
    if (added)
        b.activate(true);
    if (b.isActive() && rec.inWorld) {
        btVector3 v = b.getLinearVelocity();
        btVector3 w = b.getAngularVelocity();
        if (rb.m_drag > 0.0f)
            v *= 1.0f / (1.0f + rb.m_drag * dt);
        if (rb.m_angularDrag > 0.0f)
            w *= 1.0f / (1.0f + rb.m_angularDrag * dt);
        if (added) {
            btVector3 dv = ToBt(rb.m_addedAcceleration) * dt + ToBt(rb.m_addedVelocity);
            const btMatrix3x3& invI = b.getInvInertiaTensorWorld();
            btVector3 dw = invI * (ToBt(rb.m_addedTorque) * dt + ToBt(rb.m_addedAngularImpulse)) +
                           ToBt(rb.m_addedAngularAcceleration) * dt + ToBt(rb.m_addedAngularVelocity);
            btVector3 nv = v + dv * b.getLinearFactor();
            btVector3 nw = w + dw * b.getAngularFactor();
            if (IsFinite(FromBt(nv)) && IsFinite(FromBt(nw))) {
                v = nv;
                w = nw;
            } else {
                Log::Error("[Physics] Rigidbody on " + NameOf(rb) +
                           ": the forces added for this step overflow; they are dropped");
            }
        }
        b.setLinearVelocity(v);
        b.setAngularVelocity(w);
    }
    rb.ClearAdded();
    rec.stepVelocity = b.getLinearVelocity();
}

void World::WriteBack(BodyRecord& rec) {
    if (!rec.inWorld)
        return;
    const btTransform& pose = rec.body->getWorldTransform();
    if (pose == rec.writtenPose)
        return;
    Vec3 p;
    Quat q;
    ObjectPose(rec, p, q);
    Vec3 v = FromBt(rec.body->getLinearVelocity());
    Vec3 w = FromBt(rec.body->getAngularVelocity());
    if (!IsFinite(p) || !IsUsableRotation(q) || !IsFinite(v) || !IsFinite(w)) {
        // Finite inputs can still overflow; the game never sees the result.
        Log::Error("[Physics] Rigidbody on " + NameOf(*rec.owner) +
                   " left the finite range; it is put back at rest where it was");
        rec.body->setLinearVelocity(btVector3(0, 0, 0));
        rec.body->setAngularVelocity(btVector3(0, 0, 0));
        rec.body->setCenterOfMassTransform(rec.writtenPose);
        rec.body->setInterpolationWorldTransform(rec.writtenPose);
        for (ColliderRecord* t : rec.triggers)
            PlaceTrigger(*t);
        return;
    }
    rec.writtenPose = pose;
    Transform& t = rec.owner->GetTransform();
    t.SetPositionAndRotation(p, q);
    rec.seenPosition = t.Position();
    rec.seenRotation = t.Rotation();
}

// ---------------------------------------------------------------- step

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

// ---------------------------------------------------------------- settings

void World::SetGravity(const Vec3& gravity) {
    m_gravity = gravity;
    m_dynamics->setGravity(ToBt(gravity));
    // The world only updates awake bodies; sleeping ones would wake with the old value.
    for (auto& b : m_bodies)
        ApplyGravity(*b);
}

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
    if (sa.body != nullptr && sa.body == sb.body)
        return false;
    if ((sa.bits & sb.mask) == 0)
        return false;
    if (sa.trigger || sb.trigger)
        return sa.body != nullptr || sb.body != nullptr;
    return sa.dynamic || sb.dynamic;
}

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

btTransform World::ColliderWorldPose(const ColliderRecord& rec) const {
    if (rec.body == nullptr)
        return rec.pose;
    return rec.body->body->getWorldTransform() * rec.body->offsetInverse * rec.pose;
}

} // namespace Platform::PhysicsInternal
