#pragma once

#include "platform/engine/PerEngineStatic.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {
class AudioSource;
}
namespace Ruvex {
class RUVEXCar;
}
class ColliderMonitor;
class RewardManager;

enum class TimeScaleState : int32_t { Null = 0, EaseIn = 1, Hold = 2, EaseOut = 3, Resetting = 4 };

// A warning beep, beepTime seconds before the end of the race.
class Beep {
public:
    Beep() = default;
    Beep(float time, float volume, float pitch, float crowdExcitement)
        : beepTime(time), beepVolume(volume), beepPitch(pitch), addToCrowdExcitement(crowdExcitement)
    {
    }
    float beepTime = 0.0f;
    float beepVolume = 1.0f;
    float beepPitch = 1.0f;
    float addToCrowdExcitement = 0.0f;
};

// The race timer of an arena scene: counts down to 0 or up to the limit, beeps as the end
// nears and ends the race. It alone sets the game's time scale: the slow and fast motion shift
// (ease in, hold, ease out, in real time), the reset to normal time and the pauses.
class TimeManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TimeManager)
    TimeManager() = default;
    TimeManager(const TimeManager&) = default;

    static inline const std::string garageSceneName = "Garage";
    // The scene's timer, looked up outside the garage; may be none.
    static TimeManager* Instance();
    static float TimeScale();

    bool debug = false;
    Platform::Ref<Ruvex::RUVEXCar> m_car;
    Platform::Ref<ColliderMonitor> meshColliderMonitor;
    float timeLimit = 30.0f;
    float currentTimeLimit = 0.0f;
    float timerTime = 0.0f;
    bool isTiming = false;
    bool countDown = true;
    TimeScaleState timeScaleState = TimeScaleState::Null;
    float currentTimeScale = 1.0f;
    float easeInTime = 1.5f, easeOutTime = 1.5f;
    float resetTime = 0.5f;
    float timeScaleProgress = 0.0f;
    Platform::RoutineHandle pauseOverTimeRoutine;
    std::vector<Beep> beeps;
    float warningBeepVolumeMultiplier = 1.0f;
    Platform::Ref<Platform::AudioSource> warningBeep;
    bool isTimerSoundRunning = false;
    Platform::Event<> onFinish;

    void SetCar(Ruvex::RUVEXCar* car);
    void Initialize();
    void ResetTimeManager();
    void TimerStart();
    void TimerStop();
    // Moves the end of the race to delay seconds from now.
    void TimerStop(float delay);
    // Slow or fast motion to scale, held for duration; the move is opened for owner (the local
    // player's reward manager when none).
    void TimeScaleShift(float scale, float duration, RewardManager* owner = nullptr);
    void TimeScaleReset();
    void Pause(bool enable);
    void PauseOverTime(bool enable, float seconds);

    void OnCreate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine TimerRoutine();
    Platform::Routine BeepRoutine();
    Platform::Routine ShiftRoutine(float scale, float duration, Platform::Ref<RewardManager> owner);
    Platform::Routine ResetRoutine();
    Platform::Routine PauseRoutine(float target, float from, float seconds);
    void PlayBeep(const Beep& beep);
    void ApplyTimeScale(float scale);
    void Debug(const std::string& text) const;

    static inline PerEngineStatic<struct TimeManagerInstanceTag, Platform::Ref<TimeManager>> _instance;
};
