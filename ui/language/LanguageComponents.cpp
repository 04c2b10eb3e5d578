/*
 * Components that make UI objects follow the current language: visibility, language buttons, label
 * texts, capitals and label width. They listen to two different events: HideWhenNonEnglish uses
 * the one LocalizationControl raises after a change made through it, while SetLanguage and
 * UILocalizeText use the localisation table's own. A press on a language button goes through
 * LocalizationControl, and the buttons then fade when the table's event reaches them.
 */
#include "ui/language/LanguageComponents.h"

#include "platform/engine/Application.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetTweens.h"
#include "ui/language/LocalizationControl.h"
#include "ui/language/TextCase.h"

// ---- HideWhenNonEnglish

void HideWhenNonEnglish::OnCreate()
{
    // Subscribed from creation to destruction, not from enable to disable, because Refresh can
    // switch off this very object. It must still hear the change back to English to show itself
    // again.
    LocalizationControl::OnLanguageChanged.Subscribe(this, &HideWhenNonEnglish::Refresh);
    Object().SetActive(LocalizationHelper::IsCurrentLanguageEnglish());
}

void HideWhenNonEnglish::OnDestroy()
{
    LocalizationControl::OnLanguageChanged.Unsubscribe(this, &HideWhenNonEnglish::Refresh);
}

void HideWhenNonEnglish::Refresh(const std::string&)
{
    // Asks for the current language and ignores the event's argument, so it applies the same test
    // as OnCreate.
    Object().SetActive(LocalizationHelper::IsCurrentLanguageEnglish());
}

// ---- SetLanguage

void SetLanguage::RemapReferences(const Platform::CloneMap& map) { _uIWidget = map.Remap(_uIWidget); }

Platform::UI::Widget* SetLanguage::GetWidget()
{
    if (!_uIWidget)
        _uIWidget = Platform::Ref<Platform::UI::Widget>(Object().GetComponent<Platform::UI::Widget>());
    return _uIWidget.Get();
}

float SetLanguage::TargetAlpha() const
{
    // Compares names exactly. GetLanguage makes the start-up language choice if nothing has yet,
    // so the answer is valid even in the first OnCreate.
    return LocalizationControl::GetLanguage() == ToString(Language) ? 1.0f : _fadeOutAlpha;
}

void SetLanguage::OnCreate()
{
    if (Platform::UI::Widget* widget = GetWidget())
        widget->SetAlpha(TargetAlpha());
    else
        Platform::Log::Warning("[SetLanguage] No widget on '" + Object().Name() + "' to show the choice on.",
                               &Object());
}

void SetLanguage::OnEnable() { Platform::UI::Localization::OnLocalize().Subscribe(this, &SetLanguage::OnLocalize); }

void SetLanguage::OnDisable() { Platform::UI::Localization::OnLocalize().Unsubscribe(this, &SetLanguage::OnLocalize); }

void SetLanguage::OnLocalize()
{
    if (GetWidget() == nullptr)
        return;
    // Fades towards the new target over _tweenDuration; with the defaults a button that loses the
    // choice goes to 0.4 in 0.25 seconds.
    if (auto* tween = Platform::UI::AlphaTween::Begin(Object(), _tweenDuration, TargetAlpha()))
        tween->method = Platform::UI::TweenMethod::EaseInOut;
}

void SetLanguage::OnPress(bool pressed)
{
    // Acts as the pointer goes down; the release also arrives here and is ignored.
    if (!pressed)
        return;
    // Does not touch the alpha: the fade is left to OnLocalize, so the button that was current
    // before can fade as well.
    LocalizationControl::SetLanguage(Language);
    Platform::Log::Info("[SetLanguage] Language set to " + std::string(ToString(Language)), &Object());
}

// ---- UILocalizeText

void UILocalizeText::Localize()
{
    if (key.empty())
        return;
    auto* label = Object().GetComponent<Platform::UI::Label>();
    if (label == nullptr)
        return;
    std::string text = Platform::UI::Localization::Get(key);
    // An empty text keeps what the label already shows.
    if (!text.empty())
        label->SetText(std::move(text));
}

void UILocalizeText::OnStart()
{
    // Set even when no label is found, so that enabling the component again later retries through
    // Localize, which checks for the label itself.
    mStarted = true;
    if (Object().GetComponent<Platform::UI::Label>() == nullptr) {
        Platform::Log::Warning("[UILocalizeText] No label to localise on '" + Object().Name() + "'.", &Object());
        SetEnabled(false);
        return;
    }
    Localize();
}

void UILocalizeText::OnEnable()
{
    Platform::UI::Localization::OnLocalize().Subscribe(this, &UILocalizeText::Localize);
    // The first enabling can come before OnStart, which does the first fill itself; from then on,
    // enabling again catches up with a language change missed while disabled.
    if (mStarted)
        Localize();
}

void UILocalizeText::OnDisable()
{
    Platform::UI::Localization::OnLocalize().Unsubscribe(this, &UILocalizeText::Localize);
}

// ---- ForceCapsForUILocalize

void ForceCapsForUILocalize::Apply()
{
    auto* localized = Object().GetComponent<Platform::UI::LocalizedLabel>();
    if (localized == nullptr || localized->key.empty())
        return;
    // Fetches the text from the table by key and does not read it back from the label, so the
    // result does not depend on what is shown at the moment.
    const std::string text = Platform::UI::Localization::Get(localized->key);
    if (!text.empty())
        localized->SetValue(ToUpperText(text));
}

void ForceCapsForUILocalize::OnStart()
{
    if (Object().GetComponent<Platform::UI::LocalizedLabel>() == nullptr) {
        Platform::Log::Warning("[ForceCapsForUILocalize] No localised label on '" + Object().Name() + "'.", &Object());
        SetEnabled(false);
        return;
    }
    Apply();
}

// May run before OnStart has checked for a label; Apply tolerates a missing one.
void ForceCapsForUILocalize::OnEnable() { Apply(); }

// ---- LabelWidthLimiter

void LabelWidthLimiter::RemapReferences(const Platform::CloneMap& map) { label = map.Remap(label); }

void LabelWidthLimiter::OnCreate()
{
    if (!label)
        label = Platform::Ref<Platform::UI::Label>(Object().GetComponent<Platform::UI::Label>());
    if (!label) {
        Platform::Log::Warning("[LabelWidthLimiter] No label to limit on '" + Object().Name() + "'.", &Object());
        SetEnabled(false);
    }
    const int height = Platform::Application::ScreenHeight();
    // Measured once, so a later change of screen size is not followed. A height of 0 gives 0.0,
    // which avoids the division and counts as narrow.
    screenRatio = height > 0 ? static_cast<float>(Platform::Application::ScreenWidth()) / static_cast<float>(height) : 0.0f;
}

void LabelWidthLimiter::OnUpdate()
{
    // 1024 by 768 is about 1.33 and is limited; 1920 by 1080 is about 1.78 and is left alone.
    if (!label || screenRatio > 1.35f)
        return;
    // Checked each frame because the width changes with the text. With maxWidth 200, a width of
    // 199 may still grow and 200 already shrinks its content.
    label->SetOverflow(label->Width() < maxWidth ? Platform::UI::Overflow::ResizeFreely
                                                 : Platform::UI::Overflow::ShrinkContent);
}
