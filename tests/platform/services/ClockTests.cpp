/*
 * Checks conversions between Unix seconds and ticks, then the device clock, the trusted clock and
 * local time. Tests freeze or replace the shared static clock, and ClockReset puts it back when
 * they end. A tick is 100 nanoseconds, so one second is 10,000,000 ticks.
 */
#include "platform/engine/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace Platform;

namespace {

struct ClockReset {
    ~ClockReset() { Clock::Reset(); }
};

} // namespace

TEST(Clock, TicksCountFromYearOne) {
    // 2000-01-01 00:00:00 UTC.
    EXPECT_EQ(Clock::FromUnixSeconds(946684800.0), 630822816000000000LL);
    EXPECT_EQ(Clock::FromUnixSeconds(0.0), Clock::kUnixEpochTicks);
    // Five ticks are 0.0000005 seconds.
    EXPECT_DOUBLE_EQ(Clock::ToUnixSeconds(630822816000000000LL + 5), 946684800.0000005);

    ClockReset reset;
    Clock::Reset();
    double now = static_cast<double>(std::time(nullptr));
    // std::time gives whole seconds, so the comparison needs some slack.
    EXPECT_NEAR(Clock::ToUnixSeconds(Clock::UtcNowTicks()), now, 2.0);
    EXPECT_NEAR(Clock::ToUnixSeconds(Clock::TrustedUtcNowTicks()), now, 2.0);
    // The trusted clock never runs backwards.
    std::int64_t earlier = Clock::TrustedUtcNowTicks();
    std::int64_t later = Clock::TrustedUtcNowTicks();
    EXPECT_LE(earlier, later);
}

TEST(Clock, FixedClocksStandStillUntilAdvanced) {
    ClockReset reset;
    const std::int64_t t0 = Clock::FromUnixSeconds(1700000000.0);
    Clock::SetFixedNow(t0);
    EXPECT_EQ(Clock::UtcNowTicks(), t0);
    EXPECT_EQ(Clock::TrustedUtcNowTicks(), t0);
    Clock::AdvanceSeconds(1.5);
    // Advancing moves both clocks: 1.5 * 10,000,000 = 15,000,000 ticks.
    EXPECT_EQ(Clock::UtcNowTicks(), t0 + 15'000'000);
    EXPECT_EQ(Clock::TrustedUtcNowTicks(), t0 + 15'000'000);

    // The player moves the device clock a day ahead: the trusted clock does not follow.
    Clock::SetFixedUtc(t0 + Clock::kTicksPerDay);
    EXPECT_EQ(Clock::UtcNowTicks(), t0 + Clock::kTicksPerDay);
    EXPECT_EQ(Clock::TrustedUtcNowTicks(), t0 + 15'000'000);

    std::int64_t fromSource = 42;
    // The source is called on every read, so changing the captured variable changes the time at
    // once.
    Clock::SetUtcSource([&] { return fromSource; });
    EXPECT_EQ(Clock::UtcNowTicks(), 42);
    fromSource = 43;
    EXPECT_EQ(Clock::UtcNowTicks(), 43);
    Clock::SetUtcSource(nullptr);
    // A loose bound: it only has to show that real time is back instead of the source's 43 ticks.
    EXPECT_GT(Clock::UtcNowTicks(), t0 - Clock::kTicksPerDay * 365 * 30);

    Clock::Reset();
    EXPECT_NEAR(Clock::ToUnixSeconds(Clock::TrustedUtcNowTicks()), static_cast<double>(std::time(nullptr)), 2.0);
}

TEST(Clock, LocalTimeAddsTheOffset) {
    ClockReset reset;
    const std::int64_t t0 = Clock::FromUnixSeconds(1700000000.0);
    Clock::SetFixedNow(t0);
    struct Case { int minutes; };
    for (Case c : {Case{0}, Case{60}, Case{-300}, Case{330}, Case{840}}) {
        Clock::SetLocalOffsetMinutes(c.minutes);
        // The 60LL makes the product 64 bits wide; 330 minutes are already 198,000,000,000 ticks.
        EXPECT_EQ(Clock::LocalOffsetTicks(), c.minutes * 60LL * Clock::kTicksPerSecond);
        EXPECT_EQ(Clock::LocalNowTicks(), t0 + c.minutes * 60LL * Clock::kTicksPerSecond);
    }
    Clock::UseSystemLocalOffset();
    std::time_t t = 1700000000;
    std::tm local{};
    localtime_r(&t, &local);
    // The clock still stands at t0, so the system offset must be the one valid at that moment,
    // daylight saving included.
    EXPECT_EQ(Clock::LocalNowTicks() - t0, local.tm_gmtoff * Clock::kTicksPerSecond);
}
