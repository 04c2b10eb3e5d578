#pragma once

#include "arena/cameras/CameraBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec2.h"

#include <cstdint>

namespace Platform {
struct Touch;
}

// Photo mode's orbit: one finger turns it (yaw, pitch), two fingers zoom or pan its pivot, and
// the camera never passes through the car, the road or the barriers. Keeps moving while the
// race is paused. The rig "Tilt" > "Arm" > "Spring" hangs under the behaviour's own object,
// which the car carries.
class CameraBehaviourPhoto : public CameraBehaviour {
public:
    PLATFORM_CLONEABLE(CameraBehaviourPhoto)
    CameraBehaviourPhoto();
    CameraBehaviourPhoto(const CameraBehaviourPhoto&);

    std::uint32_t mask = 0;    // "Road" and "Barriers": not passed through or sunk into
    std::uint32_t carOnly = 0; // "Car"
    std::uint32_t carMask = 0; // both
    float yawSensitivity = 223.0f;
    float pitchSensitivity = 223.0f;
    float maxPitch = 90.0f;
    float panSensitivity = 11.0f;
    float zoomSensitivity = 60.0f;
    float panZoomDecisionFactor = 1.15f;
    float sphereRadius = 0.5f;
    float maxDistance = 7.31f;
    float verticalPivotOffset = 0.5f;
    ::CameraData targetData;
    Platform::Ref<Platform::SceneObject> tilt, arm, spring;

    // Parents the behaviour to the target, centred on its origin.
    void SetTargetTransform(Platform::Transform* target) override;
    void UpdateCameraData(bool initialize) override;
    using CameraBehaviour::UpdateCameraData;
    Platform::Transform* CameraTilt() const;
    Platform::Transform* CameraArm() const;
    Platform::Transform* CameraSpring() const;
    // Movement since the last frame over the screen width (times 8 on Android).
    static Platform::Vec2 GetTouchDelta(const Platform::Touch& touch);
    bool IsOverlapping(const Platform::Vec3& newPos, const Platform::Vec3& oldPos, std::uint32_t layerMask) const;

    void OnCreate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
    void OnStart() override;

private:
    void BuildRig();
    void Orbit(const Platform::Vec2& delta);
    void PinchOrPan(const Platform::Touch& first, const Platform::Touch& second);
    void PlaceSpring();
};
