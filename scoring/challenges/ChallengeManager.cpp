/*
 * Runs a challenge as a sequence of tasks, one current at a time. OnCreate collects the tasks and
 * subscribes to their OnFinish; PreviewChallenge and StartChallenge act on the current one, and
 * each finish report then advances CurrentTaskIndex or ends the challenge. While a task is
 * current, the one after it is already previewed, so it gets its preview before its start.
 * OnUpdate separately keeps the direction helper under the car and turned toward the current task.
 */
#include "scoring/challenges/ChallengeManager.h"

#include "core/states/States.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quat.h"
#include "scoring/challenges/ChallengeLinks.h"
#include "scoring/challenges/UIChallengeInstructions.h"
#include "scoring/paths/Marker.h"
#include "vehicle/scene/RUVEXCar.h"

namespace {
Platform::Ref<ChallengeManager>& Slot() { return Platform::PerEngineValue<ChallengeManager, Platform::Ref<ChallengeManager>>(); }
}

// Copies settings and references only. The task list, index, state and flags start afresh, because
// OnCreate appends the tasks it finds and a copied list would hold the original's tasks as well.
// The copied references are redirected by RemapReferences.
ChallengeManager::ChallengeManager(const ChallengeManager& other)
    : Component(other), Car(other.Car), HelperTransform(other.HelperTransform), HelperMarker(other.HelperMarker),
      HelperRotationRate(other.HelperRotationRate), CarSpawnOverride(other.CarSpawnOverride),
      DrawLinesBetweenChallenges(other.DrawLinesBetweenChallenges), GizmoLineColorFrom(other.GizmoLineColorFrom),
      GizmoLineColorTo(other.GizmoLineColorTo), GizmoHeightOffset(other.GizmoHeightOffset)
{
}

// Falls back to a scene search while the slot is empty, so it also works before OnCreate has run;
// in a level without a manager the search is repeated on each call.
ChallengeManager* ChallengeManager::Instance()
{
    auto& slot = Slot();
    if (!slot) slot = Platform::SceneObject::FindObjectOfType<ChallengeManager>();
    return slot.Get();
}

void ChallengeManager::SetCar(Ruvex::RUVEXCar* car) { Car = car; }

ChallengeTask* ChallengeManager::CurrentTask() const
{
    if (CurrentTaskIndex < 0 || CurrentTaskIndex >= static_cast<int>(ChallengeTasks.size())) return nullptr;
    return ChallengeTasks[static_cast<size_t>(CurrentTaskIndex)].Get();
}

void ChallengeManager::OnCreate()
{
    Slot() = this;
    for (ChallengeTask* task : Object().GetComponentsInChildren<ChallengeTask>(false)) ChallengeTasks.emplace_back(task);
    // Without tasks nothing is subscribed; OnDestroy makes the same test before it unsubscribes
    // from camera changes.
    if (ChallengeTasks.empty()) return;
    for (auto& task : ChallengeTasks) {
        ChallengeTask* t = task.Get();
        t->OnFinish.Subscribe(this, [this, t] { OnFinishTask(t); });
    }
    if (UIChallengeInstructions* panel = UIChallengeInstructions::Instance()) panel->Initilize(*this);
    else Platform::Log::Warning("[ChallengeManager] UIChallengeInstructions not found!", &Object());
    if (HelperMarker) HelperMarker->SetColor(0.0f);
    OnChallengeInitialize->Raise();
    if (ChallengeLinks::subscribeCameraChange)
        ChallengeLinks::subscribeCameraChange(this, [this](bool isCar, bool alt) { UpdateVisibility(isCar, alt); });
}

void ChallengeManager::OnDestroy()
{
    if (!ChallengeTasks.empty() && ChallengeLinks::unsubscribeCameraChange) ChallengeLinks::unsubscribeCameraChange(this);
    // Cleared only if it still names this manager, since another one may have taken the slot in
    // the meantime.
    if (Slot() == this) Slot() = nullptr;
}

void ChallengeManager::OnUpdate()
{
    if (!Car || ChallengeTasks.empty() || !HelperTransform) return;
    ChallengeTask* task = CurrentTask();
    if (!task) return;
    Platform::Transform& helper = HelperTransform->GetTransform();
    Platform::Vec3 c = Car->GetTransform().Position();
    helper.SetPosition({c.x, 0.0f, c.z});
    Platform::Vec3 look = task->GetPosition() - c;
    look.y = 0.0f;
    if (look.SqrMagnitude() < 1e-8f) return; // on the target: no heading to turn to
    const Platform::Quat wanted = Platform::Quat::LookRotation(look, Platform::Vec3::Up());
    // Turns by a share of the remaining angle, so the helper slows as it nears its heading: a rate
    // of 5 with a frame of 0.02 s gives 0.1, about a tenth of the way.
    helper.SetRotation(Platform::Quat::Lerp(helper.Rotation(), wanted, HelperRotationRate * Platform::Time::DeltaTime()));
}

void ChallengeManager::ShowDirectionHelper(bool show)
{
    // Repeated calls end here, so the events are raised on changes only, although OnFinishTask
    // asks for the helper at each new task.
    if (show == _helperVisible) return;
    if (show) {
        if (HelperMarker) HelperMarker->SetColor(HelperMarker->EaseInOut(), 0.0f, 1.0f, 0.8f, false);
        _helperVisible = true;
        OnShowDirectionHelper->Raise();
    } else {
        if (HelperMarker) HelperMarker->SetColor(0.0f, 0.5f, 0.0f);
        _helperVisible = false;
        OnHideDirectionHelper->Raise();
    }
}

void ChallengeManager::UpdateVisibility(bool isCarCamera, bool useAltDirectionHelper)
{
    // Other cameras leave the marker as it was. This switches the marker's object and not
    // _helperVisible, so the marker is seen only when both allow it.
    if (!isCarCamera || !HelperMarker) return;
    HelperMarker->Object().SetActive(!useAltDirectionHelper);
}

void ChallengeManager::PreviewChallenge()
{
    ChallengeTask* task = CurrentTask();
    if (!task) return;
    task->PreviewTask();
    ShowDirectionHelper(true);
    challengeState = ChallengeState::Previewing;
}

void ChallengeManager::StartChallenge()
{
    ChallengeTask* task = CurrentTask();
    if (!task) return;
    task->StartTask();
    if (ChallengeTasks.size() > 1 && CurrentTaskIndex + 1 < static_cast<int>(ChallengeTasks.size()))
        ChallengeTasks[static_cast<size_t>(CurrentTaskIndex + 1)]->PreviewTask();
    challengeState = ChallengeState::Started;
}

void ChallengeManager::OnFinishTask(ChallengeTask* finished)
{
    if (_challengeFinished) {
        Platform::Log::Warning("[ChallengeManager] Challenge already finished!", &Object());
        return;
    }
    // Only the current task moves the challenge on: a second report from a task already done
    // (or one from a task not yet started) would otherwise skip a task nobody did.
    if (finished != CurrentTask()) {
        Platform::Log::Warning("[ChallengeManager] Finish reported by a task that is not the current one; ignored.",
                               finished ? &finished->Object() : &Object());
        return;
    }
    // True when the current task is the last: with 3 tasks, index 2 gives 3 < 4 and finishes,
    // while index 1 gives 3 < 3 and moves on.
    if (static_cast<int>(ChallengeTasks.size()) < CurrentTaskIndex + 2) {
        FinishChallenge();
        return;
    }
    // Called before the index moves, so CurrentTask() is still the finished task during this call.
    if (UIChallengeInstructions* panel = UIChallengeInstructions::Instance()) panel->ShowNextInstruction();
    ++CurrentTaskIndex;
    CurrentTask()->StartTask();
    ShowDirectionHelper(true);
    if (CurrentTaskIndex + 1 < static_cast<int>(ChallengeTasks.size()))
        ChallengeTasks[static_cast<size_t>(CurrentTaskIndex + 1)]->PreviewTask();
}

void ChallengeManager::FinishChallenge()
{
    // Set first, so that a finish report arriving during the calls below is turned away by
    // OnFinishTask. challengeState becomes Finished only after ChangeState returns.
    _challengeFinished = true;
    if (UIChallengeInstructions* panel = UIChallengeInstructions::Instance()) panel->ShowNextInstruction();
    States::ChangeState("InGameCooldownState");
    challengeState = ChallengeState::Finished;
    ShowDirectionHelper(false);
    Platform::Log::Info("[ChallengeManager] Finished challenge.", &Object());
}

void ChallengeManager::RemapReferences(const Platform::CloneMap& map)
{
    Car = map.Remap(Car);
    HelperTransform = map.Remap(HelperTransform);
    HelperMarker = map.Remap(HelperMarker);
    CarSpawnOverride = map.Remap(CarSpawnOverride);
}
