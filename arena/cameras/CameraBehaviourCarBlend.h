#pragma once

#include "arena/cameras/CameraBehaviourCar.h"
#include "platform/engine/Ref.h"

class CameraBehaviourCarCrane;

// Mixes two crane cameras by where the car is along one axis of the arena, and moves both
// cranes from their first rig set-up to the second once the car has driven in far enough from
// the arena's negative x side.
class CameraBehaviourCarBlend : public CameraBehaviourCar {
public:
    PLATFORM_CLONEABLE(CameraBehaviourCarBlend)
    CameraBehaviourCarBlend() = default;
    CameraBehaviourCarBlend(const CameraBehaviourCarBlend&) = default;

    enum class Axis : int { x = 0, z = 1 };

    // Both must be cranes; a blend holding anything else is not updated.
    Platform::Ref<CameraBehaviour> CameraBehaviourA;
    Platform::Ref<CameraBehaviour> CameraBehaviourB;
    Axis BlendAxis = Axis::x;
    float MinPosition = -5.0f;
    float MaxPosition = 5.0f;
    float BlendSmoothTime = 0.1f;
    float _currentBlend = 0.0f;
    float _blendVelocity = 0.0f;
    bool OverrideBlend = false;
    float BlendTest = 0.0f;
    float secondRigTransitionTime = 2.0f;
    float transitionInitNormTime = 0.5f;
    bool hasSetSecondRig = false;
    bool inRigTransition = false;
    float rigTransitionTimer = 0.0f;

    void SetTargetTransform(Platform::Transform* target) override;
    void RemapReferences(const Platform::CloneMap& map) override;
    void UpdateCameraData(bool initialize) override;
    using CameraBehaviour::UpdateCameraData;
    float GetBlendValue() const;
    // The drive-in measure: 0 at x = -75, 1 from about x = -32 on.
    static float DriveInNorm(float x);

private:
    bool Cranes(CameraBehaviourCarCrane*& a, CameraBehaviourCarCrane*& b) const;
};
