#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/ui/PointerHandler.h"
#include "vehicle/scene/KitCamera.h"

#include <vector>

// A touch control on a widget that turns a target with one finger (yaw and pitch, soft pitch
// limits, inertia) and pushes a second target along its local z with a two-finger pinch. Pitch
// is kept as the local x angle + 90, so its range never crosses the 0/360 seam.
class UISpin : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UISpin)
    UISpin() = default;
    UISpin(const UISpin&) = default;

    Ruvex::TransformRef _trnSpinTarget;
    Ruvex::TransformRef _trnPushTarget;
    bool _bUpdatingRotation = false;
    bool updatingPush = false;
    float dragSpinSmoothTime = 0.1f;
    float releaseSpinSmoothTime = 0.3f;
    float spinSmoothTime = 0.0f;
    float panSpeed = 0.2f;   // degrees of yaw per pixel
    float pitchSpeed = 0.1f; // degrees of pitch per pixel
    float pitchMin = 35.0f;
    float pitchMax = 60.0f;
    float pitchMinSoftRange = 1.0f;
    float pitchMaxSoftRange = 10.0f;
    float _fRotationVelocityX = 0.0f;
    float _fRotationVelocityY = 0.0f;
    float velocitySleepThreshold = 0.005f;
    std::vector<int> _iTouch;
    Platform::Vec2 _vecTouchDelta;
    Platform::Vec3 _vecStartRotation;
    float rotationX = 0.0f, rotationY = 0.0f;
    float targetRotationX = 0.0f, targetRotationY = 0.0f;
    float overRotation = 0.0f;
    float touchSpacing = 0.0f;
    float _fTouchSpacingDelta = 0.0f;
    float touchSpacingOld = 0.0f;
    float startTouchSpacing = 0.0f;
    float pushPosition = 0.0f;
    float _fStartPushTargetPosition = 0.0f;
    float pushTargetPosition = 0.0f;
    float _fPushVelocity = 0.0f;
    float pushSpeed = 0.01f;
    float pushPanSpeedMultiplier = 0.5f;
    float dragPushSmoothTime = 0.1f;
    float _fReleasePushSmoothTime = 0.3f;
    float _fPushSmoothTime = 0.0f;
    float pushMin = -0.8f;
    float pushMax = 1.5f;
    float overPush = 0.0f;
    float pushMinSoftRange = 0.5f;
    float pushMaxSoftRange = 1.0f;
    bool _bNewPush = false;

    // Takes the targets' current pose as the starting angles and push.
    void OnCreate() override;
    void OnStart() override;
    void OnPress(bool pressed) override;
    void OnUpdate() override;

private:
    void UpdateRotation();
    void UpdatePush();
    float TouchSpacing() const;
};
