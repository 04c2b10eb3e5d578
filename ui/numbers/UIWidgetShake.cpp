#include "ui/numbers/UIWidgetShake.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Widget.h"

using namespace Platform;

UIWidgetShake::UIWidgetShake(const UIWidgetShake& other)
    : Component(other), _uIWidget(other._uIWidget), _duration(other._duration), _magnitude(other._magnitude),
      _velocity(other._velocity), keepCentered(other.keepCentered), _animationCurve(other._animationCurve)
{
}

void UIWidgetShake::OnStart()
{
    if (!_uIWidget) _uIWidget = Ref<UI::Widget>(GetComponent<UI::Widget>());
    UI::Widget* widget = _uIWidget.Get();
    if (!widget) {
        Log::Warning("[UIWidgetShake] No widget to shake on '" + Object().Name() + "'.", &Object());
        SetEnabled(false);
        return;
    }
    _startPosition = widget->GetTransform().LocalPosition();
}

void UIWidgetShake::Shake(float duration)
{
    if (_isShaking) Reset();
    _duration = duration;
    if (_uIWidget) StartRoutine(ShakeRoutine());
}

Routine UIWidgetShake::ShakeRoutine()
{
    _isShaking = true;
    double start = Time::Time();
    double end = start + _duration;
    _shakePosition = _startPosition;
    while (true) {
        co_await Wait::NextFrame();
        double now = Time::Time();
        if (now >= end) break;
        UI::Widget* widget = _uIWidget.Get();
        if (!widget) co_return;
        float dt = Time::DeltaTime();
        float a = _animationCurve.Evaluate(static_cast<float>((now - start) / _duration));
        Vec3 r = Random::Engine().InsideUnitSphere();
        _shakePosition += r * (_magnitude * Clamp01(_velocity * dt));
        _shakePosition += (_startPosition - _shakePosition) * Clamp01(keepCentered * dt);
        widget->GetTransform().SetLocalPosition(_startPosition + (_shakePosition - _startPosition) * Clamp01(a));
    }
    _isShaking = false;
    StartRoutine(ReturnRoutine());
}

Routine UIWidgetShake::ReturnRoutine()
{
    _isResetingPosition = true;
    double start = Time::Time();
    double end = start + 0.5;
    UI::Widget* widget = _uIWidget.Get();
    Vec3 from = widget ? widget->GetTransform().LocalPosition() : _startPosition;
    while (true) {
        co_await Wait::NextFrame();
        double now = Time::Time();
        // The last frame lands on the start: frames rarely end exactly at half a second.
        float k = now >= end ? 1.0f : Clamp01(2.0f * static_cast<float>(now - start));
        if (UI::Widget* w = _uIWidget.Get()) w->GetTransform().SetLocalPosition(from + (_startPosition - from) * k);
        if (now >= end) break;
    }
    _isResetingPosition = false;
}

void UIWidgetShake::Reset()
{
    StopAllRoutines();
    _isShaking = false;
    _isResetingPosition = false;
    UI::Widget* widget = _uIWidget.Get();
    if (!widget) return;
    if ((widget->GetTransform().LocalPosition() - _startPosition).SqrMagnitude() >= 1e-10f) StartRoutine(ReturnRoutine());
    widget->GetTransform().SetLocalPosition(_startPosition);
    _shakePosition = Vec3::Zero();
}

void UIWidgetShake::RemapReferences(const CloneMap& map) { _uIWidget = map.Remap(_uIWidget); }
