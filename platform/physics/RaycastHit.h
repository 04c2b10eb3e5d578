#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vec3.h"

namespace Platform {

class Collider;
class Rigidbody;

// Bit n stands for layer n; the default of every query is all layers.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

struct RaycastHit {
    Vec3 point;
    // Surface normal at the point, in world space.
    Vec3 normal;
    // Along the ray (for a sphere cast: how far the centre travelled).
    float distance = 0.0f;
    Collider* collider = nullptr;
};

// What a query may hit. Colliders whose object's layer bit is clear in layerMask are skipped,
// triggers unless includeTriggers, and every collider of ignoreBody or in ignoreColliders.
struct QueryFilter {
    std::uint32_t layerMask = kAllLayers;
    bool includeTriggers = false;
    const Rigidbody* ignoreBody = nullptr;
    std::vector<const Collider*> ignoreColliders;
};

} // namespace Platform
