/*
 * Builds the list of targets for a race from the sources installed in GameplayDataSources and
 * keeps track of the one recorded instance. Both set-up methods clear their list, read indices 0
 * to 2 and put each target at the front. A missing source or entry is logged and leaves the list
 * empty or shorter.
 */
#include "core/gameplay/GameplayData.h"

#include <cmath>
#include <string>

#include "core/gameplay/GameplayDataSources.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace {
constexpr int kTargets = 3;
} // namespace

GameplayData::GameplayData(const GameplayData& other)
    : Platform::Component(other), gameMode(other.gameMode), PreviousStarRating(other.PreviousStarRating),
      TimePerformanceTargets(other.TimePerformanceTargets), ScorePerformanceTargets(other.ScorePerformanceTargets)
{
}

GameplayData* GameplayData::Instance()
{
    // The recorded reference can come up empty, in which case the loaded scenes are searched and
    // the result is recorded.
    if (GameplayData* recorded = _instance->Get())
        return recorded;
    _instance = Platform::Ref<GameplayData>(Platform::SceneObject::FindObjectOfType<GameplayData>());
    return _instance->Get();
}

void GameplayData::SetScoreTargets()
{
    // Cleared before the sources are checked, so a repeated call does not pile up targets and a
    // failed one leaves no old ones.
    ScorePerformanceTargets = {};
    auto* opponents = GameplayDataSources::FreestyleOpponents();
    if (opponents == nullptr) {
        Platform::Log::Error("[GameplayData] No freestyle opponents to take score targets from", &Object());
        return;
    }
    auto* rewards = GameplayDataSources::PlayerRewardTable();
    for (int i = 0; i < kTargets; ++i) {
        auto opponent = opponents->Opponent(i);
        if (!opponent) {
            Platform::Log::Error("[GameplayData] Freestyle opponent " + std::to_string(i) + " is missing; no target",
                                 &Object());
            // A skipped opponent shortens the list, so a position in it no longer tells the
            // opponent's index.
            continue;
        }
        // Unlike a missing opponent, a missing reputation does not drop the target; it stays with
        // a reputation reward of 0.
        std::optional<float> reputation = rewards ? rewards->ReputationForEventStars(i) : std::nullopt;
        if (!reputation)
            Platform::Log::Error("[GameplayData] No reputation for star " + std::to_string(i) + "; the target pays none",
                                 &Object());
        PerformanceTargetScore target;
        // A score of 1234.7 becomes a target of 1234.
        target.Target = std::floor(opponent->score);
        target.MoneyReward = opponent->reward;
        target.ReputationReward = reputation.value_or(0.0f);
        target.targetName = opponent->strOppoentName;
        target.targetSpriteName = opponent->strOpponentPicture;
        // Inserting at the front reverses the reading order: 0, then 1 0, then 2 1 0.
        ScorePerformanceTargets.insert(ScorePerformanceTargets.begin(), std::move(target));
    }
}

void GameplayData::SetTimeTargets()
{
    auto* level = GameplayDataSources::LevelLoadInfo();
    const std::string levelName = level ? level->LevelToLoad() : std::string();
    auto* stars = GameplayDataSources::LevelStars();
    // Must be set before the loop below, which compares each index with it to mark completed
    // targets.
    PreviousStarRating = stars ? stars->PreviousStarCount(levelName) : 0;
    if (stars == nullptr)
        Platform::Log::Error("[GameplayData] No level statistics; counting no stars earned", &Object());

    TimePerformanceTargets = {};
    if (level == nullptr) {
        Platform::Log::Error("[GameplayData] No level factory to take time targets from", &Object());
        return;
    }
    for (int i = 0; i < kTargets; ++i) {
        auto challenge = level->Challenge(i);
        if (!challenge) {
            Platform::Log::Error("[GameplayData] Level " + levelName + " has no challenge target " + std::to_string(i),
                                 &Object());
            continue;
        }
        PerformanceTargetTime target;
        target.Target = challenge->time;
        target.MoneyReward = challenge->money;
        target.ReputationReward = challenge->reputation;
        // With 2 stars earned, indices 0 and 1 are completed and 2 is not, so the finished list
        // reads false, true, true.
        target.Completed = i < PreviousStarRating;
        TimePerformanceTargets.insert(TimePerformanceTargets.begin(), target);
    }
}

void GameplayData::OnCreate()
{
    if (!_instance)
        _instance = Platform::Ref<GameplayData>(this);
    // The mode goes to the recorded instance, which is another object when one was recorded before
    // this.
    _instance.get()->gameMode = GameMode::TUTORIAL;
}

void GameplayData::OnDestroy()
{
    // Only the recorded instance clears the record, so destroying another copy leaves it in place.
    if (_instance->Get() == this)
        _instance->Reset();
}
