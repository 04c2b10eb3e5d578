/*
 * Toggles a help panel by sliding its objects between two positions while the help button fades
 * the opposite way. Enabling hooks both buttons to one handler and starts a timer that calls that
 * same handler once. Everything turns on the visibility flag, which holds the old state until the
 * end of a toggle; disabling sets it back to shown for the next visit.
 */
#include "arena/cameras/UITogglePhotoModeHelpOnClick.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/TransformTweens.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetTweens.h"

namespace {

template <class T>
void Ease(T* tween, float delay)
{
    if (!tween) return;
    tween->method = Platform::UI::TweenMethod::EaseInOut;
    tween->steeperCurves = true;
    tween->delay = delay;
}

void SetOpacity(Platform::UI::Button* button, float alpha)
{
    if (!button) return;
    if (auto* widget = button->Object().GetComponent<Platform::UI::Widget>()) widget->SetAlpha(alpha);
}

} // namespace

void UITogglePhotoModeHelpOnClick::OnEnable()
{
    if (Platform::UI::Button* help = HelpButton.Get())
        help->onClick.Subscribe(this, &UITogglePhotoModeHelpOnClick::OnButtonClicked);
    else
        Platform::Log::Warning("HelpButton not selected.", &Object());
    if (Platform::UI::Button* info = HelpInfoButton.Get())
        info->onClick.Subscribe(this, &UITogglePhotoModeHelpOnClick::OnButtonClicked);
    else
        Platform::Log::Warning("HelpInfoButton not selected.", &Object());
    // Started even when a button is missing, so the help still hides itself.
    m_autoHide = StartRoutine(AutoHide());
}

Platform::Routine UITogglePhotoModeHelpOnClick::AutoHide()
{
    const double end = Platform::Time::RealtimeSinceStartup() + _autoHideTime;
    // The end time is captured by value, so the condition does not depend on the routine's local
    // variable.
    auto pending = [end] { return Platform::Time::RealtimeSinceStartup() < end; };
    co_await Platform::Wait::While(pending);
    OnButtonClicked();
}

void UITogglePhotoModeHelpOnClick::OnButtonClicked()
{
    // A toggle by hand cancels the pending timer; otherwise the timer would toggle again and bring
    // back help the player had just hidden.
    StopRoutine(m_autoHide);
    for (auto& ref : visibleObjects)
        if (Platform::SceneObject* object = ref.Get())
            Ease(Platform::UI::PositionTween::Begin(*object, Duration, _isVisible ? HiddenPos : VisiblePos),
                 _isVisible ? 0.0f : Duration * 0.5f);
    // The two movements overlap by half. With a Duration of 0.5, hiding slides the objects at once
    // and fades the button in after 0.25 seconds; showing fades the button out at once and slides
    // the objects after 0.25.
    if (Platform::UI::Button* help = HelpButton.Get())
        Ease(Platform::UI::AlphaTween::Begin(help->Object(), Duration, _isVisible ? _buttonAlpha : 0.0f), _isVisible ? Duration * 0.5f : 0.0f);
    _isVisible = !_isVisible;
}

void UITogglePhotoModeHelpOnClick::OnDisable()
{
    if (Platform::UI::Button* help = HelpButton.Get()) help->onClick.Clear();
    if (Platform::UI::Button* info = HelpInfoButton.Get()) {
        info->onClick.Clear();
        SetOpacity(info, 1.0f);
        info->GetTransform().SetLocalPosition(VisiblePos);
    }
    SetOpacity(HelpButton.Get(), 0.0f);
    // Must agree with the pose restored above, since the next toggle picks its direction from this
    // flag.
    _isVisible = true;
    StopRoutine(m_autoHide);
}
