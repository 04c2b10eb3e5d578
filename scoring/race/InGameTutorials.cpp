/*
 * Drives a fixed sequence of lessons from the per-frame update. EnableTutorials must run first: it
 * subscribes to new rewards and to closing prompts, and indexes the scene data of the steps.
 * OnUpdate then has StepCheck test the goal of the current step; a met goal goes through Pass and
 * a three-second wait to NextStep, which advances the state and opens the next prompt. Rewards
 * reach the goals through _activeUniqueRewards, filled by OnRewardAdded and emptied by NextStep.
 * While a prompt is open or the wait runs, goals and hint clock stand still.
 */
#include "scoring/race/InGameTutorials.h"

#include "catalogue/PlayerManager.h"
#include "core/states/States.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Panel.h"
#include "platform/ui/WidgetTweens.h"
#include "scoring/monitor/CarMonitor.h"
#include "scoring/moves/CarMoveMonitor.h"
#include "scoring/race/TutorialPrompt.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/Rewards.h"
#include "scoring/rewards/ScoringHooks.h"
#include "vehicle/scene/RUVEXCar.h"

using namespace Platform;

namespace {

Ref<InGameTutorials>& Slot() { return PerEngineValue<InGameTutorials, Ref<InGameTutorials>>(); }

// Null without a local player, so callers check the result before each use.
template <class T>
T* LocalPart(PlayerRole role)
{
    auto local = PlayerManager::LocalPlayer();
    return local ? local->Get<T>(role) : nullptr;
}

Ruvex::RUVEXCar* LocalCar()
{
    auto local = PlayerManager::LocalPlayer();
    return local ? local->car.Get() : nullptr;
}

} // namespace

InGameTutorials* InGameTutorials::Instance()
{
    if (!Slot()) Slot() = Ref<InGameTutorials>(SceneObject::FindObjectOfType<InGameTutorials>());
    return Slot().Get();
}

void InGameTutorials::RemapReferences(const CloneMap& map)
{
    positiveReinforcementUIPanel = map.Remap(positiveReinforcementUIPanel);
    skipButtonUIPanel = map.Remap(skipButtonUIPanel);
    for (TutorialData& data : Tutorials) {
        data.Panel = map.Remap(data.Panel);
        for (TutorialData::TutorialHelper& helper : data.Helpers) helper.Panel = map.Remap(helper.Panel);
    }
}

void InGameTutorials::OnDestroy()
{
    // Both callbacks capture this and must be gone before the object is. m_rewards remembers which
    // manager was subscribed to, as the local one may differ by now.
    TutorialPrompt::OnTutorialExit().Unsubscribe(this);
    if (RewardManager* rewards = m_rewards.Get()) rewards->OnRewardAdded.Unsubscribe(this);
    if (Slot().Get() == this) Slot().Reset();
}

void InGameTutorials::EnableTutorials()
{
    _timeCurrentTutorial = 0.0f;
    // _activeTutorial is left alone: while it is None, the first update reaches NextStep through
    // StepCheck and so opens the first lesson.
    _active = true;
    _promptActive = false;
    if (RewardManager* rewards = RewardManager::Local()) {
        m_rewards = Ref<RewardManager>(rewards);
        rewards->OnRewardAdded.Subscribe(this, [this](const std::shared_ptr<Reward>& reward) { OnRewardAdded(reward); });
    }
    _tutorials.clear();
    // The map points into Tutorials, so that vector must not be resized afterwards. If two entries
    // share a TargetState, emplace keeps the first.
    for (TutorialData& data : Tutorials) _tutorials.emplace(static_cast<TutorialState>(data.TargetState), &data);
    TutorialPrompt::OnTutorialExit().Subscribe(this, [this] { PromptClosed(); });
    if (UI::Panel* skip = skipButtonUIPanel.Get()) {
        skip->Object().SetActive(true);
        skip->SetAlpha(0.0f);
        if (UI::AlphaTween* fade = UI::AlphaTween::Begin(skip->Object(), 1.0f, 1.0f, 1.0f)) fade->method = UI::TweenMethod::EaseInOut;
    }
}

void InGameTutorials::OnRewardAdded(const std::shared_ptr<Reward>& reward)
{
    if (!reward || !_active || _promptActive || _waitingToShowNextPrompt) return;
    auto it = _activeUniqueRewards.find(reward->rewardType);
    // emplace does not overwrite, so a finished reward has to be erased first. Otherwise one
    // failed donut would keep its place and block every later attempt in that step.
    if (it != _activeUniqueRewards.end()) {
        const RewardState state = it->second->GetRewardState();
        if (state == RewardState::Completed || state == RewardState::Failed) _activeUniqueRewards.erase(it);
    }
    // A second reward of a type whose first one still runs is not watched.
    _activeUniqueRewards.emplace(reward->rewardType, reward);
    Log::Info(std::string(ToString(reward->rewardType)) + " " + ToString(reward->GetRewardState()));
}

void InGameTutorials::ShowPrompt()
{
    _promptActive = true;
    States::ChangeState(TutorialPrompt::kStateName);
}

void InGameTutorials::PromptClosed()
{
    // Hint times count from the moment a prompt closes, and closing a hint restarts the count for
    // the next one.
    _timeCurrentTutorial = 0.0f;
    _promptActive = false;
}

RewardState InGameTutorials::WatchedState(RewardType type) const
{
    auto it = _activeUniqueRewards.find(type);
    return it == _activeUniqueRewards.end() ? RewardState::Null : it->second->GetRewardState();
}

void InGameTutorials::WatchAll(bool on)
{
    if (CarMoveMonitor* moves = LocalPart<CarMoveMonitor>(PlayerRole::CarMoveMonitor)) {
        moves->monitorVevozers = moves->monitorDrifts = moves->monitorCrabbing = moves->monitorCrowd = on;
        moves->monitorArcs = moves->monitorSpinTurns = moves->monitorHandbrakeTurns = moves->monitorCloseCalls = on;
    }
}

void InGameTutorials::OnUpdate()
{
    if (!_active || _promptActive || _waitingToShowNextPrompt) return;
    _timeCurrentTutorial += Time::DeltaTime();
    StepCheck();
    // StepCheck can open a prompt or end the tutorial through NextStep, so the flags are tested
    // again before a hint may show.
    if (!_active || _promptActive || _waitingToShowNextPrompt) return;
    // The step clock runs at twice the frame time.
    _timeCurrentTutorial += Time::DeltaTime();
    auto data = _tutorials.find(_activeTutorial);
    if (data == _tutorials.end() || data->second->Helpers.empty()) return;
    std::vector<TutorialData::TutorialHelper>& helpers = data->second->Helpers;
    // With the doubled clock, a helper Time of 10 is reached after about 5 seconds.
    if (!(helpers.front().Time < _timeCurrentTutorial)) return;
    TutorialPrompt::ActiveTutorialPanel() = helpers.front().Panel;
    // Used hints are removed from the step's own data. With two helpers and
    // RepeatLastTutorialHelper set, the first shows once and the second comes back each time its
    // Time passes again.
    if (helpers.size() > 1 || !data->second->RepeatLastTutorialHelper) helpers.erase(helpers.begin());
    ShowPrompt();
}

// Applies the tuning of the current step every frame, then tests its goal. Values a step does not
// set carry over: the zero tyre wear of the first lesson lasts until BlowATire, and the zero
// powerUpIncrement until Do3Tricks.
void InGameTutorials::StepCheck()
{
    CarMonitor* monitor = LocalPart<CarMonitor>(PlayerRole::CarMonitor);
    CarMoveMonitor* moves = LocalPart<CarMoveMonitor>(PlayerRole::CarMoveMonitor);
    RewardManager* rewards = m_rewards.Get();
    switch (_activeTutorial) {
    case TutorialState::HowToDrive: {
        if (monitor) {
            monitor->tyreWearRate = 0.0f;
            monitor->engineHeatDissipationMultiplier = 0.3f;
        }
        if (rewards) rewards->powerUpIncrement = 0.0f;
        WatchAll(false);
        Ruvex::RUVEXCar* car = LocalCar();
        // Distance and turn must both be met at the same moment; driving straight ahead does not
        // pass, however far.
        if (car && Vec3::Distance(car->GetTransform().Position(), _carStartPosition) > 5.0f &&
            Quat::Angle(car->GetTransform().Rotation(), _carStartRotation) > 90.0f)
            Pass();
        break;
    }
    case TutorialState::DoAVevozer: {
        WatchAll(false);
        if (moves) moves->monitorVevozers = true;
        auto it = _activeUniqueRewards.find(RewardType::Vevozer);
        auto* vevozer = it == _activeUniqueRewards.end() ? nullptr : dynamic_cast<RewardOngoing*>(it->second.get());
        // Judged by length, not by state: the step passes as soon as the move exceeds 5, and a
        // move still running is completed here.
        if (vevozer && vevozer->duration > 5.0f) {
            if (vevozer->GetRewardState() == RewardState::Ongoing) vevozer->SetRewardState(RewardState::Completed);
            Pass();
        }
        break;
    }
    case TutorialState::DoAHandbrake:
        WatchAll(false);
        if (moves) moves->monitorHandbrakeTurns = true;
        if (WatchedState(RewardType::HandbrakeTurn) == RewardState::Completed) Pass();
        break;
    case TutorialState::DoADonut:
        WatchAll(false);
        if (moves) moves->monitorArcs = true;
        if (WatchedState(RewardType::Donut) == RewardState::Completed) Pass();
        break;
    case TutorialState::Do3Tricks: {
        if (rewards) rewards->powerUpIncrement = 0.25f;
        WatchAll(true);
        if (moves) moves->CollisionResetsPowerUp = false;
        int completed = 0;
        // Counts different reward types, since the map holds one reward for each. Repeating a
        // completed donut replaces its entry with the new attempt, so the count drops until that
        // one completes.
        for (const auto& [type, reward] : _activeUniqueRewards) completed += reward->GetRewardState() == RewardState::Completed;
        if (_activeUniqueRewards.size() >= 3 && completed >= 3) {
            Pass();
            if (ScoringHooks::CrowdExists() && ScoringHooks::addCrowdExcitement) ScoringHooks::addCrowdExcitement(100.0f);
            if (rewards && rewards->powerUpLevel < 1.0f) rewards->powerUpLevel = 1.0f;
        }
        break;
    }
    case TutorialState::TriggerAPowerup: {
        WatchAll(true);
        const RewardType watched = _activeUniqueRewards.contains(RewardType::Nitro) ? RewardType::Nitro : RewardType::SlowMo;
        const RewardState state = WatchedState(watched);
        // Unlike the other moves, a failed one passes too: the lesson is to trigger the power-up,
        // not to finish it.
        if (state != RewardState::Null && state != RewardState::Ongoing) Pass();
        break;
    }
    case TutorialState::BlowATire:
        if (monitor) monitor->tyreWearRate = BlowATireTutorialTireWearRate;
        WatchAll(true);
        if (moves) moves->CollisionResetsPowerUp = true;
        if (WatchedState(RewardType::TyreBlowout) == RewardState::Completed) Pass();
        break;
    case TutorialState::None:
    case TutorialState::Complete: NextStep(); break;
    }
}

void InGameTutorials::Pass()
{
    if (UI::Panel* praise = positiveReinforcementUIPanel.Get()) praise->Object().SetActive(true);
    StartRoutine(DelayedNextStep());
}

Routine InGameTutorials::DelayedNextStep()
{
    // The step has not changed yet, so its goal is still met; this flag stops OnUpdate from
    // passing it again on each frame of the wait.
    _waitingToShowNextPrompt = true;
    co_await Wait::Seconds(3.0);
    _waitingToShowNextPrompt = false;
    NextStep();
}

void InGameTutorials::NextStep()
{
    // Complete is entered like any other step and may show its own prompt. The race ends on the
    // call after that, before the increment could leave the enum's range.
    if (_activeTutorial == TutorialState::Complete) {
        _active = false;
        States::ChangeState("InGameCooldownState");
        return;
    }
    if (_activeTutorial == TutorialState::None)
        if (Ruvex::RUVEXCar* car = LocalCar()) {
            _carStartPosition = car->GetTransform().Position();
            _carStartRotation = car->GetTransform().Rotation();
        }
    // Relies on consecutive enum values in lesson order: DoADonut (4) leads to Do3Tricks (5).
    _activeTutorial = static_cast<TutorialState>(static_cast<int32_t>(_activeTutorial) + 1);
    // Moves from the previous step must not count towards the new goal.
    _activeUniqueRewards.clear();
    // A step without data in the scene has no prompt: it starts at once.
    auto data = _tutorials.find(_activeTutorial);
    if (data == _tutorials.end() || !data->second->Panel) return;
    TutorialPrompt::ActiveTutorialPanel() = data->second->Panel;
    ShowPrompt();
}
