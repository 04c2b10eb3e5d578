#pragma once

#include "platform/math/Vec3.h"
#include "platform/ui/Tween.h"

namespace Platform::UI {

// Moves the object's local (or world) position from `from` to `to`.
class PositionTween : public Tween {
public:
    PLATFORM_CLONEABLE(PositionTween)
    PositionTween() = default;
    PositionTween(const PositionTween&) = default;

    Vec3 from, to;
    bool worldSpace = false;

    Vec3 Value() const;
    void SetValue(const Vec3& position);
    void SetStartToCurrentValue() { from = Value(); }
    void SetEndToCurrentValue() { to = Value(); }

    // From the current position to `position` over `duration`.
    static PositionTween* Begin(SceneObject& object, float duration, const Vec3& position, bool worldSpace = false);

protected:
    void OnTweenUpdate(float factor, bool isFinished) override;
};

// Scales the object's local scale from `from` to `to`.
class ScaleTween : public Tween {
public:
    PLATFORM_CLONEABLE(ScaleTween)
    ScaleTween() = default;
    ScaleTween(const ScaleTween&) = default;

    Vec3 from = Vec3::One(), to = Vec3::One();

    Vec3 Value() const;
    void SetValue(const Vec3& scale);
    void SetStartToCurrentValue() { from = Value(); }
    void SetEndToCurrentValue() { to = Value(); }

    static ScaleTween* Begin(SceneObject& object, float duration, const Vec3& scale);

protected:
    void OnTweenUpdate(float factor, bool isFinished) override;
};

// Turns the object's local rotation between two sets of Euler angles, angle by angle, so a
// tween from 0 to 360 makes a full turn.
class RotationTween : public Tween {
public:
    PLATFORM_CLONEABLE(RotationTween)
    RotationTween() = default;
    RotationTween(const RotationTween&) = default;

    Vec3 from, to; // degrees

    Vec3 Value() const; // local Euler angles
    void SetValue(const Vec3& degrees);

    static RotationTween* Begin(SceneObject& object, float duration, const Vec3& degrees);

protected:
    void OnTweenUpdate(float factor, bool isFinished) override;
};

} // namespace Platform::UI
