/*
 * Checks the conversion between calendar parts and ticks of 100 ns, the arithmetic on dates and
 * spans, and the binary, ISO and formatted text forms. Operations that can fail return a result
 * that tests false, so the tests either check it or dereference it directly where the input is
 * known to be good. The local offset source is shared by all dates, so the two tests that install
 * one clear it again at their end.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/DateTime.h"

namespace {

// One moment given both as calendar parts and as ticks, so each direction is checked against a
// fixed number and not against the other. For example, 2000-02-29 and 2000-03-01 are 864000000000
// ticks apart, exactly one day, because 2000 is a leap year.
struct CivilCase {
    int year, month, day, hour, minute, second, ms;
    int64_t ticks;
};

// Ticks from 0001-01-01, computed with another calendar library.
const CivilCase kCivil[] = {
    {1, 1, 1, 0, 0, 0, 0, 0},
    {1970, 1, 1, 0, 0, 0, 0, 621355968000000000},
    {2000, 2, 29, 0, 0, 0, 0, 630873792000000000},
    {2000, 3, 1, 0, 0, 0, 0, 630874656000000000},
    {1900, 3, 1, 0, 0, 0, 0, 599317056000000000},
    {2024, 3, 1, 12, 30, 15, 250, 638448930152500000},
    {9999, 12, 31, 23, 59, 59, 999, 3155378975999990000},
};

TEST(DateTime, TicksAndComponentsAgree) {
    for (const auto& c : kCivil) {
        auto dt = DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, c.ms);
        ASSERT_TRUE(dt) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(dt->Ticks(), c.ticks) << c.year << "-" << c.month << "-" << c.day;
        auto back = DateTime::FromTicks(c.ticks);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Year(), c.year);
        EXPECT_EQ(back->Month(), c.month);
        EXPECT_EQ(back->Day(), c.day);
        EXPECT_EQ(back->Hour(), c.hour);
        EXPECT_EQ(back->Minute(), c.minute);
        EXPECT_EQ(back->Second(), c.second);
        EXPECT_EQ(back->Millisecond(), c.ms);
    }
}

TEST(DateTime, EveryDayOfFourCenturiesRoundTrips) {
    // Day by day through a full 400-year cycle including the century rules.
    DateTime day = *DateTime::FromParts(1600, 1, 1);
    // The expected date is counted along by hand next to the tick arithmetic, sharing only
    // DaysInMonth with the class.
    int year = 1600, month = 1, dom = 1;
    // 146097 is 400 * 365 days plus 97 leap days, so the loop stops with the counters on 1 January
    // 2000.
    for (int i = 0; i < 146097; ++i) {
        ASSERT_EQ(day.Year(), year);
        ASSERT_EQ(day.Month(), month);
        ASSERT_EQ(day.Day(), dom);
        if (++dom > DateTime::DaysInMonth(year, month)) {
            dom = 1;
            if (++month > 12) month = 1, ++year;
        }
        day = *day.AddTicks(TimeSpan::TicksPerDay);
    }
    EXPECT_EQ(year, 2000);
}

TEST(DateTime, LeapYearsAndMonthLengths) {
    struct Case {
        int year;
        bool leap;
    } cases[] = {{1600, true}, {1700, false}, {1900, false}, {2000, true}, {2023, false}, {2024, true}, {4, true}};
    // Century years are leap years only when 400 divides them, which is why 1900 has 28 days in
    // February and 2000 has 29.
    for (auto c : cases) {
        EXPECT_EQ(DateTime::IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(DateTime::DaysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
    }
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
    // A month outside 1 to 12 gives a length of 0, which lets no day of that month be valid.
    EXPECT_EQ(DateTime::DaysInMonth(2023, 13), 0);
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
    EXPECT_TRUE(DateTime::FromParts(2024, 2, 29));
}

// Each call is wrong in a single component and by the smallest step past its limit, so a bound
// that is off by one shows up here.
TEST(DateTime, InvalidComponentsAreRefused) {
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
    EXPECT_FALSE(DateTime::FromParts(10000, 1, 1));
    EXPECT_FALSE(DateTime::FromParts(2020, 0, 1));
    EXPECT_FALSE(DateTime::FromParts(2020, 4, 31));
    EXPECT_FALSE(DateTime::FromParts(2020, 1, 1, 24));
    EXPECT_FALSE(DateTime::FromParts(2020, 1, 1, 0, 60));
    EXPECT_FALSE(DateTime::FromParts(2020, 1, 1, 0, 0, 60));
    EXPECT_FALSE(DateTime::FromParts(2020, 1, 1, 0, 0, 0, 1000));
    EXPECT_FALSE(DateTime::FromTicks(-1));
    EXPECT_FALSE(DateTime::FromTicks(DateTime::MaxTicks + 1));
}

TEST(DateTime, OverflowIsRefusedNotWrapped) {
    const DateTime max = DateTime::MaxValue();
    const DateTime min = DateTime::MinValue();
    EXPECT_FALSE(max.AddTicks(1));
    EXPECT_FALSE(min.AddTicks(-1));
    // This sum does not even fit in 64 bits, so the range has to be tested without first adding
    // the two numbers.
    EXPECT_FALSE(max.AddTicks(std::numeric_limits<int64_t>::max()));
    EXPECT_FALSE(min.AddTicks(std::numeric_limits<int64_t>::min()));
    EXPECT_FALSE(min.AddMinutes(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(min.AddMinutes(std::numeric_limits<double>::quiet_NaN()));
    // The whole calendar spans 3652059 days, so 3.66 million days from the first one runs past its
    // end.
    EXPECT_FALSE(min.AddDays(3.66e6));
    EXPECT_FALSE(max.AddYears(1));
    EXPECT_FALSE(min.AddMonths(-1));
    EXPECT_FALSE(TimeSpan::MaxValue().Add(TimeSpan(1)));
    // The lowest 64-bit value has no positive counterpart, so negating it is refused, whereas
    // Duration on the same span settles for the largest value.
    EXPECT_FALSE(TimeSpan::MinValue().Negate());
    EXPECT_FALSE(TimeSpan(5).DividedBy(0));
    EXPECT_FALSE(TimeSpan::FromDays(1e300));
    EXPECT_EQ(TimeSpan::MinValue().Duration(), TimeSpan::MaxValue());
    EXPECT_EQ((max - min).Ticks(), DateTime::MaxTicks);
}

TEST(DateTime, FractionalAddsRoundToMilliseconds) {
    const DateTime t0 = *DateTime::FromParts(2024, 1, 1);
    EXPECT_EQ((*t0.AddMinutes(1.5) - t0).Ticks(), 90 * TimeSpan::TicksPerSecond);
    // Fractions are rounded to whole milliseconds with halves going away from zero: 0.4 ms becomes
    // 0, 0.5 ms becomes 1 and -0.5 ms becomes -1.
    EXPECT_EQ((*t0.AddSeconds(0.0004) - t0).Ticks(), 0);
    EXPECT_EQ((*t0.AddSeconds(0.0005) - t0).Ticks(), TimeSpan::TicksPerMillisecond);
    EXPECT_EQ((*t0.AddSeconds(-0.0005) - t0).Ticks(), -TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromHours(14)->Ticks(), 14 * TimeSpan::TicksPerHour);
    EXPECT_EQ(t0.AddMonths(1)->Month(), 2);
    // When the target month is shorter, the day is pulled back to its last one: 31 January gives
    // 29 February in 2024, and 29 February gives 28 February a year later.
    EXPECT_EQ(DateTime::FromParts(2024, 1, 31)->AddMonths(1)->Day(), 29);
    EXPECT_EQ(DateTime::FromParts(2024, 2, 29)->AddYears(1)->Day(), 28);
}

TEST(DateTime, ComponentsOfSpansAndDates) {
    const TimeSpan span = *TimeSpan::FromParts(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    EXPECT_DOUBLE_EQ(TimeSpan(TimeSpan::TicksPerHour * 3 / 2).TotalHours(), 1.5);
    // The fraction is written with seven digits, one for each decimal place of a tick. Days and
    // fraction are left out when they are zero, as the next check shows.
    EXPECT_EQ(span.ToString(), "1.02:03:04.0050000");
    EXPECT_EQ(TimeSpan(-TimeSpan::TicksPerMinute * 5).ToString(), "-00:05:00");
    EXPECT_EQ(TimeSpan(7).DividedBy(2)->Ticks(), 3);
    // Division drops the remainder towards zero, so -7 / 2 is -3 and not -4.
    EXPECT_EQ(TimeSpan(-7).DividedBy(2)->Ticks(), -3);

    const DateTime dt = *DateTime::FromParts(2024, 3, 1, 18, 45);
    // January has 31 days and February 29 in 2024, so 1 March is day 31 + 29 + 1 = 61.
    EXPECT_EQ(dt.DayOfYear(), 61);
    EXPECT_EQ(dt.DayOfWeek(), DayOfWeek::Friday);
    EXPECT_EQ(DateTime::MinValue().DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(dt.Date(), *DateTime::FromParts(2024, 3, 1));
    EXPECT_EQ(dt.TimeOfDay().Ticks(), (18 * 60 + 45) * TimeSpan::TicksPerMinute);
}

TEST(DateTime, BinaryFormKeepsKindInTopBits) {
    // A fixed offset of +2 hours makes the local results independent of the time zone of the
    // machine running the test.
    DateTime::SetLocalOffsetSource([](DateTime) { return TimeSpan(2 * TimeSpan::TicksPerHour); });
    const int64_t ticks = DateTime::FromParts(2024, 3, 1, 12)->Ticks();
    const DateTime utc = *DateTime::FromTicks(ticks, DateTimeKind::Utc);
    const DateTime unspecified = *DateTime::FromTicks(ticks);
    const DateTime local = *DateTime::FromTicks(ticks, DateTimeKind::Local);

    // The low 62 bits hold the ticks and the top two the kind: bit 62 alone marks UTC, and neither
    // bit marks an unspecified time.
    EXPECT_EQ(utc.ToBinary(), ticks | (int64_t{1} << 62));
    EXPECT_EQ(unspecified.ToBinary(), ticks);
    const int64_t localBinary = local.ToBinary();
    EXPECT_LT(localBinary, 0); // top bit set
    EXPECT_EQ(static_cast<int64_t>(static_cast<uint64_t>(localBinary) & 0x3FFFFFFFFFFFFFFFull),
              ticks - 2 * TimeSpan::TicksPerHour); // stored as UTC

    for (const DateTime& d : {utc, unspecified, local, DateTime::MinValue(), DateTime::MaxValue()}) {
        auto back = DateTime::FromBinary(d.ToBinary());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Ticks(), d.Ticks());
        EXPECT_EQ(back->Kind(), d.Kind());
    }
    // A local time just after midnight of day one is stored below zero UTC and wraps back.
    const DateTime early = *DateTime::FromTicks(TimeSpan::TicksPerHour, DateTimeKind::Local);
    EXPECT_EQ(DateTime::FromBinary(early.ToBinary())->Ticks(), early.Ticks());
    // With no kind bits set the number is taken as plain ticks, and one past the maximum is
    // refused.
    EXPECT_FALSE(DateTime::FromBinary(DateTime::MaxTicks + 1));
    DateTime::SetLocalOffsetSource(nullptr);
}

TEST(DateTime, IsoTextRoundTripsAndParses) {
    DateTime::SetLocalOffsetSource([](DateTime) { return TimeSpan(-5 * TimeSpan::TicksPerHour); });
    const DateTime utc = *DateTime::FromParts(2024, 3, 1, 12, 30, 15, 250, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToIsoString(), "2024-03-01T12:30:15.2500000Z");
    EXPECT_EQ(utc.SpecifyKind(DateTimeKind::Unspecified).ToIsoString(), "2024-03-01T12:30:15.2500000");
    EXPECT_EQ(utc.SpecifyKind(DateTimeKind::Local).ToIsoString(), "2024-03-01T12:30:15.2500000-05:00");

    struct Case {
        const char* text;
        int64_t ticks;
        DateTimeKind kind;
    } cases[] = {
        {"2024-03-01", DateTime::FromParts(2024, 3, 1)->Ticks(), DateTimeKind::Unspecified},
        {"2024-03-01T12:30", DateTime::FromParts(2024, 3, 1, 12, 30)->Ticks(), DateTimeKind::Unspecified},
        {"2024-03-01T12:30:15.2500000Z", utc.Ticks(), DateTimeKind::Utc},
        {"2024-03-01T12:30:15.123456789Z", DateTime::FromParts(2024, 3, 1, 12, 30, 15)->Ticks() + 1234567,
         DateTimeKind::Utc},
        // +01:00 is 11:30 UTC, which is 06:30 at the local offset of -5 h.
        {"2024-03-01T12:30:00+01:00", DateTime::FromParts(2024, 3, 1, 6, 30)->Ticks(), DateTimeKind::Local},
        {"2024-03-01T12:30:00-0230", DateTime::FromParts(2024, 3, 1, 10, 0)->Ticks(), DateTimeKind::Local},
    };
    // Digits beyond the seventh are cut off, not rounded, so .123456789 adds 1234567 ticks. An
    // offset of -0230 turns 12:30 into 15:00 UTC, which is 10:00 at the local offset of -5 hours.
    for (const auto& c : cases) {
        auto parsed = DateTime::ParseIso(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->Ticks(), c.ticks) << c.text;
        EXPECT_EQ(parsed->Kind(), c.kind) << c.text;
    }
    // The last text is a valid date by itself, but its -01:00 offset moves it an hour past the end
    // of the calendar. The one before it fails because nothing may follow the Z.
    for (const char* bad : {"", "2024", "2024-13-01", "2024-02-30", "2024-03-01T25:00", "2024-03-01T12:30:15.",
                            "2024-03-01 12:30", "2024-03-01T12:30Zjunk", "9999-12-31T23:59:59.9999999-01:00"})
        EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
    auto max = DateTime::ParseIso("9999-12-31T23:59:59.9999999");
    ASSERT_TRUE(max);
    EXPECT_EQ(*max, DateTime::MaxValue());
    DateTime::SetLocalOffsetSource(nullptr);
}

TEST(DateTime, InvariantFormats) {
    const DateTime dt = *DateTime::FromParts(2005, 7, 4, 15, 6, 7, 89);
    // The default form puts the month before the day and leaves out the 89 milliseconds.
    EXPECT_EQ(dt.ToString(), "07/04/2005 15:06:07");
    EXPECT_EQ(dt.Format("dd/MM/yy"), "04/07/05");
    // Single letters drop the leading zero, and h counts in twelves, so hour 15 becomes 3 with PM.
    EXPECT_EQ(dt.Format("d/M/y h:m:s tt"), "4/7/5 3:6:7 PM");
    // Quoted text and a character after a backslash are copied as they stand, while fff pads 89
    // milliseconds to 089.
    EXPECT_EQ(dt.Format("ddd dd MMM yyyy 'at' HH\\h fff"), "Mon 04 Jul 2005 at 15h 089");
    EXPECT_EQ(dt.Format("dddd, MMMM"), "Monday, July");
}

} // namespace
