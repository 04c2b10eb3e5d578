#pragma once

#include "arena/cameras/CameraBehaviourCar.h"

#include <string>

// The chase camera: swings behind the direction the car travels (its forward axis added at
// half weight, so a standing car still has one), on unscaled time. It never stands inside or
// behind scenery: a sphere of ClearanceRadius swept from above the car to the rig point stops
// at the first static collider, and the camera stands there.
class CameraBehaviourCar3rdPerson : public CameraBehaviourCar {
public:
    PLATFORM_CLONEABLE(CameraBehaviourCar3rdPerson)
    CameraBehaviourCar3rdPerson() = default;
    CameraBehaviourCar3rdPerson(const CameraBehaviourCar3rdPerson&) = default;

    std::string TargetName; // the rig point inside the car
    float RotationChangeRate = 2.0f;
    float ForwardOffset = 0.5f;
    float ClearanceRadius = 0.4f; // 0: no check (larger than the camera's near plane)
    float PivotHeight = 1.0f;     // above the car's origin, where the check starts
    Platform::Quat _rotationOld = Platform::Quat::Identity();
    Platform::Quat _targetRotationOld = Platform::Quat::Identity();

    // The rig point named TargetName below the car; none when there is no such child.
    void SetTargetTransform(Platform::Transform* target) override;
    void UpdateCameraData(bool initialize) override;
    using CameraBehaviour::UpdateCameraData;
    // The wanted camera position, or the nearest clear point on the way to it from the car.
    Platform::Vec3 Unblocked(const Platform::Vec3& carPosition, const Platform::Vec3& wanted) const;
};
