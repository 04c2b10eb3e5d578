#pragma once

#include "platform/engine/Event.h"
#include "ui/language/SupportedLanguages.h"

#include <string>
#include <string_view>

// Chooses the UI language at start (the stored choice, else the device's language when the game
// has it, else English), changes it on request and tells listeners. The localisation table keeps
// the choice in the stored setting "Language".
class LocalizationControl {
public:
    static constexpr const char* _defaultLanguage = "English";
    static constexpr const char* _languageKey = "Language";

    static bool IsInitialized() { return s_initialized; }
    // Once; later calls return at once.
    static void Intialize();
    static void SetLanguage(SupportedLanguages language);
    static std::string GetLanguage();
    // Speeds in km/h unless the language is "EnglishUS".
    static bool IsMetric();
    static bool IsLanguageAvailable(std::string_view language);

    // With the language then current.
    static Platform::Event<const std::string&> OnLanguageChanged;

    // Forgets the choice made this run (tests).
    static void Reset();

private:
    static inline bool s_initialized = false;
};

class LocalizationHelper {
public:
    // "English", "EnglishUS" and "Aussie".
    static bool IsCurrentLanguageEnglish();
};
