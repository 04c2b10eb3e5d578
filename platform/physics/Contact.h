#pragma once

#include <vector>

#include "platform/math/Vec3.h"

namespace Platform {

class Collider;
class SceneObject;

// One touching pair of colliders in one physics step, as seen from thisCollider's side.
// Pointers are valid during the callback only.
struct Contact {
    // The other side's rigidbody object when it has one, else the other collider's object.
    SceneObject* otherObject = nullptr;
    Collider* otherCollider = nullptr;
    Collider* thisCollider = nullptr;
    // World contact points; normals[i] belongs to points[i] and points from the other
    // collider towards this one.
    std::vector<Vec3> points;
    std::vector<Vec3> normals;
    // This side's linear velocity minus the other side's, as the step began.
    Vec3 relativeVelocity;
    // Total impulse the step's solver applied to this side at the points (N s).
    Vec3 impulse;
};

} // namespace Platform
