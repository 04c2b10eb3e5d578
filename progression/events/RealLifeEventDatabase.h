#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Platform::UI {
class Label;
}

struct RealLifeEventData {
    std::string name, description;
    DateTime date;
    std::string location, spriteName, link;
};

// Upcoming real-world car events from the comma-separated table "Data/RealLifeEventData": a
// header naming the columns, then one event a line with its date as "dd/MM/yy". Events dated
// before today's local date are left out. Built once per engine on first use.
class RealLifeEventDatabase {
public:
    enum class ColumnId { Name, Description, Date, Location, SpriteName, Link };
    static const char* ColumnName(ColumnId id);

    static std::vector<RealLifeEventData> RetrieveRealLifeEventDataList();
    static void CreateDatabase();
    // Builds from this text instead of the asset (tests, tools); replaces what was built.
    static void CreateDatabaseFromText(std::string_view text);
    // Cells of one line: commas split outside quotes; a quoted cell loses its quotes and keeps
    // commas, a doubled quote inside it is one quote.
    static std::vector<std::string> SplitLine(std::string_view line);
    // The trimmed cell of that column; "" when the column or the cell is missing.
    static std::string RetrieveDatabaseValue(std::string_view column, const std::vector<std::string>& cells);
    // "dd/MM/yy", invariant; none for anything else.
    static std::optional<DateTime> ParseDate(std::string_view text);
};

// The unseen badge: the number of upcoming events not in the profile's seen list, shown only
// when above 0.
class RealLifeEventNotificationHandler : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RealLifeEventNotificationHandler)
    RealLifeEventNotificationHandler() = default;
    RealLifeEventNotificationHandler(const RealLifeEventNotificationHandler& o)
        : Platform::Component(), notificationLabel(o.notificationLabel) {}

    Platform::Ref<Platform::UI::Label> notificationLabel;
    int shownCount = 0;

    void Refresh();
    void OnEnable() override { Refresh(); }
};
