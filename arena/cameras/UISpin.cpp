/*
 * Turns touches on a widget into smoothed rotation of one transform and smoothed z movement of
 * another. Presses and releases maintain the list of touch ids, and the first and second finger
 * each record a starting pose. Each update turns the finger movement since then into target
 * values, and the two private update steps ease the current values towards them. The easing
 * velocities outlive the touch, so motion coasts after release until it is slow and within its
 * limits.
 */
#include "arena/cameras/UISpin.h"

#include "arena/cameras/CameraMath.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quat.h"
#include "platform/math/Scalar.h"
#include "platform/ui/EventCamera.h"

#include <algorithm>
#include <cmath>

using Platform::Vec2;
using Platform::UI::EventCamera;

namespace {

// A touch's record by id; a missing one reads as standing still at the origin.
Platform::UI::PointerTouch Record(int id)
{
    const Platform::UI::PointerTouch* touch = EventCamera::GetTouch(id);
    return touch ? *touch : Platform::UI::PointerTouch{};
}

// The local x angle read back lies in 0..360: + 90 and wrapped, a pitch of -45 is stored as 45,
// inside the limits, rather than 405.
float StoredPitch(float localX)
{
    return Platform::Repeat(localX + 90.0f, 360.0f);
}

} // namespace

void UISpin::OnStart()
{
    // Built in code, the targets arrive after creation.
    OnCreate();
}

void UISpin::OnCreate()
{
    if (Platform::Transform* spin = _trnSpinTarget.Get()) {
        Platform::Vec3 angles = spin->LocalEulerAngles();
        rotationX = targetRotationX = StoredPitch(angles.x);
        rotationY = targetRotationY = angles.y;
    }
    if (Platform::Transform* push = _trnPushTarget.Get()) pushPosition = pushTargetPosition = push->LocalPosition().z;
}

void UISpin::OnPress(bool pressed)
{
    int id = EventCamera::CurrentTouchId();
    if (!pressed) {
        _iTouch.erase(std::remove(_iTouch.begin(), _iTouch.end(), id), _iTouch.end());
        return;
    }
    _iTouch.push_back(id);
    // The count after adding decides what starts afresh. Lifting one of two fingers resets
    // nothing, so the remaining finger carries on from the same start and total without a jump.
    if (_iTouch.size() == 1) {
        _vecTouchDelta = Vec2::Zero();
        Platform::Transform* spin = _trnSpinTarget.Get();
        _vecStartRotation = spin ? spin->LocalEulerAngles() : Platform::Vec3::Zero();
        _vecStartRotation.x = StoredPitch(_vecStartRotation.x);
        // Ends any coasting left over from the previous drag, so the finger takes hold of the pose
        // as it is now.
        _fRotationVelocityX = _fRotationVelocityY = 0.0f;
    } else if (_iTouch.size() == 2) {
        _fTouchSpacingDelta = 0.0f;
        Platform::Transform* push = _trnPushTarget.Get();
        _fStartPushTargetPosition = push ? push->LocalPosition().z : 0.0f;
        _fPushVelocity = 0.0f;
        // Makes the next two-finger update take its spacing as the baseline, so the distance at
        // which the fingers land does not count as a pinch.
        _bNewPush = true;
    }
}

// With two touches this is half their distance: fingers 200 pixels apart give 100. Other counts
// average the sides of the closed polygon through the touches, the modulo joining the last to the
// first; one touch gives 0.
float UISpin::TouchSpacing() const
{
    int n = static_cast<int>(_iTouch.size());
    if (n == 2) return (Record(_iTouch[0]).position - Record(_iTouch[1]).position).Magnitude() / 2.0f;
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += (Record(_iTouch[static_cast<std::size_t>(i)]).position - Record(_iTouch[static_cast<std::size_t>((i + 1) % n)]).position).Magnitude();
    return n > 0 ? sum / static_cast<float>(n) : 0.0f;
}

void UISpin::OnUpdate()
{
    std::size_t count = _iTouch.size();
    if (count == 0) {
        spinSmoothTime = releaseSpinSmoothTime;
        _fPushSmoothTime = _fReleasePushSmoothTime;
        // With no finger down, the rotation keeps updating while it coasts or while the pitch is
        // outside its limits. The 0.1 margin lets it come to rest slightly past a limit instead of
        // running on for the last fraction.
        _bUpdatingRotation = std::fabs(_fRotationVelocityX) > velocitySleepThreshold || std::fabs(_fRotationVelocityY) > velocitySleepThreshold ||
                             rotationX < pitchMin - 0.1f || rotationX > pitchMax + 0.1f;
        updatingPush = std::fabs(_fPushVelocity) > velocitySleepThreshold || pushTargetPosition < pushMin - 0.1f ||
                       pushTargetPosition > pushMax + 0.1f;
    } else {
        _bUpdatingRotation = true;
        spinSmoothTime = dragSpinSmoothTime;
        if (count == 1) {
            _vecTouchDelta = _vecTouchDelta + Record(_iTouch[0]).delta;
            _fPushSmoothTime = _fReleasePushSmoothTime;
        } else if (count == 2) {
            updatingPush = true;
            // With the multiplier at 0.5 the sum becomes the average movement: two fingers that
            // both move 10 pixels turn the target like one finger moving 10.
            _vecTouchDelta = _vecTouchDelta + (Record(_iTouch[0]).delta + Record(_iTouch[1]).delta) * pushPanSpeedMultiplier;
            touchSpacing = TouchSpacing();
            if (_bNewPush) {
                touchSpacingOld = touchSpacing;
                _bNewPush = false;
            }
            _fTouchSpacingDelta += touchSpacing - touchSpacingOld;
            touchSpacingOld = touchSpacing;
            // Worked from the start position and the total change: spacing growing from 100 to 150
            // adds 50 * 0.01 = 0.5 to the starting z.
            pushTargetPosition = _fTouchSpacingDelta * pushSpeed + _fStartPushTargetPosition;
            _fPushSmoothTime = dragPushSmoothTime;
        } else {
            // At least three touches are down here, so the three indices exist; further fingers
            // are ignored. The push flag is left alone, so a push under way goes on easing.
            _vecTouchDelta = _vecTouchDelta + (Record(_iTouch[0]).delta + Record(_iTouch[1]).delta + Record(_iTouch[2]).delta) / 3.0f;
            _fPushSmoothTime = _fReleasePushSmoothTime;
        }
    }
    if (_bUpdatingRotation) UpdateRotation();
    if (updatingPush) UpdatePush();
}

void UISpin::UpdateRotation()
{
    bool touched = !_iTouch.empty();
    // Targets are rebuilt from the start angles each time, so the soft limit bends the raw drag
    // and not its own earlier result. A delta of 100 pixels in x adds 20 degrees of yaw.
    targetRotationX = _vecStartRotation.x - pitchSpeed * _vecTouchDelta.y;
    targetRotationY = _vecStartRotation.y + panSpeed * _vecTouchDelta.x;
    targetRotationX = CameraMath::SoftLimit(targetRotationX, pitchMin, pitchMax, pitchMinSoftRange, pitchMaxSoftRange, touched, overRotation);
    float dt = Platform::Time::DeltaTime();
    // The goal is the current angle plus the signed difference, so the easing takes the short way
    // round: from 350 to 10 it heads for 370.
    rotationX = Platform::SmoothDamp(rotationX, rotationX + Platform::DeltaAngle(rotationX, targetRotationX), _fRotationVelocityX, spinSmoothTime, dt);
    rotationY = Platform::SmoothDamp(rotationY, rotationY + Platform::DeltaAngle(rotationY, targetRotationY), _fRotationVelocityY, spinSmoothTime, dt);
    // Takes off the 90 that StoredPitch added: a kept pitch of 60 is applied as a local x of -30.
    if (Platform::Transform* spin = _trnSpinTarget.Get()) spin->SetLocalRotation(Platform::Quat::Euler(rotationX - 90.0f, rotationY, 0.0f));
}

void UISpin::UpdatePush()
{
    bool pinching = _iTouch.size() == 2;
    // During a pinch OnUpdate has just rebuilt this target from the finger spacing. Otherwise the
    // limited value is fed back in on the next update.
    pushTargetPosition = CameraMath::SoftLimit(pushTargetPosition, pushMin, pushMax, pushMinSoftRange, pushMaxSoftRange, pinching, overPush);
    pushPosition = Platform::SmoothDamp(pushPosition, pushTargetPosition, _fPushVelocity, _fPushSmoothTime, Platform::Time::DeltaTime());
    if (Platform::Transform* push = _trnPushTarget.Get()) {
        Platform::Vec3 p = push->LocalPosition();
        push->SetLocalPosition({p.x, p.y, pushPosition});
    }
}
