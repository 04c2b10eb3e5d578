/*
 * Counts rewards earned inside the range area and finishes the task once enough have come in.
 * RewardMonitor takes completed rewards from the local RewardManager, while the range triggers
 * keep IsInRange up to date; the count itself lives in the ChallengeTask. OngoingMoveMonitor
 * replaces the counting with one polling routine, which finishes as soon as its move is under way
 * in the area. OnStart fetches the range collider and monitor, yet a task message may come before
 * it.
 */
#include "scoring/challenges/RewardMonitor.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "catalogue/PlayerManager.h"
#include "scoring/moves/CarMoveMonitor.h"
#include "scoring/challenges/ChallengeTask.h"
#include "scoring/challenges/UIChallengeInstructions.h"
#include "scoring/rewards/RewardManager.h"

namespace {
CarMoveMonitor* LocalMoveMonitor()
{
    auto local = PlayerManager::LocalPlayer();
    return local ? local->Get<CarMoveMonitor>(PlayerRole::CarMoveMonitor) : nullptr;
}
} // namespace

RewardMonitor::RewardMonitor(const RewardMonitor& other)
    : TaskMonitor(other), rewardType(other.rewardType), ProgressMarker(other.ProgressMarker)
{
}

// Kept apart from challengeTask, which supplies Count and is told of the finish;
// OngoingMoveMonitor::Watch asks this one first whether the task is finished.
void RewardMonitor::FindChallengeTask() { _challengeTask = Object().GetComponentInParent<ChallengeTask>(); }

void RewardMonitor::OnStart()
{
    SetupMarkers();
    const int count = challengeTask ? challengeTask->Count : 1;
    // A single move needs no countdown: with Count 1, or no task at all, the flag is false and the
    // progress marker's fade methods do nothing.
    _showProgressMarker = ProgressMarker && count > 1;
    if (_showProgressMarker) ProgressMarker->SetCount(count);
    if (ProgressMarker && !_messaged) ProgressMarker->SetColor(0.0f);
    if (challengeTask && !_messaged) challengeTask->RewardsCompleted = 0;
    GetColliders();
    FindChallengeTask();
}

void RewardMonitor::OnDestroy() { RegisterToRewardCallback(false); }

void RewardMonitor::RegisterToRewardCallback(bool reg)
{
    RewardManager* manager = RewardManager::Local();
    if (!manager) {
        // Only a failed subscription gives a warning; removal without a manager, as from
        // OnDestroy, stays quiet.
        if (reg) Platform::Log::Warning("[RewardMonitor] No local reward manager to watch.", &Object());
        return;
    }
    // OnRewardAdded is virtual, so this one handler reaches the subclass overrides, and the same
    // removal works for all of them.
    manager->OnRewardAdded.Unsubscribe(this, &RewardMonitor::OnRewardAdded);
    if (reg) manager->OnRewardAdded.Subscribe(this, &RewardMonitor::OnRewardAdded);
}

void RewardMonitor::PreviewProgressMarker()
{
    if (_showProgressMarker) Fade(ProgressMarker.Get(), MoveMarkerSettings.PreviewColor, MoveMarkerSettings.TweenColorDuration * 3.0f);
}

void RewardMonitor::DefaultProgressMarker()
{
    if (_showProgressMarker) Fade(ProgressMarker.Get(), MoveMarkerSettings.DefaultColor, MoveMarkerSettings.TweenColorDuration * 0.5f);
}

void RewardMonitor::HideProgressMarker()
{
    if (!_showProgressMarker) return;
    FadeAlpha(ProgressMarker.Get(), 0.0f, RangeMarkerSettings.TweenColorDuration);
    ProgressMarker->SetCount(0);
}

void RewardMonitor::PreviewTask()
{
    PreviewMoveMarker();
    PreviewRangeMarker();
    PreviewProgressMarker();
    LogDebug("Previewing task!");
}

// This class listens to rewards only from here on, so moves made during the preview do not count.
void RewardMonitor::StartTask()
{
    DefaultMoveMarker();
    DefaultRangeMarker();
    DefaultProgressMarker();
    EnableRange(true);
    RegisterColliderMonitorCallbacks(_rangeColliderMonitor.Get(), true);
    RegisterToRewardCallback(true);
    LogDebug("Starting task!");
}

void RewardMonitor::InRange()
{
    IsInRange = true;
    RewardRangeMarker();
    HideDirectionHelper();
}

void RewardMonitor::OutOfRange()
{
    IsInRange = false;
    DefaultRangeMarker();
}

void RewardMonitor::OnRewardAdded(const std::shared_ptr<Reward>& reward)
{
    // The car must be in the area at the moment the reward is reported; one reported outside is
    // dropped, not kept for later.
    if (!reward || reward->GetRewardState() != RewardState::Completed || !IsInRange) return;
    // An eight also counts for a donut task, but a donut does not count for an eight task.
    const bool counts = reward->rewardType == rewardType ||
                        (rewardType == RewardType::Donut && reward->rewardType == RewardType::Eight);
    if (counts) OnRewardCompleted();
}

void RewardMonitor::UpdateInstructions()
{
    UIChallengeInstructions* panel = UIChallengeInstructions::Instance();
    if (panel && challengeTask) panel->UpdateCurrentTaskInstructions(challengeTask->GetInstructions().value_or(""));
}

// With Count 3 the first two rewards set the marker to 2 and then 1; the third makes both numbers
// equal and goes to FinishTask, without another countdown or text update. Without a task nothing
// is counted.
void RewardMonitor::OnRewardCompleted()
{
    if (!challengeTask) return;
    challengeTask->RewardsCompleted += 1;
    if (challengeTask->RewardsCompleted == challengeTask->Count) {
        FinishTask();
        return;
    }
    if (_showProgressMarker) {
        ProgressMarker->SetCount(challengeTask->Count - challengeTask->RewardsCompleted);
        Punch(ProgressMarker.Get(), MoveMarkerSettings);
    }
    UpdateInstructions();
    Punch(MoveMarker.Get(), MoveMarkerSettings);
}

// When the last reward leads here, this runs inside the manager's OnRewardAdded event, so the
// handler is removed while that event is being raised. Removing it also keeps later moves from
// counting.
void RewardMonitor::FinishTask()
{
    if (challengeTask) challengeTask->FinishTask();
    RewardMoveMarker();
    HideRangeMarker();
    HideProgressMarker();
    if (Object().ActiveInHierarchy()) StartRoutine(HideMoveMarkersDelayed(1.0f));
    EnableRange(false);
    RegisterColliderMonitorCallbacks(_rangeColliderMonitor.Get(), false);
    RegisterToRewardCallback(false);
    LogDebug("Finished task!");
}

void RewardMonitor::RemapReferences(const Platform::CloneMap& map)
{
    TaskMonitor::RemapReferences(map);
    ProgressMarker = map.Remap(ProgressMarker);
    _challengeTask = map.Remap(_challengeTask);
}

OngoingMoveMonitor::OngoingMoveMonitor(const OngoingMoveMonitor& other)
    : RewardMonitor(other), markerTextureAnimation(other.markerTextureAnimation),
      DontRequireReward(other.DontRequireReward), QuickReward(other.QuickReward)
{
}

void OngoingMoveMonitor::OnStart()
{
    SetupMarkers();
    if (challengeTask && !_messaged) challengeTask->RewardsCompleted = 0;
    GetColliders();
    RegisterToRewardCallback(true); // rewards are seen before the task starts
    if (MoveMarker) markerTextureAnimation = MoveMarker->Object().GetComponent<MarkerTextureAnimation>();
    FindChallengeTask();
}

void OngoingMoveMonitor::StartTask()
{
    DefaultMoveMarker();
    DefaultRangeMarker();
    DefaultProgressMarker();
    EnableRange(true);
    RegisterColliderMonitorCallbacks(_rangeColliderMonitor.Get(), true);
    RegisterToRewardCallback(true);
    // In this mode the move may count before any reward event, so the routine has to start with
    // the task; otherwise OnRewardAdded starts it.
    if (DontRequireReward) StartWatching();
    LogDebug("Starting task!");
}

void OngoingMoveMonitor::OnRewardAdded(const std::shared_ptr<Reward>& reward)
{
    if (!reward || !reward->isOngoing || reward->rewardType != rewardType) return;
    // Stored even if Watch already runs: the routine reads currentReward anew each frame and so
    // picks up the new reward without a restart.
    currentReward = reward;
    StartWatching();
}

void OngoingMoveMonitor::StartWatching()
{
    if (_watching.IsRunning() || !Object().ActiveInHierarchy()) return;
    _watching = StartRoutine(Watch());
}

// Polls once a frame until the task is finished. A move that began during the preview is held here
// and still counts if it is ongoing, with the car in the area, once the task has started.
Platform::Routine OngoingMoveMonitor::Watch()
{
    LogDebug("Started monitoring reward.");
    isMonitoring = true;
    ChallengeTask* own = _challengeTask ? _challengeTask.Get() : challengeTask.Get();
    while (!(own && own->challengeTaskState == ChallengeTaskState::Finished)) {
        if (!challengeTask || challengeTask->challengeTaskState != ChallengeTaskState::Started) {
            co_await Platform::Wait::NextFrame();
            continue;
        }
        const bool ongoing = currentReward && currentReward->GetRewardState() == RewardState::Ongoing;
        if (markerTextureAnimation) markerTextureAnimation->PlayAnimation = ongoing;
        if (!IsInRange) {
            co_await Platform::Wait::NextFrame();
            continue;
        }
        if (!ongoing) {
            // Only these three moves have a live flag to read here; any other type, or
            // DontRequireReward switched off, has to wait for an ongoing reward.
            const bool quickMove = rewardType == RewardType::Vevozer || rewardType == RewardType::Drift ||
                                   rewardType == RewardType::Crabbing;
            CarMoveMonitor* moves = DontRequireReward && quickMove ? LocalMoveMonitor() : nullptr;
            if (moves) {
                const bool underway = rewardType == RewardType::Vevozer ? moves->vevozer
                                      : rewardType == RewardType::Drift ? moves->drifting
                                                                        : moves->crabbing;
                // The conditional expression selects the one flag to write to: a Drift task puts
                // QuickReward into driftIgnoreThresholds and leaves the other two alone. This
                // happens before FinishTask.
                if (underway) {
                    (rewardType == RewardType::Vevozer ? moves->vevozerIgnoreThresholds
                     : rewardType == RewardType::Drift ? moves->driftIgnoreThresholds
                                                       : moves->crabbingIgnoreThresholds) = QuickReward;
                    FinishTask();
                }
            }
            co_await Platform::Wait::NextFrame();
            continue;
        }
        FinishTask();
        break;
    }
    if (markerTextureAnimation) markerTextureAnimation->Stop();
    isMonitoring = false;
    LogDebug("Stopped monitoring reward.");
}

void OngoingMoveMonitor::RemapReferences(const Platform::CloneMap& map)
{
    RewardMonitor::RemapReferences(map);
    markerTextureAnimation = map.Remap(markerTextureAnimation);
}
