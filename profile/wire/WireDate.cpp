/*
 * Turns a DateTime into a count with a scale and back, working in ticks relative to the Unix
 * epoch. ToWireDate tries the units from days down to single ticks and stops at the first exact
 * division. FromWireDate multiplies back through kUnits and hands the product to FromEpochTicks,
 * which also serves the fixed 64-bit form, so both share one range check.
 */
#include "profile/wire/WireDate.h"

namespace ProfileWire {
namespace {

// Indexed by DateScale, so the order must follow Days = 0 to Ticks = 5.
constexpr int64_t kUnits[] = {
    TimeSpan::TicksPerDay,    TimeSpan::TicksPerHour,        TimeSpan::TicksPerMinute,
    TimeSpan::TicksPerSecond, TimeSpan::TicksPerMillisecond, 1,
};

} // namespace

WireDate ToWireDate(DateTime date) {
    const int64_t ticks = date.Ticks();
    if (ticks == DateTime::MaxTicks) return {1, DateScale::MinMax};
    if (ticks == DateTime::MinTicks) return {-1, DateScale::MinMax};
    // Both ends are within 2^63 of the epoch, so the difference cannot overflow. Constant
    // divisors, one per unit, so that each test compiles to a multiplication.
    const int64_t diff = ticks - DateTime::UnixEpochTicks;
    // 1970-01-02 12:00 is 36 hours on, not a whole number of days, so it becomes {36, Hours}; the
    // epoch itself becomes {0, Days}.
    if (diff % TimeSpan::TicksPerDay == 0) return {diff / TimeSpan::TicksPerDay, DateScale::Days};
    if (diff % TimeSpan::TicksPerHour == 0) return {diff / TimeSpan::TicksPerHour, DateScale::Hours};
    if (diff % TimeSpan::TicksPerMinute == 0) return {diff / TimeSpan::TicksPerMinute, DateScale::Minutes};
    if (diff % TimeSpan::TicksPerSecond == 0) return {diff / TimeSpan::TicksPerSecond, DateScale::Seconds};
    if (diff % TimeSpan::TicksPerMillisecond == 0)
        return {diff / TimeSpan::TicksPerMillisecond, DateScale::Milliseconds};
    return {diff, DateScale::Ticks};
}

std::optional<DateTime> FromEpochTicks(int64_t ticks) {
    int64_t sum = 0;
    // The input may hold any 64-bit number, so the sum can overflow before its range can be
    // tested.
    if (__builtin_add_overflow(ticks, DateTime::UnixEpochTicks, &sum)) return std::nullopt;
    if (sum < DateTime::MinTicks || sum > DateTime::MaxTicks) return std::nullopt;
    return DateTime::FromTicks(sum);
}

std::optional<DateTime> FromWireDate(int64_t value, int32_t scale) {
    if (scale == static_cast<int32_t>(DateScale::MinMax)) {
        if (value == 1) return DateTime::MaxValue();
        if (value == -1) return DateTime::MinValue();
        return std::nullopt;
    }
    if (scale < 0 || scale > 5) return std::nullopt;
    int64_t ticks = 0;
    if (__builtin_mul_overflow(value, kUnits[scale], &ticks)) return std::nullopt;
    return FromEpochTicks(ticks);
}

} // namespace ProfileWire
