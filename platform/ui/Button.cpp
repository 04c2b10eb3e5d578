/*
 * Turns pointer callbacks into button states, tints and click notifications. The pointer handlers
 * do nothing while IsEnabled is false; otherwise those that change the look go through SetState,
 * which records the state and colours the target widget at once or through a ColorTween. The
 * resting colour is captured once and serves as the Normal colour from then on.
 */
#include "platform/ui/Button.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetTweens.h"

namespace Platform::UI {
namespace {
Button* g_current = nullptr;
} // namespace

// The listeners of onClick and onPress are not copied, nor are the state and the pressed flag; the
// copy carries clickMessages instead.
Button::Button(const Button& other)
    : Component(other), tweenTarget(other.tweenTarget), hoverColor(other.hoverColor), pressedColor(other.pressedColor),
      disabledColor(other.disabledColor), duration(other.duration), clickMessages(other.clickMessages),
      m_defaultColor(other.m_defaultColor)
{
}

Button* Button::Current() { return g_current; }

Widget* Button::TargetWidget() const
{
    SceneObject* target = tweenTarget ? tweenTarget.Get() : &Object();
    return target ? target->GetComponent<Widget>() : nullptr;
}

Color Button::DefaultColor()
{
    // Captured on first use and then kept, even when it is the white used for lack of a widget. A
    // later change of the widget's own colour needs SetDefaultColor to count as the resting one.
    if (!m_defaultColor) {
        Widget* w = TargetWidget();
        m_defaultColor = w ? w->GetColor() : Color::White();
    }
    return *m_defaultColor;
}

void Button::SetDefaultColor(const Color& color) { m_defaultColor = color; }

bool Button::IsEnabled() const
{
    if (!IsActiveAndEnabled()) return false;
    BoxCollider2D* box = Object().GetComponent<BoxCollider2D>();
    // Without a click box only the component and its object decide.
    return !box || box->Enabled();
}

void Button::SetButtonEnabled(bool enabled)
{
    if (BoxCollider2D* box = Object().GetComponent<BoxCollider2D>()) box->SetEnabled(enabled);
    SetState(enabled ? ButtonState::Normal : ButtonState::Disabled, false);
}

Color Button::ColorFor(ButtonState state)
{
    switch (state) {
    case ButtonState::Hover: return hoverColor;
    case ButtonState::Pressed: return pressedColor;
    case ButtonState::Disabled: return disabledColor;
    case ButtonState::Normal: break;
    }
    return DefaultColor();
}

void Button::SetState(ButtonState state, bool immediate)
{
    DefaultColor(); // remember the resting colour before the first tint
    m_state = state;
    Widget* w = TargetWidget();
    if (!w) return;
    Color c = ColorFor(state);
    if (immediate || duration <= 0.0f) {
        // A tween still running would go on changing the colour set on the next line.
        if (ColorTween* t = w->Object().GetComponent<ColorTween>()) t->SetEnabled(false);
        w->SetColor(c);
    } else {
        ColorTween::Begin(w->Object(), duration, c);
    }
}

void Button::RemapReferences(const CloneMap& map)
{
    tweenTarget = map.Remap(tweenTarget);
    ObjectMessage::Remap(clickMessages, map);
}

void Button::OnEnable()
{
    SetState(IsEnabled() ? ButtonState::Normal : ButtonState::Disabled, true);
}

void Button::OnDisable()
{
    // A press does not outlive disabling, so a later drag over the button does not show it as
    // pressed.
    m_pressed = false;
    if (Widget* w = TargetWidget(); w && m_defaultColor) w->SetColor(*m_defaultColor);
}

void Button::OnPress(bool pressed)
{
    if (!IsEnabled()) return;
    m_pressed = pressed;
    onPress.Raise(pressed);
    // After a release, Hover is shown only when the pointer is still over this object and is not a
    // touch; a touch release goes to Normal.
    if (pressed) SetState(ButtonState::Pressed, false);
    else SetState(EventCamera::HoveredObject() == &Object() && !EventCamera::IsProcessingTouch()
                      ? ButtonState::Hover : ButtonState::Normal, false);
}

void Button::OnClick()
{
    if (!IsEnabled()) return;
    // Kept so that clicks can nest: if a listener of A clicks B, Current is B during B's listeners
    // and A again afterwards.
    Button* previous = g_current;
    g_current = this;
    onClick.Raise();
    ObjectMessage::SendAll(clickMessages);
    g_current = previous;
}

void Button::OnHover(bool over)
{
    if (!IsEnabled()) return;
    SetState(over ? ButtonState::Hover : ButtonState::Normal, false);
}

void Button::OnDragOver(SceneObject* dragged)
{
    if (IsEnabled() && m_pressed && dragged == &Object()) SetState(ButtonState::Pressed, false);
}

// m_pressed stays set here, so dragging back over the button shows Pressed again.
void Button::OnDragOut(SceneObject* dragged)
{
    if (IsEnabled() && m_pressed && dragged == &Object()) SetState(ButtonState::Normal, false);
}

} // namespace Platform::UI
