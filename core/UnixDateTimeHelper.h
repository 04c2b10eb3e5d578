#pragma once

#include "core/DateTime.h"

#include <cstdint>
#include <optional>

class UnixDateTimeHelper {
public:
    // 1970-01-01 00:00 UTC plus the seconds; none when that leaves the calendar.
    static std::optional<DateTime> FromUnixTime(double seconds);
    // Whole seconds since 1970-01-01 (truncated); 0 for the minimum date. A date before 1970
    // logs "Unix epoc starts January 1st, 1970" and gives none.
    static std::optional<int64_t> ToUnixTime(DateTime date);
};
