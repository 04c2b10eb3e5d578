/*
 * Computes the pose of a camera mounted on the car. Each update derives sway angles from a spring
 * point trailing the mount, a smoothed rotation from the car's velocity, and then the position.
 * Rotation must be written before position, because the pivot mode reads its yaw. The spring
 * point, its velocity and the last smoothed rotation carry over between updates, and an
 * initialising update resets them to the current pose. The language decides which side of the car
 * the mount sits on.
 */
#include "arena/cameras/CameraBehaviourCarAttached.h"

#include "arena/cameras/CameraMath.h"
#include "core/HelperMethods.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Localization.h"
#include "vehicle/Car.h"

using Platform::Quat;
using Platform::Vec3;

void CameraBehaviourCarAttached::OnCreate()
{
    Platform::UI::Localization::OnLocalize().Subscribe(this, &CameraBehaviourCarAttached::OnLocalize);
    OnLocalize();
}

void CameraBehaviourCarAttached::OnDestroy()
{
    Platform::UI::Localization::OnLocalize().Unsubscribe(this, &CameraBehaviourCarAttached::OnLocalize);
}

void CameraBehaviourCarAttached::OnLocalize()
{
    // Evaluated on creation and on language changes only, so a later change of
    // EnableRightHandDrive waits for the next of these.
    _isLeftHandDrive = EnableRightHandDrive && Platform::UI::Localization::Language() == "EnglishUS";
}

void CameraBehaviourCarAttached::SetTargetTransform(Platform::Transform* target)
{
    TargetTransform = GetChild(target, TargetName);
    Car = target ? target->Object().GetComponent<Ruvex::Car>() : nullptr;
}

void CameraBehaviourCarAttached::UpdateCameraData(bool initialize)
{
    if (!TargetTransform || !CarTransform()) return;
    Vec3 s = GetSpringRotation(initialize);
    Quat r = CalculateCameraRotation(initialize);
    // On the right of the product, the sway acts about the camera's own axes.
    CameraData.Rotation = r * Quat::Euler(s.x, s.y, s.z);
    CameraData.Position = CalculateCameraPosition();
    CameraData.FieldOfView = FieldOfView;
    ApplyTilt(initialize);
}

Vec3 CameraBehaviourCarAttached::GetSpringRotation(bool initialize)
{
    Platform::Transform& mount = *TargetTransform.Get();
    // The spring runs in world space, so the mount's own movement is what makes the point lag.
    Vec3 target = mount.Position();
    if (initialize) {
        _springVelocity = Vec3::Zero();
        _springPosition = target;
    } else {
        float dt = Platform::Time::DeltaTime();
        _springPosition.x = HelperMethods::Spring(_springPosition.x, target.x, _springVelocity.x, SpringStrength, SpringDampening, dt);
        _springPosition.y = HelperMethods::Spring(_springPosition.y, target.y, _springVelocity.y, SpringStrength, SpringDampening, dt);
        _springPosition.z = HelperMethods::Spring(_springPosition.z, target.z, _springVelocity.z, SpringStrength, SpringDampening, dt);
    }
    // Lag along the mount's z becomes pitch and lag along its x becomes roll; the y part is
    // unused. At the default amount of 15, a point 0.5 behind gives 0.5 * -15 = -7.5 degrees of
    // pitch before the soft clamp.
    Vec3 lag = mount.InverseTransformPoint(_springPosition);
    float pitch = HelperMethods::ClampSoft(lag.z * SpringAmountX, -SpringAngleClamp, SpringAngleClamp, SpringAngleSoftRegion);
    float roll = HelperMethods::ClampSoft(lag.x * SpringAmountZ, -SpringAngleClamp, SpringAngleClamp, SpringAngleSoftRegion);
    return {pitch, 0.0f, roll};
}

Quat CameraBehaviourCarAttached::CalculateCameraRotation(bool initialize)
{
    Platform::Transform& mount = *TargetTransform.Get();
    Platform::Transform& car = *CarTransform();
    if (initialize) _rotationVelocity = Vec3::Zero();
    Vec3 v = car.InverseTransformDirection(Car->velocity());
    // The offset gives a standing car a direction to look in. By default a forward speed of 20
    // becomes 20 * 0.5 + 2 = 12, so a sideways speed of 3 turns the view about 14 degrees instead
    // of about 9.
    v.z = v.z * ForwardVelocityMultiplier + ForwardVelocityOffset;
    Quat q, b;
    // When inheriting, q is the drift measured in the car's space and the mount's world rotation
    // carries the heading. Otherwise q is itself the world heading, so only the mount's local
    // rotation is added.
    if (InheritCarRotation) {
        q = CameraMath::LookAlong(CameraMath::Flat(v));
        b = mount.Rotation();
    } else {
        q = CameraMath::LookAlong(CameraMath::Flat(car.TransformDirection(v)));
        b = mount.LocalRotation();
    }
    Quat r = q * b;
    if (!initialize) r = CameraMath::SmoothDampRotation(_rotationOld, r, _rotationVelocity, RotationTime, Platform::Time::DeltaTime());
    // Stored before the LookForward blend, the sway and the tilt, so none of them feeds back into
    // the next smoothing step.
    _rotationOld = r;
    Quat forward = InheritCarRotation ? mount.Rotation() : CameraMath::LookAlong(CameraMath::Flat(car.Forward())) * mount.LocalRotation();
    // A LookForward of 0 follows the motion, 1 holds the forward view.
    return Quat::Slerp(r, forward, LookForward);
}

Vec3 CameraBehaviourCarAttached::CalculateCameraPosition() const
{
    if (!UseCarAsPivot) return GetLocalizedTargetPosition();
    // The rotation just written in this update, before the tilt roll.
    return CarTransform()->Position() + Quat::Euler(0.0f, CameraMath::YawOf(CameraData.Rotation), 0.0f) * TargetTransform->LocalPosition();
}

Vec3 CameraBehaviourCarAttached::GetLocalizedTargetPosition() const
{
    Platform::Transform& mount = *TargetTransform.Get();
    if (_isLeftHandDrive) return mount.Position();
    Vec3 local = mount.LocalPosition();
    // Mirrors in the parent's space: a mount at x = -0.4 moves to 0.4. Without a parent the local
    // position is already the world position.
    local.x = -local.x;
    Platform::Transform* parent = mount.Parent();
    return parent ? parent->TransformPoint(local) : local;
}

bool CameraBehaviourCarAttached::IsCarReversing(const Vec3& velocity) const
{
    return TargetTransform && Vec3::Dot(velocity, TargetTransform->Forward()) < 0.0f;
}

bool CameraBehaviourCarAttached::IsCarTurningLeft(const Vec3& velocity) const
{
    // The sign of the cross product along the mount's up axis tells the side. Forward (0, 0, 1)
    // and velocity (-1, 0, 1) give a y of -1, so this is true. Without a mount it is false.
    return TargetTransform && Vec3::Dot(TargetTransform->Up(), Vec3::Cross(TargetTransform->Forward(), velocity)) < 0.0f;
}
