#pragma once

#include "scoring/challenges/TaskMonitor.h"
#include "ui/alerts/Reward.h"

#include <memory>

class MarkerTextureAnimation;

// A task done after Count completed moves of one kind, each inside the range area; a progress
// marker (when the task needs more than one) shows what is left. Single moves only: an ongoing
// move's reward arrives while it is still running.
class RewardMonitor : public TaskMonitor {
public:
    PLATFORM_CLONEABLE(RewardMonitor)
    RewardMonitor() = default;
    RewardMonitor(const RewardMonitor& other);

    RewardType rewardType = RewardType::Donut;
    bool IsInRange = false;
    Platform::Ref<Marker> ProgressMarker;

    virtual void OnRewardAdded(const std::shared_ptr<Reward>& reward);
    // Never subscribed twice: always removed first, then added when asked.
    void RegisterToRewardCallback(bool reg);
    bool ShowsProgressMarker() const { return _showProgressMarker; }

    void InRange() override;
    void OutOfRange() override;
    void PreviewTask() override;
    void StartTask() override;
    void FinishTask() override;

    void OnStart() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    void OnRewardCompleted();
    void FindChallengeTask();
    void PreviewProgressMarker();
    void DefaultProgressMarker();
    void HideProgressMarker();
    void UpdateInstructions();

    bool _showProgressMarker = false;
    Platform::Ref<ChallengeTask> _challengeTask;
};

// A task done when the chosen ongoing move (vevozer, drift, crabbing...) is under way while the
// car is inside the range area. With DontRequireReward the move counts as soon as the move
// detection sees it, before it is scored as a reward.
class OngoingMoveMonitor : public RewardMonitor {
public:
    PLATFORM_CLONEABLE(OngoingMoveMonitor)
    OngoingMoveMonitor() = default;
    OngoingMoveMonitor(const OngoingMoveMonitor& other);

    Platform::Ref<MarkerTextureAnimation> markerTextureAnimation;
    bool isMonitoring = false;
    std::shared_ptr<Reward> currentReward;
    bool DontRequireReward = true;
    bool QuickReward = true;

    void OnRewardAdded(const std::shared_ptr<Reward>& reward) override;
    void StartTask() override;

    void OnStart() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine Watch();
    void StartWatching();
    Platform::RoutineHandle _watching;
};
