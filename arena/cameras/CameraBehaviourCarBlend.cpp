/*
 * Mixes the poses of two crane cameras according to where the target stands in the arena. Each
 * update drives both cranes with a value from the target's x position, moves them to their second
 * rig once that value passes a threshold, and then interpolates position, rotation and field of
 * view by a smoothed blend. The target goes to both cranes, but the position is read from A's. An
 * initialising update restarts both the blend and the rig change.
 */
#include "arena/cameras/CameraBehaviourCarBlend.h"

#include "arena/cameras/CameraBehaviourCarCrane.h"
#include "core/HelperMethods.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

#include <cmath>

// Both pointers are written even on failure, and either may then be null; use them only when this
// returns true.
bool CameraBehaviourCarBlend::Cranes(CameraBehaviourCarCrane*& a, CameraBehaviourCarCrane*& b) const
{
    a = dynamic_cast<CameraBehaviourCarCrane*>(CameraBehaviourA.Get());
    b = dynamic_cast<CameraBehaviourCarCrane*>(CameraBehaviourB.Get());
    return a && b;
}

#include "platform/engine/CloneMap.h"

void CameraBehaviourCarBlend::RemapReferences(const Platform::CloneMap& map)
{
    CameraBehaviourCar::RemapReferences(map);
    CameraBehaviourA = map.Remap(CameraBehaviourA);
    CameraBehaviourB = map.Remap(CameraBehaviourB);
}

void CameraBehaviourCarBlend::SetTargetTransform(Platform::Transform* target)
{
    CameraBehaviourCar::SetTargetTransform(target);
    if (CameraBehaviourA) CameraBehaviourA->SetTargetTransform(target);
    if (CameraBehaviourB) CameraBehaviourB->SetTargetTransform(target);
}

float CameraBehaviourCarBlend::DriveInNorm(float x)
{
    // The factor 5 makes the value reach 1 after the first fifth of the range: x = -75 gives 0,
    // -60 gives 0.5, and from -45 on it stays 1.
    return Platform::Clamp01(5.0f * HelperMethods::Remap(x, -75.0f, 75.0f, true, true));
}

float CameraBehaviourCarBlend::GetBlendValue() const
{
    // The override replaces the wanted value only; the update still smooths and clamps it.
    if (OverrideBlend) return BlendTest;
    CameraBehaviour* a = CameraBehaviourA.Get();
    Platform::Transform* target = a ? a->TargetTransform.Get() : nullptr;
    if (!target) return 0.0f;
    Platform::Vec3 p = target->Position();
    // The absolute value makes the blend symmetric about the arena's origin: -30 and 30 give the
    // same result.
    return HelperMethods::Remap(std::fabs(BlendAxis == Axis::x ? p.x : p.z), MinPosition, MaxPosition, true, true);
}

void CameraBehaviourCarBlend::UpdateCameraData(bool initialize)
{
    CameraBehaviourCarCrane *a = nullptr, *b = nullptr;
    if (!Cranes(a, b)) {
        Platform::Log::Error("[CameraBehaviourCarBlend] Both blended cameras must be cranes", &Object());
        return;
    }
    if (initialize) {
        // The blend restarts at A and eases from there, even in the initialising update itself.
        _currentBlend = _blendVelocity = 0.0f;
        CameraData = a->CameraData;
        for (CameraBehaviourCarCrane* crane : {a, b})
            if (crane->useSecondRig) crane->ResetRigParameters();
        hasSetSecondRig = inRigTransition = false;
    }
    Platform::Transform* target = a->TargetTransform.Get();
    float norm = target ? DriveInNorm(target->Position().x) : 0.0f;
    a->UpdateCameraData(initialize, norm);
    b->UpdateCameraData(initialize, norm);
    Platform::Vec3 pA = a->CameraData.Position;
    // Happens once per initialisation. Driving back below the threshold does not return the cranes
    // to the first rig.
    if (!hasSetSecondRig && norm > transitionInitNormTime) {
        hasSetSecondRig = inRigTransition = true;
        rigTransitionTimer = 0.0f;
    }
    if (inRigTransition) {
        rigTransitionTimer += Platform::Time::UnscaledDeltaTime();
        if (rigTransitionTimer > secondRigTransitionTime) {
            // Capping the timer makes the last step pass exactly 1, so the rig change ends
            // complete whatever the frame length.
            rigTransitionTimer = secondRigTransitionTime;
            inRigTransition = false;
        }
        for (CameraBehaviourCarCrane* crane : {a, b})
            if (crane->useSecondRig) crane->UpdateRigParameters(rigTransitionTimer / secondRigTransitionTime);
    }
    _currentBlend = Platform::SmoothDamp(_currentBlend, GetBlendValue(), _blendVelocity, BlendSmoothTime, Platform::Time::DeltaTime());
    // Clamped for use only, while the smoothing keeps its own value. At 0.25, fields of view of 40
    // and 60 give 45.
    float blend = Platform::Clamp01(_currentBlend);
    CameraData.Position = pA + (b->CameraData.Position - pA) * blend;
    CameraData.Rotation = Platform::Quat::Slerp(a->CameraData.Rotation, b->CameraData.Rotation, blend);
    CameraData.FieldOfView = a->CameraData.FieldOfView + (b->CameraData.FieldOfView - a->CameraData.FieldOfView) * blend;
}
