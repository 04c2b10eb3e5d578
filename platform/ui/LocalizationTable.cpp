/*
 * Reads comma-separated text into a list of languages and a map from key to one text per language.
 * Parse splits the text into records, checks the header and builds both containers as locals,
 * moving them into the members only at the end, so a failed parse leaves the previous table as it
 * was. Each row holds exactly as many texts as there are languages, and Find relies on this when
 * it indexes a row by the language's position.
 */
#include "platform/ui/LocalizationTable.h"

#include <algorithm>

namespace Platform::UI {
namespace {

// Splits the whole text into records of fields; returns false on an unterminated quote.
bool SplitRecords(std::string_view text, std::vector<std::vector<std::string>>& records)
{
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    bool fieldStarted = false;
    auto endField = [&] {
        record.push_back(std::move(field));
        field.clear();
        fieldStarted = false;
    };
    auto endRecord = [&] {
        endField();
        // An empty line ends as one empty field and is dropped; a line of only commas is kept
        // here, and Parse skips it for its empty key.
        bool blank = record.size() == 1 && record[0].empty();
        if (!blank) records.push_back(std::move(record));
        record.clear();
    };
    std::size_t i = 0;
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        i = 3; // byte-order mark
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"') {
                // Two quotes inside a quoted field stand for one: "say ""hi""" reads as say "hi".
                if (i + 1 < text.size() && text[i + 1] == '"') { field += '"'; ++i; }
                else quoted = false;
            } else {
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only at the field's start; in 5" pipe it is an ordinary
        // character. Carriage returns outside quotes are dropped, so both kinds of line ending
        // work.
        if (c == '"' && !fieldStarted) { quoted = true; fieldStarted = true; }
        else if (c == ',') endField();
        else if (c == '\r') continue;
        else if (c == '\n') endRecord();
        else { field += c; fieldStarted = true; }
    }
    if (quoted) return false;
    // The last line may lack a line break. For "a," the record already holds "a", so the empty
    // second field is still added.
    if (!field.empty() || !record.empty()) endRecord();
    return true;
}

// Only a backslash followed by n is replaced; other backslashes stay as written.
std::string Unescape(std::string text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') { out += '\n'; ++i; }
        else out += text[i];
    }
    return out;
}

} // namespace

bool LocalizationTable::Parse(std::string_view csv, std::string* error)
{
    std::vector<std::vector<std::string>> records;
    if (!SplitRecords(csv, records)) {
        if (error) *error = "unterminated quoted field";
        return false;
    }
    if (records.empty() || records[0].size() < 2) {
        if (error) *error = "no header row with at least one language";
        return false;
    }
    std::vector<std::string> languages(records[0].begin() + 1, records[0].end());
    std::map<std::string, std::vector<std::string>, std::less<>> rows;
    for (std::size_t r = 1; r < records.size(); ++r) {
        auto& rec = records[r];
        if (rec.empty() || rec[0].empty()) continue;
        // Sized by the header, so a short row gets "" for its missing cells and extra cells are
        // ignored. Under KEY,English,French the row OK,Fine becomes {"Fine", ""}.
        std::vector<std::string> texts(languages.size());
        for (std::size_t c = 0; c < languages.size() && c + 1 < rec.size(); ++c)
            texts[c] = Unescape(std::move(rec[c + 1]));
        // A repeated key keeps its first row, like a dictionary filled once.
        rows.emplace(std::move(rec[0]), std::move(texts));
    }
    m_languages = std::move(languages);
    m_rows = std::move(rows);
    return true;
}

void LocalizationTable::Clear()
{
    m_languages.clear();
    m_rows.clear();
}

bool LocalizationTable::HasLanguage(std::string_view language) const
{
    return std::find(m_languages.begin(), m_languages.end(), language) != m_languages.end();
}

bool LocalizationTable::HasKey(std::string_view key) const
{
    return m_rows.find(key) != m_rows.end();
}

std::optional<std::string> LocalizationTable::Find(std::string_view key, std::string_view language) const
{
    // If the header repeats a language, its first column is used.
    auto lang = std::find(m_languages.begin(), m_languages.end(), language);
    if (lang == m_languages.end()) return std::nullopt;
    auto row = m_rows.find(key);
    if (row == m_rows.end()) return std::nullopt;
    return row->second[static_cast<std::size_t>(lang - m_languages.begin())];
}

} // namespace Platform::UI
