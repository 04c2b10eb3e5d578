/*
 * Drives a marker's look through its renderer's material: colour, scale and a texture picked by
 * count, at once or as a timed fade. Colour setters share one routine handle and stop the running
 * fade first, so two fades never write the colour together; scale has its own handle and can
 * animate alongside. Both routines wait out the delay, read their starting value, step once per
 * frame and then write the end value. A second component cycles the same texture slot through a
 * list at a fixed rate.
 */
#include "scoring/paths/Marker.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

using Platform::Color;
using Platform::Vec3;

namespace {
// Compared with squared distances, so it stands for a difference of about 0.00001.
constexpr float kSameSqr = 1e-10f;

float ColorDistanceSqr(const Color& a, const Color& b)
{
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

Color LerpColor(const Color& a, const Color& b, float f)
{
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

// The curve at the fraction of the current period.
float Phase(const Platform::Curve& curve, float elapsed, float duration)
{
    // Only the fraction of x is used, so time wraps: 3 seconds into a duration of 2 gives 1.5 and
    // reads the curve at 0.5. A whole number, including the 1 used for a zero duration, reads the
    // curve's start. The clamp cuts off curves that overshoot.
    const float x = duration > 0.0f ? std::max(elapsed, 0.0f) / duration : 1.0f;
    return Platform::Clamp01(curve.Evaluate(x - std::floor(x)));
}
} // namespace

Marker::Marker() : _animationCurveEaseInOut(Platform::Curve::EaseInOut(0, 0, 1, 1)) {}

// The material and the running routines are not copied, so a clone fetches the material of its own
// renderer and starts with no animation. The copied renderer reference is redirected in
// `RemapReferences`.
Marker::Marker(const Marker& other)
    : Component(other), MeshRenderer(other.MeshRenderer), heightOffset(other.heightOffset), colorBuffer(other.colorBuffer),
      CountTexures(other.CountTexures), _animationCurveEaseInOut(other._animationCurveEaseInOut)
{
}

void Marker::OnCreate()
{
    GetMaterial();
    PlaceAtCreation();
}

void Marker::PlaceAtCreation()
{
    Vec3 p = GetTransform().Position();
    // The offset replaces the height instead of adding to it: a marker created at y = 3 with an
    // offset of 0.2 ends at 0.2.
    p.y = heightOffset;
    GetTransform().SetPosition(p);
}

void Marker::OnDestroy() { material.reset(); }

// Fetches only what is still missing, so the setters can call it every time and also work before
// `OnCreate`. Without a renderer the material stays null and colour writes do nothing.
void Marker::GetMaterial()
{
    if (!MeshRenderer) MeshRenderer = Object().GetComponent<Platform::MeshRenderer>();
    if (!material && MeshRenderer) material = MeshRenderer->GetMaterial(); // this renderer's own copy
}

Color Marker::CurrentColor() const { return material ? material->GetColor("_Color") : Color(0, 0, 0, 0); }

void Marker::WriteColor(const Color& color)
{
    if (material) material->SetColor("_Color", color);
}

void Marker::StopSetColorRoutine()
{
    if (_colorAnimationRoutine.IsRunning()) StopRoutine(_colorAnimationRoutine);
    _colorAnimationRoutine = {};
}

void Marker::SetColor(float alpha)
{
    StopSetColorRoutine();
    GetMaterial();
    // Keeps the red, green and blue shown at this moment, even those of a fade just stopped
    // halfway, and replaces only the alpha.
    colorBuffer = CurrentColor().WithAlpha(alpha);
    WriteColor(colorBuffer);
}

void Marker::SetColor(const Color& color)
{
    StopSetColorRoutine();
    GetMaterial();
    WriteColor(color);
}

void Marker::SetColor(float delay, float duration, float alpha)
{
    SetColor(_animationCurveEaseInOut, delay, duration, alpha, false);
}

void Marker::SetColor(const Platform::Curve& animationCurve, float delay, float duration, float alpha, bool loop)
{
    StopSetColorRoutine();
    GetMaterial();
    colorBuffer = CurrentColor().WithAlpha(alpha);
    // An inactive object gets no fade: the material stays as it is and only `colorBuffer` holds
    // the requested colour.
    if (!Object().ActiveInHierarchy()) return;
    _colorAnimationRoutine = StartRoutine(ColorRoutine(colorBuffer, animationCurve, delay, duration, loop));
}

void Marker::SetColor(float delay, float duration, const Color& color)
{
    SetColor(_animationCurveEaseInOut, delay, duration, color, false);
}

void Marker::SetColor(const Platform::Curve& animationCurve, float delay, float duration, const Color& color, bool loop)
{
    StopSetColorRoutine();
    GetMaterial();
    if (!Object().ActiveInHierarchy()) return;
    _colorAnimationRoutine = StartRoutine(ColorRoutine(color, animationCurve, delay, duration, loop));
}

// The parameters are taken by value because the routine outlives the call that starts it. The
// target also has to be a copy because callers pass `colorBuffer`, which the loop overwrites every
// frame.
Platform::Routine Marker::ColorRoutine(Color target, Platform::Curve curve, float delay, float duration, bool loop)
{
    if (ColorDistanceSqr(CurrentColor(), target) < kSameSqr) co_return;
    if (delay > 0.0f) co_await Platform::Wait::Seconds(delay);
    LoopColorAnimation = loop;
    const float t0 = Platform::Time::Time();
    float finish = t0 + duration;
    // Read after the delay, so the fade begins from the colour shown then, not from the one at the
    // time of the call.
    const Color start = CurrentColor();
    while (Platform::Time::Time() < finish || LoopColorAnimation) {
        const float elapsed = Platform::Time::Time() - t0;
        colorBuffer = LerpColor(start, target, Phase(curve, elapsed, duration));
        WriteColor(colorBuffer);
        // Moves the finish to the end of the current period, so clearing the loop flag lets that
        // period play out. With a duration of 2 and 3 seconds elapsed, the finish becomes t0 + 4.
        if (LoopColorAnimation && duration > 0.0f) finish = t0 + duration * std::ceil(elapsed / duration);
        co_await Platform::Wait::NextFrame();
    }
    // Frames seldom land exactly on the finish, and `Phase` would wrap there to the curve's start,
    // so the end is evaluated directly. A zero duration without looping skips the loop and jumps
    // straight here.
    WriteColor(LerpColor(start, target, Platform::Clamp01(curve.Evaluate(1.0f))));
}

void Marker::SetScale(const Platform::Curve& animationCurve, const Vec3& scale, float delay, float duration, bool loop)
{
    if (_scaleAnimationRoutine.IsRunning()) StopRoutine(_scaleAnimationRoutine);
    _scaleAnimationRoutine = {};
    if (!Object().ActiveInHierarchy()) return;
    _scaleAnimationRoutine = StartRoutine(ScaleRoutine(scale, animationCurve, delay, duration, loop));
}

Platform::Routine Marker::ScaleRoutine(Vec3 factor, Platform::Curve curve, float delay, float duration, bool loop)
{
    Platform::Transform& t = GetTransform();
    if ((t.LocalScale() - factor).SqrMagnitude() < kSameSqr) co_return;
    if (delay > 0.0f) co_await Platform::Wait::Seconds(delay);
    LoopScaleAnimation = loop;
    const float t0 = Platform::Time::Time();
    float finish = t0 + duration;
    const Vec3 start = t.LocalScale();
    // The argument is a factor per axis, not a final size: a scale of (2, 2, 2) with factor (1.5,
    // 1, 1) ends at (3, 2, 2). Repeated calls therefore build on the scale reached so far.
    const Vec3 target = Vec3::Scale(start, factor);
    while (Platform::Time::Time() < finish || LoopScaleAnimation) {
        const float elapsed = Platform::Time::Time() - t0;
        t.SetLocalScale(start + (target - start) * Phase(curve, elapsed, duration));
        if (LoopScaleAnimation && duration > 0.0f) finish = t0 + duration * std::ceil(elapsed / duration);
        co_await Platform::Wait::NextFrame();
    }
    t.SetLocalScale(start + (target - start) * Platform::Clamp01(curve.Evaluate(1.0f)));
}

void Marker::SetCount(int count)
{
    GetMaterial();
    // The count is used directly as the index, so 0 needs a texture too. Out of range, the
    // previous texture stays.
    if (count < 0 || count >= static_cast<int>(CountTexures.size())) {
        Platform::Log::Warning("[Marker] No count texture for " + std::to_string(count) + ".", &Object());
        return;
    }
    if (material) material->SetTexture("_Texture", CountTexures[static_cast<size_t>(count)]);
}

void Marker::RemapReferences(const Platform::CloneMap& map) { MeshRenderer = map.Remap(MeshRenderer); }

MarkerTextureAnimation::MarkerTextureAnimation(const MarkerTextureAnimation& other)
    : Component(other), PlayAnimation(other.PlayAnimation), FramesPerSecond(other.FramesPerSecond),
      Textures(other.Textures)
{
}

void MarkerTextureAnimation::OnCreate()
{
    auto* renderer = Object().GetComponent<Platform::MeshRenderer>();
    if (!renderer) {
        Platform::Log::Warning("[MarkerTextureAnimation] No mesh render found on " + Object().Name() + "!", &Object());
        SetEnabled(false);
        return;
    }
    Material = renderer->GetMaterial();
    // With fewer than two textures there is nothing to alternate, so updates are switched off.
    if (Textures.size() < 2) SetEnabled(false);
}

void MarkerTextureAnimation::OnUpdate()
{
    // The size test also keeps the modulo below from dividing by zero if the list is emptied
    // later.
    if (!PlayAnimation || Platform::Time::Time() <= showNextFrameTime || Textures.size() < 2) return;
    ++index;
    if (Material) Material->SetTexture("_Texture", Textures[static_cast<size_t>(index) % Textures.size()]);
    // Counted from now, not from the missed due time, so a slow frame delays the sequence instead
    // of skipping textures. At 10 frames per second the next change is due 0.1 seconds on.
    showNextFrameTime = Platform::Time::Time() + 1.0f / FramesPerSecond;
}
