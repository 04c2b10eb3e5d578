/*
 * Tweens that drive a widget's alpha, colour, width or height. Each Begin restarts the tween
 * through Tween::Begin, fills in its end values with the current value as the start, and only then
 * calls FinishBegin. From there OnTweenUpdate blends between from and to and writes the result
 * through the component's own setter. The component is looked up on each access, and writes do
 * nothing when it is absent.
 */
#include "platform/ui/WidgetTweens.h"

#include "platform/math/Scalar.h"
#include "platform/ui/Widget.h"

namespace Platform::UI {

UIRect* AlphaTween::Target() const { return Object().GetComponent<UIRect>(); }

float AlphaTween::Value() const
{
    UIRect* r = Target();
    return r ? r->Alpha() : 1.0f;
}

void AlphaTween::SetValue(float alpha)
{
    if (UIRect* r = Target()) r->SetAlpha(alpha);
}

void AlphaTween::OnTweenUpdate(float factor, bool)
{
    // Unclamped, so an easing that overshoots carries through: from 0 to 0.5, a factor of 1.1
    // gives 0.55.
    SetValue(LerpUnclamped(from, to, factor));
}

AlphaTween* AlphaTween::Begin(SceneObject& object, float duration, float alpha, float delay)
{
    AlphaTween* t = Tween::Begin<AlphaTween>(object, duration);
    if (!t) return nullptr;
    t->from = t->Value();
    t->to = alpha;
    // Set after the restart, which clears the delay, and before FinishBegin, which may jump
    // straight to the end and needs from and to in place.
    t->delay = delay;
    t->FinishBegin();
    return t;
}

Color ColorTween::Value() const
{
    Widget* w = Object().GetComponent<Widget>();
    return w ? w->GetColor() : Color::White();
}

void ColorTween::SetValue(const Color& color)
{
    if (Widget* w = Object().GetComponent<Widget>()) w->SetColor(color);
}

void ColorTween::OnTweenUpdate(float factor, bool)
{
    SetValue(Color::LerpUnclamped(from, to, factor));
}

ColorTween* ColorTween::Begin(SceneObject& object, float duration, const Color& color)
{
    ColorTween* t = Tween::Begin<ColorTween>(object, duration);
    if (!t) return nullptr;
    // Starts from the present colour, so a tween begun midway through another carries on without a
    // jump.
    t->from = t->Value();
    t->to = color;
    t->FinishBegin();
    return t;
}

int WidthTween::Value() const
{
    Widget* w = Object().GetComponent<Widget>();
    return w ? w->Width() : 0;
}

void WidthTween::SetValue(int width)
{
    if (Widget* w = Object().GetComponent<Widget>()) w->SetWidth(width);
}

void WidthTween::OnTweenUpdate(float factor, bool)
{
    // Blended as floats and rounded last: 100 to 103 at factor 0.25 is 100.75, so 101.
    SetValue(RoundToInt(LerpUnclamped(static_cast<float>(from), static_cast<float>(to), factor)));
}

WidthTween* WidthTween::Begin(Widget& widget, float duration, int width)
{
    WidthTween* t = Tween::Begin<WidthTween>(widget.Object(), duration);
    if (!t) return nullptr;
    t->from = widget.Width();
    t->to = width;
    t->FinishBegin();
    return t;
}

int HeightTween::Value() const
{
    Widget* w = Object().GetComponent<Widget>();
    return w ? w->Height() : 0;
}

void HeightTween::SetValue(int height)
{
    if (Widget* w = Object().GetComponent<Widget>()) w->SetHeight(height);
}

void HeightTween::OnTweenUpdate(float factor, bool)
{
    SetValue(RoundToInt(LerpUnclamped(static_cast<float>(from), static_cast<float>(to), factor)));
}

HeightTween* HeightTween::Begin(Widget& widget, float duration, int height)
{
    HeightTween* t = Tween::Begin<HeightTween>(widget.Object(), duration);
    if (!t) return nullptr;
    t->from = widget.Height();
    t->to = height;
    t->FinishBegin();
    return t;
}

} // namespace Platform::UI
