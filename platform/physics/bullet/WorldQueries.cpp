#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include <xmmintrin.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/Shapes.h"
#include "platform/physics/bullet/LineRays.h"
#include "platform/physics/bullet/RayLanes.h"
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

// WorldNormal and MakeHit inline: out of line, each stored its result in parts that the next
// step then read whole, and waited for the stores.
[[gnu::always_inline]] inline btVector3 WorldNormal(const btVector3& n, bool inWorld, const btCollisionObject* o) {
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

    // What addSingleResult keeps for a hit on a collider that is a Bullet object of its own,
    // with a normal already in the world, nearer than every hit so far.
    void Take(ColliderRecord* c, const btVector3& normalWorld, btScalar fraction, const btCollisionObject* o) {
        m_collider = c;
        m_normal = normalWorld;
        m_normalInWorld = true;
        m_closestHitFraction = fraction;
        m_collisionObject = o;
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

[[gnu::always_inline]] inline void FillHit(const QueryHit& h, const btVector3& from, const btVector3& to,
                                          float length, RaycastHit& out) {
    out.point = FromBt(from.lerp(to, h.fraction));
    out.normal = FromBt(h.normal);
    out.distance = h.fraction * length;
    out.collider = h.collider->owner;
}

[[gnu::always_inline]] inline RaycastHit MakeHit(const QueryHit& h, const btVector3& from, const btVector3& to,
                                                float length) {
    RaycastHit out;
    FillHit(h, from, to, length, out);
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
    btVector3 rayFrom, rayTo;
    float length = 0.0f;
    if (!LineEnds(from, to, rayFrom, rayTo, length))
        return std::nullopt;
    return ClosestHit(rayFrom, rayTo, length, filter);
}

namespace {

// The broadphase leaves a query box touches that the filter may pass, in the order a ray walk
// of the broadphase meets them (both trees, the moving one first; in each the second child
// before the first), with the leaf boxes the walk tests.
struct Candidates : btDbvt::ICollide {
    explicit Candidates(const FilteredRayCallback& filter) : m_filter(filter) {}
    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        if (!m_filter.needsCollision(proxy))
            return;
        if (count == kMax) {
            overflow = true;
            return;
        }
        objects[count] = static_cast<btCollisionObject*>(proxy->m_clientObject);
        leaves[count] = leaf;
        ++count;
    }

    static constexpr int kMax = 64;
    btCollisionObject* objects[kMax];  // the first count are set
    const btDbvtNode* leaves[kMax];
    int count = 0;
    bool overflow = false;

private:
    const FilteredRayCallback& m_filter;
};

// What btCollisionWorld::rayTestSingle does for a plain triangle mesh: the ray in the mesh's
// frame, each triangle hit turned back into the world and passed on; without its set-up for
// the other kinds of shape.
class MeshRay final : public btTriangleRaycastCallback {
public:
    // `own` is the collider when the object is one of its own: the closest-hit callback takes
    // each of its hits (each is nearer than the last), so only the last is kept, and handed on
    // once by Deliver.
    MeshRay(const btVector3& from, const btVector3& to, ClosestRayCallback& result, const btCollisionObject& object,
            const btTransform& pose, ColliderRecord* own)
        : btTriangleRaycastCallback(from, to, result.m_flags), m_result(result), m_object(object), m_pose(pose),
          m_own(own) {}

    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId, int triangleIndex) override {
        if (m_own != nullptr) {
            m_lastNormal = hitNormalLocal;
            m_found = true;
            return hitFraction;
        }
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = partId;
        shapeInfo.m_triangleIndex = triangleIndex;
        btVector3 hitNormalWorld = m_pose.getBasis() * hitNormalLocal;
        btCollisionWorld::LocalRayResult rayResult(&m_object, &shapeInfo, hitNormalWorld, hitFraction);
        return m_result.addSingleResult(rayResult, true);
    }

    void Deliver() {
        if (m_found)
            m_result.Take(m_own, m_pose.getBasis() * m_lastNormal, m_hitFraction, &m_object);
    }

private:
    ClosestRayCallback& m_result;
    const btCollisionObject& m_object;
    const btTransform& m_pose;
    ColliderRecord* m_own;
    btVector3 m_lastNormal{0, 0, 0};
    bool m_found = false;
};

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

// A pose whose basis has ones on its diagonal and zeros (of either sign) elsewhere, and a zero
// origin. Its inverse takes a point none of whose coordinates is zero to the very same bits:
// each is x * 1 plus zeros. (A zero coordinate can come out with the other sign.)
// Which of x, y and z equal the same of `want` (a bit each; the fourth float is ignored).
int EqualParts(const btVector3& v, __m128 want) {
    return _mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(v.m_floats), want)) & 7;
}

bool Unmoved(const btTransform& pose) {
    const btMatrix3x3& b = pose.getBasis();
    return EqualParts(b[0], _mm_setr_ps(1, 0, 0, 0)) == 7 && EqualParts(b[1], _mm_setr_ps(0, 1, 0, 0)) == 7 &&
           EqualParts(b[2], _mm_setr_ps(0, 0, 1, 0)) == 7 && EqualParts(pose.getOrigin(), _mm_setzero_ps()) == 7;
}

bool NoZero(const btVector3& v) { return EqualParts(v, _mm_setzero_ps()) == 0; }

// `world` holds the terms of the ray in the world, which a mesh whose frame leaves the ray's
// ends as they are shares.
void RayTestOne(const btVector3& from, const btVector3& to, btCollisionObject& object, ClosestRayCallback& cb,
                const RaySetup& world) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from),
                                        btTransform(btMatrix3x3::getIdentity(), to), &object, shape, pose, cb);
        return;
    }
    const btTransform toLocal = pose.inverse();
    const btVector3 fromLocal = toLocal * from;
    const btVector3 toPointLocal = toLocal * to;
    ColliderRecord* own = object.getUserIndex() == kColliderObject
                              ? static_cast<ColliderRecord*>(object.getUserPointer())
                              : nullptr;
    MeshRay ray(fromLocal, toPointLocal, cb, object, pose, own);
    ray.m_hitFraction = cb.m_closestHitFraction;
    if (own != nullptr && own->rays && own->rays->Shape() == shape) {
        const bool same = SameBits(fromLocal, from) && SameBits(toPointLocal, to);
        own->rays->Cast(ray, fromLocal, toPointLocal, same ? world : RaySetup::Of(fromLocal, toPointLocal));
    } else {
        const_cast<btBvhTriangleMeshShape*>(static_cast<const btBvhTriangleMeshShape*>(shape))
            ->performRaycast(&ray, fromLocal, toPointLocal);
    }
    ray.Deliver();
}


// A callback per line, built only for the lines that are cast: an array of optionals is
// cleared whole (a long string store) on every call. cb[i] is null for a line not cast.
template <int N>
struct LineCallbacks {
    union Slot {
        Slot() {}
        ~Slot() {}
        ClosestRayCallback cb;
    };
    Slot slots[N];
    ClosestRayCallback* cb[N] = {};

    LineCallbacks() = default;
    LineCallbacks(const LineCallbacks&) = delete;
    LineCallbacks& operator=(const LineCallbacks&) = delete;
    ~LineCallbacks() {
        for (ClosestRayCallback* c : cb)
            if (c != nullptr)
                c->~ClosestRayCallback();
    }
    ClosestRayCallback& Emplace(int i, const World& world, const QueryFilter& filter) {
        cb[i] = new (&slots[i].cb) ClosestRayCallback(world, filter);
        return *cb[i];
    }
};

// The lines (by index) that meet a scanned mesh table which is a collider of its own, four
// at a time: each as RayTestOne would cast it. False (nothing done) for any other object.
bool MeshTogether(btCollisionObject& object, const Line* lines, const RaySetup* setups, const RayLanes* lanes,
                  ClosestRayCallback* const* cbs, const int* which, int n) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE || object.getUserIndex() != kColliderObject)
        return false;
    auto* own = static_cast<ColliderRecord*>(object.getUserPointer());
    if (!own->rays || own->rays->Shape() != shape || !own->rays->Scanned())
        return false;
    const btTransform& pose = object.getWorldTransform();
    const bool unmoved = Unmoved(pose);
    btTransform toLocal;
    bool inverted = false;
    auto inMesh = [&](const btVector3& p) {
        if (!inverted) {
            toLocal = pose.inverse();
            inverted = true;
        }
        return toLocal * p;
    };
    const unsigned int flags = (*cbs[which[0]]).m_flags;
    MeshRayTable::Rays rays;
    RaySetup local[4];
    int lane[4];
    bool asLines = true;  // each ray is the line of its lane, in the mesh's frame unchanged
    auto cast = [&] {
        // Lines 0 to 3 as they are: their lanes are the rays'.
        rays.lanes = rays.count == 4 && asLines && lane[0] == 0 && lane[1] == 1 && lane[2] == 2 && lane[3] == 3
                         ? &lanes[0]
                         : nullptr;
        own->rays->CastTogether(rays, flags);
        for (int r = 0; r < rays.count; ++r)
            if (rays.found[r])
                cbs[lane[r]]->Take(own, pose.getBasis() * rays.normal[r], rays.hitFraction[r], &object);
        rays.count = 0;
        asLines = true;
    };
    for (int j = 0; j < n; ++j) {
        const int i = which[j];
        const int r = rays.count;
        const RaySetup* setup = &setups[i];  // finite, as every walking line's
        bool same = unmoved && NoZero(lines[i].from) && NoZero(lines[i].to);
        if (same) {
            rays.from[r] = lines[i].from;
            rays.to[r] = lines[i].to;
        } else {
            rays.from[r] = inMesh(lines[i].from);
            rays.to[r] = inMesh(lines[i].to);
            same = SameBits(rays.from[r], lines[i].from) && SameBits(rays.to[r], lines[i].to);
        }
        const btVector3& fromLocal = rays.from[r];
        const btVector3& toPointLocal = rays.to[r];
        asLines = asLines && same;
        if (!same) {
            local[r] = RaySetup::Of(fromLocal, toPointLocal);
            setup = &local[r];
        }
        if (setup != &setups[i] && !setup->Finite()) {
            // Left to Bullet's own walk, as Cast leaves it.
            RayTestOne(lines[i].from, lines[i].to, object, *cbs[i], setups[i]);
            continue;
        }
        rays.setup[r] = setup;
        rays.hitFraction[r] = cbs[i]->m_closestHitFraction;
        lane[r] = i;
        if (++rays.count == 4)
            cast();
    }
    if (rays.count > 0)
        cast();
    return true;
}

} // namespace

void World::Linecasts(const Vec3* from, const Vec3* to, int count, const QueryFilter& filter,
                      std::optional<RaycastHit>* hits) {
    constexpr int kMaxLines = 8;
    if (count > kMaxLines) {
        for (int i = 0; i < count; ++i)
            hits[i] = Linecast(from[i], to[i], filter);
        return;
    }
    Line lines[kMaxLines];
    RaySetup setups[kMaxLines];
    bool ready[kMaxLines];  // ends and setup worked out side by side
    RayLanes lanes[kMaxLines / 4];
    // The box around the lines' ends (its zeros' signs do not matter: it is only compared and
    // padded).
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (int i = 0; i < count; i += 4)
        EndsTogether(from + i, to + i, std::min(4, count - i), lines + i, setups + i, ready + i, lanes[i / 4], lo,
                     hi);
    btScalar reach = 0.0f;
    int unready = 0;  // a bit per line worked out on its own
    for (int i = 0; i < count; ++i) {
        hits[i].reset();
        Line& l = lines[i];
        if (ready[i])
            continue;
        unready |= 1 << i;
        l.usable = LineEnds(from[i], to[i], l.from, l.to, l.length);
        if (!l.usable)
            continue;
        lo.setMin(l.from);
        lo.setMin(l.to);
        hi.setMax(l.from);
        hi.setMax(l.to);
    }
    // The largest coordinate size of any end: on each axis the lowest or the highest.
    for (int k = 0; k < 3 && hi.x() >= lo.x(); ++k)
        reach = std::max(reach, std::max(std::fabs(lo[k]), std::fabs(hi[k])));
    PrepareQueries();

    // One walk of the broadphase for a box around every line, a little larger than the lines so
    // that no rounding of a line's own box test can reach a leaf outside it.
    ClosestRayCallback probe(*this, filter);
    Candidates candidates(probe);
    btDbvtBroadphase* broadphase = m_broadphase.get();
    if (hi.x() >= lo.x()) {
        const btScalar margin = 0.05f + 1e-4f * reach;
        const btVector3 pad(margin, margin, margin);
        const btDbvtVolume box = btDbvtVolume::FromMM(lo - pad, hi + pad);
        for (btDbvt& tree : broadphase->m_sets)
            if (tree.m_root != nullptr)
                tree.collideTV(tree.m_root, box, candidates);
    }
    const bool walked = !candidates.overflow;

    // What btCollisionWorld::rayTest does for each line over the candidates: the same ray
    // set-up and box test as its broadphase walk, the same exact test per object, and the same
    // stop once a hit lies at the very start. Each line meets the candidates in their order on
    // its own, so the candidates are taken one at a time for all the lines, and a mesh takes
    // several lines at once. A line whose direction has a component so small that its inverse
    // overflows is left to Bullet's walk, as are all where the candidates overflowed.
    LineCallbacks<kMaxLines> callbacks;
    ClosestRayCallback** cbs = callbacks.cb;
    bool walking[kMaxLines] = {};
    for (int i = 0; i < count; ++i) {
        const Line& l = lines[i];
        if (!l.usable)
            continue;
        ClosestRayCallback& cb = callbacks.Emplace(i, *this, filter);
        if (walked) {
            if (!ready[i])
                setups[i] = RaySetup::Of(l.from, l.to);
            walking[i] = ready[i] || setups[i].Finite();
        }
        if (!walking[i])
            m_dynamics->rayTest(l.from, l.to, cb);
    }
    // The walking lines' box tests, four at a time: their lanes as worked out, unless one of
    // them was worked out on its own.
    for (int g = 0; g * 4 < count && candidates.count > 0; ++g) {
        if (((unready >> (4 * g)) & 15) == 0)
            continue;
        bool asWorkedOut = true;
        const btVector3* starts[4] = {};
        const btVector3* ends[4] = {};
        const RaySetup* terms[4] = {};
        for (int r = 0; r < 4 && g * 4 + r < count; ++r)
            if (walking[g * 4 + r]) {
                asWorkedOut = asWorkedOut && ready[g * 4 + r];
                starts[r] = &lines[g * 4 + r].from;
                ends[r] = &lines[g * 4 + r].to;
                terms[r] = &setups[g * 4 + r];
            }
        if (!asWorkedOut)
            lanes[g] = RayLanes::Of(starts, ends, terms);
    }
    for (int k = 0; k < candidates.count; ++k) {
        // A box the ray meets holds every box around it, so the walk reaches the leaf exactly
        // when the leaf's own box passes.
        const btVector3 bounds[2] = {candidates.leaves[k]->volume.Mins(), candidates.leaves[k]->volume.Maxs()};
        int passing = 0;
        for (int g = 0; g * 4 < count; ++g)
            passing |= RayBoxes(lanes[g], bounds) << (4 * g);
        int which[kMaxLines];
        int n = 0;
        for (int i = 0; i < count; ++i) {
            if (!walking[i])
                continue;
            if (cbs[i]->m_closestHitFraction == btScalar(0.f)) {
                walking[i] = false;
                continue;
            }
            if ((passing >> i) & 1)
                which[n++] = i;
        }
        if (n == 0 || MeshTogether(*candidates.objects[k], lines, setups, lanes, cbs, which, n))
            continue;
        for (int j = 0; j < n; ++j) {
            const int i = which[j];
            RayTestOne(lines[i].from, lines[i].to, *candidates.objects[k], *cbs[i], setups[i]);
        }
    }
    for (int i = 0; i < count; ++i)
        if (cbs[i] && cbs[i]->Found())
            FillHit(cbs[i]->Hit(), lines[i].from, lines[i].to, lines[i].length, hits[i].emplace());  // in place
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
