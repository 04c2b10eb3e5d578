/*
 * Applies the factor handed over by Tween to a position, scale or rotation. The Begin functions
 * read the current value as the start, store the end and then call FinishBegin. From there
 * OnTweenUpdate blends the two and writes the result.
 */
#include "platform/ui/TransformTweens.h"

#include "platform/math/Quat.h"

namespace Platform::UI {

Vec3 PositionTween::Value() const
{
    return worldSpace ? GetTransform().Position() : GetTransform().LocalPosition();
}

void PositionTween::SetValue(const Vec3& position)
{
    if (worldSpace) GetTransform().SetPosition(position);
    else GetTransform().SetLocalPosition(position);
}

void PositionTween::OnTweenUpdate(float factor, bool)
{
    // Unclamped, so a factor outside 0 to 1, as an overshooting curve can give, carries past the
    // ends.
    SetValue(Vec3::LerpUnclamped(from, to, factor));
}

PositionTween* PositionTween::Begin(SceneObject& object, float duration, const Vec3& position, bool worldSpace)
{
    PositionTween* t = Tween::Begin<PositionTween>(object, duration);
    if (!t) return nullptr;
    // Set before Value(), which reads the space it selects.
    t->worldSpace = worldSpace;
    t->from = t->Value();
    t->to = position;
    // Both ends must be in place by now, since a duration of 0 or less samples the end at once.
    t->FinishBegin();
    return t;
}

Vec3 ScaleTween::Value() const { return GetTransform().LocalScale(); }
void ScaleTween::SetValue(const Vec3& scale) { GetTransform().SetLocalScale(scale); }

void ScaleTween::OnTweenUpdate(float factor, bool)
{
    SetValue(Vec3::LerpUnclamped(from, to, factor));
}

ScaleTween* ScaleTween::Begin(SceneObject& object, float duration, const Vec3& scale)
{
    ScaleTween* t = Tween::Begin<ScaleTween>(object, duration);
    if (!t) return nullptr;
    t->from = t->Value();
    t->to = scale;
    t->FinishBegin();
    return t;
}

Vec3 RotationTween::Value() const { return GetTransform().LocalEulerAngles(); }
void RotationTween::SetValue(const Vec3& degrees) { GetTransform().SetLocalRotation(Quat::Euler(degrees)); }

void RotationTween::OnTweenUpdate(float factor, bool)
{
    // Angles blend as plain numbers: halfway from 0 to 270 is 135, not the short way round.
    SetValue(Vec3::LerpUnclamped(from, to, factor));
}

RotationTween* RotationTween::Begin(SceneObject& object, float duration, const Vec3& degrees)
{
    RotationTween* t = Tween::Begin<RotationTween>(object, duration);
    if (!t) return nullptr;
    t->from = t->Value();
    t->to = degrees;
    t->FinishBegin();
    return t;
}

} // namespace Platform::UI
