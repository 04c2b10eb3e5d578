/*
 * Fills in the two kinds of reward and takes a running one off its manager's list when it ends. A
 * single move gets its final values in the constructor, while an ongoing one is opened by Init and
 * closed by SetRewardState. Init stores the manager but does not add the reward to ongoingRewards,
 * so that is left to the caller.
 */
#include "scoring/rewards/Rewards.h"

#include "core/TextFormat.h"
#include "platform/engine/Log.h"
#include "scoring/rewards/RewardManager.h"

#include <algorithm>

const char* ToString(RewardState state)
{
    switch (state) {
    case RewardState::Null: return "Null";
    case RewardState::Ongoing: return "Ongoing";
    case RewardState::Completed: return "Completed";
    case RewardState::Failed: return "Failed";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return "Unknown";
}

RewardSingle::RewardSingle(RewardType type, std::string rewardName, float rewardScore, int rewardReputation,
                           int rewardRating)
{
    // These fields belong to the base class Reward, so they are assigned here and cannot stand in
    // the initializer list.
    rewardType = type;
    name = std::move(rewardName);
    score = rewardScore;
    reputation = rewardReputation;
    rating = rewardRating;
    isOngoing = false;
}

void RewardSingle::DebugProperties() const
{
    Platform::Log::Info(std::string("Single reward: ") + ToString(rewardType) + "  Name: " + name +
                        "  Score: " + TextFormat::FloatText(score) + "  Rep: " + std::to_string(reputation));
}

RewardOngoing::RewardOngoing(RewardType type, std::string rewardName, RewardManager* rewardManager)
{
    Init(type, std::move(rewardName), rewardManager);
}

RewardOngoing::RewardOngoing(RewardType type, std::string rewardName, int rewardReputation,
                             RewardManager* rewardManager)
    : RewardOngoing(type, std::move(rewardName), rewardManager)
{
    // Init leaves reputation alone, so it is set once the other constructor has run.
    reputation = rewardReputation;
}

void RewardOngoing::Init(RewardType type, std::string rewardName, RewardManager* rewardManager)
{
    rewardType = type;
    name = std::move(rewardName);
    manager = Platform::Ref<RewardManager>(rewardManager);
    rewardState = RewardState::Ongoing;
    isOngoing = true;
}

// The new state is stored first, so it holds even when the manager is gone. Ending a reward twice
// is harmless to the list, as the second search finds nothing. A loop over ongoingRewards must
// allow for the element vanishing during this call.
void RewardOngoing::SetRewardState(RewardState state)
{
    rewardState = state;
    if (state != RewardState::Completed && state != RewardState::Failed) return;
    RewardManager* owner = manager.Get();
    if (!owner) return;
    auto& list = owner->ongoingRewards;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& r) { return r.get() == this; });
    // Kept as the last step: if the list held the last owning pointer, the erase destroys this
    // object, and no member may be touched afterwards.
    if (it != list.end()) list.erase(it);
}

void RewardOngoing::DebugProperties() const
{
    Platform::Log::Info(std::string("Ongoing reward: ") + ToString(rewardType) + "  State: " + ToString(rewardState) +
                        "  Name: " + name + "  Score: " + TextFormat::FloatText(score) +
                        "  Rep: " + std::to_string(reputation) + "  LevelOffset: " + std::to_string(rewardLevel));
}
