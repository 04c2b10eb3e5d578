/*
 * Helpers shared by the cameras: a search for a tagged point on a car, which falls back to the car
 * itself, and a rotation between two directions.
 */
#include "vehicle/scene/KitCamera.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quat.h"
#include "platform/math/Scalar.h"
#include "vehicle/Car.h"

#include <cmath>

namespace Ruvex {

namespace {

// Depth first: a child's whole subtree is searched before its next sibling, and t itself is not
// tested.
Platform::Transform* FindTagged(Platform::Transform& t, std::string_view tag)
{
    for (int i = 0; i < t.ChildCount(); ++i) {
        Platform::Transform* child = t.Child(i);
        if (!child) continue;
        if (child->Object().CompareTag(tag)) return child;
        if (Platform::Transform* found = FindTagged(*child, tag)) return found;
    }
    return nullptr;
}

} // namespace

Platform::Transform* FindCarPoint(Car* car, std::string_view tag)
{
    if (!car) return nullptr;
    Platform::Transform* self = car->getTransform();
    if (tag == "Untagged") return self;
    Platform::Transform* found = FindTagged(*self, tag);
    return found ? found : self;
}

Platform::Vec3 SlerpDirection(const Platform::Vec3& a, const Platform::Vec3& b, float t)
{
    using Platform::Vec3;
    // Rounding can push the dot product of unit vectors just past 1, where acos would return NaN.
    float dot = Platform::Clamp(Vec3::Dot(a, b), -1.0f, 1.0f);
    float angle = std::acos(dot);
    // Nearly equal directions have no reliable cross product to turn about.
    if (angle < 1e-5f) return Vec3::LerpUnclamped(a, b, t);
    Vec3 axis = Vec3::Cross(a, b);
    if (axis.SqrMagnitude() < 1e-12f) {
        // Opposite: any axis square to a will do; prefer turning about up.
        axis = Vec3::Up() - a * Vec3::Dot(Vec3::Up(), a);
        // Reached when a is itself vertical, which leaves nothing of up.
        if (axis.SqrMagnitude() < 1e-12f) axis = Vec3::Right() - a * Vec3::Dot(Vec3::Right(), a);
    }
    return Platform::Quat::AngleAxis(angle * t * Platform::kRad2Deg, axis.Normalized()) * a;
}

} // namespace Ruvex
