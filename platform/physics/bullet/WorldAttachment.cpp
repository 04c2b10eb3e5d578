/*
 * Brings one collider at a time in line with the scene tree: Resolve finds its body, then
 * SyncCollider rebuilds the shape if needed, computes the pose and updates Bullet. A solid
 * collider on a body only marks that body's compound dirty, while static and trigger colliders get
 * a collision object of their own. What a pass read is kept in the record (chain, placement,
 * scales, local poses), so that ColliderUnchanged can tell that the next pass has nothing to do.
 * The stored chain may be followed only after ChainChanged has matched it against the live tree.
 */
#include "platform/physics/bullet/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/Shapes.h"

// Which body each collider belongs to, its shape and its placement, kept in step with the tree.
namespace Platform::PhysicsInternal {

namespace {

// Matrix of a local pose, scale included.
Mat4 LocalMatrix(const Transform& t) { return Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale()); }

// Bit for bit, a column at a time (run for every static collider every step).
bool SameMatrix(const Mat4& a, const Mat4& b) {
    // Both comparisons below read the matrix as 16 packed floats.
    static_assert(sizeof(a.m) == 16 * sizeof(float));
#if defined(__SSE2__)
    // Differing bits of the four columns pile up in diff, so the mask is 0xffff only if no bit
    // differs. Comparing bits makes a NaN equal to the same NaN, so a broken matrix that stays put
    // counts as unchanged; 0 and -0 count as different.
    __m128i diff = _mm_setzero_si128();
    for (int i = 0; i < 16; i += 4)
        diff = _mm_or_si128(diff, _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a.m + i)),
                                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.m + i))));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(diff, _mm_setzero_si128())) == 0xffff;
#else
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
#endif
}

// The tolerance is relative above 1 and absolute below: 0.0002 for a scale of 200, 0.000001 for
// 0.5. It keeps rounding in a recomputed scale from rebuilding the shape. A NaN would pass as
// equal, so SyncCollider turns non-finite scales away first.
bool SameScale(const Vec3& a, const Vec3& b) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-6f * std::max(1.0f, std::fabs(b[i])))
            return false;
    return true;
}

// The list must already be sorted; 5 goes between 3 and 9. The order then depends on ids, not on
// when colliders were attached.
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

// The nearest Rigidbody wins, starting at the collider's own object. One without a record in this
// world is passed over and the climb goes on, up to the root if need be, which leaves the collider
// static.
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
    // Stored even when the body stays the same, since the objects in between may have changed.
    rec.chain = std::move(chain);
    if (rec.resolved && found == rec.body && trigger == rec.trigger)
        return;
    // Detach picks the list to erase from by the old rec.trigger and rec.body, so it must run
    // before they are overwritten.
    Detach(rec);
    RemoveFromBroadphase(rec);
    rec.body = found;
    rec.trigger = trigger;
    if (found != nullptr) {
        InsertById(trigger ? found->triggers : found->solids, &rec);
        if (!trigger)
            found->shapeDirty = true;
    }
    // The shape depends on the attachment (a solid on a body is forced convex) and the pose
    // changes frame, so both must be made anew.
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

// Stored links are only compared, never followed, so stale ones do no harm. If the live tree is
// shorter, t becomes null, differs from the next link and ends the loop. A Rigidbody gained or
// lost on an unchanged chain is not noticed here; that takes m_resolveAll.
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

// Call only once ChainChanged has returned false, because this follows the stored pointers. For an
// attached collider the world position of the body does not count, so a body in motion does not
// make its colliders look changed.
bool World::PlacementInputsSame(const ColliderRecord& rec) const {
    if (rec.body == nullptr) {
        const Transform& t = *rec.chain.front();  // its own, as ChainChanged saw
        return SameMatrix(t.LocalToWorld(), rec.placement) && SameBits(t.LossyScale(), rec.placedScale);
    }
    if (!SameBits(rec.chain.back()->LossyScale(), rec.placedScale))
        return false;
    // The last link is the body's own object, whose local pose has no part in the placement. A
    // chain of three has two stored poses; a chain of one has none.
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
        // The matrix of a static collider is already kept in rec.placement, so only its scale is
        // stored here.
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
    // The order of the tests matters: resolved guarantees a filled chain, and ChainChanged vouches
    // for its pointers before PlacementInputsSame follows them.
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
            // Runs from just below the body down to the collider. For the chain [own, mid, body]
            // it starts with mid and multiplies by own, giving Scale(body) * mid * own.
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
    // Done before the early returns, so the next pass compares against what this one read, even
    // for a collider that is left out.
    KeepPlacementInputs(rec);

    // Must be worked out before rec.placement is overwritten below.
    bool moved = !rec.built || !SameMatrix(placement, rec.placement);
    if (!IsFinite(scale)) {
        // No shape is built from it; said once per change.
        if (rec.poseValid || !SameMatrix(placement, rec.placement)) {
            Log::Error("[Physics] Collider on " + NameOf(*rec.owner) + " has a non-finite scale; it is left out");
            if (rec.body != nullptr && !rec.trigger)
                rec.body->shapeDirty = true;
        }
        // Keeping the bad matrix silences the error while nothing changes, and makes a later good
        // one count as moved, which validates the pose again.
        rec.placement = placement;
        rec.poseValid = false;
        RemoveFromBroadphase(rec);
        return;
    }
    bool rebuild = !rec.built || rec.builtVersion != rec.owner->m_shapeVersion || !SameScale(scale, rec.builtScale);

    if (rebuild) {
        bool forceConvex = rec.body != nullptr && !rec.trigger;
        // Tied to the shape version, so a rebuild for a new scale alone does not repeat the
        // warning.
        if (auto* mesh = dynamic_cast<const MeshCollider*>(rec.owner);
            mesh != nullptr && forceConvex && !mesh->Convex() && rec.builtVersion != rec.owner->m_shapeVersion)
            Log::Warning("[Physics] MeshCollider on " + NameOf(*rec.owner) +
                         " moves with a Rigidbody: its convex hull is used");
        // The collision object still points at the old shape, so it leaves Bullet before the swap
        // and is added again below with the new one.
        RemoveFromBroadphase(rec);
        BuiltShape built = BuildShape(*rec.owner, scale, forceConvex);
        // A compound may still hold the old shape until its body is rebuilt below.
        if (rec.shape)
            m_retiredShapes.push_back(std::move(rec.shape));
        if (rec.mesh)
            m_retiredMeshes.push_back(std::move(rec.mesh));
        rec.shape = std::move(built.shape);
        rec.mesh = std::move(built.mesh);
        // The old table describes the old triangles. Only a triangle mesh gets a new one, and the
        // type check is what makes the cast valid.
        rec.rays.reset();
        if (rec.shape && rec.shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
            rec.rays = MeshRayTable::Build(static_cast<btBvhTriangleMeshShape&>(*rec.shape));
        rec.volume = built.volume;
        // The contact and layer callbacks find the collider through this pointer.
        if (rec.shape)
            rec.shape->setUserPointer(&rec);
        rec.builtScale = scale;
        rec.builtVersion = rec.owner->m_shapeVersion;
        rec.built = true;
        // The centre can change with the shape while the matrix stays the same, so the pose is
        // computed again.
        moved = true;
        if (rec.body != nullptr && !rec.trigger)
            rec.body->shapeDirty = true;
    }

    if (moved) {
        rec.placement = placement;
        Vec3 center = ShapeCenter(*rec.owner);
        Quat rot = placement.Rotation();
        // The centre goes through scale, rotation and translation: (0, 1, 0) under scale 2 and a
        // shift of (5, 0, 0) lands at (5, 2, 0).
        Vec3 pos = placement.MultiplyPoint3x4(center);
        bool valid = IsFinite(pos) && IsUsableRotation(rot);
        if (!valid) {
            Log::Error("[Physics] Collider on " + NameOf(*rec.owner) + " has a non-finite pose; it is left out");
            RemoveFromBroadphase(rec);
        } else {
            rec.pose = ToBt(pos, rot.Normalized());
        }
        // When this is false, rec.pose still holds an earlier value and must not be used.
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
    // Bullet asks the pair filter when a pair forms, so the object is removed and added again to
    // have its pairs judged by the new layer.
    if (rec.inBroadphase && layerChanged)
        RemoveFromBroadphase(rec);
    if (!rec.inBroadphase) {
        if (!rec.object) {
            rec.object = std::make_unique<btCollisionObject>();
            rec.object->setUserPointer(&rec);
            rec.object->setUserIndex(kColliderObject);
        }
        rec.object->setCollisionShape(rec.shape.get());
        // Bullet calls OnContactAdded only if one of the two objects has the custom material flag.
        // A trigger also gets the no-response flag, so it reports overlaps without pushing.
        int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (rec.trigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rec.object->setCollisionFlags(flags);
        // Bullet skips a pair when both objects are inactive. An always active trigger thus keeps
        // its overlap with a sleeping body, while a static collider costs nothing against one.
        rec.object->forceActivationState(rec.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        // The transform must be set before the object is added, because Bullet computes its first
        // box from it.
        if (rec.body != nullptr)
            PlaceTrigger(rec);
        else
            rec.object->setWorldTransform(rec.pose);
        AddToBroadphase(rec);
    } else if (moved && rec.body == nullptr) {
        // Boxes of static objects are not refreshed by the step, so it is done by hand, and
        // sleeping bodies are woken in case their support moved away. An attached trigger that
        // moved only has rec.pose updated here; PlaceTrigger carries it over to Bullet.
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
    // Must come before the removal, which drops the pairs that lead to the neighbours.
    WakeTouching(rec.object.get());
    m_dynamics->removeCollisionObject(rec.object.get());
    rec.inBroadphase = false;
    m_movableDirty = true;
}

void World::PlaceTrigger(ColliderRecord& rec) {
    if (!rec.object || rec.body == nullptr)
        return;
    // offsetInverse leads from Bullet's centre-of-mass frame back to the object frame. With the
    // centre of mass at (0, 1, 0) and an unrotated Bullet body at (0, 6, 0), the object is at (0,
    // 5, 0) and a trigger posed at (2, 0, 0) lands at (2, 5, 0).
    rec.object->setWorldTransform(rec.body->body->getWorldTransform() * rec.body->offsetInverse * rec.pose);
    if (rec.inBroadphase)
        m_dynamics->updateSingleAabb(rec.object.get());
}

// Touching here means overlapping broadphase boxes, not real contact, so a near neighbour may be
// woken too. Each call scans the whole pair list.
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
        // Only dynamic bodies are woken; activate also restarts their sleep timer.
        if (co->getUserIndex() == kBodyObject && !co->isStaticOrKinematicObject())
            co->activate(true);
    }
}

} // namespace Platform::PhysicsInternal
