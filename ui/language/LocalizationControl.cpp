/*
 * Picks the language once, on first use, and passes it to the localisation table, which then holds
 * the current one. Reading or setting the language initialises first, so callers need no set-up
 * call. Only SetLanguage raises OnLanguageChanged; the start-up choice does not.
 */
#include "ui/language/LocalizationControl.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"
#include "platform/ui/Localization.h"

Platform::Event<const std::string&> LocalizationControl::OnLanguageChanged;

void LocalizationControl::Intialize()
{
    if (s_initialized)
        return;
    // Set before the work, so a listener that asks for the language during the table's change
    // returns at once and does not start over.
    s_initialized = true;
    if (Platform::StoredSettings::HasKey(_languageKey)) {
        const std::string stored = Platform::StoredSettings::GetString(_languageKey);
        const std::string language = IsLanguageAvailable(stored) ? stored : std::string(_defaultLanguage);
        Platform::UI::Localization::SetLanguage(language);
        // The table stores what it is given; the player's stored choice stays as it was.
        Platform::StoredSettings::SetString(_languageKey, stored);
        return;
    }
    const std::string system = Platform::Application::SystemLanguage();
    const std::string language = IsLanguageAvailable(system) ? system : std::string(_defaultLanguage);
    // Stores the fallback as well, so the next start takes the stored branch and no longer asks
    // the device.
    Platform::StoredSettings::SetString(_languageKey, language);
    Platform::UI::Localization::SetLanguage(language);
}

void LocalizationControl::SetLanguage(SupportedLanguages language)
{
    // Settles the start-up choice first, so it cannot run later on top of this one.
    Intialize();
    Platform::UI::Localization::SetLanguage(ToString(language));
    // Raised after the table has changed, so listeners that call GetLanguage get the new language.
    // Choosing the current language again raises it too.
    OnLanguageChanged.Raise(Platform::UI::Localization::Language());
}

std::string LocalizationControl::GetLanguage()
{
    Intialize();
    return Platform::UI::Localization::Language();
}

bool LocalizationControl::IsMetric() { return GetLanguage() != "EnglishUS"; }

bool LocalizationControl::IsLanguageAvailable(std::string_view language)
{
    return ParseSupportedLanguage(language).has_value();
}

// Clears the flag alone: the stored setting, the table and the listeners stay, and the next use
// initialises from the stored choice.
void LocalizationControl::Reset() { s_initialized = false; }

bool LocalizationHelper::IsCurrentLanguageEnglish()
{
    const std::string language = LocalizationControl::GetLanguage();
    return language == "English" || language == "EnglishUS" || language == "Aussie";
}
