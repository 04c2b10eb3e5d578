#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "vehicle/scene/KitCamera.h"

#include <string>
#include <vector>

namespace Platform {
class Camera;
class SceneObject;
} // namespace Platform

namespace Ruvex {

class Car;

// Zooms on the car: the field of view narrows and the near plane moves out with distance.
class FollowCameraController {
public:
    static constexpr float kNearClipPlane = 0.3f;
    static constexpr float kFieldOfView = 50.0f;
    static constexpr float kSmoothTime = 0.5f;

    float nearClipPlane = kNearClipPlane;
    float fieldOfView = kFieldOfView;
    float nearClipPlaneVelocity = 0.0f;
    float fieldOfViewVelocity = 0.0f;

    // The targets for a camera at distance d from its focus.
    static float FieldOfViewFor(float distance);
    static float NearClipPlaneFor(float distance);
    // Moves both values toward their targets over deltaTime.
    void Update(float distance, float deltaTime);
    // Back to the wide, near view (a new tracking point).
    void Reset();
};

// Stands at the nearest of the scene's tracking points, changes point when another is nearer
// to the car by more than a threshold, and keeps the car in view.
class FollowCamera : public Platform::Component {
public:
    FollowCamera() = default;
    FollowCamera(const FollowCamera& other);
    PLATFORM_CLONEABLE(FollowCamera)

    int ExecutionOrder() const override { return kKitCameraExecutionOrder; }

    void SetTarget(Car* car);
    // Moves to the nearest tracking point when it beats the current one.
    void ChooseTrackingPoint();
    const FollowCameraController& Controller() const { return m_cameraCtrl; }

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

    Platform::Ref<Car> m_target;
    Platform::Ref<Platform::Camera> m_camera;
    float m_trackingPointUpdateRate = 0.5f;
    float m_changeTrackingPointThreshold = 2.0f;
    std::string m_focusPointTag = "Untagged";
    std::string m_trackingCameraPointTag = "Untagged";
    float m_fieldOfViewStore = 0.0f;
    float m_nearClipPlaneStore = 0.0f;
    Platform::Transform* m_transform = nullptr;
    TransformRef m_focusTransform;
    std::vector<Platform::Ref<Platform::SceneObject>> m_trackingCameraPoints;
    int m_curPntIndex = -1;
    FollowCameraController m_cameraCtrl;

private:
    Platform::Routine RepeatChoice();

    Platform::RoutineHandle m_repeat;
};

} // namespace Ruvex
