/*
 * Static entry points that forward to the internal world of the current PhysicsWorld. No state is
 * kept here: W looks the world up on each call, so a change of current engine takes effect at
 * once. Overloads taking a mask and a trigger flag pack them into a QueryFilter, so both forms
 * reach the same world query. Gravity and layer numbers are checked here, before the world
 * receives them.
 */
#include "platform/physics/Physics.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/World.h"

namespace Platform {

namespace {

// Can attach a new world to the engine on first use, or fall back to the process-wide one, so even
// a getter may create a world.
PhysicsInternal::World& W() { return PhysicsWorld::Current().Internal(); }

// ignoreBody and ignoreColliders keep their defaults, so nothing is excluded by identity. A mask
// of 0x5 admits layers 0 and 2.
QueryFilter FilterOf(std::uint32_t mask, bool triggers) {
    QueryFilter f;
    f.layerMask = mask;
    f.includeTriggers = triggers;
    return f;
}

// The range matches the 32 bits of a layer mask.
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

} // namespace

Vec3 Physics::Gravity() { return W().Gravity(); }

void Physics::SetGravity(const Vec3& gravity) {
    // Refused before W is called, so the old gravity stays in force.
    if (!PhysicsInternal::IsFinite(gravity)) {
        Log::Error("[Physics] SetGravity refused a non-finite value");
        return;
    }
    W().SetGravity(gravity);
}

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           std::uint32_t layerMask, bool includeTriggers) {
    return W().Raycast(origin, direction, maxDistance, FilterOf(layerMask, includeTriggers));
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                           bool includeTriggers) {
    return W().Raycast(ray.origin, ray.direction, maxDistance, FilterOf(layerMask, includeTriggers));
}

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           const QueryFilter& filter) {
    return W().Raycast(origin, direction, maxDistance, filter);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, bool includeTriggers) {
    return W().RaycastAll(origin, direction, maxDistance, FilterOf(layerMask, includeTriggers));
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            const QueryFilter& filter) {
    return W().RaycastAll(origin, direction, maxDistance, filter);
}

std::optional<RaycastHit> Physics::Linecast(const Vec3& from, const Vec3& to, std::uint32_t layerMask,
                                            bool includeTriggers) {
    // Goes through the filter overload, so both forms share one path to the world.
    return Linecast(from, to, FilterOf(layerMask, includeTriggers));
}

std::optional<RaycastHit> Physics::Linecast(const Vec3& from, const Vec3& to, const QueryFilter& filter) {
    return W().Linecast(from, to, filter);
}

void Physics::Linecasts(const Vec3* from, const Vec3* to, int count, const QueryFilter& filter,
                        std::optional<RaycastHit>* hits) {
    // With a count of zero or less, the arrays are not touched and hits keeps its old contents, so
    // null pointers are fine then.
    if (count > 0)
        W().Linecasts(from, to, count, filter, hits);
}

std::optional<RaycastHit> Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                              float maxDistance, std::uint32_t layerMask, bool includeTriggers) {
    return W().SphereCast(origin, radius, direction, maxDistance, FilterOf(layerMask, includeTriggers));
}

std::optional<RaycastHit> Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                              float maxDistance, const QueryFilter& filter) {
    return W().SphereCast(origin, radius, direction, maxDistance, filter);
}

void Physics::SetLayerCollision(int layerA, int layerB, bool collide) {
    // One bad layer refuses the whole call, and the pair's setting stays as it was.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("[Physics] SetLayerCollision refused the layers " + std::to_string(layerA) + " and " +
                   std::to_string(layerB));
        return;
    }
    W().SetLayerCollision(layerA, layerB, collide);
}

bool Physics::LayerCollision(int layerA, int layerB) {
    // Unlike the setter, this logs nothing: a layer such as 32 simply reads as not colliding.
    if (!ValidLayer(layerA) || !ValidLayer(layerB))
        return false;
    return W().LayerCollision(layerA, layerB);
}

// Needed when a query must see transforms moved since the last step.
void Physics::SyncTransforms() { W().SyncTransforms(); }

} // namespace Platform
