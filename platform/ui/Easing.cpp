#include "platform/ui/Easing.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {
namespace {

constexpr float kPi = 3.14159265358979f;

float Bounce(float f)
{
    // Piecewise parabolas that land at 1 with shrinking rebounds.
    if (f < 0.363636f) return 7.5625f * f * f;
    if (f < 0.727272f) { f -= 0.545454f; return 7.5625f * f * f + 0.75f; }
    if (f < 0.90909f) { f -= 0.818181f; return 7.5625f * f * f + 0.9375f; }
    f -= 0.9545454f;
    return 7.5625f * f * f + 0.984375f;
}

float EaseOnce(TweenMethod method, float f)
{
    switch (method) {
    case TweenMethod::Linear: return f;
    case TweenMethod::EaseIn: return 1.0f - std::sin(0.5f * kPi * (1.0f - f));
    case TweenMethod::EaseOut: return std::sin(0.5f * kPi * f);
    case TweenMethod::EaseInOut: return f - std::sin(2.0f * kPi * f) / (2.0f * kPi);
    case TweenMethod::BounceIn: return 1.0f - Bounce(1.0f - f);
    case TweenMethod::BounceOut: return Bounce(f);
    }
    return f;
}

} // namespace

float Ease(TweenMethod method, float factor, bool steeperCurves)
{
    float f = std::clamp(factor, 0.0f, 1.0f);
    // Every curve stays within 0..1; clamping removes rounding spill near the ends.
    float v = std::clamp(EaseOnce(method, f), 0.0f, 1.0f);
    if (steeperCurves && method != TweenMethod::Linear) v = std::clamp(EaseOnce(method, v), 0.0f, 1.0f);
    // Exact end points whatever the rounding of the curve.
    if (f <= 0.0f) return 0.0f;
    if (f >= 1.0f) return 1.0f;
    return v;
}

} // namespace Platform::UI
