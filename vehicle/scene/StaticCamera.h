#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "vehicle/scene/KitCamera.h"

#include <string>

namespace Ruvex {

class Car;

// Sits on a point of the car and follows its heading smoothly, the short way round.
class StaticCamera : public Platform::Component {
public:
    StaticCamera() = default;
    StaticCamera(const StaticCamera& other);
    PLATFORM_CLONEABLE(StaticCamera)

    int ExecutionOrder() const override { return kKitCameraExecutionOrder; }

    // Also puts the camera on the point now.
    void SetTarget(Car* car);
    // The camera's heading in degrees, as it is smoothed.
    float Yaw() const { return m_yaw; }

    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

    Platform::Ref<Car> m_target;
    float m_smoothSpeed = 0.2f;
    std::string m_staticPointTag = "Untagged";
    Platform::Transform* m_transform = nullptr;
    TransformRef m_staticPointTransform;
    float m_smoothVelocity = 0.0f;

private:
    float m_yaw = 0.0f;
};

} // namespace Ruvex
