#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"
#include "ui/language/SupportedLanguages.h"

#include <string>

namespace Platform::UI {
class Label;
class Widget;
}

// Shows its object only while the language is an English one.
class HideWhenNonEnglish : public Platform::Component {
public:
    PLATFORM_CLONEABLE(HideWhenNonEnglish)
    HideWhenNonEnglish() = default;
    HideWhenNonEnglish(const HideWhenNonEnglish& other) : Component(other) {}

    void OnCreate() override;
    void OnDestroy() override;

private:
    void Refresh(const std::string& language);
};

// A language button: full alpha while its language is current, faded otherwise; a press
// chooses its language.
class SetLanguage : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(SetLanguage)
    SetLanguage() = default;
    SetLanguage(const SetLanguage&) = default;

    SupportedLanguages Language = SupportedLanguages::English;
    float _tweenDuration = 0.25f;
    float _fadeOutAlpha = 0.4f;
    Platform::Ref<Platform::UI::Widget> _uIWidget; // found on the object on first use

    float TargetAlpha() const;

    void RemapReferences(const Platform::CloneMap& map) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPress(bool pressed) override;

private:
    Platform::UI::Widget* GetWidget();
    void OnLocalize();
};

// Fills the label on its object with the table's text for `key`: at start, when enabled again
// and when the language changes. An empty key or text changes nothing.
class UILocalizeText : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UILocalizeText)
    UILocalizeText() = default;
    UILocalizeText(const UILocalizeText& other) : Component(other), key(other.key) {}

    std::string key;
    bool mStarted = false;

    void Localize();

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
};

// Puts the localised label's text on its object in upper case.
class ForceCapsForUILocalize : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ForceCapsForUILocalize)
    ForceCapsForUILocalize() = default;
    ForceCapsForUILocalize(const ForceCapsForUILocalize& other) : Component(other) {}

    void Apply();

    void OnStart() override;
    void OnEnable() override;
};

// On narrow screens (width / height at most 1.35) a label grows with its text up to maxWidth and
// shrinks its text beyond; wider screens leave it alone.
class LabelWidthLimiter : public Platform::Component {
public:
    PLATFORM_CLONEABLE(LabelWidthLimiter)
    LabelWidthLimiter() = default;
    LabelWidthLimiter(const LabelWidthLimiter&) = default;

    int maxWidth = 0;
    Platform::Ref<Platform::UI::Label> label;
    float screenRatio = 0.0f;

    void RemapReferences(const Platform::CloneMap& map) override;
    void OnCreate() override;
    void OnUpdate() override;
};
