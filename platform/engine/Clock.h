#pragma once

#include <cstdint>
#include <functional>

namespace Platform {

// Wall clocks in 100-ns ticks since 0001-01-01 00:00. Each reads the system by default and
// can be fixed, advanced by hand, or given a source for tests and replays.
class Clock {
public:
    using Source = std::function<std::int64_t()>;

    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    // Ticks at 1970-01-01 00:00 UTC.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    static std::int64_t UtcNowTicks();
    // UTC plus the local offset.
    static std::int64_t LocalNowTicks();
    // A clock the user cannot move: by default the UTC time at start-up carried forward by
    // the monotonic clock, so changing the device's clock during a run does not move it.
    static std::int64_t TrustedUtcNowTicks();

    // Both clocks stand still at the given time until advanced or released.
    static void SetFixedNow(std::int64_t utcTicks);
    static void SetFixedUtc(std::int64_t utcTicks);
    static void SetFixedTrusted(std::int64_t utcTicks);
    // Moves every fixed clock forward (or back for negative values).
    static void Advance(std::int64_t ticks);
    static void AdvanceSeconds(double seconds);
    // A null source goes back to the system.
    static void SetUtcSource(Source source);
    static void SetTrustedSource(Source source);

    // Local offset from UTC; the system's (with daylight saving) unless set.
    static std::int64_t LocalOffsetTicks();
    static void SetLocalOffsetMinutes(int minutes);
    static void UseSystemLocalOffset();

    // Back to the system for everything.
    static void Reset();

    static std::int64_t SystemUtcNowTicks();
    static std::int64_t FromUnixSeconds(double seconds);
    static double ToUnixSeconds(std::int64_t ticks);
};

} // namespace Platform
