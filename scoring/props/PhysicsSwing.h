#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Curve.h"
#include "platform/math/Vec3.h"

namespace Platform {
class Rigidbody;
}

enum class PhysicsSwingAxis : int { X = 0, Z = 1 };
enum class PhysicsSwingDirection : int { Forward = 0, Backward = 1 };

// A hinged body that keeps itself swinging: inside ±StartAngle it is pushed along its motion.
// It hangs at StartAngle, held still, until the race is being played.
class PhysicsSwing : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PhysicsSwing)
    PhysicsSwing() = default;
    PhysicsSwing(const PhysicsSwing&) = default;

    float StartAngle = 5.0f;
    float SwingForce = 5000.0f;
    Platform::Curve ForceCurve = Platform::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    PhysicsSwingAxis SwingAxis = PhysicsSwingAxis::X;
    PhysicsSwingDirection SwingStartDirection = PhysicsSwingDirection::Forward;

    // The local angle about the swing axis, -180..180.
    float GetAngle() const;
    float LastTorque() const { return _swingForce; }
    bool StartLocked() const { return _startLock; }

    void OnStart() override;
    void OnPhysicsStep() override;

private:
    Platform::Vec3 _direction;
    Platform::Ref<Platform::Rigidbody> _rigidbody;
    float _rotation = 0.0f, _rotationOld = 0.0f, _rotationDelta = 0.0f, _swingForce = 0.0f, _feedback = 0.0f;
    bool _startLock = true;
};
