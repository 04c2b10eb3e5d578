#pragma once

#include "core/Singleton.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform::UI {
class Button;
class Label;
class Panel;
class Sprite;
class Tween;
} // namespace Platform::UI
class UIFadeWidget;
class UILerper;

// Dims its button's sprite and switches its click box off while the button is disabled.
class UIBaseButton : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIBaseButton)
    UIBaseButton() = default;
    UIBaseButton(const UIBaseButton&) = default;

    float disabledAlpha = 0.7f;
    float enabledAlpha = 1.0f;
    float _fGraphicTransittionTime = 0.5f;
    Platform::Ref<Platform::UI::Button> button;       // its own on first use
    Platform::Ref<Platform::UI::Sprite> buttonSprite; // the first sprite from its object down, on first use
    bool isEnabled = true;

    virtual bool IsEnabled() const { return isEnabled; }
    // The button's own enabled look and click box (not the component's enabled flag).
    void SetEnabled(bool enabled);
    void UpdateIsEnabled();

    void OnCreate() override;
    void OnEnable() override { UpdateIsEnabled(); }
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Greys a button out (or back) and keeps its attention tweens looping while it shows.
class UIButtonEnable : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIButtonEnable)
    UIButtonEnable() = default;
    UIButtonEnable(const UIButtonEnable&) = default;

    std::vector<Platform::Ref<Platform::UI::Tween>> Tweens;
    float enabledOpacity = 1.0f;
    float disabledOpacity = 0.5f;
    float fadeDuration = 0.2f;

    // Never switches a running tween off.
    void SetEnabled(bool isEnabled);
    void RemapReferences(const Platform::CloneMap& map) override;
};

// A button whose label and action can be swapped, fading out and back in with the new ones.
class UIOverridableButton : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIOverridableButton)
    UIOverridableButton() = default;
    UIOverridableButton(const UIOverridableButton& other);

    enum class VisualState : int32_t { FADING_IN = 0, IN = 1, FADING_OUT = 2, OUT = 3, STATIC = 4 };

    bool m_static = false;
    Platform::Ref<Platform::UI::Label> m_label;
    Platform::Ref<UIFadeWidget> m_fade;
    Platform::Ref<UILerper> m_lerpIn, m_lerpOut;
    VisualState m_state = VisualState::OUT;
    VisualState m_destinationState = VisualState::OUT;
    std::string m_destinationText;
    std::function<void()> onClick;
    std::function<void()> onClickDestination;

    // The label is looked up as a localisation key first.
    void OverrideButton(std::function<void()> action, const std::string& label);
    void ReleaseOverride();
    bool IsActive() const { return m_destinationState == VisualState::IN; }
    void ChangeState(VisualState state);

    void OnCreate() override;
    void OnUpdate() override;
    void OnClick() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    bool Stopped(const Platform::Ref<UILerper>& lerper) const;
};

class UIConfirmationWidget;

// The way out of a confirmation: any release on it closes the confirmation.
class UIConfirmationBack : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIConfirmationBack)
    UIConfirmationBack() = default;
    UIConfirmationBack(const UIConfirmationBack&) = default;

    Platform::Ref<UIConfirmationWidget> m_parent;

    void Initialize(UIConfirmationWidget* parent);
    void OnPress(bool pressed) override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Asks to confirm a purchase or entry: a text, the price and a confirm button that acts once.
class UIConfirmationWidget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIConfirmationWidget)
    UIConfirmationWidget() = default;
    UIConfirmationWidget(const UIConfirmationWidget&) = default;

    Platform::Ref<UIOverridableButton> m_button;
    Platform::Ref<Platform::UI::Label> m_confirmationText;
    Platform::Ref<Platform::UI::Label> m_priceLabel;
    Platform::Ref<UIConfirmationBack> m_backButton;
    Platform::Ref<UIFadeWidget> m_fader;
    bool m_active = false;

    // A cost of 0 or less shows the free text, else "¢" and the cost with thousands separators.
    void Activate(std::function<void()> onConfirm, const std::string& buttonLabel, const std::string& confirmationText,
                  float cost);
    void Deactivate();

    void OnCreate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// A hint panel shown until the player first dismisses it; the dismissal is stored.
class UIHidePanelOnClick : public Singleton<UIHidePanelOnClick> {
public:
    PLATFORM_CLONEABLE(UIHidePanelOnClick)
    UIHidePanelOnClick() = default;
    UIHidePanelOnClick(const UIHidePanelOnClick&) = default;

    std::string PlayerPrefKeyName;
    Platform::Ref<Platform::UI::Button> Button;
    Platform::Ref<Platform::UI::Panel> Panel;
    bool _tweening = false;

    void ShowIfNeeded();
    void OnClick();
    void ResetPlayerPref();

    void RemapReferences(const Platform::CloneMap& map) override;
};
