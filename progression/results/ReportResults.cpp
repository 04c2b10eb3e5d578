/*
 * Settles a finished round. Report reads reputation, score, time and the target lists from the
 * live managers, lets the met targets add to rating, money and reputation, and hands the totals to
 * the profile, analytics and the save. The totals travel through the helpers as references, so the
 * order of the steps decides what gets doubled. The Current fields keep the amounts before
 * doubling. The instance sits in a per-engine slot that OnCreate or a scene search fills and
 * OnDestroy empties.
 */
#include "progression/results/ReportResults.h"

#include <charconv>
#include <string>

#include "catalogue/PlayerManager.h"
#include "core/gameplay/GameplayData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileServices.h"
#include "profile/save/VelkorSaveSystem.h"
#include "progression/analytics/VelkorAnalytics.h"
#include "scoring/race/TimeManager.h"
#include "scoring/rewards/RewardManager.h"

namespace {

Platform::Ref<ReportResults>& Slot() { return Platform::PerEngineValue<ReportResults, Platform::Ref<ReportResults>>(); }

// The shortest text that reads back to the same float, whatever the locale: 12.5 gives "12.5".
// to_chars writes no terminating zero, so the string is cut at end.
std::string Text(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("?");
}

bool InTournament() {
    const auto& hook = ProfileServices::Hooks().tournamentInGame;
    return hook && hook();
}

} // namespace

ReportResults* ReportResults::Instance() {
    auto& slot = Slot();
    if (slot) return slot.Get();
    if (!Platform::Engine::Current()) return nullptr;
    if (auto* found = Platform::SceneObject::FindObjectOfType<ReportResults>(false)) slot = found;
    return slot.Get();
}

void ReportResults::OnCreate() {
    // The first component created keeps the slot; a second one neither takes it here nor clears it
    // in OnDestroy.
    if (!Slot()) Slot() = this;
}

void ReportResults::OnDestroy() {
    if (Slot().Get() == this) Slot() = nullptr;
}

void ReportResults::ApplyRewardMultipliers(float& money, float& reputation) {
    CurrentReputationEarned = reputation;
    CurrentCreditsEarned = money;
    // Back to 1 first, as the doublers multiply in place: a second call would otherwise turn one
    // doubler's 2 into 4.
    CurrentReputationMultipler = CurrentCreditMultipler = 1;
    const auto& profile = ProfileSave::Live();
    if (profile && profile->ReputationDoubler) {
        reputation *= 2;
        CurrentReputationMultipler *= 2;
    }
    if (profile && profile->CreditDoubler) {
        // With 100 credits and the doubler, money leaves as 200 while CurrentCreditsEarned stays
        // 100 and the multiplier reads 2.
        money *= 2;
        CurrentCreditMultipler *= 2;
    }
}

void ReportResults::Report() {
    const std::shared_ptr<ProfileSave> profile = ProfileSave::Live();
    auto player = PlayerManager::LocalPlayer();
    RewardManager* rewards = player ? player->Get<RewardManager>(PlayerRole::RewardManager) : nullptr;
    auto* gameplay = GameplayData::Instance();
    auto* timer = TimeManager::Instance();
    if (!rewards) Platform::Log::Error("[ReportResults] no reward manager for the local player; the round pays nothing");

    int rating = 0;
    float money = 0;
    float reputation = rewards ? static_cast<float>(rewards->reputation + rewards->carReputationBonus) : 0.0f;
    const float score = rewards ? rewards->score : 0.0f;
    const float time = timer ? timer->timerTime : 0.0f;
    const bool tournament = InTournament();
    // Tournament rounds skip ApplyRewardMultipliers, so the summary fields are set here; otherwise
    // they would keep their previous values.
    if (tournament) {
        CurrentReputationEarned = reputation;
        CurrentReputationMultipler = 1;
        CurrentCreditsEarned = 0;
        CurrentCreditMultipler = 1;
    }
    // Without gameplay data the mode is DEFAULT, which enters neither branch below; that is why
    // both use gameplay unchecked.
    const GameMode mode = gameplay ? gameplay->gameMode : GameMode::DEFAULT;
    if (mode == GameMode::CHALLENGE) {
        if (tournament) {
            VelkorAnalytics::TournamentRunComplete(time, reputation, 0, 0);
        } else {
            // Targets add to the reputation already earned: 50 from the round and two met targets
            // of 20 make 90 and a rating of 2.
            CalculateChallengeResults(gameplay->TimePerformanceTargets, time, rating, reputation, money);
            ApplyRewardMultipliers(money, reputation);
        }
        // Strictly below the limit: a time equal to it is not finished, nor is a round without a
        // timer.
        const bool finished = timer && time < timer->timeLimit;
        Platform::Log::Info("Reporting Challenge results.  Time: " + Text(time) + "  Score: " + Text(score) +
                            "  Reputation: " + Text(reputation) + "  Money: " + Text(money) +
                            "  Postion: " + std::to_string(rating) + "  Finished: " + (finished ? "True" : "False"));
        if (profile) profile->OnChallengeModeComplete(money, reputation, score, time, rating, finished);
        VelkorAnalytics::ChallengeComplete(time, reputation, money, rating);
        if (links->checkChallengeMissions) links->checkChallengeMissions(rating);
    } else if (mode == GameMode::FREESTYLE) {
        if (tournament) {
            VelkorAnalytics::TournamentRunComplete(score, reputation, 0, 0);
        } else {
            CalculateFreeStyleResults(gameplay->ScorePerformanceTargets, score, rating, reputation, money);
            const std::optional<float> top = links->freestyleBarMaximum ? links->freestyleBarMaximum() : std::nullopt;
            // Pays for the part of the score above the bar's top: 1300 against 1000 asks for the
            // bonus of 300. It comes before the multipliers, so the doubler covers it too.
            if (top && score > *top && rewards) reputation += rewards->GetReputationBonus(score - *top);
            Platform::Log::Info("Reporting Freestyle results.  Score: " + Text(score) + "  Reputation: " +
                                Text(reputation) + "  Money: " + Text(money) + "  Postion: " + std::to_string(rating));
            ApplyRewardMultipliers(money, reputation);
        }
        // The rating goes in as a share of three targets, 2 giving about 0.67; the cast avoids an
        // integer division that would give 0.
        if (profile) profile->OnFreestyleFinish(money, reputation, score, static_cast<float>(rating) / 3.0f);
        VelkorAnalytics::FreestyleComplete(score, reputation, money, rating);
    }
    // Must follow the profile calls above, so that the save holds this round.
    VelkorSaveSystem::QuickSafeSave();
}
