#pragma once

#include "platform/engine/Event.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform::UI {

// The UI's text table and its current language. The table is a comma-separated file under
// data/ ("Localization/Localization.csv" unless another is loaded); the language chosen is
// kept in the stored setting "Language". Changing the language or the table raises
// OnLocalize so labels show the new texts.
class Localization {
public:
    static constexpr const char* kLanguageKey = "Language";
    static constexpr const char* kDefaultTablePath = "Localization/Localization.csv";

    // The text of a key in the current language, else (untranslated) in the table's first
    // language; "" when the key is missing (logged once per key).
    static std::string Get(std::string_view key);
    static bool Exists(std::string_view key);

    // The current language: the one set last, else the stored one when the table knows it,
    // else the table's first language.
    static std::string Language();
    // Stores the name under "Language" and raises OnLocalize, also for the current language.
    // A name the table does not know is stored too (a later table may know it) and texts fall
    // back to the first language.
    static void SetLanguage(std::string_view language);
    static std::vector<std::string> KnownLanguages();

    // Replaces the whole table (nothing merges); false, with a log line and the old table
    // kept, when the text is not a table.
    static bool LoadCsv(std::string_view csv);
    // Reads a table file under data/; false when missing or bad.
    static bool LoadFile(std::string_view path);

    static Event<>& OnLocalize();
    // Raises OnLocalize.
    static void Relocalize();

    // Forgets the table, the language and the warnings; the default table loads again on
    // next use (tests).
    static void Reset();
};

} // namespace Platform::UI
