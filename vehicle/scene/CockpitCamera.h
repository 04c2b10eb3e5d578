#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "vehicle/scene/KitCamera.h"

#include <string>

namespace Platform {
class Transform;
}

namespace Ruvex {

class Car;

// Places a camera inside the car: it leans against the car's accelerations and looks a little
// toward where the car is going.
class CockpitCameraController {
public:
    float height = 0.5f;
    float lookAngle = 0.0f;  // degrees of yaw added to the view
    Platform::Vec3 lastLocalPosition;
    Platform::Vec3 position;
    Platform::Quat rotation = Platform::Quat::Identity();

    // placeLocal: the place point in the car's frame; accelerations along the car's right, up
    // and forward axes (m/s²); localVelocity in the car's frame.
    void Update(const Platform::Transform& car, const Platform::Vec3& placeLocal, float sideAccel, float vertAccel,
                float longAccel, const Platform::Vec3& localVelocity);
};

class CockpitCamera : public Platform::Component {
public:
    CockpitCamera() = default;
    CockpitCamera(const CockpitCamera& other);
    PLATFORM_CLONEABLE(CockpitCamera)

    int ExecutionOrder() const override { return kKitCameraExecutionOrder; }

    void SetTarget(Car* car);
    float height() const { return m_height; }
    void height(float value) { m_height = value; }
    float lookAngle() const { return m_lookAngle; }
    void lookAngle(float degrees) { m_lookAngle = degrees; }
    const CockpitCameraController& Controller() const { return m_cameraCtrl; }

    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

    Platform::Ref<Car> m_target;
    float m_height = 0.5f;
    std::string m_placePointTag = "Untagged";
    Platform::Transform* m_transform = nullptr;
    TransformRef m_placeTransform;
    CockpitCameraController m_cameraCtrl;

private:
    float m_lookAngle = 0.0f;
};

} // namespace Ruvex
