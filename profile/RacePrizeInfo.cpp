/*
 * Works out how many races, and how much waiting, separate the player from the next race prize,
 * from a stored race count that shrinks with trusted time since the last claim. The count is never
 * written back while decaying; each query recomputes it from PrizeClaimTime.
 */
#include "profile/RacePrizeInfo.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "profile/ProfileServices.h"

namespace {

// None both when no hook is set and when the hook has no settings to give.
std::optional<ProfileHooks::RacePrizeConfig> Config() {
    const auto& hook = ProfileServices::Hooks().racePrizeConfig;
    return hook ? hook() : std::nullopt;
}

int RandomRange(int min, int max) {
    const auto& hook = ProfileServices::Hooks().randomRange;
    return hook ? hook(min, max) : Platform::Random::Engine().Range(min, max);
}

} // namespace

void LastRacePrizeInfo::ResetRacesTillNextPrize() {
    if (auto config = Config()) {
        NumRacesLeftForPrize =
            static_cast<float>(RandomRange(config->MinRacesBetweenVouchers, config->MaxRacesBetweenVouchers));
    } else {
        Platform::Log::Warning("[LastRacePrizeInfo] no race prize settings, countdown left as it was");
    }
    // The claim time restarts even without settings, so decay is counted afresh from now against
    // the old countdown.
    PrizeClaimTime = ProfileServices::TrustedNow();
}

int LastRacePrizeInfo::NumRacesTillNextPrize() const {
    const auto config = Config();
    const float perHour = config ? config->RaceNumDecayPerHour : 0.0f;
    // Only whole hours count. With 10 races left, 0.5 per hour and 5.9 hours gone, decay is 0.5 *
    // 5 = 2.5, rounded half to even to 2, which leaves 8.
    const double hours = std::trunc((ProfileServices::TrustedNow() - PrizeClaimTime).TotalHours());
    const float decay = Platform::RoundHalfEven(perHour * static_cast<float>(hours));
    const float left = std::max(NumRacesLeftForPrize - decay, 0.0f);
    // A NaN count passes through std::max, so it is caught here; the 2.0e9 cap below keeps the
    // cast within int range.
    if (!std::isfinite(left)) return 0;
    return static_cast<int>(std::min(Platform::RoundHalfEven(left), 2.0e9f));
}

TimeSpan LastRacePrizeInfo::TimeTillNextPrize() const {
    const int races = NumRacesTillNextPrize();
    if (races <= 0) return TimeSpan::Zero();
    const auto config = Config();
    const float perHour = config ? config->RaceNumDecayPerHour : 0.0f;
    // Without decay the countdown moves only by racing: no time brings the prize.
    if (!(perHour > 0.0f)) return TimeSpan::MaxValue();
    // Rounded up to whole hours: 5 races at 2 per hour give 3 hours.
    const float hours = std::ceil(static_cast<float>(races) / perHour);
    return TimeSpan::FromHours(hours).value_or(TimeSpan::MaxValue());
}

TimeSpan LastRewardPointsInfo::TimeTillNextAvailableSurvey() const {
    auto next = prizeClaimTime.AddDays(1);
    // A claim time too late to add a day to yields no wait. Otherwise the result turns negative
    // once the day has passed.
    if (!next) return TimeSpan::Zero();
    return *next - ProfileServices::LocalNow();
}
