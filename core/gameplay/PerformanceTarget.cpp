/*
 * Pays a target's rewards into the summary counters, at most once per target, and rounds times for
 * the checks. Score and tournament targets use the freestyle counters, time targets the challenge
 * ones.
 */
#include "core/gameplay/PerformanceTarget.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace {

void Pay(PerformanceTarget& target, const SummaryCounters& counters) {
    if (target.Rewarded) {
        Platform::Log::Warning("Reward already given!");
        return;
    }
    // Zero rewards and empty counters are skipped, yet the target still counts as rewarded
    // afterwards.
    if (target.ReputationReward != 0.0f && counters.addReputation) counters.addReputation(target.ReputationReward, true);
    if (target.MoneyReward != 0.0f && counters.addMoney) counters.addMoney(target.MoneyReward, true);
    target.Rewarded = true;
}

} // namespace

float PerformanceTarget::RoundToHundredths(float seconds) {
    // 12.346 s scales to about 1234.6, rounds to 1235 and gives 12.35.
    const float scaled = seconds * 100.0f;
    // nearbyint rounds ties to even in the default rounding mode.
    return std::nearbyint(scaled) / 100.0f;
}

void PerformanceTargetScore::Reward() { Pay(*this, PerformanceTargetLinks::freestyle); }
void PerformanceTargetTime::Reward() { Pay(*this, PerformanceTargetLinks::challenge); }
void PerformanceTargetTournament::Reward() { Pay(*this, PerformanceTargetLinks::freestyle); }
