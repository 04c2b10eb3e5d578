/*
 * Converts between 64-bit tick counts and calendar dates, clock times, zone offsets, a binary form
 * and text. A DateTime's ticks run from 0001-01-01, seven decimal digits to the second, beside a
 * kind that says whether they are UTC, local or unspecified. Calendar work passes through
 * DaysFromCivil and CivilFromDays, and nearly every zone conversion through LocalOffset, which
 * reads one replaceable source shared by the program. Operations whose result would leave the
 * range mostly return an empty optional; the conversions between local time and UTC clamp instead.
 */
#include "core/DateTime.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/Clock.h"

namespace {

constexpr int64_t kMaxMillis = DateTime::MaxTicks / TimeSpan::TicksPerMillisecond + 1; // 10000 years
// Days from 0001-01-01 to 1970-01-01. It joins the day count of DateTime to that of the two
// calendar functions, which start at 1970.
constexpr int64_t kDaysTo1970 = 719'162;
// Layout of the binary form: the low 62 bits hold ticks, bit 62 marks UTC and bit 63 marks local
// time. The ceiling, 2^62, is what negative ticks are wrapped by.
constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr uint64_t kLocalMask = 0x8000'0000'0000'0000ull;
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;

// English names whatever the locale. Format also takes their first three letters as the short
// forms.
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Days since 1970-01-01 of a proleptic Gregorian date (Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    // Subtracting 399 first makes the truncating division round down for negative years: -1 gives
    // era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // (153 * m + 2) / 5 gives the days before month m counted from March: 0 for March, 31 for
    // April, 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 is the count from 0000-03-01 to 1970-01-01. For
    // 1970-01-01 the era is 4, doe is 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil. For z = 0 the era is 4, doe 135080, yoe 369 and doy 306; mp is then
// 10, which gives January 1, and the year moves from 1969 to 1970.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out of the day count before dividing by 365; without these corrections
    // the last days of a period would land in the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// Framework rounding of fractional spans: to the nearest millisecond, away from zero at .5.
std::optional<int64_t> MillisTicks(double value, double millisPerUnit) {
    if (std::isnan(value)) return std::nullopt;
    // Adding half a unit and letting the cast cut toward zero does the rounding: 2.5 ms gives 3,
    // -2.5 gives -3.
    const double millis = value * millisPerUnit + (value >= 0 ? 0.5 : -0.5);
    // Tested before the cast, since converting an out-of-range double to an integer is undefined.
    // Infinities are refused here as well.
    if (!(millis > -static_cast<double>(kMaxMillis) && millis < static_cast<double>(kMaxMillis))) return std::nullopt;
    return static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond;
}

// Same rounding as MillisTicks, but the limit is the whole 64-bit tick range instead of 10000
// years, because a span need not fit the calendar.
std::optional<TimeSpan> SpanFrom(double value, double millisPerUnit) {
    if (std::isnan(value)) return std::nullopt;
    const double millis = value * millisPerUnit + (value >= 0 ? 0.5 : -0.5);
    constexpr double limit = static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond);
    if (!(millis > -limit && millis < limit)) return std::nullopt;
    return TimeSpan(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

// A function-local static is built on first use, so the source can be set or read even while other
// globals are being initialised.
DateTime::OffsetSource& OffsetSourceRef() {
    static DateTime::OffsetSource source;
    return source;
}

// Pads with zeros up to width but never cuts: 5 at width 2 gives "05", 123 gives "123".
void AppendNumber(std::string& out, int64_t value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
    out += buffer;
}

void AppendOffset(std::string& out, TimeSpan offset) {
    int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
    out += minutes < 0 ? '-' : '+';
    // The sign is already written, so the parts are taken from the magnitude: -330 minutes gives
    // "-05:30".
    if (minutes < 0) minutes = -minutes;
    AppendNumber(out, minutes / 60, 2);
    out += ':';
    AppendNumber(out, minutes % 60, 2);
}

// Reads exactly count digits. pos moves only on success; after a failure value may hold a partial
// number.
bool ReadDigits(std::string_view text, size_t& pos, int count, int& value) {
    if (pos + static_cast<size_t>(count) > text.size()) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + static_cast<size_t>(i)];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += static_cast<size_t>(count);
    return true;
}

} // namespace

// ---- TimeSpan ----

std::optional<TimeSpan> TimeSpan::FromDays(double days) { return SpanFrom(days, 86'400'000.0); }
std::optional<TimeSpan> TimeSpan::FromHours(double hours) { return SpanFrom(hours, 3'600'000.0); }
std::optional<TimeSpan> TimeSpan::FromMinutes(double minutes) { return SpanFrom(minutes, 60'000.0); }
std::optional<TimeSpan> TimeSpan::FromSeconds(double seconds) { return SpanFrom(seconds, 1'000.0); }
std::optional<TimeSpan> TimeSpan::FromMilliseconds(double milliseconds) { return SpanFrom(milliseconds, 1.0); }

std::optional<TimeSpan> TimeSpan::FromParts(int days, int hours, int minutes, int seconds, int milliseconds) {
    // Fits easily: |days| < 2^31 days is far below the tick range only in milliseconds, so check.
    const __int128 ms = (static_cast<__int128>(days) * 86'400 + static_cast<__int128>(hours) * 3'600 +
                         static_cast<__int128>(minutes) * 60 + seconds) * 1000 + milliseconds;
    // The parts may be negative or exceed their unit, so 1 hour with -30 minutes is half an hour.
    // The 128-bit sum cannot overflow, which lets the range be checked once at the end.
    const __int128 ticks = ms * TicksPerMillisecond;
    if (ticks > INT64_MAX || ticks < INT64_MIN) return std::nullopt;
    return TimeSpan(static_cast<int64_t>(ticks));
}

TimeSpan TimeSpan::Duration() const {
    // The lowest value has no positive counterpart in 64 bits, so negating it would overflow.
    if (m_ticks == INT64_MIN) return MaxValue();
    return TimeSpan(m_ticks < 0 ? -m_ticks : m_ticks);
}

std::optional<TimeSpan> TimeSpan::Add(TimeSpan other) const {
    int64_t result;
    if (__builtin_add_overflow(m_ticks, other.m_ticks, &result)) return std::nullopt;
    return TimeSpan(result);
}

std::optional<TimeSpan> TimeSpan::Subtract(TimeSpan other) const {
    int64_t result;
    if (__builtin_sub_overflow(m_ticks, other.m_ticks, &result)) return std::nullopt;
    return TimeSpan(result);
}

std::optional<TimeSpan> TimeSpan::Negate() const {
    if (m_ticks == INT64_MIN) return std::nullopt;
    return TimeSpan(-m_ticks);
}

std::optional<TimeSpan> TimeSpan::DividedBy(int64_t divisor) const {
    // Besides zero, the lowest value divided by -1 is refused, as its quotient does not fit. Other
    // quotients are cut toward zero.
    if (divisor == 0 || (m_ticks == INT64_MIN && divisor == -1)) return std::nullopt;
    return TimeSpan(m_ticks / divisor);
}

std::string TimeSpan::ToString() const {
    std::string out;
    // The magnitude is formed in unsigned arithmetic, where even the lowest value can be negated.
    // One day, one hour, one minute and 1.5 seconds print as "1.01:01:01.5000000"; days and
    // fraction are left out when zero.
    uint64_t ticks = m_ticks < 0 ? 0 - static_cast<uint64_t>(m_ticks) : static_cast<uint64_t>(m_ticks);
    if (m_ticks < 0) out += '-';
    const uint64_t days = ticks / TicksPerDay;
    ticks %= TicksPerDay;
    if (days != 0) {
        out += std::to_string(days);
        out += '.';
    }
    AppendNumber(out, static_cast<int64_t>(ticks / TicksPerHour), 2);
    out += ':';
    AppendNumber(out, static_cast<int64_t>((ticks / TicksPerMinute) % 60), 2);
    out += ':';
    AppendNumber(out, static_cast<int64_t>((ticks / TicksPerSecond) % 60), 2);
    if (const uint64_t fraction = ticks % TicksPerSecond; fraction != 0) {
        out += '.';
        AppendNumber(out, static_cast<int64_t>(fraction), 7);
    }
    return out;
}

// ---- DateTime ----

std::optional<DateTime> DateTime::FromTicks(int64_t ticks, DateTimeKind kind) {
    if (ticks < MinTicks || ticks > MaxTicks) return std::nullopt;
    return DateTime(ticks, kind, 0);
}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero days for an invalid year or month is what makes FromParts refuse them, since no day can
    // be at or below zero there.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    // For 0001-01-01 DaysFromCivil gives -719162, so the sum is day 0. The checks above keep the
    // ticks in range, so no further test follows.
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
    const int64_t ticks = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                          minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
                          millisecond * TimeSpan::TicksPerMillisecond;
    return DateTime(ticks, kind, 0);
}

void DateTime::Civil(int& year, int& month, int& day) const {
    CivilFromDays(m_ticks / TimeSpan::TicksPerDay - kDaysTo1970, year, month, day);
}

int DateTime::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}

int DateTime::DayOfYear() const {
    int y, m, d;
    Civil(y, m, d);
    // The first day of the year is subtracted and 1 added, so January 1 is day 1.
    const int64_t firstOfYear = DaysFromCivil(y, 1, 1) + kDaysTo1970;
    return static_cast<int>(m_ticks / TimeSpan::TicksPerDay - firstOfYear) + 1;
}

::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<::DayOfWeek>((m_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const { return DateTime(m_ticks - m_ticks % TimeSpan::TicksPerDay, m_kind, 0); }

std::optional<DateTime> DateTime::Add(TimeSpan span) const { return AddTicks(span.Ticks()); }

// The other Add methods for fixed-length units end here. Overflow of the 64-bit sum is caught
// first, then FromTicks checks the calendar range; the kind is kept.
std::optional<DateTime> DateTime::AddTicks(int64_t ticks) const {
    int64_t result;
    if (__builtin_add_overflow(m_ticks, ticks, &result)) return std::nullopt;
    return FromTicks(result, m_kind);
}

// The amount is rounded to whole milliseconds before it is added, as in the sibling methods below,
// so adding 0.0004 seconds changes nothing. AddTicks is the way to finer steps.
std::optional<DateTime> DateTime::AddDays(double days) const {
    auto ticks = MillisTicks(days, 86'400'000.0);
    return ticks ? AddTicks(*ticks) : std::nullopt;
}

std::optional<DateTime> DateTime::AddHours(double hours) const {
    auto ticks = MillisTicks(hours, 3'600'000.0);
    return ticks ? AddTicks(*ticks) : std::nullopt;
}

std::optional<DateTime> DateTime::AddMinutes(double minutes) const {
    auto ticks = MillisTicks(minutes, 60'000.0);
    return ticks ? AddTicks(*ticks) : std::nullopt;
}

std::optional<DateTime> DateTime::AddSeconds(double seconds) const {
    auto ticks = MillisTicks(seconds, 1'000.0);
    return ticks ? AddTicks(*ticks) : std::nullopt;
}

std::optional<DateTime> DateTime::AddMilliseconds(double milliseconds) const {
    auto ticks = MillisTicks(milliseconds, 1.0);
    return ticks ? AddTicks(*ticks) : std::nullopt;
}

std::optional<DateTime> DateTime::AddMonths(int months) const {
    // 120000 months are 10000 years, more than the calendar spans. The bound also keeps the int
    // arithmetic below from overflowing.
    if (months < -120'000 || months > 120'000) return std::nullopt;
    int y, m, d;
    Civil(y, m, d);
    int index = m - 1 + months;
    int year = y + index / 12;
    index %= 12;
    // Division and remainder cut toward zero, so a negative index needs a borrow. March 2024 minus
    // 4 months gives index -2, which becomes 10 in 2023: November 2023.
    if (index < 0) {
        index += 12;
        --year;
    }
    if (year < 1 || year > 9999) return std::nullopt;
    const int month = index + 1;
    // A day the target month lacks falls back to its last day: January 31 plus one month is
    // February 28 or 29. Going back a month therefore need not restore the original date.
    const int day = d > DaysInMonth(year, month) ? DaysInMonth(year, month) : d;
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
    return DateTime(days * TimeSpan::TicksPerDay + m_ticks % TimeSpan::TicksPerDay, m_kind, 0);
}

std::optional<DateTime> DateTime::AddYears(int years) const {
    // Checked before the multiplication so that it cannot overflow. February 29 plus one year
    // becomes February 28 through AddMonths.
    if (years < -10'000 || years > 10'000) return std::nullopt;
    return AddMonths(years * 12);
}

// Replaces the source for the whole program; an empty one brings the platform clock back.
void DateTime::SetLocalOffsetSource(OffsetSource source) { OffsetSourceRef() = std::move(source); }

TimeSpan DateTime::LocalOffset(DateTime utc) {
    const auto& source = OffsetSourceRef();
    // A set source may answer differently for each moment; the clock gives one offset whatever utc
    // is.
    return source ? source(utc) : TimeSpan(Platform::Clock::LocalOffsetTicks());
}

DateTime DateTime::ToUniversalTime() const {
    if (m_kind == DateTimeKind::Utc) return *this;
    // The offset at a local time is taken as the offset at the same reading in UTC.
    const int64_t offset = LocalOffset(DateTime(m_ticks, DateTimeKind::Utc, 0)).Ticks();
    // An unspecified kind is treated as local here, while ToLocalTime treats it as UTC, so the
    // kind should be settled before converting. Near the ends of the calendar the result is
    // clamped rather than refused.
    int64_t ticks = m_ticks - offset;
    if (ticks < MinTicks) ticks = MinTicks;
    if (ticks > MaxTicks) ticks = MaxTicks;
    return DateTime(ticks, DateTimeKind::Utc, 0);
}

DateTime DateTime::ToLocalTime() const {
    if (m_kind == DateTimeKind::Local) return *this;
    int64_t ticks = m_ticks + LocalOffset(DateTime(m_ticks, DateTimeKind::Utc, 0)).Ticks();
    if (ticks < MinTicks) ticks = MinTicks;
    if (ticks > MaxTicks) ticks = MaxTicks;
    return DateTime(ticks, DateTimeKind::Local, 0);
}

int64_t DateTime::ToBinary() const {
    if (m_kind == DateTimeKind::Local) {
        // Local times are stored as UTC ticks. They are not clamped as in ToUniversalTime, so an
        // early date with a positive offset can go below zero; such a value is wrapped by 2^62 to
        // keep it clear of the flag bits.
        int64_t ticks = m_ticks - LocalOffset(DateTime(m_ticks, DateTimeKind::Utc, 0)).Ticks();
        if (ticks < 0) ticks += kTicksCeiling;
        return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalMask);
    }
    const uint64_t kindBits = m_kind == DateTimeKind::Utc ? 1ull << 62 : 0;
    return static_cast<int64_t>(static_cast<uint64_t>(m_ticks) | kindBits);
}

std::optional<DateTime> DateTime::FromBinary(int64_t data) {
    const uint64_t bits = static_cast<uint64_t>(data);
    if ((bits & kLocalMask) != 0) {
        int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
        // Values within a day of 2^62 can only be wrapped negatives, since real dates lie far
        // below; this undoes the wrap made by ToBinary.
        if (ticks > kTicksCeiling - TimeSpan::TicksPerDay) ticks -= kTicksCeiling;
        // The clamped copy serves only as a valid argument for the offset lookup; the sum uses the
        // unclamped ticks. The offset is that of the reading machine, so the moment is kept while
        // the clock reading may differ.
        int64_t clamped = ticks < MinTicks ? MinTicks : (ticks > MaxTicks ? MaxTicks : ticks);
        ticks += LocalOffset(DateTime(clamped, DateTimeKind::Utc, 0)).Ticks();
        // A reading still before the first day moves forward by one day, which keeps its time of
        // day.
        if (ticks < 0) ticks += TimeSpan::TicksPerDay;
        return FromTicks(ticks, DateTimeKind::Local);
    }
    const int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    // Bit 63 is clear on this path, so the shift yields 0 or 1. FromTicks still refuses stored
    // ticks beyond the calendar.
    const DateTimeKind kind = (bits >> 62) == 1 ? DateTimeKind::Utc : DateTimeKind::Unspecified;
    return FromTicks(ticks, kind);
}

std::string DateTime::ToIsoString() const {
    // The capital T is no pattern letter and is copied as it stands; a small t would print the
    // AM/PM mark. The fraction has seven digits, so no tick is lost.
    std::string out = Format("yyyy-MM-ddTHH:mm:ss.fffffff");
    // The local offset is looked up at the UTC moment. An unspecified kind gets no suffix.
    if (m_kind == DateTimeKind::Utc) out += 'Z';
    else if (m_kind == DateTimeKind::Local) AppendOffset(out, LocalOffset(ToUniversalTime()));
    return out;
}

// Reads yyyy-MM-dd, optionally T with hours, minutes, seconds and a fraction, then optionally Z or
// a numeric offset. Any other character, including surrounding spaces, gives none, so callers trim
// first.
std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    size_t pos = 0;
    int year, month, day, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, pos, 4, year) || pos >= text.size() || text[pos++] != '-' ||
        !ReadDigits(text, pos, 2, month) || pos >= text.size() || text[pos++] != '-' || !ReadDigits(text, pos, 2, day))
        return std::nullopt;
    int64_t fraction = 0;
    if (pos < text.size() && text[pos] == 'T') {
        ++pos;
        if (!ReadDigits(text, pos, 2, hour) || pos >= text.size() || text[pos++] != ':' ||
            !ReadDigits(text, pos, 2, minute))
            return std::nullopt;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadDigits(text, pos, 2, second)) return std::nullopt;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                int digits = 0;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    // Digits past the seventh are read but dropped, not rounded.
                    if (digits < 7) {
                        fraction = fraction * 10 + (text[pos] - '0');
                        ++digits;
                    }
                    ++pos;
                }
                if (digits == 0) return std::nullopt;
                // Scales a short fraction to ticks: ".5" becomes 5000000, half a second.
                for (; digits < 7; ++digits) fraction *= 10;
            }
        }
    }
    auto date = FromParts(year, month, day, hour, minute, second, 0);
    if (!date) return std::nullopt;
    auto withFraction = date->AddTicks(fraction);
    if (!withFraction) return std::nullopt;
    // Without a suffix the value keeps the kind that FromParts gave it.
    if (pos == text.size()) return withFraction;
    if (text[pos] == 'Z' && pos + 1 == text.size()) return withFraction->SpecifyKind(DateTimeKind::Utc);
    if (text[pos] != '+' && text[pos] != '-') return std::nullopt;
    const bool negative = text[pos++] == '-';
    int offsetHours, offsetMinutes = 0;
    if (!ReadDigits(text, pos, 2, offsetHours)) return std::nullopt;
    // The colon and the minutes are optional: "+05:30", "+0530" and "+05" are all read.
    if (pos < text.size() && text[pos] == ':') ++pos;
    if (pos < text.size() && !ReadDigits(text, pos, 2, offsetMinutes)) return std::nullopt;
    if (pos != text.size() || offsetHours > 14 || offsetMinutes > 59) return std::nullopt;
    int64_t offset = offsetHours * TimeSpan::TicksPerHour + offsetMinutes * TimeSpan::TicksPerMinute;
    if (negative) offset = -offset;
    // The offset is subtracted to reach UTC: 14:00+02:00 is 12:00 UTC. The result is then given in
    // this machine's local time, so the written offset itself is not kept.
    auto utc = withFraction->AddTicks(-offset);
    if (!utc) return std::nullopt;
    return utc->SpecifyKind(DateTimeKind::Utc).ToLocalTime();
}

// Handles the pattern one run of equal characters at a time; the length of the run picks the width
// or the name form. Characters without a meaning are copied.
std::string DateTime::Format(std::string_view pattern) const {
    int y, mo, d;
    Civil(y, mo, d);
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        const int n = static_cast<int>(run);
        switch (c) {
        case 'y':
            // One or two letters give the year within its century: 2005 prints "5" for y and "05"
            // for yy.
            if (n <= 2) AppendNumber(out, y % 100, n);
            else AppendNumber(out, y, n);
            break;
        case 'M':
            if (n >= 4) out += kMonthNames[mo - 1];
            else if (n == 3) out.append(kMonthNames[mo - 1], 3);
            else AppendNumber(out, mo, n);
            break;
        case 'd':
            if (n >= 4) out += kDayNames[static_cast<int>(DayOfWeek())];
            else if (n == 3) out.append(kDayNames[static_cast<int>(DayOfWeek())], 3);
            else AppendNumber(out, d, n);
            break;
        case 'H': AppendNumber(out, Hour(), n > 2 ? 2 : n); break;
        // Hours 0 and 12 both print as 12, and 13 prints as 1.
        case 'h': AppendNumber(out, Hour() % 12 == 0 ? 12 : Hour() % 12, n > 2 ? 2 : n); break;
        case 'm': AppendNumber(out, Minute(), n > 2 ? 2 : n); break;
        case 's': AppendNumber(out, Second(), n > 2 ? 2 : n); break;
        case 'f': {
            const int digits = n > 7 ? 7 : n;
            int64_t fraction = m_ticks % TimeSpan::TicksPerSecond;
            // Drops the digits not asked for without rounding: 1239999 ticks with "fff" give
            // "123".
            for (int k = digits; k < 7; ++k) fraction /= 10;
            AppendNumber(out, fraction, digits);
            break;
        }
        case 't':
            if (n == 1) out += Hour() < 12 ? 'A' : 'P';
            else out += Hour() < 12 ? "AM" : "PM";
            break;
        case 'K':
            if (m_kind == DateTimeKind::Utc) out += 'Z';
            else if (m_kind == DateTimeKind::Local) AppendOffset(out, LocalOffset(ToUniversalTime()));
            break;
        case '\\':
            // The next character is copied literally. Stepping by 2 instead of the run length lets
            // a doubled backslash print one.
            if (i + 1 < pattern.size()) out += pattern[i + 1];
            i += 2;
            continue;
        case '\'':
        case '"': {
            size_t end = pattern.find(c, i + 1);
            // An unclosed quote takes the rest of the pattern; i then passes the end and the loop
            // stops.
            if (end == std::string_view::npos) end = pattern.size();
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}
