/*
 * Serves wall-clock time from one process-wide state that tests can override. The UTC and trusted
 * readings each resolve in the same order: a fixed value, then an installed source, then the
 * system. Local time is the UTC reading plus an offset that can be overridden separately. The
 * state has no lock, so overrides must not be changed while another thread reads a clock.
 */
#include "platform/engine/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

namespace Platform {

namespace {

struct ClockState {
    Clock::Source utcSource;
    Clock::Source trustedSource;
    std::optional<std::int64_t> fixedUtc;
    std::optional<std::int64_t> fixedTrusted;
    std::optional<std::int64_t> localOffset;
};

ClockState& State() {
    static ClockState state;
    return state;
}

// Both statics are set on the first call and kept for the rest of the run; Reset does not
// re-anchor them. Later calls add only steady-clock time to that first UTC reading.
std::int64_t SystemTrusted() {
    using namespace std::chrono;
    static const std::int64_t startUtc = Clock::SystemUtcNowTicks();
    static const steady_clock::time_point startSteady = steady_clock::now();
    auto elapsed = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(steady_clock::now() - startSteady);
    return startUtc + elapsed.count();
}

std::int64_t SystemLocalOffset(std::int64_t utcTicks) {
    std::time_t t = static_cast<std::time_t>((utcTicks - Clock::kUnixEpochTicks) / Clock::kTicksPerSecond);
    std::tm local{};
    // A time that cannot be converted gives offset 0, so local time then equals UTC.
    if (!localtime_r(&t, &local)) return 0;
    // tm_gmtoff is in seconds east of UTC with daylight saving included: UTC+2 gives 7200, or
    // 72,000,000,000 ticks.
    return static_cast<std::int64_t>(local.tm_gmtoff) * Clock::kTicksPerSecond;
}

} // namespace

std::int64_t Clock::SystemUtcNowTicks() {
    using namespace std::chrono;
    auto since = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(
        system_clock::now().time_since_epoch());
    return kUnixEpochTicks + since.count();
}

std::int64_t Clock::UtcNowTicks() {
    ClockState& s = State();
    if (s.fixedUtc) return *s.fixedUtc;
    if (s.utcSource) return s.utcSource();
    return SystemUtcNowTicks();
}

std::int64_t Clock::LocalNowTicks() {
    // UTC is read once, so the system offset is looked up for the same instant it is added to.
    std::int64_t utc = UtcNowTicks();
    ClockState& s = State();
    return utc + (s.localOffset ? *s.localOffset : SystemLocalOffset(utc));
}

std::int64_t Clock::TrustedUtcNowTicks() {
    ClockState& s = State();
    if (s.fixedTrusted) return *s.fixedTrusted;
    if (s.trustedSource) return s.trustedSource();
    return SystemTrusted();
}

void Clock::SetFixedNow(std::int64_t utcTicks) {
    State().fixedUtc = utcTicks;
    State().fixedTrusted = utcTicks;
}

void Clock::SetFixedUtc(std::int64_t utcTicks) { State().fixedUtc = utcTicks; }
void Clock::SetFixedTrusted(std::int64_t utcTicks) { State().fixedTrusted = utcTicks; }

// A clock that is not fixed ignores this; it goes on following its source or the system.
void Clock::Advance(std::int64_t ticks) {
    ClockState& s = State();
    if (s.fixedUtc) *s.fixedUtc += ticks;
    if (s.fixedTrusted) *s.fixedTrusted += ticks;
}

void Clock::AdvanceSeconds(double seconds) {
    Advance(static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond))));
}

void Clock::SetUtcSource(Source source) {
    // A fixed value wins over a source, so it has to be dropped here or the new source would never
    // be read.
    State().fixedUtc.reset();
    State().utcSource = std::move(source);
}

void Clock::SetTrustedSource(Source source) {
    State().fixedTrusted.reset();
    State().trustedSource = std::move(source);
}

std::int64_t Clock::LocalOffsetTicks() {
    ClockState& s = State();
    return s.localOffset ? *s.localOffset : SystemLocalOffset(UtcNowTicks());
}

void Clock::SetLocalOffsetMinutes(int minutes) {
    State().localOffset = static_cast<std::int64_t>(minutes) * 60 * kTicksPerSecond;
}

void Clock::UseSystemLocalOffset() { State().localOffset.reset(); }

void Clock::Reset() { State() = ClockState{}; }

std::int64_t Clock::FromUnixSeconds(double seconds) {
    // Rounds to the nearest tick: 1.5 seconds gives the epoch plus 15,000,000.
    return kUnixEpochTicks + static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}

double Clock::ToUnixSeconds(std::int64_t ticks) {
    return static_cast<double>(ticks - kUnixEpochTicks) / static_cast<double>(kTicksPerSecond);
}

} // namespace Platform
