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

class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const World& world, const QueryFilter& filter, bool all) : m_world(world), m_filter(filter), m_all(all) {
        // The default sub-simplex cast drifts by a fraction of the shape's size on large boxes.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), m_filter);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* c = m_world.ColliderAt(r.m_collisionObject, index);
        if (c == nullptr || !Accepts(*c, m_filter))
            return m_closestHitFraction;
        QueryHit hit{c, r.m_hitFraction, btVector3(0, 0, 0), WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_collisionObject)};
        if (m_all) {
            // One hit per collider: a mesh can be crossed at several triangles.
            auto it = std::find_if(hits.begin(), hits.end(), [c](const QueryHit& h) { return h.collider == c; });
            if (it == hits.end())
                hits.push_back(hit);
            else if (hit.fraction < it->fraction)
                *it = hit;
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;
        }
        if (r.m_hitFraction < m_closestHitFraction || hits.empty()) {
            hits.assign(1, hit);
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
        }
        return r.m_hitFraction;
    }

    std::vector<QueryHit> hits;

private:
    const World& m_world;
    const QueryFilter& m_filter;
    bool m_all;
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
    PrepareQueries();
    RayCallback cb(*this, filter, false);
    m_dynamics->rayTest(from, to, cb);
    if (cb.hits.empty())
        return std::nullopt;
    return MakeHit(cb.hits.front(), from, to, length);
}

std::vector<RaycastHit> World::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                          const QueryFilter& filter) {
    std::vector<RaycastHit> out;
    btVector3 from, to;
    float length = 0.0f;
    if (!RayEnds(origin, direction, maxDistance, "RaycastAll", from, to, length))
        return out;
    PrepareQueries();
    RayCallback cb(*this, filter, true);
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
