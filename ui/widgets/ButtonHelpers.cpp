/*
 * Holds the behaviour behind several button helpers: dimming with the click box switched to match,
 * a button whose label and action are swapped behind a fade, a confirmation built on that button,
 * and a hint panel dismissed once. The overridable button is a state machine: callers set a
 * destination, and OnUpdate moves m_state towards it as the fades end. A confirmation opens by
 * overriding its button and closes by releasing it, whether confirmed or backed out of.
 */
#include "ui/widgets/ButtonHelpers.h"

#include "core/TextFormat.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetTweens.h"
#include "ui/transitions/UIFaders.h"

// ---- UIBaseButton

void UIBaseButton::RemapReferences(const Platform::CloneMap& map)
{
    button = map.Remap(button);
    buttonSprite = map.Remap(buttonSprite);
}

// Each instance starts enabled, whatever isEnabled was set to or copied as.
void UIBaseButton::OnCreate() { isEnabled = true; }

void UIBaseButton::SetEnabled(bool enabled)
{
    isEnabled = enabled;
    UpdateIsEnabled();
}

void UIBaseButton::UpdateIsEnabled()
{
    if (!button)
        button = Platform::Ref<Platform::UI::Button>(Object().GetComponent<Platform::UI::Button>());
    if (!buttonSprite)
        buttonSprite = Platform::Ref<Platform::UI::Sprite>(Object().GetComponentInChildren<Platform::UI::Sprite>(true));
    // Asked through the virtual IsEnabled, so a derived class can add conditions of its own; the
    // sprite and the click box then follow the same answer.
    const bool e = IsEnabled();
    if (buttonSprite)
        Platform::UI::AlphaTween::Begin(buttonSprite->Object(), _fGraphicTransittionTime, e ? enabledAlpha : disabledAlpha);
    if (auto* box = Object().GetComponent<Platform::UI::BoxCollider2D>())
        box->SetEnabled(e);
}

// ---- UIButtonEnable

void UIButtonEnable::RemapReferences(const Platform::CloneMap& map)
{
    for (auto& tween : Tweens)
        tween = map.Remap(tween);
}

void UIButtonEnable::SetEnabled(bool isEnabled)
{
    const float alpha = isEnabled ? enabledOpacity : disabledOpacity;
    if (fadeDuration <= 0.0f) {
        if (auto* widget = Object().GetComponent<Platform::UI::Widget>())
            widget->SetAlpha(alpha);
    } else {
        Platform::UI::AlphaTween::Begin(Object(), fadeDuration, alpha);
    }
    if (auto* box = Object().GetComponent<Platform::UI::BoxCollider2D>())
        box->SetEnabled(isEnabled);
    // This is the component's own enabled flag, not the isEnabled argument.
    const bool looping = Enabled();
    for (auto& ref : Tweens) {
        Platform::UI::Tween* tween = ref.Get();
        if (tween == nullptr)
            continue;
        // Passing false leaves each tween as it is: a running one gives false || true and stays
        // on, a stopped one stays off. The call names Component to reach the component's flag
        // directly.
        tween->Platform::Component::SetEnabled(isEnabled || tween->Enabled());
        tween->style = looping ? Platform::UI::TweenStyle::Loop : Platform::UI::TweenStyle::Once;
    }
}

// ---- UIOverridableButton

UIOverridableButton::UIOverridableButton(const UIOverridableButton& other)
    : Component(other), m_static(other.m_static), m_label(other.m_label), m_fade(other.m_fade),
      m_lerpIn(other.m_lerpIn), m_lerpOut(other.m_lerpOut)
{
}

void UIOverridableButton::RemapReferences(const Platform::CloneMap& map)
{
    m_label = map.Remap(m_label);
    m_fade = map.Remap(m_fade);
    m_lerpIn = map.Remap(m_lerpIn);
    m_lerpOut = map.Remap(m_lerpOut);
}

void UIOverridableButton::OnCreate()
{
    // A static button has no fades, so it needs none of the parts below and OnUpdate leaves it
    // alone.
    if (m_static) {
        m_state = VisualState::STATIC;
        return;
    }
    m_fade = Platform::Ref<UIFadeWidget>(Object().GetComponent<UIFadeWidget>());
    // The two lerpers are told apart by order alone: the first found is for the way in, the second
    // for the way out.
    auto lerpers = Object().GetComponents<UILerper>();
    m_lerpIn = Platform::Ref<UILerper>(lerpers.size() > 0 ? lerpers[0] : nullptr);
    m_lerpOut = Platform::Ref<UILerper>(lerpers.size() > 1 ? lerpers[1] : nullptr);
    if (!m_fade || !m_lerpIn || !m_lerpOut) {
        Platform::Log::Warning("[UIOverridableButton] '" + Object().Name() +
                                   "' needs a fade widget and two lerpers to swap its label.",
                               &Object());
        SetEnabled(false);
    }
}

void UIOverridableButton::OverrideButton(std::function<void()> action, const std::string& label)
{
    // The label itself is shown when it isn't a key or its translation is empty.
    std::string text = label;
    if (Platform::UI::Localization::Exists(label)) {
        std::string translated = Platform::UI::Localization::Get(label);
        if (!translated.empty())
            text = std::move(translated);
    }
    if (m_state == VisualState::STATIC) {
        if (m_label)
            m_label->SetText(text);
        onClick = std::move(action);
        return;
    }
    m_destinationText = std::move(text);
    onClickDestination = std::move(action);
    // A visible button fades out with the old label first. The destination below is IN, so
    // OnUpdate then takes it from OUT to FADING_IN, where the stored text and action are put in
    // place.
    if (m_state == VisualState::IN)
        ChangeState(VisualState::FADING_OUT);
    m_destinationState = VisualState::IN;
}

void UIOverridableButton::ReleaseOverride()
{
    // Cleared at once, so a click during the fade out does nothing; OnUpdate starts that fade once
    // the state is IN.
    onClick = nullptr;
    m_destinationState = VisualState::OUT;
}

// Sets the state and starts its side effects, which only the two fading states have; OnUpdate
// assigns IN and OUT directly.
void UIOverridableButton::ChangeState(VisualState state)
{
    m_state = state;
    auto restart = [](const Platform::Ref<UILerper>& lerper) {
        if (UILerper* l = lerper.Get()) {
            l->m_active = false;
            l->Snap();
            l->Activate(true);
        }
    };
    if (state == VisualState::FADING_OUT) {
        onClick = nullptr;
        restart(m_lerpOut);
        if (m_fade)
            m_fade->FadeOut();
    } else if (state == VisualState::FADING_IN) {
        // The text changes here, after the fade out has ended, so the old label isn't seen turning
        // into the new one. The action changes with it, so a click runs what the label says.
        if (m_label)
            m_label->SetText(m_destinationText);
        onClick = onClickDestination;
        restart(m_lerpIn);
        if (m_fade)
            m_fade->FadeIn();
    }
}

bool UIOverridableButton::Stopped(const Platform::Ref<UILerper>& lerper) const
{
    // A missing lerper counts as stopped, so a fade can't wait for ever.
    return !lerper || !lerper->InProgress();
}

void UIOverridableButton::OnUpdate()
{
    const bool fadeStopped = !m_fade || !m_fade->InProgress();
    // Replacing a shown override walks IN, FADING_OUT, OUT, FADING_IN, IN, with at most one step
    // per update; a fading state ends only when both its lerper and the fade widget have stopped.
    switch (m_state) {
    case VisualState::FADING_IN:
        if (Stopped(m_lerpIn) && fadeStopped)
            m_state = VisualState::IN;
        break;
    case VisualState::IN:
        if (m_destinationState == VisualState::OUT)
            ChangeState(VisualState::FADING_OUT);
        break;
    case VisualState::FADING_OUT:
        if (Stopped(m_lerpOut) && fadeStopped)
            m_state = VisualState::OUT;
        break;
    case VisualState::OUT:
        if (m_destinationState == VisualState::IN)
            ChangeState(VisualState::FADING_IN);
        break;
    case VisualState::STATIC: break;
    }
}

void UIOverridableButton::OnClick()
{
    // Taken first: the action may release or replace the override.
    if (auto action = onClick)
        action();
}

// ---- UIConfirmationBack and UIConfirmationWidget

void UIConfirmationBack::RemapReferences(const Platform::CloneMap& map) { m_parent = map.Remap(m_parent); }

void UIConfirmationBack::Initialize(UIConfirmationWidget* parent) { m_parent = Platform::Ref<UIConfirmationWidget>(parent); }

void UIConfirmationBack::OnPress(bool pressed)
{
    if (!pressed && m_parent)
        m_parent->Deactivate();
}

void UIConfirmationWidget::RemapReferences(const Platform::CloneMap& map)
{
    m_button = map.Remap(m_button);
    m_confirmationText = map.Remap(m_confirmationText);
    m_priceLabel = map.Remap(m_priceLabel);
    m_backButton = map.Remap(m_backButton);
    m_fader = map.Remap(m_fader);
}

void UIConfirmationWidget::OnCreate()
{
    m_fader = Platform::Ref<UIFadeWidget>(Object().GetComponent<UIFadeWidget>());
    // Gives the back button its parent, which it needs to close this widget.
    if (m_backButton)
        m_backButton->Initialize(this);
    if (!m_button)
        Platform::Log::Warning("[UIConfirmationWidget] '" + Object().Name() + "' has no confirm button.", &Object());
}

void UIConfirmationWidget::Activate(std::function<void()> onConfirm, const std::string& buttonLabel,
                                    const std::string& confirmationText, float cost)
{
    m_active = true;
    if (m_confirmationText)
        m_confirmationText->SetText(confirmationText);
    if (m_button) {
        // A reference rather than this, because onConfirm may destroy the widget; it is looked up
        // again before closing.
        Platform::Ref<UIConfirmationWidget> self(this);
        m_button->OverrideButton(
            [self, onConfirm = std::move(onConfirm)] {
                if (onConfirm)
                    onConfirm();
                // Closing releases the override, which clears the button's action, so one Activate
                // confirms once.
                if (UIConfirmationWidget* widget = self.Get())
                    widget->Deactivate();
            },
            buttonLabel);
    }
    if (m_priceLabel)
        m_priceLabel->SetText(cost <= 0.0f ? Platform::UI::Localization::Get("Race_Entry_Free")
                                           : "¢" + TextFormat::FormatNumber(cost, "N0"));
    if (m_fader)
        m_fader->FadeIn();
}

void UIConfirmationWidget::Deactivate()
{
    m_active = false;
    if (m_button)
        m_button->ReleaseOverride();
    if (m_fader)
        m_fader->FadeOut();
}

// ---- UIHidePanelOnClick

void UIHidePanelOnClick::RemapReferences(const Platform::CloneMap& map)
{
    Button = map.Remap(Button);
    Panel = map.Remap(Panel);
}

void UIHidePanelOnClick::ShowIfNeeded()
{
    // Only the key's presence counts, not the number stored under it.
    if (Platform::StoredSettings::HasKey(PlayerPrefKeyName))
        return;
    if (!Button || !Panel) {
        Platform::Log::Warning("[UIHidePanelOnClick] '" + Object().Name() + "' needs its button and its panel.", &Object());
        return;
    }
    // Shown again after a reset: the next click dismisses it again.
    _tweening = false;
    Button->onClick.Subscribe(this, &UIHidePanelOnClick::OnClick);
    Panel->Object().SetActive(true);
    Platform::UI::AlphaTween::Begin(Panel->Object(), 0.2f, 1.0f);
}

void UIHidePanelOnClick::OnClick()
{
    // The flag stays set after the first click, so further clicks neither restart the fade nor
    // store the key again.
    if (_tweening)
        return;
    _tweening = true;
    if (Panel)
        Platform::UI::AlphaTween::Begin(Panel->Object(), 0.2f, 0.0f);
    Platform::StoredSettings::SetInt(PlayerPrefKeyName, 1);
}

void UIHidePanelOnClick::ResetPlayerPref()
{
    // Forgets the dismissal only; the panel comes back at the next ShowIfNeeded.
    if (Platform::StoredSettings::HasKey(PlayerPrefKeyName)) {
        Platform::StoredSettings::DeleteKey(PlayerPrefKeyName);
        Platform::Log::Info("[UIHidePanelOnClick] Key deleted.", &Object());
    } else {
        Platform::Log::Info("[UIHidePanelOnClick] No key found.", &Object());
    }
}
