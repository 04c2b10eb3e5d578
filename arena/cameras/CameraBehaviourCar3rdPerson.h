#pragma once

#include "arena/cameras/CameraBehaviourCar.h"

#include <string>

// The chase camera: swings behind the direction the car travels (its forward axis added at
// half weight, so a standing car still has one), on unscaled time.
class CameraBehaviourCar3rdPerson : public CameraBehaviourCar {
public:
    PLATFORM_CLONEABLE(CameraBehaviourCar3rdPerson)
    CameraBehaviourCar3rdPerson() = default;
    CameraBehaviourCar3rdPerson(const CameraBehaviourCar3rdPerson&) = default;

    std::string TargetName; // the rig point inside the car
    float RotationChangeRate = 2.0f;
    float ForwardOffset = 0.5f;
    Platform::Quat _rotationOld = Platform::Quat::Identity();
    Platform::Quat _targetRotationOld = Platform::Quat::Identity();

    // The rig point named TargetName below the car; none when there is no such child.
    void SetTargetTransform(Platform::Transform* target) override;
    void UpdateCameraData(bool initialize) override;
    using CameraBehaviour::UpdateCameraData;
};
