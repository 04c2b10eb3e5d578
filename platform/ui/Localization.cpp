/*
 * Keeps one process-wide state: the table, the chosen language, the keys already warned about and
 * the change event. The default table is read lazily, since the lookups call EnsureLoaded first.
 * SetLanguage and a successful LoadCsv update the state before raising the event, so handlers that
 * call Get already see the new texts.
 */
#include "platform/ui/Localization.h"

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"
#include "platform/ui/LocalizationTable.h"

#include <optional>
#include <set>

namespace Platform::UI {
namespace {

struct State {
    LocalizationTable table;
    bool loaded = false;
    std::optional<std::string> language;
    std::set<std::string, std::less<>> warned;
    Event<> onLocalize;
};

// Built on the first call, so it can be used at any point of start-up.
State& S()
{
    static State s;
    return s;
}

void EnsureLoaded()
{
    State& s = S();
    if (s.loaded) return;
    s.loaded = true; // once, even when the file is missing
    if (std::optional<std::string> text = Resources::LoadText(Localization::kDefaultTablePath)) {
        std::string error;
        if (!s.table.Parse(*text, &error))
            Log::Error("[Localization] " + std::string(Localization::kDefaultTablePath) + " is not a table: " + error);
    }
}

} // namespace

std::string Localization::Language()
{
    State& s = S();
    EnsureLoaded();
    // A language set in this run wins even if the table lacks it; a stored one must be in the
    // table. "English" is returned only with no table and nothing stored.
    if (s.language) return *s.language;
    std::string stored = StoredSettings::GetString(kLanguageKey, "");
    if (!stored.empty() && s.table.HasLanguage(stored)) return stored;
    if (!s.table.Languages().empty()) return s.table.Languages().front();
    return stored.empty() ? "English" : stored;
}

void Localization::SetLanguage(std::string_view language)
{
    State& s = S();
    EnsureLoaded();
    s.language = std::string(language);
    StoredSettings::SetString(kLanguageKey, language);
    Relocalize();
}

std::vector<std::string> Localization::KnownLanguages()
{
    EnsureLoaded();
    return S().table.Languages();
}

std::string Localization::Get(std::string_view key)
{
    State& s = S();
    EnsureLoaded();
    std::string language = Language();
    std::optional<std::string> text = s.table.Find(key, language);
    // Untranslated (or unknown language): the first language's text.
    if ((!text || text->empty()) && s.table.HasKey(key) && !s.table.Languages().empty())
        text = s.table.Find(key, s.table.Languages().front());
    if (!text) {
        // insert reports true only the first time, which limits the log to one line per key. A key
        // whose texts are all empty exists, so it returns "" without a warning.
        if (s.warned.insert(std::string(key)).second)
            Log::Warning("[Localization] Key '" + std::string(key) + "' not found");
        return {};
    }
    return *text;
}

bool Localization::Exists(std::string_view key)
{
    EnsureLoaded();
    return S().table.HasKey(key);
}

bool Localization::LoadCsv(std::string_view csv)
{
    State& s = S();
    // Keeps EnsureLoaded from later replacing this table with the default one.
    s.loaded = true;
    std::string error;
    if (!s.table.Parse(csv, &error)) {
        Log::Error("[Localization] Table not loaded: " + error);
        return false;
    }
    // A key missing from the old table may be missing from the new one too, and is then reported
    // again.
    s.warned.clear();
    Relocalize();
    return true;
}

bool Localization::LoadFile(std::string_view path)
{
    std::optional<std::string> text = Resources::LoadText(path);
    if (!text) return false;
    return LoadCsv(*text);
}

Event<>& Localization::OnLocalize() { return S().onLocalize; }

void Localization::Relocalize() { S().onLocalize.Raise(); }

// Subscribers and the stored setting stay, so Language can still pick up the stored name
// afterwards. No event is raised.
void Localization::Reset()
{
    State& s = S();
    s.table.Clear();
    s.loaded = false;
    s.language.reset();
    s.warned.clear();
}

} // namespace Platform::UI
