/*
 * Parses a comma-separated text table into a list of upcoming events and counts those the player
 * has not seen. The first request loads the asset and builds the table, which is then kept per
 * engine; later requests get copies of it. Building reads the header first, because every cell is
 * then looked up through the column positions found there. The badge component compares the event
 * names with the profile's seen list and shows or hides its object by the count.
 */
#include "progression/events/RealLifeEventDatabase.h"

#include <algorithm>
#include <set>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Label.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileServices.h"

namespace {

constexpr const char* kTag = "[RealLifeEventDatabase] ";

// The columns map trimmed header names to cell positions, so the columns may stand in any order in
// the file. The transparent comparison allows a lookup by string_view without building a string.
struct Table {
    bool built = false;
    std::map<std::string, int, std::less<>> columns;
    std::vector<RealLifeEventData> events; // file order
};

Table& State() { return Platform::PerEngine<Table>(); }

std::string Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would never end.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Starts from an empty table, so a rebuild keeps nothing of the last one. Rows that are blank,
// badly dated, past or duplicates are skipped one by one, and the rest stay in file order.
void Build(std::string_view text) {
    Table& table = State();
    table = {};
    table.built = true;
    std::vector<std::string_view> lines;
    // Running while start equals the size makes a final newline yield one last empty line, and an
    // empty text one empty line. Such a line has an empty first cell and is skipped below.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.empty()) return;
    const auto header = RealLifeEventDatabase::SplitLine(lines[0]);
    // Must be done before any row is read, as RetrieveDatabaseValue looks in this map. Unnamed
    // columns are ignored, and of two columns with the same name the first counts, since emplace
    // does not overwrite.
    for (std::size_t i = 0; i < header.size(); ++i)
        if (std::string name = Trim(header[i]); !name.empty()) table.columns.emplace(name, static_cast<int>(i));
    const DateTime today = ProfileServices::LocalNow().Date();
    std::set<std::string, std::less<>> names;
    for (std::size_t l = 1; l < lines.size(); ++l) {
        auto cells = RealLifeEventDatabase::SplitLine(lines[l]);
        // The first cell decides whether a row is blank, whichever column it belongs to; a row
        // that starts with an empty cell is skipped without a message even if later cells are
        // filled.
        if (cells.empty() || Trim(cells[0]).empty()) continue;
        const auto value = [&](RealLifeEventDatabase::ColumnId id) {
            return RealLifeEventDatabase::RetrieveDatabaseValue(RealLifeEventDatabase::ColumnName(id), cells);
        };
        using C = RealLifeEventDatabase::ColumnId;
        RealLifeEventData event;
        // The table writes a line break as a backslash followed by n, because a real newline would
        // end the row; here the two characters become one newline.
        event.name = Replace(value(C::Name), "\\n", "\n");
        event.description = Replace(value(C::Description), "\\n", "\n");
        event.location = Replace(value(C::Location), "\\n", "\n");
        event.spriteName = value(C::SpriteName);
        event.link = value(C::Link);
        const std::string dateText = value(C::Date);
        auto date = RealLifeEventDatabase::ParseDate(dateText);
        if (!date) {
            // One bad line costs only its own event.
            Platform::Log::Error(std::string(kTag) + "line " + std::to_string(l + 1) + ": the date '" + dateText +
                                 "' is not dd/MM/yy; event left out");
            continue;
        }
        event.date = *date;
        // The comparison is strict, so an event dated today stays in. The test stands before the
        // name check, so a past event does not block a coming one of the same name.
        if (today.Ticks() > event.date.Ticks()) continue;
        // The first row with a name wins. Names have to be unique because the seen list identifies
        // events by name alone.
        if (!names.insert(event.name).second) {
            Platform::Log::Error("Real Life Event database already contains Real Life Event with name: " + event.name);
            continue;
        }
        table.events.push_back(std::move(event));
    }
}

} // namespace

// The strings follow the order of ColumnId and must equal the header cells of the table, letter
// case included.
const char* RealLifeEventDatabase::ColumnName(ColumnId id) {
    static constexpr const char* kNames[] = {"Name", "Description", "Date", "Location", "SpriteName", "Link"};
    return kNames[static_cast<int>(id)];
}

std::vector<RealLifeEventData> RealLifeEventDatabase::RetrieveRealLifeEventDataList() {
    CreateDatabase();
    return State().events;
}

// The date filter runs when the table is built, so an event that passes during the session stays
// listed until the next build.
void RealLifeEventDatabase::CreateDatabase() {
    if (State().built) return;
    auto text = Platform::Resources::LoadText("Data/RealLifeEventData");
    if (!text) {
        Platform::Log::Error(std::string(kTag) + "no table \"Data/RealLifeEventData\"; no events");
        // A missing asset counts as built, so the load is not retried and the error not repeated
        // on each request.
        State().built = true;
        return;
    }
    Build(*text);
}

void RealLifeEventDatabase::CreateDatabaseFromText(std::string_view text) { Build(text); }

// Walks the line once, with start marking the beginning of the current cell. For a,"b,c",d the
// first comma closes a, the quote moves start to b, the closing quote stores b,c and steps over
// its comma, and d is added after the loop.
std::vector<std::string> RealLifeEventDatabase::SplitLine(std::string_view line) {
    std::vector<std::string> cells;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (!quoted) {
            if (c == ',') {
                cells.emplace_back(line.substr(start, i - start));
                start = i + 1;
            } else if (c == '"') {
                quoted = true;
                // Moving start past the quote also drops whatever stood between the last comma and
                // the quote.
                start = i + 1;
            }
            continue;
        }
        if (c != '"') continue;
        if (i + 1 < line.size() && line[i + 1] == '"') {
            ++i; // a doubled quote is text
            continue;
        }
        cells.push_back(Replace(std::string(line.substr(start, i - start)), "\"\"", "\""));
        quoted = false;
        // A closing quote at the very end has already stored the last cell; going on would add an
        // empty one. After a trailing comma, by contrast, the loop ends normally and an empty cell
        // is added.
        if (i + 1 == line.size()) return cells;
        if (line[i + 1] == ',') ++i;
        start = i + 1;
        // Text between a closing quote and the next comma is dropped with the quote's cell.
        if (line[i] != ',') {
            const std::size_t comma = line.find(',', i + 1);
            if (comma == std::string_view::npos) return cells;
            i = comma;
            start = comma + 1;
        }
    }
    cells.emplace_back(line.substr(std::min(start, line.size())));
    return cells;
}

// Rows shorter than the header are fine: their missing cells read as empty.
std::string RealLifeEventDatabase::RetrieveDatabaseValue(std::string_view column, const std::vector<std::string>& cells) {
    const auto& columns = State().columns;
    auto it = columns.find(column);
    if (it == columns.end() || it->second < 0 || static_cast<std::size_t>(it->second) >= cells.size()) return {};
    return Trim(cells[static_cast<std::size_t>(it->second)]);
}

// The form is strict: two digits each for day, month and year, so "5/11/25" is refused. "05/11/49"
// is read as 2049 and "05/11/50" as 1950.
std::optional<DateTime> RealLifeEventDatabase::ParseDate(std::string_view text) {
    const auto digits = [&](std::size_t at) -> std::optional<int> {
        if (at + 2 > text.size() || text[at] < '0' || text[at] > '9' || text[at + 1] < '0' || text[at + 1] > '9')
            return std::nullopt;
        return (text[at] - '0') * 10 + (text[at + 1] - '0');
    };
    if (text.size() != 8 || text[2] != '/' || text[5] != '/') return std::nullopt;
    auto d = digits(0), m = digits(3), y = digits(6);
    if (!d || !m || !y) return std::nullopt;
    // Two-digit years as the invariant calendar reads them: up to 49 this century.
    const int year = *y <= 49 ? 2000 + *y : 1900 + *y;
    return DateTime::FromParts(year, *m, *d);
}

// Without a live profile nothing counts as seen, so all upcoming events are counted. The label is
// optional; the count and the object's visibility are updated without it.
void RealLifeEventNotificationHandler::Refresh() {
    const auto& profile = ProfileSave::Live();
    int count = 0;
    for (const auto& event : RealLifeEventDatabase::RetrieveRealLifeEventDataList()) {
        const bool seen = profile && std::find(profile->seenRealLifeEventList.begin(), profile->seenRealLifeEventList.end(),
                                               event.name) != profile->seenRealLifeEventList.end();
        if (!seen) ++count;
    }
    shownCount = count;
    if (notificationLabel) notificationLabel->SetText(std::to_string(count));
    Object().SetActive(count > 0);
}
