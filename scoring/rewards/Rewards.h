#pragma once

#include "platform/engine/Ref.h"
#include "ui/alerts/Reward.h"

#include <string>

class RewardManager;

const char* ToString(RewardState state);

// A move complete when it is built, with its fixed score, reputation and rating.
class RewardSingle : public Reward {
public:
    RewardSingle(RewardType type, std::string rewardName, float rewardScore, int rewardReputation, int rewardRating);
    void DebugProperties() const override;
};

// A move that runs for a while: its builder adds each frame's score and writes the measures,
// then completes or fails it. Either end takes it off its manager's running list.
class RewardOngoing : public Reward {
public:
    RewardOngoing(RewardType type, std::string rewardName, RewardManager* rewardManager);
    RewardOngoing(RewardType type, std::string rewardName, int rewardReputation, RewardManager* rewardManager);

    RewardState rewardState = RewardState::Ongoing;
    Platform::Ref<RewardManager> manager;
    float distance = 0.0f; // m
    float duration = 0.0f; // s
    int rewardLevel = 0;   // single moves earned while this one ran

    // Opens the reward again for another move; score and measures stay as they are.
    void Init(RewardType type, std::string rewardName, RewardManager* rewardManager);

    void SetRewardState(RewardState state) override;
    RewardState GetRewardState() const override { return rewardState; }
    void DebugProperties() const override;
};
