/*
 * Holds a crane camera's settings next to the state it carries between updates. Fields ending in
 * Old are the previous update's results, from which the next smoothing step starts. The captured
 * initial rig values are the fixed end of the mix that UpdateRigParameters makes, while
 * inheritMovementMultiplier is the live value it overwrites.
 */
#pragma once

#include "arena/cameras/CameraBehaviourCar.h"
#include "platform/math/Curve.h"
#include "vehicle/scene/KitCamera.h"

// A camera on a rig beside the arena: follows a share of the car's position, lifts and zooms
// with distance, and aims at a smoothed, led, softly clamped and optionally drifting point.
// The blend camera moves it between two rig set-ups during the intro drive-in.
class CameraBehaviourCarCrane : public CameraBehaviourCar {
public:
    PLATFORM_CLONEABLE(CameraBehaviourCarCrane)
    CameraBehaviourCarCrane() = default;
    CameraBehaviourCarCrane(const CameraBehaviourCarCrane&) = default;

    Ruvex::TransformRef ParentTransform; // the rig
    // Refreshed while zoom or lift is on; otherwise it keeps its last value.
    float _targetDistance = 0.0f;
    Platform::Vec3 _movementOffsetOld;
    Platform::Vec3 _lookAtTargetPosition;
    Platform::Vec3 _lookAtTargetPositionOld;
    Platform::Vec3 lookAtVelocity;
    float targetTime = 0.15f;
    float targetLeadAmount = 0.5f; // 0 turns the lead off
    Platform::Vec3 targetLead;
    Platform::Vec3 _targetLeadPositionOffset;
    Platform::Vec3 _targetLeadPositionOffsetOld;
    // Share of the gap closed per unscaled second: 2 closes 4% in a 0.02 s frame.
    float targetLeadChangeRate = 2.0f;
    bool enableInheritMovement = false;
    float inheritMovementRate = 1.0f;
    Platform::Vec3 _movementOffset;
    // Share of the car's world position taken per axis: at 0.6, a car moving 10 along z moves the
    // camera 6.
    Platform::Vec3 inheritMovementMultiplier{0.1f, 0.0f, 0.6f};
    bool enableLift = false;
    float liftMax = 2.0f;
    float liftMinDistance = 6.0f;
    float liftMaxDistance = 30.0f;
    Platform::Curve liftCurve;
    bool useSecondRig = false;
    Platform::Vec3 secondRigMovementMultiplier;
    Platform::Vec3 secondRigMovementPosition;
    // Weight of the camera position in the aim at norm 0; it rises to 1 at norm 1.
    float lookAtMod = 1.0f;
    bool useIntroLead = false;
    Platform::Vec3 introLead;
    bool enableZoom = false;
    float zoomTime = 0.5f;
    float zoomVelocity = 0.0f;
    float zoomMinDistance = 5.0f;
    float zoomMaxDistance = 35.0f;
    float zoomMin = 65.0f;
    float zoomMax = 15.0f;
    float zoomTarget = 0.0f;
    Platform::Curve zoomCurve;
    bool enableTargetDrift = false;
    Platform::Vec3 driftTargetAmplitute{10.0f, 10.0f, 10.0f};
    float targetDriftSmoothTime = 5.0f;
    Platform::Vec3 targetDriftVector;
    Platform::Vec3 targetDriftVelocity;
    Platform::Vec3 targetDriftVectorOld;
    bool clampLookAtTargetPosition = true;
    // Limits for the car position being looked at, not for the camera.
    float clampMinX = -1.0f, clampMaxX = 0.0f, clampMinZ = -15.0f, clampMaxZ = 15.0f;
    float softRegionXNegative = 5.0f, softRegionXPositive = 5.0f, softRegionZNegative = 10.0f, softRegionZPositive = 10.0f;
    Platform::Vec3 initialRigMovementMultiplier;
    Platform::Vec3 initialRigCameraPosition;
    // The live switch for the lead, false until ResetRigParameters copies useIntroLead into it.
    bool hasToUseIntroLead = false;

    void OnCreate() override;
    void OnStart() override;
    void RemapReferences(const Platform::CloneMap& map) override;
    // Calls the rig update with norm 1.
    void UpdateCameraData(bool initialize) override;
    // The norm scales the intro lead and brings the aim to its full form at 1.
    void UpdateCameraData(bool initialize, float norm) override;

    void ResetRigParameters();
    void UpdateRigParameters(float normValue);
    float GetTargetDistance() const;
    Platform::Vec3 GetInheritedMovementOffset(float norm) const;
    float GetLiftOffset() const;
    Platform::Vec3 ClampLookAtTargetPosition(Platform::Vec3 position) const;
    float GetZoomTarget() const;

private:
    void CaptureInitialRig();
    // True once a capture found a rig, which keeps OnStart from capturing again.
    bool _rigCaptured = false;
};
