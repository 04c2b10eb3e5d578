/*
 * Finishes a task when the car enters the range area, and holds the marker and trigger handling
 * its subclasses share. Messages arrive in OnMessage and lead to PreviewTask, which only fades
 * markers, or to StartTask, which also opens the range collider and subscribes to its monitor;
 * InRange then leads to FinishTask. A message can come before OnStart, so _messaged and _rangeOpen
 * carry its effect over to SetupMarkers and GetColliders.
 */
#include "scoring/challenges/TaskMonitor.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "scoring/challenges/ChallengeManager.h"
#include "scoring/challenges/ChallengeTask.h"
#include "scoring/moves/ColliderMonitor.h"

TaskMonitor::TaskMonitor(const TaskMonitor& other)
    : Component(other), debug(other.debug), challengeTask(other.challengeTask), MoveMarker(other.MoveMarker),
      RangeMarker(other.RangeMarker), MoveMarkerSettings(other.MoveMarkerSettings),
      RangeMarkerSettings(other.RangeMarkerSettings)
{
}

// _messaged is set before the task method runs; other message names return false and leave it as
// it was.
bool TaskMonitor::OnMessage(std::string_view name, std::string_view)
{
    return AnswerTaskMessage(*this, name, _messaged);
}

void TaskMonitor::OnStart()
{
    SetupMarkers();
    GetColliders();
}

void TaskMonitor::LogDebug(std::string_view text)
{
    if (debug) Platform::Log::Info(std::string("[TaskMonitor] ") + std::string(text), &Object());
}

void TaskMonitor::SetupMarkers()
{
    // After an early message the markers are already fading to their colours, and setting them to
    // 0 would undo that.
    if (_messaged) return;
    if (MoveMarker) MoveMarker->SetColor(0.0f);
    if (RangeMarker) RangeMarker->SetColor(0.0f);
}

void TaskMonitor::GetColliders()
{
    if (!RangeMarker) return;
    _rangeColllider = RangeMarker->Object().GetComponent<Platform::Collider>();
    // A StartTask before OnStart found no collider or monitor and could only leave _rangeOpen set;
    // the collider's state and the subscription are caught up here.
    if (_rangeColllider) _rangeColllider->SetEnabled(_rangeOpen);
    _rangeColliderMonitor = RangeMarker->Object().GetComponent<ColliderMonitor>();
    if (_rangeOpen) RegisterColliderMonitorCallbacks(_rangeColliderMonitor.Get(), true);
}

void TaskMonitor::EnableRange(bool enable)
{
    _rangeOpen = enable;
    if (_rangeColllider) _rangeColllider->SetEnabled(enable);
}

void TaskMonitor::HideDirectionHelper()
{
    if (ChallengeManager* manager = ChallengeManager::Instance()) manager->ShowDirectionHelper(false);
}

// InRange and OutOfRange are virtual, so the monitor ends up calling a subclass's overrides. Old
// handlers go first, so GetColliders followed by StartTask still leaves one of each.
void TaskMonitor::RegisterColliderMonitorCallbacks(ColliderMonitor* monitor, bool reg)
{
    if (!monitor) return;
    monitor->triggerEnter.Unsubscribe(this, &TaskMonitor::InRange);
    monitor->triggerExit.Unsubscribe(this, &TaskMonitor::OutOfRange);
    if (!reg) return;
    monitor->triggerEnter.Subscribe(this, &TaskMonitor::InRange);
    monitor->triggerExit.Subscribe(this, &TaskMonitor::OutOfRange);
}

void TaskMonitor::PreviewTask()
{
    PreviewMoveMarker();
    PreviewRangeMarker();
    LogDebug("Previewing task!");
}

void TaskMonitor::StartTask()
{
    DefaultMoveMarker();
    DefaultRangeMarker();
    EnableRange(true);
    RegisterColliderMonitorCallbacks(_rangeColliderMonitor.Get(), true);
    LogDebug("Starting task!");
}

// Entering is enough here; RewardMonitor overrides this to record the entry instead.
void TaskMonitor::InRange()
{
    HideDirectionHelper();
    FinishTask();
}

void TaskMonitor::OutOfRange() { DefaultRangeMarker(); }

void TaskMonitor::FinishTask()
{
    if (challengeTask) challengeTask->FinishTask();
    RewardMoveMarker();
    HideRangeMarker();
    if (Object().ActiveInHierarchy()) StartRoutine(HideMoveMarkersDelayed(1.0f));
    // Closing the range and removing the handlers keeps a second entry from finishing the task
    // again.
    EnableRange(false);
    RegisterColliderMonitorCallbacks(_rangeColliderMonitor.Get(), false);
    LogDebug("Finished task!");
}

// With the 1.0 passed by FinishTask, the reward colour stays visible for a second before the fade.
Platform::Routine TaskMonitor::HideMoveMarkersDelayed(float delay)
{
    co_await Platform::Wait::Seconds(delay);
    HideMoveMarker();
}

// A missing marker is skipped, so callers can pass the Get() of an unset reference.
void TaskMonitor::Fade(Marker* marker, const Platform::Color& color, float duration, float delay)
{
    if (marker) marker->SetColor(marker->EaseInOut(), delay, duration, color, false);
}

// The float argument picks the SetColor overload that takes an alpha in place of a colour.
void TaskMonitor::FadeAlpha(Marker* marker, float alpha, float duration, float delay)
{
    if (marker) marker->SetColor(marker->EaseInOut(), delay, duration, alpha, false);
}

void TaskMonitor::Punch(Marker* marker, const MarkerSettings& settings)
{
    if (marker) marker->SetScale(settings.PunchAnimationCurve, settings.PunchScale, 0.0f, settings.PunchDuration, false);
}

void TaskMonitor::PreviewMoveMarker() { Fade(MoveMarker.Get(), MoveMarkerSettings.PreviewColor, MoveMarkerSettings.TweenColorDuration * 3.0f); }

void TaskMonitor::DefaultMoveMarker()
{
    Fade(MoveMarker.Get(), MoveMarkerSettings.DefaultColor, MoveMarkerSettings.TweenColorDuration * 0.5f);
    Punch(MoveMarker.Get(), MoveMarkerSettings);
}

void TaskMonitor::RewardMoveMarker()
{
    Fade(MoveMarker.Get(), MoveMarkerSettings.RewardColor, MoveMarkerSettings.TweenColorDuration * 0.5f);
    Punch(MoveMarker.Get(), MoveMarkerSettings);
}

void TaskMonitor::HideMoveMarker() { FadeAlpha(MoveMarker.Get(), 0.0f, MoveMarkerSettings.TweenColorDuration * 2.0f); }

// Takes its duration from the move marker's settings, so both markers preview at the same pace.
void TaskMonitor::PreviewRangeMarker() { Fade(RangeMarker.Get(), RangeMarkerSettings.PreviewColor, MoveMarkerSettings.TweenColorDuration * 3.0f); }

void TaskMonitor::DefaultRangeMarker() { Fade(RangeMarker.Get(), RangeMarkerSettings.DefaultColor, RangeMarkerSettings.TweenColorDuration); }

void TaskMonitor::RewardRangeMarker() { Fade(RangeMarker.Get(), RangeMarkerSettings.RewardColor, RangeMarkerSettings.TweenColorDuration); }

void TaskMonitor::HideRangeMarker() { FadeAlpha(RangeMarker.Get(), 0.0f, RangeMarkerSettings.TweenColorDuration); }

// RewardMonitor's override calls this first, so the references held here are mapped for its
// subclasses too.
void TaskMonitor::RemapReferences(const Platform::CloneMap& map)
{
    challengeTask = map.Remap(challengeTask);
    MoveMarker = map.Remap(MoveMarker);
    RangeMarker = map.Remap(RangeMarker);
    _rangeColliderMonitor = map.Remap(_rangeColliderMonitor);
    _rangeColllider = map.Remap(_rangeColllider);
}
