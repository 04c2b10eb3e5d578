#include "core/ScaledAnimationCurve.h"

#include "platform/math/Scalar.h"

float ScaledAnimationCurve::Evaluate(float t) const
{
    if (!_AniamtionCurve)
        return _MinValue;
    const float shape = Platform::Clamp01(_AniamtionCurve->Evaluate(Platform::Clamp01(t)));
    return _MinValue + shape * (_MaxValue - _MinValue);
}
