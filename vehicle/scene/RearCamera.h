#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "vehicle/scene/KitCamera.h"

#include <string>

namespace Ruvex {

class Car;

// Trails the car at a distance that grows as it accelerates and shrinks as it brakes, turning
// slowly toward the direction the car goes.
class RearCameraController {
public:
    float distance = 4.0f;
    float minDistance = 2.0f;
    float maxDistance = 12.0f;
    float height = 1.2f;
    float alignSpeed = 4.0f;
    float zoom = 1.0f;

    float currentDistance = 4.0f;
    Platform::Vec3 currentDirection = Platform::Vec3::Forward();
    Platform::Vec3 lastVelocity;
    Platform::Vec3 smoothedAcceleration;
    Platform::Vec3 position;
    Platform::Quat rotation = Platform::Quat::Identity();

    static constexpr float kMaxTimeStep = 0.1f;

    // One frame: the focus point's pose, the car's world velocity and the frame time.
    void Update(const Platform::Vec3& focusPosition, const Platform::Vec3& focusForward, const Platform::Vec3& velocity,
                float frameTime);
    // The next update starts afresh behind the focus point.
    void Restart() { m_started = false; }

private:
    bool m_started = false;
};

class RearCamera : public Platform::Component {
public:
    RearCamera() = default;
    RearCamera(const RearCamera& other);
    PLATFORM_CLONEABLE(RearCamera)

    int ExecutionOrder() const override { return kKitCameraExecutionOrder; }

    void SetTarget(Car* car);

    float distance() const { return m_distance; }
    // Also puts the camera at that distance now.
    void distance(float value);
    float minDistance() const { return m_minDistance; }
    void minDistance(float value) { m_minDistance = value; }
    float maxDistance() const { return m_maxDistance; }
    void maxDistance(float value) { m_maxDistance = value; }
    float height() const { return m_height; }
    void height(float value) { m_height = value; }
    float alignSpeed() const { return m_alignSpeed; }
    void alignSpeed(float value) { m_alignSpeed = value; }
    float zoom() const { return m_zoom; }
    void zoom(float value) { m_zoom = value; }
    const RearCameraController& Controller() const { return m_cameraCtrl; }

    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

    Platform::Ref<Car> m_target;
    float m_distance = 7.0f;
    float m_minDistance = 2.0f;
    float m_maxDistance = 12.0f;
    float m_height = 1.5f;
    float m_alignSpeed = 3.0f;
    float m_zoom = 1.0f;
    std::string m_focusPointTag = "Untagged";
    Platform::Transform* m_transform = nullptr;
    TransformRef m_focusTransform;
    RearCameraController m_cameraCtrl;

private:
    void CopySettings();
};

} // namespace Ruvex
