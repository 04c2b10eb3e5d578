/*
 * Each button here filters its input, then changes state through States or loads a level through
 * StateChangeLinks. Repeats are held off by a flag that OnEnable clears, by a waiting flag that
 * lasts as long as the delay or fade, or by a TapGuard. Delays run as routines that call the same
 * final step as the immediate path. The parent and previous buttons also listen to the back button
 * while enabled.
 */
#include "core/statechange/UIStateChangeButtons.h"

#include "core/statechange/StateChangeLinks.h"
#include "core/states/LoadlevelBase.h"
#include "core/states/States.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Random.h"
#include "platform/ui/Widget.h"

// ---- UIChangeLevelAndStateOnClick

void UIChangeLevelAndStateOnClick::OnEnable() { m_acted = false; }

void UIChangeLevelAndStateOnClick::OnClick()
{
    if (m_acted)
        return;
    // Set before the delay starts, so clicks during the wait are ignored.
    m_acted = true;
    if (_fDelay <= 0.0f)
        Run();
    else
        StartRoutine(RunAfterDelay());
}

Platform::Routine UIChangeLevelAndStateOnClick::RunAfterDelay()
{
    co_await Platform::Wait::Seconds(_fDelay);
    Run();
}

void UIChangeLevelAndStateOnClick::Run()
{
    StateChangeLinks::SetLevelToLoad(_strGamePLayLevelToLoad);
    // Both targets are written before the state change, so they are in place when the new state
    // starts. SceneToLoad is virtual; the random variant draws its scene here, after any delay.
    DynamicLoadLevelState::s_strTargetLevel = SceneToLoad();
    States::ChangeState(_stlTargetState.StateName);
}

std::string UIChangeLevelAndStateOnClickRandomLevel::GetLevelToLoad()
{
    return Platform::Random::Engine().Range(0, 2) == 1 ? _scnTargetLevel2.SceneName : _scnTargetLevel1.SceneName;
}

// ---- UIChangeLevelOnClick

void UIChangeLevelOnClick::OnEnable() { m_acted = false; }

void UIChangeLevelOnClick::OnPress(bool pressed)
{
    if (!ReleasedOverSelf(*this, pressed) || m_acted)
        return;
    // Any value but zero takes the routine, and the lock is set first so a second release cannot
    // start another.
    if (fLevelChangeDelay != 0.0f) {
        m_acted = true;
        StartRoutine(ChangeLevelAfterDelay());
    } else {
        ChangeLevel();
    }
}

Platform::Routine UIChangeLevelOnClick::ChangeLevelAfterDelay()
{
    co_await Platform::Wait::Seconds(fLevelChangeDelay);
    ChangeLevel();
}

void UIChangeLevelOnClick::ChangeLevel()
{
    if (!StateChangeLinks::LevelFactoryExists()) {
        m_acted = false; // nothing started: a later press may try again
        return;
    }
    m_acted = true;
    StateChangeLinks::LoadLevel(_strLevelName, _bSwitchStates, GameMode::DEFAULT);
}

// ---- UIChangeStateOnClick

UIChangeStateOnClick::UIChangeStateOnClick(const UIChangeStateOnClick& other)
    : Component(other), enable(other.enable), _strTargetState(other._strTargetState), delay(other.delay),
      DoFadeToBlack(other.DoFadeToBlack)
{
}

void UIChangeStateOnClick::OnCreate()
{
    widget = Platform::Ref<Platform::UI::Widget>(Object().GetComponent<Platform::UI::Widget>());
}

void UIChangeStateOnClick::SetEnabled(bool isEnabled)
{
    // Stops new presses only: a delay or fade already running still ends in the state change.
    enable = isEnabled;
    if (widget)
        widget->SetAlpha(isEnabled ? 1.0f : 0.5f);
}

void UIChangeStateOnClick::OnPress(bool pressed)
{
    // Allow comes last because it records the time when it agrees; a release refused for another
    // reason must not use up the double-click window.
    if (!ReleasedOverSelf(*this, pressed) || !enable || waiting || !m_tapGuard.Allow())
        return;
    if (delay != 0.0f)
        StartRoutine(DelayThenTrigger());
    else
        Trigger();
}

Platform::Routine UIChangeStateOnClick::DelayThenTrigger()
{
    waiting = true;
    // The end is fixed once and captured by value: a delay of 2 started at 10 ends at the first
    // check at 12 or later, whatever the game's time scale.
    const double end = Platform::Time::RealtimeSinceStartup() + delay;
    co_await Platform::Wait::Until([end] { return Platform::Time::RealtimeSinceStartup() >= end; });
    // Released before Trigger, which takes it again when a fade follows.
    waiting = false;
    Trigger();
}

void UIChangeStateOnClick::Trigger()
{
    if (DoFadeToBlack) {
        // Held while the fade runs, so a second tap does not start a second fade.
        waiting = true;
        // The button may be gone when the fade ends; the reference then gives null and no state
        // change happens. With no fade link set, the completion runs inside this call, so waiting
        // must already be true before it.
        Platform::Ref<UIChangeStateOnClick> self(this);
        StateChangeLinks::FadeToBlack(
            [self] {
                if (UIChangeStateOnClick* button = self.Get()) {
                    button->waiting = false;
                    button->DoStateChange();
                }
            },
            false);
        return;
    }
    DoStateChange();
}

void UIChangeStateOnClick::DoStateChange() { States::ChangeState(_strTargetState); }

// ---- UIChangeStateToParentOnClick

void UIChangeStateToParentOnClick::OnEnable()
{
    hasBeenPressed = false;
    StateChangeLinks::RegisterBackListener(this, [this] { ProcessBack(); });
}

void UIChangeStateToParentOnClick::OnDisable() { StateChangeLinks::UnregisterBackListener(this); }

void UIChangeStateToParentOnClick::OnPress(bool pressed)
{
    if (!ReleasedOverSelf(*this, pressed) || hasBeenPressed)
        return;
    hasBeenPressed = true;
    ProcessBack();
}

void UIChangeStateToParentOnClick::ProcessBack()
{
    // Leaves the back stack before the state changes, whether a release or the back button led
    // here; OnEnable registers it again.
    StateChangeLinks::UnregisterBackListener(this);
    States::ParentState();
}

// ---- UIChangeStateToPreviousOnClick

void UIChangeStateToPreviousOnClick::OnEnable()
{
    if (TriggerableWithAndroidBackButton)
        StateChangeLinks::RegisterBackListener(this, [this] { ProcessClick(); });
}

void UIChangeStateToPreviousOnClick::OnDisable()
{
    if (TriggerableWithAndroidBackButton)
        StateChangeLinks::UnregisterBackListener(this);
}

void UIChangeStateToPreviousOnClick::OnPress(bool pressed)
{
    if (ReleasedOverSelf(*this, pressed) && m_tapGuard.Allow())
        ProcessClick();
}

void UIChangeStateToPreviousOnClick::ProcessClick()
{
    StateChangeLinks::UnregisterBackListener(this);
    // The listener is dropped even when the component is disabled, but the state then stays as it
    // is.
    if (Enabled())
        States::BackState();
}

// ---- UIExitRaceSelectStateOnClick

void UIExitRaceSelectStateOnClick::OnClick()
{
    // Checked before the guard, so a click without a race-selection state does not start the
    // double-tap window.
    if (StateChangeLinks::RaceSelectStateExists() && m_tapGuard.Allow())
        States::ChangeState("MainMenuState");
}
