/*
 * Drives timed UI transitions from a timer that runs between 0 and the fade time, in the direction
 * set by the shown flag. While a fade runs, OnUpdate steps the timer and hands the smoothed
 * fraction to ApplyAlpha, which a subclass sends to its panel or widget. UILerper uses the same
 * two timer helpers for a position, on unscaled time, and disables itself on arrival. Snap jumps
 * to the end state of the current direction and runs once at set-up, so the first picture matches
 * the flags.
 */
#include "ui/transitions/UIFaders.h"

#include "platform/engine/Application.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Widget.h"

namespace {

// Moves the timer towards the end of the fade (shown) or 0 (hidden); false once it got there.
bool StepTimer(float& timer, float fadeTime, bool shown, float delta)
{
    const float target = shown ? fadeTime : 0.0f;
    timer = Platform::MoveTowards(timer, target, delta);
    // The exact comparison relies on MoveTowards landing on the target itself rather than near it;
    // otherwise a fade would never report its end.
    return timer != target;
}

// Where the fade stands, 0 hidden to 1 shown; a fade of no length is at its end.
float Fraction(float timer, float fadeTime, bool shown)
{
    if (fadeTime > 0.0f)
        return Platform::Clamp01(timer / fadeTime);
    return shown ? 1.0f : 0.0f;
}

} // namespace

void UIFader::FadeIn()
{
    // The timer is left alone, so a reversal continues from the present alpha. With a fade time of
    // 0.25 and the timer at 0.1, a fade out takes 0.1 seconds.
    m_isFading = true;
    m_activated = true;
}

void UIFader::FadeOut()
{
    m_isFading = true;
    m_activated = false;
}

void UIFader::Snap()
{
    m_fadeTimer = m_activated ? m_fadeTime : 0.0f;
    m_isFading = false;
    ApplyAlpha();
}

void UIFader::OnUpdate()
{
    if (!m_isFading)
        return;
    m_isFading = StepTimer(m_fadeTimer, m_fadeTime, m_activated, Platform::Time::DeltaTime());
    ApplyAlpha();
}

float UIFader::Alpha() const
{
    // A quarter of the way through, at timer 0.0625 of 0.25, the eased alpha is 0.15625.
    return Platform::SmoothStep(0.0f, 1.0f, Fraction(m_fadeTimer, m_fadeTime, m_activated));
}

void UIFadePanel::OnCreate()
{
    m_panel = Platform::Ref<Platform::UI::Panel>(GetComponent<Platform::UI::Panel>());
    Snap();
}

void UIFadePanel::ApplyAlpha()
{
    if (Platform::UI::Panel* panel = m_panel.Get())
        panel->SetAlpha(Alpha());
}

void UIFadePanel::RemapReferences(const Platform::CloneMap& map) { m_panel = map.Remap(m_panel); }

void UIFadeWidget::Toggle()
{
    m_isFading = true;
    m_activated = !m_activated;
}

void UIFadeWidget::OnCreate()
{
    m_widget = Platform::Ref<Platform::UI::Widget>(GetComponent<Platform::UI::Widget>());
    Snap();
}

void UIFadeWidget::ApplyAlpha()
{
    if (Platform::UI::Widget* widget = m_widget.Get())
        widget->SetAlpha(Alpha());
}

void UIFadeWidget::RemapReferences(const Platform::CloneMap& map) { m_widget = map.Remap(m_widget); }

UILerper::UILerper(const UILerper& other)
    : Platform::Component(other), m_active(other.m_active), m_time(other.m_time), m_timer(other.m_timer),
      m_lerping(other.m_lerping), m_start(other.m_start), m_finish(other.m_finish),
      AdjustFinishForIphoneX(other.AdjustFinishForIphoneX)
{
}

void UILerper::Activate(bool forward)
{
    m_active = forward;
    m_lerping = true;
    SetEnabled(true);
}

void UILerper::Snap()
{
    m_lerping = false;
    m_timer = m_active ? m_time : 0.0f;
    GetTransform().SetLocalPosition(m_active ? m_finish : m_start);
    SetEnabled(false);
}

void UILerper::OnStart()
{
    // The inset goes in before Snap, which places an active object at the finish.
    if (AdjustFinishForIphoneX)
        m_finish.y += Platform::Application::SafeArea().y;
    Snap();
}

void UILerper::OnUpdate()
{
    if (!m_lerping)
        return;
    m_lerping = StepTimer(m_timer, m_time, m_active, Platform::Time::UnscaledDeltaTime());
    Place();
    if (!m_lerping)
        SetEnabled(false);
}

void UILerper::Place()
{
    const float b = Platform::SmoothStep(0.0f, 1.0f, Fraction(m_timer, m_time, m_active));
    GetTransform().SetLocalPosition(Platform::Vec3::Lerp(m_start, m_finish, b));
}
