/*
 * Turns a release, the back button, enabling or a direct trigger call into a change through
 * States, at once or from a routine after a delay. ChangeToState sets the click lock, which
 * OnEnable clears and OnPress consults.
 */
#include "core/statechange/ChangeState.h"

#include "core/statechange/StateChangeLinks.h"
#include "core/states/BaseState.h"
#include "core/states/States.h"

void ChangeState::OnEnable()
{
    if (TriggerOnAndroidBack)
        StateChangeLinks::RegisterBackListener(this, [this] { TriggerStateChangeEvent(); });
    // Cleared before ChangeToState, which sets it again when triggerOnEnable is on.
    _hasClickedYet = false;
    if (triggerOnEnable)
        ChangeToState();
}

void ChangeState::OnDisable()
{
    // A delayed change still waiting is dropped with the disable.
    StopAllRoutines();
    if (TriggerOnAndroidBack)
        StateChangeLinks::UnregisterBackListener(this);
}

void ChangeState::OnPress(bool pressed)
{
    // Without the option the lock is lifted at every press event, leaving only the tap guard to
    // limit repeats.
    if (!DisableAfterClickUntilEnabledAgain)
        _hasClickedYet = false;
    if (ReleasedOverSelf(*this, pressed) && !_hasClickedYet && m_tapGuard.Allow())
        ChangeToState();
}

void ChangeState::TriggerStateChangeEvent()
{
    if (TriggerOnAndroidBack)
        StateChangeLinks::UnregisterBackListener(this);
    ChangeToState();
}

void ChangeState::ChangeToState()
{
    _hasClickedYet = true;
    if (delay <= 0.0f)
        DoChange();
    else
        StartRoutine(DelayedChange(delay));
}

void ChangeState::DoChange()
{
    if (goToLastState)
        States::BackState();
    else
        States::ChangeState(_strTargetState);
}

void ChangeState::TriggerStateChange(float customDelay) { StartRoutine(DelayedChange(customDelay)); }

void ChangeState::TriggerStateChange(BaseState* state)
{
    if (state != nullptr)
        States::ChangeState(state->GetStateName());
}

void ChangeState::TriggerStateChange(BaseState* state, float customDelay)
{
    // The name is read now, so the state object is not needed once the wait ends.
    if (state != nullptr)
        StartRoutine(DelayedChangeTo(state->GetStateName(), customDelay));
}

Platform::Routine ChangeState::DelayedChange(float seconds)
{
    co_await Platform::Wait::Seconds(seconds);
    DoChange();
}

Platform::Routine ChangeState::DelayedChangeTo(std::string name, float seconds)
{
    co_await Platform::Wait::Seconds(seconds);
    States::ChangeState(name);
}
