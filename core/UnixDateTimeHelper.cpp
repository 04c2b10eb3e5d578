/*
 * Converts between calendar dates and seconds since 1970, returning an empty optional when there
 * is no answer.
 */
#include "core/UnixDateTimeHelper.h"

#include "platform/engine/Log.h"

std::optional<DateTime> UnixDateTimeHelper::FromUnixTime(double seconds)
{
    return DateTime::UnixEpoch().AddSeconds(seconds);
}

std::optional<int64_t> UnixDateTimeHelper::ToUnixTime(DateTime date)
{
    // Tested before the 1970 check, which would otherwise log and reject the minimum date.
    if (date == DateTime::MinValue())
        return 0;
    if (date < DateTime::UnixEpoch()) {
        Platform::Log::Error("Unix epoc starts January 1st, 1970");
        return std::nullopt;
    }
    return (date - DateTime::UnixEpoch()).Ticks() / TimeSpan::TicksPerSecond;
}
