#pragma once

#include "arena/cameras/CameraBehaviourCar.h"

#include <string>

// A camera on a mount point of the car that sways on a spring and looks along the car's
// motion. The mount is mirrored across the car unless the language is US English and the
// behaviour allows right-hand drive.
class CameraBehaviourCarAttached : public CameraBehaviourCar {
public:
    PLATFORM_CLONEABLE(CameraBehaviourCarAttached)
    CameraBehaviourCarAttached() = default;
    CameraBehaviourCarAttached(const CameraBehaviourCarAttached&) = default;

    std::string TargetName; // the mount point inside the car
    float SpringAmountX = 15.0f;
    float SpringAmountZ = 15.0f;
    float SpringStrength = 10.0f;
    float SpringDampening = 0.5f;
    Platform::Vec3 _springPosition;
    Platform::Vec3 _springVelocity;
    float SpringAngleClamp = 15.0f;
    float SpringAngleSoftRegion = 10.0f;
    bool UseCarAsPivot = false;
    bool InheritCarRotation = false;
    float RotationTime = 0.3f;
    Platform::Vec3 _rotationVelocity;
    float ForwardVelocityOffset = 2.0f;
    float ForwardVelocityMultiplier = 0.5f;
    float LookForward = 0.0f;
    Platform::Quat _rotationOld = Platform::Quat::Identity();
    Platform::Quat _targetRotationOld = Platform::Quat::Identity();
    bool EnableRightHandDrive = false;
    bool _isLeftHandDrive = false;

    void SetTargetTransform(Platform::Transform* target) override;
    void UpdateCameraData(bool initialize) override;
    using CameraBehaviour::UpdateCameraData;

    // Sway angles (pitch, 0, roll) in degrees from the spring point's lag behind the mount.
    Platform::Vec3 GetSpringRotation(bool initialize);
    Platform::Quat CalculateCameraRotation(bool initialize);
    Platform::Vec3 CalculateCameraPosition() const;
    Platform::Vec3 GetLocalizedTargetPosition() const;
    bool IsCarReversing(const Platform::Vec3& velocity) const;
    bool IsCarTurningLeft(const Platform::Vec3& velocity) const;
    void OnLocalize();

    void OnCreate() override;
    void OnDestroy() override;
};
