#pragma once

#include "core/statechange/TapGuard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/PointerHandler.h"

#include <string>

class BaseState;

// Changes the state of the state tree from scene data: when released over itself, when the back
// button is pressed, when enabled, or when an event of the scene calls one of its triggers.
class ChangeState : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(ChangeState)
    ChangeState() = default;
    ChangeState(const ChangeState&) = default;

    std::string _strTargetState;
    float delay = 0.0f; // game time; 0 or less changes at once
    bool triggerOnEnable = false;
    bool goToLastState = false; // back instead of _strTargetState
    bool DisableAfterClickUntilEnabledAgain = false;
    bool _hasClickedYet = false;
    bool TriggerOnAndroidBack = false;

    void TriggerStateChange() { ChangeToState(); }
    // Always waits (a delay of 0 or less ends on the next frame) and leaves the lock alone; the
    // target is read when the wait ends.
    void TriggerStateChange(float customDelay);
    void TriggerStateChange(BaseState* state);
    void TriggerStateChange(BaseState* state, float customDelay);

    void ChangeToState();
    // The back-button listener; it ignores the lock.
    void TriggerStateChangeEvent();

    void OnEnable() override;
    void OnDisable() override;
    void OnPress(bool pressed) override;

private:
    void DoChange();
    Platform::Routine DelayedChange(float seconds);
    Platform::Routine DelayedChangeTo(std::string name, float seconds);

    TapGuard m_tapGuard;
};
