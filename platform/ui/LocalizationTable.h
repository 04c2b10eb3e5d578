#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::UI {

// One language table in memory: a header row "KEY,<language>,<language>..." then one row per
// key. Fields follow the usual comma-separated rules (quotes, doubled quotes, line breaks inside
// quotes); a literal "\n" in a text becomes a line break.
class LocalizationTable {
public:
    // Replaces the whole table. Returns false (and keeps nothing) when the text has no header.
    bool Parse(std::string_view csv, std::string* error = nullptr);
    void Clear();

    const std::vector<std::string>& Languages() const { return m_languages; }
    bool HasLanguage(std::string_view language) const;
    bool HasKey(std::string_view key) const;
    // The text of a key in a language; none when either is unknown. An empty cell gives "".
    std::optional<std::string> Find(std::string_view key, std::string_view language) const;
    std::size_t KeyCount() const { return m_rows.size(); }

private:
    std::vector<std::string> m_languages;
    std::map<std::string, std::vector<std::string>, std::less<>> m_rows;
};

} // namespace Platform::UI
