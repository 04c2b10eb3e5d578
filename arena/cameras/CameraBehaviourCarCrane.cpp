/*
 * Builds a crane pose from the car's position: first the camera position as rig plus smoothed
 * offset, then the look point, then rotation and field of view. The smoothed steps start from
 * values kept from the previous update, and an initializing update replaces those with the
 * unsmoothed result. The rig's starting position and multiplier are captured once at creation or
 * start. UpdateRigParameters mixes from that captured set-up toward the second one, and
 * ResetRigParameters returns to it, so the capture has to come before either.
 */
#include "arena/cameras/CameraBehaviourCarCrane.h"

#include "arena/cameras/CameraMath.h"
#include "core/HelperMethods.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Random.h"
#include "vehicle/Car.h"

using Platform::Vec3;

void CameraBehaviourCarCrane::OnCreate()
{
    // A curve without keys becomes a straight line from 0 to 1, so lift grows evenly with distance
    // unless a curve was set.
    if (liftCurve.KeyCount() == 0) liftCurve = Platform::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    if (zoomCurve.KeyCount() == 0) zoomCurve = Platform::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    CaptureInitialRig();
}

#include "platform/engine/CloneMap.h"

void CameraBehaviourCarCrane::RemapReferences(const Platform::CloneMap& map)
{
    CameraBehaviourCar::RemapReferences(map);
    // Without this a cloned crane would go on reading and moving the rig of the crane it was
    // copied from.
    ParentTransform = RemapTransform(map, ParentTransform);
}

void CameraBehaviourCarCrane::OnStart()
{
    // A crane built in code gets its rig after creation: the first set-up is taken from it here.
    if (!_rigCaptured) CaptureInitialRig();
}

// The multiplier is taken even when there is no rig, but the flag stays false then, so OnStart
// takes both again.
void CameraBehaviourCarCrane::CaptureInitialRig()
{
    initialRigMovementMultiplier = inheritMovementMultiplier;
    Platform::Transform* rig = ParentTransform.Get();
    if (rig) initialRigCameraPosition = rig->Position();
    _rigCaptured = rig != nullptr;
}

void CameraBehaviourCarCrane::UpdateCameraData(bool initialize)
{
    UpdateCameraData(initialize, 1.0f);
}

// Measures from the pose of the previous update, since the new position is not worked out yet. The
// caller must have checked the target.
float CameraBehaviourCarCrane::GetTargetDistance() const
{
    return (CameraData.Position - TargetTransform->Position()).Magnitude();
}

Vec3 CameraBehaviourCarCrane::GetInheritedMovementOffset(float norm) const
{
    // With the default multiplier a car at (10, 1, 20) gives an offset of (1, 0, 12). The norm
    // scales the lead alone, and the lead's y is not used.
    Vec3 t = TargetTransform->Position();
    Vec3 lead = hasToUseIntroLead ? introLead * norm : Vec3::Zero();
    return {t.x * inheritMovementMultiplier.x + lead.x, t.y * inheritMovementMultiplier.y, t.z * inheritMovementMultiplier.z + lead.z};
}

float CameraBehaviourCarCrane::GetLiftOffset() const
{
    // With the default 6 to 30 range a distance of 18 gives 0.5. The two limits must differ, as
    // their difference is the divisor.
    float u = Platform::Clamp01((_targetDistance - liftMinDistance) / (liftMaxDistance - liftMinDistance));
    return liftCurve.Evaluate(u) * liftMax;
}

Vec3 CameraBehaviourCarCrane::ClampLookAtTargetPosition(Vec3 p) const
{
    p.x = HelperMethods::ClampSoft(p.x, clampMinX, clampMaxX, p.x < clampMinX ? softRegionXNegative : softRegionXPositive);
    p.z = HelperMethods::ClampSoft(p.z, clampMinZ, clampMaxZ, p.z < clampMinZ ? softRegionZNegative : softRegionZPositive);
    return p;
}

float CameraBehaviourCarCrane::GetZoomTarget() const
{
    return CameraMath::ZoomTarget(_targetDistance, zoomMinDistance, zoomMaxDistance, zoomMin, zoomMax);
}

void CameraBehaviourCarCrane::UpdateCameraData(bool initialize, float norm)
{
    Platform::Transform* target = TargetTransform.Get();
    if (!target) return;
    float dt = Platform::Time::DeltaTime(), unscaled = Platform::Time::UnscaledDeltaTime();
    // Has to run before the position changes below, because lift and zoom share this one reading.
    if (enableZoom || enableLift) _targetDistance = GetTargetDistance();
    if (enableInheritMovement || enableLift) {
        _movementOffset = Vec3::Zero();
        if (enableInheritMovement) _movementOffset += GetInheritedMovementOffset(norm);
        if (enableLift) _movementOffset.y += GetLiftOffset();
        if (!initialize)
            _movementOffset = _movementOffsetOld + (_movementOffset - _movementOffsetOld) * Platform::Clamp01(inheritMovementRate * unscaled);
        // Without a rig the offset counts from the world origin. With both movement and lift off,
        // the position is left as it was.
        Platform::Transform* rig = ParentTransform.Get();
        CameraData.Position = (rig ? rig->Position() : Vec3::Zero()) + _movementOffset;
        _movementOffsetOld = _movementOffset;
    }
    Vec3 look = target->Position();
    if (clampLookAtTargetPosition) look = ClampLookAtTargetPosition(look);
    // Added after the clamp, so the lead can carry the look point past the clamp limits. At 20
    // units per second the default 0.5 aims 10 units ahead.
    if (targetLeadAmount != 0.0f) {
        Vec3 lead = Car ? Car->velocity() * targetLeadAmount : Vec3::Zero();
        if (!initialize)
            lead = _targetLeadPositionOffsetOld + (lead - _targetLeadPositionOffsetOld) * Platform::Clamp01(targetLeadChangeRate * unscaled);
        _targetLeadPositionOffset = _targetLeadPositionOffsetOld = lead;
        look += lead;
    }
    if (!initialize) look = Vec3::SmoothDamp(_lookAtTargetPositionOld, look, lookAtVelocity, targetTime, dt);
    // Stored before drift is added, so the drift never feeds back into the smoothing.
    _lookAtTargetPosition = _lookAtTargetPositionOld = look;
    if (enableTargetDrift) {
        if (initialize) {
            targetDriftVectorOld = Vec3::Zero();
        } else {
            Vec3 r = Platform::Random::Engine().InsideUnitSphere();
            Vec3 v = Vec3::SmoothDamp(targetDriftVectorOld, r, targetDriftVelocity, targetDriftSmoothTime, dt);
            // Kept at unit scale; the amplitude is applied to a separate vector so that it does
            // not build up from update to update.
            targetDriftVectorOld = v;
            targetDriftVector = Vec3::Scale(v, driftTargetAmplitute);
            look += targetDriftVector;
        }
    }
    // At norm 1 this is 1 and the camera aims straight at the look point. With lookAtMod 0.5 and
    // norm 0 it is 0.5, which turns the aim away from that line.
    float k = lookAtMod + (1.0f - lookAtMod) * norm;
    CameraData.Rotation = CameraMath::LookAlong(look - CameraData.Position * k);
    if (enableZoom) {
        zoomTarget = GetZoomTarget();
        CameraData.FieldOfView = initialize ? zoomTarget : Platform::SmoothDamp(CameraData.FieldOfView, zoomTarget, zoomVelocity, zoomTime, dt);
    }
    ApplyTilt(initialize);
    if (initialize) {
        lookAtVelocity = targetDriftVelocity = Vec3::Zero();
        zoomVelocity = 0.0f;
    }
}

void CameraBehaviourCarCrane::ResetRigParameters()
{
    hasToUseIntroLead = useIntroLead;
    inheritMovementMultiplier = initialRigMovementMultiplier;
    if (Platform::Transform* rig = ParentTransform.Get()) rig->SetPosition(initialRigCameraPosition);
}

void CameraBehaviourCarCrane::UpdateRigParameters(float normValue)
{
    // Once the drive-in is complete the lead stays off until ResetRigParameters turns it on again.
    if (normValue >= 1.0f) hasToUseIntroLead = false;
    auto s = [](float u) { return 3.0f * u * u - 2.0f * u * u * u; };
    // Easing twice flattens both ends: 0.25 becomes about 0.16 and then 0.07, while 0.5 stays 0.5.
    float t = s(s(Platform::Clamp01(normValue)));
    // Mixes from the captured values, not the current ones, so repeated calls with the same norm
    // give the same rig.
    inheritMovementMultiplier = Vec3::Lerp(initialRigMovementMultiplier, secondRigMovementMultiplier, t);
    if (Platform::Transform* rig = ParentTransform.Get()) rig->SetPosition(Vec3::Lerp(initialRigCameraPosition, secondRigMovementPosition, t));
}
