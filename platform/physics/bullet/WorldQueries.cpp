#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/Shapes.h"
#include "platform/physics/bullet/World.h"

namespace Platform::PhysicsInternal {

namespace {

bool Accepts(const ColliderRecord& c, const QueryFilter& f) {
    if (((f.layerMask >> c.layer) & 1u) == 0)
        return false;
    if (c.trigger && !f.includeTriggers)
        return false;
    if (f.ignoreBody != nullptr && c.body != nullptr && c.body->owner == f.ignoreBody)
        return false;
    return std::find(f.ignoreColliders.begin(), f.ignoreColliders.end(), c.owner) == f.ignoreColliders.end();
}

// Whole Bullet objects the filter may pass; each collider is checked when hit.
bool ObjectMayPass(const btCollisionObject* o, const QueryFilter& f) {
    if (o->getUserIndex() == kBodyObject) {
        auto* body = static_cast<const BodyRecord*>(o->getUserPointer());
        return (body->layerBits & f.layerMask) != 0 && body->owner != f.ignoreBody;
    }
    if (o->getUserIndex() == kColliderObject)
        return Accepts(*static_cast<const ColliderRecord*>(o->getUserPointer()), f);
    return false;
}

struct QueryHit {
    ColliderRecord* collider = nullptr;
    float fraction = 1.0f;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
};

btVector3 WorldNormal(const btVector3& n, bool inWorld, const btCollisionObject* o) {
    btVector3 w = inWorld ? n : o->getWorldTransform().getBasis() * n;
    float len = w.length();
    return len > 0.0f ? w / len : w;
}

// The filter's collider behind a ray result, or null when the filter leaves it out.
ColliderRecord* AcceptedCollider(const World& world, const btCollisionWorld::LocalRayResult& r, const QueryFilter& f) {
    // A collider that is a Bullet object of its own passed the filter in needsCollision.
    if (r.m_collisionObject->getUserIndex() == kColliderObject)
        return static_cast<ColliderRecord*>(r.m_collisionObject->getUserPointer());
    int index = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = world.ColliderAt(r.m_collisionObject, index);
    return c != nullptr && Accepts(*c, f) ? c : nullptr;
}

class FilteredRayCallback : public btCollisionWorld::RayResultCallback {
public:
    FilteredRayCallback(const World& world, const QueryFilter& filter) : m_world(world), m_filter(filter) {
        // The default sub-simplex cast drifts by a fraction of the shape's size on large boxes.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), m_filter);
    }

protected:
    const World& m_world;
    const QueryFilter& m_filter;
};

// The nearest hit. Its normal is turned and normalised once, for the hit that is kept.
class ClosestRayCallback final : public FilteredRayCallback {
public:
    using FilteredRayCallback::FilteredRayCallback;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRecord* c = AcceptedCollider(m_world, r, m_filter);
        if (c == nullptr)
            return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction || m_collider == nullptr) {
            m_collider = c;
            m_normal = r.m_hitNormalLocal;
            m_normalInWorld = normalInWorldSpace;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
        }
        return r.m_hitFraction;
    }

    bool Found() const { return m_collider != nullptr; }
    QueryHit Hit() const {
        return {m_collider, m_closestHitFraction, btVector3(0, 0, 0),
                WorldNormal(m_normal, m_normalInWorld, m_collisionObject)};
    }

private:
    ColliderRecord* m_collider = nullptr;
    btVector3 m_normal{0, 0, 0};
    bool m_normalInWorld = true;
};

// Every hit, one per collider: a mesh can be crossed at several triangles.
class AllRayCallback final : public FilteredRayCallback {
public:
    using FilteredRayCallback::FilteredRayCallback;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRecord* c = AcceptedCollider(m_world, r, m_filter);
        if (c == nullptr)
            return m_closestHitFraction;
        QueryHit hit{c, r.m_hitFraction, btVector3(0, 0, 0),
                     WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_collisionObject)};
        auto it = std::find_if(hits.begin(), hits.end(), [c](const QueryHit& h) { return h.collider == c; });
        if (it == hits.end())
            hits.push_back(hit);
        else if (hit.fraction < it->fraction)
            *it = hit;
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }

    std::vector<QueryHit> hits;
};

class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const World& world, const QueryFilter& filter) : m_world(world), m_filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), m_filter);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* c = m_world.ColliderAt(r.m_hitCollisionObject, index);
        if (c == nullptr || !Accepts(*c, m_filter))
            return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction || !hit.collider) {
            hit = {c, r.m_hitFraction, r.m_hitPointLocal,
                   WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_hitCollisionObject)};
            m_closestHitFraction = r.m_hitFraction;
        }
        return r.m_hitFraction;
    }

    QueryHit hit;

private:
    const World& m_world;
    const QueryFilter& m_filter;
};

// A ray's end points, or false (logged) for unusable input.
bool RayEnds(const Vec3& origin, const Vec3& direction, float maxDistance, const char* what, btVector3& from,
             btVector3& to, float& length) {
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Error(std::string("[Physics] ") + what + " refused a non-finite origin, direction or distance");
        return false;
    }
    Vec3 dir = direction.Normalized();
    length = std::min(maxDistance, kMaxQueryDistance);
    if (IsZero(dir) || !(length > 0.0f))
        return false;
    from = ToBt(origin);
    to = ToBt(origin + dir * length);
    return true;
}

RaycastHit MakeHit(const QueryHit& h, const btVector3& from, const btVector3& to, float length) {
    RaycastHit out;
    out.point = FromBt(from.lerp(to, h.fraction));
    out.normal = FromBt(h.normal);
    out.distance = h.fraction * length;
    out.collider = h.collider->owner;
    return out;
}

} // namespace

std::optional<RaycastHit> World::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                         const QueryFilter& filter) {
    btVector3 from, to;
    float length = 0.0f;
    if (!RayEnds(origin, direction, maxDistance, "Raycast", from, to, length))
        return std::nullopt;
    return ClosestHit(from, to, length, filter);
}

std::optional<RaycastHit> World::Linecast(const Vec3& from, const Vec3& to, const QueryFilter& filter) {
    // The same ends as Raycast(from, to - from, |to - from|), with one square root.
    Vec3 d = to - from;
    float m = d.Magnitude();
    if (!IsFinite(from) || !IsFinite(d) || std::isnan(m)) {
        Log::Error("[Physics] Raycast refused a non-finite origin, direction or distance");
        return std::nullopt;
    }
    Vec3 dir = m > 1e-5f ? Vec3(d.x / m, d.y / m, d.z / m) : Vec3::Zero();
    float length = std::min(m, kMaxQueryDistance);
    if (IsZero(dir) || !(length > 0.0f))
        return std::nullopt;
    return ClosestHit(ToBt(from), ToBt(from + dir * length), length, filter);
}

std::optional<RaycastHit> World::ClosestHit(const btVector3& from, const btVector3& to, float length,
                                            const QueryFilter& filter) {
    PrepareQueries();
    ClosestRayCallback cb(*this, filter);
    m_dynamics->rayTest(from, to, cb);
    if (!cb.Found())
        return std::nullopt;
    return MakeHit(cb.Hit(), from, to, length);
}

std::vector<RaycastHit> World::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                          const QueryFilter& filter) {
    std::vector<RaycastHit> out;
    btVector3 from, to;
    float length = 0.0f;
    if (!RayEnds(origin, direction, maxDistance, "RaycastAll", from, to, length))
        return out;
    PrepareQueries();
    AllRayCallback cb(*this, filter);
    m_dynamics->rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const QueryHit& a, const QueryHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
    });
    for (const QueryHit& h : cb.hits)
        out.push_back(MakeHit(h, from, to, length));
    return out;
}

std::optional<RaycastHit> World::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                            float maxDistance, const QueryFilter& filter) {
    btVector3 from, to;
    float length = 0.0f;
    if (!RayEnds(origin, direction, maxDistance, "SphereCast", from, to, length))
        return std::nullopt;
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        Log::Error("[Physics] SphereCast refused a radius of " + std::to_string(radius));
        return std::nullopt;
    }
    PrepareQueries();
    btSphereShape sphere(radius);
    SweepCallback cb(*this, filter);
    m_dynamics->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                btTransform(btQuaternion::getIdentity(), to), cb, 0.0f);
    if (cb.hit.collider == nullptr)
        return std::nullopt;
    RaycastHit out;
    out.point = FromBt(cb.hit.point);
    out.normal = FromBt(cb.hit.normal);
    out.distance = cb.hit.fraction * length;
    out.collider = cb.hit.collider->owner;
    return out;
}

std::optional<RaycastHit> World::RaycastCollider(const Collider& collider, const Vec3& origin, const Vec3& direction,
                                                 float maxDistance) {
    btVector3 from, to;
    float length = 0.0f;
    if (!RayEnds(origin, direction, maxDistance, "Collider.Raycast", from, to, length))
        return std::nullopt;
    PrepareQueries();
    ColliderRecord* rec = collider.m_record;
    if (rec == nullptr || !rec->shape)
        return std::nullopt;
    bool placed = rec->inBroadphase || (rec->body != nullptr && !rec->trigger && rec->childIndex >= 0);
    if (!placed)
        return std::nullopt;
    btCollisionObject* object = rec->object && rec->inBroadphase ? rec->object.get() : rec->body->body.get();
    btTransform pose = ColliderWorldPose(*rec);

    struct One : btCollisionWorld::RayResultCallback {
        One() { m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
            if (r.m_hitFraction < m_closestHitFraction) {
                m_closestHitFraction = r.m_hitFraction;
                m_collisionObject = r.m_collisionObject;
                normal = r.m_hitNormalLocal;
                normalInWorld = inWorld;
            }
            return r.m_hitFraction;
        }
        btVector3 normal{0, 0, 0};
        bool normalInWorld = true;
    } cb;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), object, rec->shape.get(), pose, cb);
    if (!cb.hasHit())
        return std::nullopt;
    btVector3 n = cb.normalInWorld ? cb.normal : pose.getBasis() * cb.normal;
    QueryHit h{rec, cb.m_closestHitFraction, btVector3(0, 0, 0), n.length() > 0.0f ? n.normalized() : n};
    return MakeHit(h, from, to, length);
}

Bounds World::ColliderBounds(const Collider& collider) {
    PrepareQueries();
    ColliderRecord* rec = collider.m_record;
    if (rec == nullptr || !rec->built)
        return Bounds(collider.GetTransform().Position(), Vec3::Zero());
    return ShapeBounds(collider, ColliderWorldPose(*rec), rec->builtScale);
}

} // namespace Platform::PhysicsInternal
