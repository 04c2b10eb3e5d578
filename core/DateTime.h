#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Date-time and time-span values counted in 100-ns ticks from 0001-01-01 00:00:00.
// Arithmetic that could leave the representable range gives std::nullopt instead of wrapping.

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : m_ticks(ticks) {}

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }

    // Rounded to the nearest millisecond; nullopt for NaN or a value outside the range.
    static std::optional<TimeSpan> FromDays(double days);
    static std::optional<TimeSpan> FromHours(double hours);
    static std::optional<TimeSpan> FromMinutes(double minutes);
    static std::optional<TimeSpan> FromSeconds(double seconds);
    static std::optional<TimeSpan> FromMilliseconds(double milliseconds);
    static std::optional<TimeSpan> FromParts(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    constexpr int64_t Ticks() const { return m_ticks; }

    // Components, each with the sign of the whole span.
    int Days() const { return static_cast<int>(m_ticks / TicksPerDay); }
    int Hours() const { return static_cast<int>((m_ticks / TicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((m_ticks / TicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((m_ticks / TicksPerSecond) % 60); }
    int Milliseconds() const { return static_cast<int>((m_ticks / TicksPerMillisecond) % 1000); }

    double TotalDays() const { return static_cast<double>(m_ticks) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(m_ticks) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(m_ticks) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(m_ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(m_ticks) / TicksPerMillisecond; }

    // Absolute value; MinValue has none and gives MaxValue.
    TimeSpan Duration() const;
    std::optional<TimeSpan> Add(TimeSpan other) const;
    std::optional<TimeSpan> Subtract(TimeSpan other) const;
    std::optional<TimeSpan> Negate() const;
    // Whole-tick division, truncated towards zero; nullopt for a zero divisor or overflow.
    std::optional<TimeSpan> DividedBy(int64_t divisor) const;

    // "[-][d.]hh:mm:ss[.fffffff]", invariant.
    std::string ToString() const;

    friend constexpr auto operator<=>(TimeSpan a, TimeSpan b) = default;

private:
    int64_t m_ticks = 0;
};

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek : uint8_t { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000; // 1970-01-01

    // 0001-01-01 00:00:00, unspecified kind.
    constexpr DateTime() = default;

    static constexpr DateTime MinValue() { return DateTime(MinTicks, DateTimeKind::Unspecified, 0); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks, DateTimeKind::Unspecified, 0); }
    static constexpr DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc, 0); }

    static std::optional<DateTime> FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Nullopt for any component out of its range (month 1-12, day within the month, ...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);

    static bool IsLeapYear(int year);
    // 0 for a month or year out of range.
    static int DaysInMonth(int year, int month);

    constexpr int64_t Ticks() const { return m_ticks; }
    constexpr DateTimeKind Kind() const { return m_kind; }
    DateTime SpecifyKind(DateTimeKind kind) const { return DateTime(m_ticks, kind, 0); }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerMillisecond) % 1000); }
    int DayOfYear() const; // 1-based
    ::DayOfWeek DayOfWeek() const;
    DateTime Date() const; // midnight of the same day, same kind
    TimeSpan TimeOfDay() const { return TimeSpan(m_ticks % TimeSpan::TicksPerDay); }

    std::optional<DateTime> Add(TimeSpan span) const;
    std::optional<DateTime> AddTicks(int64_t ticks) const;
    // The fractional forms round to the nearest millisecond.
    std::optional<DateTime> AddDays(double days) const;
    std::optional<DateTime> AddHours(double hours) const;
    std::optional<DateTime> AddMinutes(double minutes) const;
    std::optional<DateTime> AddSeconds(double seconds) const;
    std::optional<DateTime> AddMilliseconds(double milliseconds) const;
    std::optional<DateTime> AddMonths(int months) const;
    std::optional<DateTime> AddYears(int years) const;
    // Always representable: two valid dates differ by less than 2^63 ticks.
    TimeSpan Subtract(DateTime other) const { return TimeSpan(m_ticks - other.m_ticks); }
    friend TimeSpan operator-(DateTime a, DateTime b) { return a.Subtract(b); }

    // Local offset from UTC used by the kind conversions and the binary form: the platform
    // clock's offset unless a source is set.
    using OffsetSource = std::function<TimeSpan(DateTime utc)>;
    static void SetLocalOffsetSource(OffsetSource source);
    static TimeSpan LocalOffset(DateTime utc);

    // Kind conversions; an unspecified value counts as local for ToUniversalTime and as UTC for
    // ToLocalTime. Results are clamped to the representable range.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // 64-bit binary form with the kind in the top two bits (01 UTC, 10 local, 00 unspecified);
    // a local value is stored as its UTC ticks.
    int64_t ToBinary() const;
    // A set top bit means local (converted back from UTC); nullopt for ticks out of range.
    static std::optional<DateTime> FromBinary(int64_t data);

    // ISO 8601 round-trip text: "yyyy-MM-ddTHH:mm:ss.fffffff", then "Z" for UTC or "+hh:mm" for
    // local, nothing for unspecified.
    std::string ToIsoString() const;
    // Accepts "yyyy-MM-dd", optionally "THH:mm", ":ss", ".f" to ".fffffff" (more digits are
    // cut), then "Z" (UTC) or "+hh:mm"/"-hh:mm"/"+hhmm" (converted to local). Nullopt otherwise.
    static std::optional<DateTime> ParseIso(std::string_view text);

    // Invariant custom format: yyyy yy MM M dd d HH H hh h mm m ss s f..fffffff tt, '\x' escapes,
    // 'quoted' literals; other characters are copied.
    std::string Format(std::string_view pattern) const;
    // Invariant general form "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const { return Format("MM/dd/yyyy HH:mm:ss"); }

    // Equality and order compare the ticks only, whatever the kind.
    friend constexpr bool operator==(DateTime a, DateTime b) { return a.m_ticks == b.m_ticks; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.m_ticks <=> b.m_ticks; }

private:
    constexpr DateTime(int64_t ticks, DateTimeKind kind, int) : m_ticks(ticks), m_kind(kind) {}
    void Civil(int& year, int& month, int& day) const;

    int64_t m_ticks = 0;
    DateTimeKind m_kind = DateTimeKind::Unspecified;
};
