#pragma once

#include <memory>

#include <btBulletDynamicsCommon.h>

#include "platform/math/Bounds.h"
#include "platform/math/Vec3.h"

namespace Platform {
class Collider;
}

namespace Platform::PhysicsInternal {

struct BuiltShape {
    std::unique_ptr<btStridingMeshInterface> mesh;  // the triangles a mesh shape reads
    std::unique_ptr<btCollisionShape> shape;        // null: nothing to collide with (empty mesh)
    float volume = 0.0f;
};

// The Bullet shape of a collider at a scale (absolute values used). A mesh becomes its
// convex hull when it is convex or forceConvex.
BuiltShape BuildShape(const Collider& collider, const Vec3& scale, bool forceConvex);

// The collider's centre in its object's local frame (zero for meshes).
Vec3 ShapeCenter(const Collider& collider);

// Exact world box of the shape placed at pose with scale.
Bounds ShapeBounds(const Collider& collider, const btTransform& pose, const Vec3& scale);

} // namespace Platform::PhysicsInternal
