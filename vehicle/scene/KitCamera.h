#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Vec3.h"

#include <string_view>

namespace Ruvex {

class Car;

// After every other late update: cameras see where everything ended up this frame.
inline constexpr int kKitCameraExecutionOrder = 1000;

// A transform held through its object, so that it reads as none once the object is gone.
class TransformRef {
public:
    TransformRef() = default;
    TransformRef(Platform::Transform* transform)
    {
        if (transform) m_object = &transform->Object();
    }
    Platform::Transform* Get() const
    {
        Platform::SceneObject* object = m_object.Get();
        return object ? &object->GetTransform() : nullptr;
    }
    Platform::Transform* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Platform::Ref<Platform::SceneObject> m_object;
};

// A point of the car found by tag: the first transform below the car carrying the tag, else
// (and for "Untagged") the car's own transform. None without a car.
Platform::Transform* FindCarPoint(Car* car, std::string_view tag);

// Turns direction a toward b by the fraction t of the angle between them (unit vectors).
Platform::Vec3 SlerpDirection(const Platform::Vec3& a, const Platform::Vec3& b, float t);

} // namespace Ruvex
