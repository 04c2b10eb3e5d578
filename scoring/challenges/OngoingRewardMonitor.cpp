/*
 * Runs a task in which one ongoing reward has to last while the car enters the range area and then
 * a row of goals along a path. Setup fills three parallel vectors, with entry 0 for the range area
 * and one entry per goal after it, and OnStart subscribes to their trigger events. Those events
 * set IsInRange; a Watch routine, started by OnRewardAdded, uses up that flag once per entry.
 * Watch ends in FinishTask when all entries are passed, or in ResetTask when the reward stops
 * first in a started task.
 */
#include "scoring/challenges/OngoingRewardMonitor.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "scoring/challenges/ChallengeTask.h"
#include "scoring/moves/ColliderMonitor.h"
#include "scoring/paths/PathBase.h"
#include "scoring/paths/PathMarker.h"

#include <cstdio>

OngoingRewardMonitor::OngoingRewardMonitor(const OngoingRewardMonitor& other)
    : RewardMonitor(other), markerTextureAnimation(other.markerTextureAnimation), pathBase(other.pathBase),
      PathMarker(other.PathMarker), PathMarkerSettings(other.PathMarkerSettings), GoalCount(other.GoalCount),
      StartOffset(other.StartOffset), GoalMarkerTemplate(other.GoalMarkerTemplate),
      GoalMarkerTemplate_End(other.GoalMarkerTemplate_End), tweenOffset(other.tweenOffset),
      _goalMarkers(other._goalMarkers), _goalColliders(other._goalColliders),
      _goalColliderMonitors(other._goalColliderMonitors)
{
}

void OngoingRewardMonitor::Setup()
{
    // Entry 0 exists even with a zero or negative GoalCount: 3 goals give 4 entries, -2 gives 1.
    const size_t entries = static_cast<size_t>(std::max(GoalCount, 0)) + 1;
    _goalMarkers.assign(entries, {});
    _goalColliders.assign(entries, {});
    _goalColliderMonitors.assign(entries, {});
    _goalMarkers[0] = MoveMarker;
    if (RangeMarker) {
        _goalColliders[0] = RangeMarker->Object().GetComponent<Platform::Collider>();
        _goalColliderMonitors[0] = RangeMarker->Object().GetComponent<ColliderMonitor>();
    }
    if (GoalCount <= 0 || !pathBase) return;
    pathBase->CheckWaypointData();
    const float length = pathBase->pathLength;
    // Share of the path skipped before the goals; a zero length gives 0 instead of a division by
    // zero. With a length of 30 and an offset of 1.5, s is 0.05 and 3 goals get the positions
    // 0.37, 0.68 and 1, rounded.
    const float s = length > 0.0f ? StartOffset / length : 0.0f;
    for (int p = 0; p < GoalCount; ++p) {
        const bool last = p == GoalCount - 1;
        Platform::SceneObject* source = last && GoalMarkerTemplate_End ? GoalMarkerTemplate_End.Get() : GoalMarkerTemplate.Get();
        if (!source) {
            Platform::Log::Warning("[OngoingRewardMonitor] No goal marker template.", &Object());
            // Stopping here leaves this and the later entries empty, while the vectors keep their
            // full length.
            return;
        }
        auto goal = Platform::SceneObject::Instantiate(*source, &Object());
        char name[48];
        std::snprintf(name, sizeof name, "GoalMarker_%02d", p % 100000);
        goal->SetName(name);
        goal->SetActive(true);
        // The member PathMarker hides the class of that name here, hence the leading ::.
        auto* marker = goal->GetComponent<::PathMarker>();
        if (marker) {
            marker->pathBase = pathBase;
            marker->PathPosition = s + (1.0f - s) / static_cast<float>(GoalCount) * static_cast<float>(p + 1);
            marker->UpateMarketPosition();
        }
        const size_t entry = static_cast<size_t>(p + 1);
        _goalMarkers[entry] = marker;
        _goalColliders[entry] = goal->GetComponent<Platform::Collider>();
        _goalColliderMonitors[entry] = goal->GetComponent<ColliderMonitor>();
    }
}

void OngoingRewardMonitor::RegisterGoalHandlers()
{
    // A message that came before OnStart may already have set the goals fading in, which setting
    // them to 0 would undo.
    if (!_messaged)
        for (size_t i = 1; i < _goalMarkers.size(); ++i)
            if (_goalMarkers[i]) _goalMarkers[i]->SetColor(0.0f);
    // Entry 0 reports both entering and leaving. The goals report entering only, so driving out of
    // a goal does not clear IsInRange; Watch does that.
    if (!_goalColliderMonitors.empty()) RegisterColliderMonitorCallbacks(_goalColliderMonitors[0].Get(), true);
    for (size_t i = 1; i < _goalColliderMonitors.size(); ++i)
        if (auto* monitor = _goalColliderMonitors[i].Get()) {
            monitor->triggerEnter.Unsubscribe(this, &OngoingRewardMonitor::InRangeGoal);
            monitor->triggerEnter.Subscribe(this, &OngoingRewardMonitor::InRangeGoal);
        }
}

// Does not call the base OnStart. Rewards are listened to from here on, not from StartTask, so a
// move begun before the task starts can already be watched.
void OngoingRewardMonitor::OnStart()
{
    SetupMarkers();
    if (challengeTask && !_messaged) challengeTask->RewardsCompleted = 0;
    GetColliders();
    // Goals not built ahead of play are built first, so their handlers are registered too and
    // the task can be finished.
    if (_goalColliders.empty() || !_goalColliders[0]) Setup();
    RegisterGoalHandlers();
    RegisterToRewardCallback(true);
    if (PathMarker && !_messaged) PathMarker->SetColor(0.0f);
    if (MoveMarker) markerTextureAnimation = MoveMarker->Object().GetComponent<MarkerTextureAnimation>();
    FindChallengeTask();
}

void OngoingRewardMonitor::PreviewPathMarker()
{
    Fade(PathMarker.Get(), PathMarkerSettings.PreviewColor, PathMarkerSettings.TweenColorDuration * 3.0f);
}

void OngoingRewardMonitor::DefaultPathMarker()
{
    Fade(PathMarker.Get(), PathMarkerSettings.DefaultColor, PathMarkerSettings.TweenColorDuration);
}

void OngoingRewardMonitor::HidePathMarker() { FadeAlpha(PathMarker.Get(), 0.0f, MoveMarkerSettings.TweenColorDuration * 2.0f); }

void OngoingRewardMonitor::PreviewTask()
{
    PreviewMoveMarker();
    PreviewRangeMarker();
    PreviewProgressMarker();
    PreviewPathMarker();
    LogDebug("Previewing task!");
}

void OngoingRewardMonitor::StartTask()
{
    DefaultMoveMarker();
    DefaultRangeMarker();
    DefaultPathMarker();
    DefaultProgressMarker();
    // The goals appear one after another: with a tweenOffset of 0.25, goal 1 is delayed by 0.25
    // and goal 3 by 0.75.
    for (size_t i = 1; i < _goalMarkers.size(); ++i)
        Fade(_goalMarkers[i].Get(), MoveMarkerSettings.DefaultColor, MoveMarkerSettings.TweenColorDuration * 3.0f,
             tweenOffset * static_cast<float>(i));
    EnableRange(true);
    if (!_goalColliders.empty() && _goalColliders[0]) _goalColliders[0]->SetEnabled(true);
    LogDebug("Starting task!");
}

void OngoingRewardMonitor::InRange()
{
    IsInRange = true;
    RewardRangeMarker();
    HideDirectionHelper();
}

void OngoingRewardMonitor::OutOfRange()
{
    IsInRange = false;
    DefaultRangeMarker();
}

void OngoingRewardMonitor::OnRewardAdded(const std::shared_ptr<Reward>& reward)
{
    if (!reward || !reward->isOngoing || reward->rewardType != rewardType || !Object().ActiveInHierarchy()) return;
    StartRoutine(Watch(reward));
}

// The reward is taken by value so that the routine shares its ownership across the waits. With 3
// goals g runs from 0 to 4; a move that ends at g = 2 has passed the range area and one goal, and
// leads to a reset.
Platform::Routine OngoingRewardMonitor::Watch(std::shared_ptr<Reward> reward)
{
    LogDebug("Started monitoring reward.");
    const size_t entries = _goalMarkers.size();
    size_t g = 0;
    auto started = [this] { return challengeTask && challengeTask->challengeTaskState == ChallengeTaskState::Started; };
    while (reward->GetRewardState() == RewardState::Ongoing && g < entries) {
        if (GoalCount == 0 && started() && markerTextureAnimation) markerTextureAnimation->Play();
        if (!IsInRange) {
            co_await Platform::Wait::NextFrame();
            continue;
        }
        if (g == 0) {
            if (markerTextureAnimation) markerTextureAnimation->Play();
            HideRangeMarker();
        }
        // The passed collider is closed before the next one opens, and IsInRange is cleared so
        // that the next entry needs its own enter event. After the last entry the loop ends at
        // once, whatever the reward's state.
        if (_goalColliders[g]) _goalColliders[g]->SetEnabled(false);
        Fade(_goalMarkers[g].Get(), MoveMarkerSettings.RewardColor, 0.25f);
        Punch(_goalMarkers[g].Get(), MoveMarkerSettings);
        ++g;
        if (g < entries) {
            if (_goalColliders[g]) _goalColliders[g]->SetEnabled(true);
            IsInRange = false;
            co_await Platform::Wait::NextFrame();
        }
    }
    // A reward that ends before the task is started leaves the markers and colliders as they are.
    if (g == entries && entries > 0) FinishTask();
    else if (started()) ResetTask();
    if (markerTextureAnimation) markerTextureAnimation->Stop();
    LogDebug("Stopped monitoring reward.");
}

// Only the range area is opened again, because the next Watch begins with g = 0 and expects that
// entry first.
void OngoingRewardMonitor::ResetTask()
{
    for (auto& marker : _goalMarkers) Fade(marker.Get(), MoveMarkerSettings.DefaultColor, MoveMarkerSettings.TweenColorDuration);
    for (size_t i = 0; i < _goalColliders.size(); ++i)
        if (_goalColliders[i]) _goalColliders[i]->SetEnabled(i == 0);
    DefaultRangeMarker();
    LogDebug("Resetting task!");
}

// Watch has already closed the colliders and recoloured the markers on its way here, so a punch is
// enough. Dropping the reward callback keeps later rewards from starting another Watch.
void OngoingRewardMonitor::FinishTask()
{
    if (challengeTask) challengeTask->FinishTask();
    HideRangeMarker();
    for (auto& marker : _goalMarkers) Punch(marker.Get(), MoveMarkerSettings);
    HideProgressMarker();
    if (Object().ActiveInHierarchy()) StartRoutine(HideMoveMarkersDelayed(1.0f));
    RegisterToRewardCallback(false);
    LogDebug("Finished task!");
}

// After the delay entry 0 fades at once and goal i waits i times tweenOffset, the same stagger as
// in StartTask.
Platform::Routine OngoingRewardMonitor::HideMoveMarkersDelayed(float delay)
{
    co_await Platform::Wait::Seconds(delay);
    HidePathMarker();
    for (size_t i = 0; i < _goalMarkers.size(); ++i)
        FadeAlpha(_goalMarkers[i].Get(), 0.0f, MoveMarkerSettings.TweenColorDuration * 2.0f, tweenOffset * static_cast<float>(i));
}

void OngoingRewardMonitor::RemapReferences(const Platform::CloneMap& map)
{
    RewardMonitor::RemapReferences(map);
    markerTextureAnimation = map.Remap(markerTextureAnimation);
    pathBase = map.Remap(pathBase);
    PathMarker = map.Remap(PathMarker);
    GoalMarkerTemplate = map.Remap(GoalMarkerTemplate);
    GoalMarkerTemplate_End = map.Remap(GoalMarkerTemplate_End);
    // Goals can be built ahead of play and then cloned with the object, so the vectors have to be
    // mapped to the clone's own goals.
    for (auto& m : _goalMarkers) m = map.Remap(m);
    for (auto& c : _goalColliders) c = map.Remap(c);
    for (auto& c : _goalColliderMonitors) c = map.Remap(c);
}
