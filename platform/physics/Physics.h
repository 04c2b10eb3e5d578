#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/Scalar.h"
#include "platform/math/Vec3.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RaycastHit.h"

namespace Platform {

// Queries and settings of the current engine's physics world (PhysicsWorld::Current()).
// Queries see the world as the last step left it, plus colliders and bodies added, enabled
// or changed through their own calls since; transforms moved by game code are picked up by
// the next step or by SyncTransforms. Distances are capped at 100 km.
class Physics {
public:
    static Vec3 Gravity();
    static void SetGravity(const Vec3& gravity);

    // Closest hit along direction (need not be unit length).
    static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                             float maxDistance = kInfinity,
                                             std::uint32_t layerMask = kAllLayers,
                                             bool includeTriggers = false);
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                             std::uint32_t layerMask = kAllLayers,
                                             bool includeTriggers = false);
    static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                             float maxDistance, const QueryFilter& filter);
    // Every hit, nearest first; one per collider.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfinity,
                                              std::uint32_t layerMask = kAllLayers,
                                              bool includeTriggers = false);
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance, const QueryFilter& filter);
    // Closest hit on the segment from → to.
    static std::optional<RaycastHit> Linecast(const Vec3& from, const Vec3& to,
                                              std::uint32_t layerMask = kAllLayers,
                                              bool includeTriggers = false);
    static std::optional<RaycastHit> Linecast(const Vec3& from, const Vec3& to, const QueryFilter& filter);
    // Linecast(from[i], to[i], filter) into hits[i] for count lines that lie near one another
    // (a car's wheel rays): the same hits, with one walk of the broadphase for them all.
    static void Linecasts(const Vec3* from, const Vec3* to, int count, const QueryFilter& filter,
                          std::optional<RaycastHit>* hits);
    // A sphere swept from origin; colliders it overlaps at the start are not reported.
    static std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                float maxDistance = kInfinity,
                                                std::uint32_t layerMask = kAllLayers,
                                                bool includeTriggers = false);
    static std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                float maxDistance, const QueryFilter& filter);

    // Symmetric; every pair collides until told otherwise. Layers 0..31.
    static void SetLayerCollision(int layerA, int layerB, bool collide);
    static bool LayerCollision(int layerA, int layerB);

    // Pushes transforms moved by game code into the world now.
    static void SyncTransforms();
};

} // namespace Platform
