#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Ruvex {
class Car;
}

// The race timer as the timer tool drives it; the race rules install theirs.
class IDebugRaceTimer {
public:
    virtual ~IDebugRaceTimer() = default;
    virtual void TimerStart() = 0;
    virtual void TimerStop() = 0;
    virtual void ResetTimeManager() = 0;
    virtual void TimeScaleShift(float value, float duration) = 0;
};

// The reward manager's reputation bonus for a score.
class IReputationBonusSource {
public:
    virtual ~IReputationBonusSource() = default;
    virtual float GetReputationBonus(float score) const = 0;
};

// Ends the race: to "InGameCooldownState" in the frame after the flag.
class FinishEvent : public Platform::Component {
public:
    PLATFORM_CLONEABLE(FinishEvent)
    FinishEvent() = default;
    FinishEvent(const FinishEvent&) = default;

    bool finishEvent = false;

    void OnUpdate() override;
};

// Starts, stops or resets the race timer, or shifts the time scale, one flag a frame each.
class TimeManagerTEST : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TimeManagerTEST)
    TimeManagerTEST() = default;
    TimeManagerTEST(const TimeManagerTEST&) = default;

    static void SetTimer(IDebugRaceTimer* timer);

    bool startTimer = false;
    bool stopTimer = false;
    bool resetTimer = false;
    bool timeScaleA = false;
    float timeScaleValueA = 1.0f;
    float timeScaleDurationA = 3.0f;
    bool timeScaleB = false;
    float timeScaleValueB = 1.0f;
    float timeScaleDurationB = 3.0f;

    void OnUpdate() override;
};

// Logs "Rep: " + the bonus for score each frame.
class TestGetReputationBonus : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TestGetReputationBonus)
    TestGetReputationBonus() = default;
    TestGetReputationBonus(const TestGetReputationBonus&) = default;

    const IReputationBonusSource* rewardmanager = nullptr;
    float score = 0.0f;

    void OnUpdate() override;
};

// Raises the integration steps of the kit car above it by one at start and on the flag.
class RuvexErrorPatch : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RuvexErrorPatch)
    RuvexErrorPatch() = default;
    RuvexErrorPatch(const RuvexErrorPatch&) = default;

    bool bPatch = false;

    void OnStart() override;
    void OnUpdate() override;

private:
    void Patch();
};
