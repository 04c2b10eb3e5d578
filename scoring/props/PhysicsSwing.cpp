/*
 * Drives a swing by torque along its current motion. OnStart tilts the body to its starting angle
 * and freezes it; OnPhysicsStep releases it once play begins, then compares the angle with that of
 * the previous step to choose the torque's sign.
 */
#include "scoring/props/PhysicsSwing.h"

#include "core/HelperMethods.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quat.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Rigidbody.h"
#include "scoring/rewards/ScoringHooks.h"

using namespace Platform;

float PhysicsSwing::GetAngle() const
{
    Vec3 e = GetTransform().LocalEulerAngles();
    float a = SwingAxis == PhysicsSwingAxis::X ? e.x : e.z;
    // Folds 0..360 into a signed angle: 350 becomes -10, and 180 itself becomes -180.
    return a >= 180.0f ? a - 360.0f : a;
}

void PhysicsSwing::OnStart()
{
    Transform& t = GetTransform();
    _direction = SwingAxis == PhysicsSwingAxis::X ? t.Right() : t.Forward();
    float a = SwingStartDirection == PhysicsSwingDirection::Backward ? -StartAngle : StartAngle;
    t.SetRotation(Quat::AngleAxis(a, SwingAxis == PhysicsSwingAxis::X ? Vec3::Right() : Vec3::Forward()));
    _rigidbody = Ref<Rigidbody>(GetComponent<Rigidbody>());
    if (Rigidbody* body = _rigidbody.Get()) {
        body->SetKinematic(true);
        body->SetSleepThreshold(0.0f);
    }
    _rotationOld = GetAngle();
}

void PhysicsSwing::OnPhysicsStep()
{
    Rigidbody* body = _rigidbody.Get();
    if (_startLock) {
        if (!ScoringHooks::InPlay()) return;
        _startLock = false;
        if (body) body->SetKinematic(false);
    }
    _rotation = GetAngle();
    _rotationDelta = _rotation - _rotationOld;
    _feedback = 0.0f;
    // Outside the arc the feedback stays zero, so no torque is added there. A StartAngle of zero
    // has no arc to remap over and is skipped.
    if (StartAngle != 0.0f && -StartAngle <= _rotation && _rotation <= StartAngle)
        _feedback = ForceCurve.Evaluate(HelperMethods::Remap(_rotation, -StartAngle, StartAngle, true));
    _swingForce = _feedback * SwingForce * (body ? body->Mass() : 1.0f);
    // No change in angle counts as moving backward, so a swing at rest inside the arc still gets a
    // push.
    if (_rotationDelta <= 0.0f) _swingForce = -_swingForce;
    if (body) body->AddRelativeTorque((SwingAxis == PhysicsSwingAxis::X ? Vec3::Right() : Vec3::Forward()) * _swingForce);
    _rotationOld = _rotation;
}
