/*
 * Runs the race clock with its warning beeps, and eases the engine's time scale for slow motion,
 * resets and pauses. Initialize chooses the counting direction, TimerStart launches the clock and
 * beep coroutines, and the clock ends the race by a state change. Shifts and resets share
 * timeScaleState: a new one sets Null and waits a frame, so that a loop already running can leave,
 * before claiming the state. currentTimeScale keeps the gameplay scale, while pauses write only
 * the engine's.
 */
#include "scoring/race/TimeManager.h"

#include "core/gameplay/GameplayData.h"
#include "core/states/States.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Scalar.h"
#include "scoring/moves/ColliderMonitor.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/RewardStatistics.h"
#include "scoring/rewards/ScoringHooks.h"
#include "vehicle/scene/RUVEXCar.h"

#include <algorithm>
#include <cmath>

using namespace Platform;

namespace {

// Smooth start and stop for t in 0..1, which callers clamp: 0.25 gives about 0.16, 0.5 gives 0.5,
// and 1 gives 1.
float Ease(float t) { return t * t * (3.0f - 2.0f * t); }

} // namespace

TimeManager* TimeManager::Instance()
{
    if (Scenes::ActiveSceneName() != garageSceneName && !_instance)
        _instance = Ref<TimeManager>(SceneObject::FindObjectOfType<TimeManager>());
    return _instance->Get();
}

float TimeManager::TimeScale()
{
    TimeManager* timer = Instance();
    return timer ? timer->currentTimeScale : 1.0f;
}

void TimeManager::OnCreate()
{
    if (Scenes::ActiveSceneName() != garageSceneName) _instance = Ref<TimeManager>(this);
}

void TimeManager::OnDestroy()
{
    if (_instance->Get() == this) _instance->Reset();
}

void TimeManager::RemapReferences(const CloneMap& map)
{
    m_car = map.Remap(m_car);
    meshColliderMonitor = map.Remap(meshColliderMonitor);
    warningBeep = map.Remap(warningBeep);
}

void TimeManager::Debug(const std::string& text) const
{
    if (debug) Log::Info("[TimeManager] " + text, &Object());
}

void TimeManager::ApplyTimeScale(float scale)
{
    currentTimeScale = scale;
    Time::SetTimeScale(scale);
}

void TimeManager::SetCar(Ruvex::RUVEXCar* car)
{
    m_car = Ref<Ruvex::RUVEXCar>(car);
    // Without a monitor the clock still works, but a collision cannot break off a slow motion.
    meshColliderMonitor = Ref<ColliderMonitor>(car ? car->GetComponent<ColliderMonitor>() : nullptr);
    if (!meshColliderMonitor) Log::Warning("[TimeManager] Unable to find car mesh collider monitor.", &Object());
}

void TimeManager::Initialize()
{
    GameplayData* data = GameplayData::Instance();
    GameMode mode = data ? data->gameMode : GameMode::DEFAULT;
    switch (mode) {
    case GameMode::FREESTYLE:
    case GameMode::TOURNAMENT:
    case GameMode::DEMONSTRATIONDRIVE: countDown = true; break;
    case GameMode::CHALLENGE:
    case GameMode::MULTIPLAYER: countDown = false; break;
    // Other modes keep the countDown value already set.
    default: break;
    }
    timerTime = countDown ? timeLimit : 0.0f;
    isTiming = false;
}

void TimeManager::ResetTimeManager()
{
    timerTime = countDown ? timeLimit : 0.0f;
    isTiming = false;
}

void TimeManager::TimerStart()
{
    // The value at which the clock ends: zero when counting down, the full limit when counting up.
    currentTimeLimit = countDown ? 0.0f : timeLimit;
    // The flags keep a second call from starting a second clock, which would advance timerTime
    // twice per frame.
    if (!isTiming) StartRoutine(TimerRoutine());
    if (!isTimerSoundRunning) StartRoutine(BeepRoutine());
}

void TimeManager::TimerStop() { isTiming = false; }

void TimeManager::TimerStop(float delay)
{
    // Moves the end closer instead of stopping now. Counting down at 42 with a delay of 3, the
    // clock ends at 39; at 2 the clamp makes it end at 0.
    currentTimeLimit = Clamp(countDown ? timerTime - delay : timerTime + delay, 0.0f, timeLimit);
}

Routine TimeManager::TimerRoutine()
{
    isTiming = true;
    while (true) {
        co_await Wait::NextFrame();
        if (!isTiming) co_return;
        // Fast motion does not speed the race clock up; slow motion slows it down.
        float step = currentTimeScale > 1.0f ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        timerTime += countDown ? -step : step;
        bool ended = countDown ? timerTime <= currentTimeLimit : timerTime >= currentTimeLimit;
        if (ended) {
            // A frame usually overshoots the end, so the clock is set to the exact value.
            timerTime = currentTimeLimit;
            isTiming = false;
            States::ChangeState("InGameCooldownState");
            co_return;
        }
    }
}

Routine TimeManager::BeepRoutine()
{
    isTimerSoundRunning = true;
    // beepTime is time remaining, so the largest is due first in both directions. The loop waits
    // on one beep at a time; unsorted, a late one would hold up those before it.
    std::stable_sort(beeps.begin(), beeps.end(), [](const Beep& a, const Beep& b) { return a.beepTime > b.beepTime; });
    std::size_t index = 0;
    while (true) {
        if (index >= beeps.size()) {
            isTimerSoundRunning = false;
            co_return;
        }
        const Beep& beep = beeps[index];
        // With a limit of 60, a beepTime of 10 is due at 10 when counting down and at 50 when
        // counting up.
        bool due = countDown ? timerTime <= beep.beepTime : timerTime >= timeLimit - beep.beepTime;
        if (due) {
            PlayBeep(beep);
            ++index;
        }
        co_await Wait::NextFrame();
    }
}

void TimeManager::PlayBeep(const Beep& beep)
{
    if (AudioSource* source = warningBeep.Get()) {
        source->volume = warningBeepVolumeMultiplier * beep.beepVolume;
        source->pitch = beep.beepPitch;
        source->Play();
    }
    if (ScoringHooks::CrowdExists() && ScoringHooks::addCrowdExcitement)
        ScoringHooks::addCrowdExcitement(beep.addToCrowdExcitement);
}

void TimeManager::TimeScaleShift(float scale, float duration, RewardManager* owner)
{
    StartRoutine(ShiftRoutine(scale, duration, Ref<RewardManager>(owner)));
}

Routine TimeManager::ShiftRoutine(float scale, float duration, Ref<RewardManager> owner)
{
    timeScaleState = TimeScaleState::Null;
    co_await Wait::NextFrame();
    Debug("Started time scale adjustment.");
    float elapsed = 0.0f;
    float start = Time::TimeScale();
    bool failed = false;
    timeScaleProgress = 0.0f;
    float total = easeInTime + duration + easeOutTime;
    // Shares of the whole shift for timeScaleProgress. Times of 1, 3 and 1 give 0.2, 0.6 and 0.2,
    // so halfway through the hold the progress is 0.5.
    float easeInShare = easeInTime / total, holdShare = duration / total, easeOutShare = easeOutTime / total;
    timeScaleState = TimeScaleState::EaseIn;

    if (!owner) owner = Ref<RewardManager>(RewardManager::Local());
    auto reward = std::make_shared<RewardOngoing>(RewardType::SlowMo, "Slow-Mo", owner.Get());
    if (RewardManager* manager = owner.Get()) manager->AddReward(reward);
    reward->duration = duration;

    while (timeScaleState != TimeScaleState::Null && !failed) {
        if (RewardManager* manager = owner.Get()) reward->score = manager->PowerUpRewardScore();
        while (Time::TimeScale() == 0.0f) co_await Wait::NextFrame();
        // Real time, so slow motion does not stretch its own duration. The wait above keeps a
        // pause from using it up.
        elapsed += Time::UnscaledDeltaTime();
        if (ColliderMonitor* monitor = meshColliderMonitor.Get(); monitor && monitor->colliderState == ColliderState::Colliding)
            failed = true;
        switch (timeScaleState) {
        case TimeScaleState::EaseIn: {
            float t = Clamp01(elapsed / easeInTime);
            timeScaleProgress = easeInShare * t;
            float k = Ease(t);
            // Blends from the scale found at the start, which need not be 1. From 1 to 0.3, the
            // halfway point gives 0.65.
            ApplyTimeScale(scale * k + start * (1.0f - k));
            if (Approximately(t, 1.0f)) {
                ApplyTimeScale(scale);
                timeScaleState = TimeScaleState::Hold;
                // Each phase measures its own time from zero.
                elapsed = 0.0f;
            }
            break;
        }
        case TimeScaleState::Hold:
            timeScaleProgress = easeInShare + holdShare * Clamp01(elapsed / duration);
            if (elapsed >= duration) {
                timeScaleState = TimeScaleState::EaseOut;
                // start now holds the slowed scale, from which the last phase eases back to 1.
                start = Time::TimeScale();
                elapsed = 0.0f;
            }
            break;
        case TimeScaleState::EaseOut: {
            float t = Clamp01(elapsed / easeOutTime);
            timeScaleProgress = easeInShare + holdShare + easeOutShare * t;
            float k = Ease(t);
            ApplyTimeScale(k + start * (1.0f - k));
            if (Approximately(currentTimeScale, 1.0f)) {
                ApplyTimeScale(1.0f);
                timeScaleState = TimeScaleState::Null;
            }
            break;
        }
        default: break;
        }
        if (ScoringHooks::InCooldown()) TimeScaleReset();
        co_await Wait::NextFrame();
    }

    // Only a collision fails the reward; a shift ended in another way counts as completed. After a
    // failure the scale is still shifted, so a reset eases it back.
    if (failed) {
        reward->SetRewardState(RewardState::Failed);
        TimeScaleReset();
        onFinish.Raise();
    } else {
        // Cleared before the state change and RecordMove, so both work with zero reputation and
        // rating.
        reward->reputation = 0;
        reward->rating = 0;
        reward->SetRewardState(RewardState::Completed);
        if (RewardManager* manager = owner.Get())
            if (RewardStatistics* stats = manager->stats.Get())
                stats->RecordMove(*reward, manager->reputationPerRewardStar, true);
        onFinish.Raise();
        Debug("Finished time scale adjustment.");
    }
    timeScaleProgress = 0.0f;
}

void TimeManager::TimeScaleReset()
{
    // The exact comparison works because finished shifts and resets set the scale to exactly 1.
    if (Time::TimeScale() != 1.0f) StartRoutine(ResetRoutine());
}

Routine TimeManager::ResetRoutine()
{
    timeScaleState = TimeScaleState::Null;
    co_await Wait::NextFrame();
    Debug("Reseting time scale.");
    float from = Time::TimeScale();
    float timer = 0.0f;
    timeScaleState = TimeScaleState::Resetting;
    while (!Approximately(Time::TimeScale(), 1.0f) && timeScaleState != TimeScaleState::Null) {
        // A scale of zero means paused: writing a scale here would end the pause, so the reset
        // waits without advancing its timer.
        if (Time::TimeScale() == 0.0f) {
            co_await Wait::NextFrame();
            continue;
        }
        timer += Time::UnscaledDeltaTime();
        float k = Ease(Clamp01(timer / resetTime));
        ApplyTimeScale(k + from * (1.0f - k));
        co_await Wait::NextFrame();
    }
    ApplyTimeScale(1.0f);
    timeScaleState = TimeScaleState::Null;
    Debug("Finished time scale reset.");
}

void TimeManager::Pause(bool enable)
{
    // A fade still running would overwrite the new scale on its next frame.
    if (pauseOverTimeRoutine) StopRoutine(pauseOverTimeRoutine);
    pauseOverTimeRoutine = {};
    Time::SetTimeScale(enable ? 0.0f : 1.0f);
}

void TimeManager::PauseOverTime(bool enable, float seconds)
{
    // The first two arguments are fractions of currentTimeScale: pausing goes from 1 to 0,
    // resuming from 0 to 1.
    pauseOverTimeRoutine = StartRoutine(enable ? PauseRoutine(0.0f, 1.0f, seconds) : PauseRoutine(1.0f, 0.0f, seconds));
}

Routine TimeManager::PauseRoutine(float target, float from, float seconds)
{
    float elapsed = 0.0f;
    while (true) {
        if (std::fabs(Time::TimeScale() - target) < 0.01f) {
            Time::SetTimeScale(target);
            co_return;
        }
        // Scaled time would slow down with the fade and stand still at zero.
        elapsed += Time::UnscaledDeltaTime();
        // Zero or negative seconds jump straight to the target and avoid a division by zero.
        float t = seconds > 0.0f ? Clamp01(elapsed / seconds) : 1.0f;
        // Pausing from a gameplay scale of 0.5, the halfway point gives 0.25.
        Time::SetTimeScale(currentTimeScale * (from + (target - from) * t));
        co_await Wait::NextFrame();
    }
}
