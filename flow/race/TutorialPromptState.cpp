/*
 * Shows one tutorial prompt over the paused, muted race and returns to the previous state when it
 * is dismissed. Entry pauses and mutes first, then fades the panel in; a tap or the back button
 * starts the exit, which fades it out before unpausing. Waits use real time and the open time is
 * unscaled, so the prompt keeps moving while the race stands still. The _exiting flag keeps a
 * second dismissal from starting.
 */
#include "flow/race/TutorialPromptState.h"

#include "core/states/States.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Panel.h"
#include "platform/ui/WidgetTweens.h"
#include "scoring/race/TimeManager.h"
#include "scoring/race/TutorialPrompt.h"
#include "ui/audio/UISoundLibrary.h"
#include "ui/audio/VelkorAudio.h"
#include "ui/back/AndroidBackButtonTracker.h"

using namespace Platform;

namespace {

constexpr float kFade = 0.5f;

// The starting alpha is set at once, so the panel does not show at its old alpha before the tween
// begins.
void FadePanel(UI::Panel* panel, float from, float to)
{
    if (!panel) return;
    panel->SetAlpha(from);
    if (UI::AlphaTween* fade = UI::AlphaTween::Begin(panel->Object(), kFade, to)) {
        fade->from = from;
        fade->method = UI::TweenMethod::EaseInOut;
    }
}

} // namespace

void TutorialPromptState::OnEnter()
{
    AndroidBackButtonTracker::Register(this, &TutorialPromptState::ProcessBack);
    _timeInState = 0.0f;
    _exiting = false;
    _downDetected = false;
    // The last prompt's panel is hidden before the reference to it is replaced.
    if (UI::Panel* previous = _lastPanel.Get()) previous->Object().SetActive(false);
    _lastPanel = TutorialPrompt::ActiveTutorialPanel();
    StartRoutine(EnterAnimation());
    BaseState::OnEnter();
}

void TutorialPromptState::OnExit()
{
    AndroidBackButtonTracker::Unregister(this, &TutorialPromptState::ProcessBack);
    BaseState::OnExit();
}

Routine TutorialPromptState::EnterAnimation()
{
    if (TimeManager* timer = TimeManager::Instance()) timer->PauseOverTime(true, kFade);
    if (VelkorAudio* audio = VelkorAudio::Get()) audio->Mute(kFade);
    co_await Wait::RealSeconds(kFade);
    // The panel is looked up again after the wait, as it may be gone by then.
    if (UI::Panel* panel = _lastPanel.Get()) {
        panel->Object().SetActive(true);
        FadePanel(panel, 0.0f, 1.0f);
    }
}

void TutorialPromptState::OnUpdate()
{
    BaseState::OnUpdate();
    if (_exiting) return;
    _timeInState += Time::UnscaledDeltaTime();
    if (_timeInState < kFade) return;
    // Only a press made after the first half second counts, and it closes on its release.
    if (Input::GetMouseButtonDown(0)) _downDetected = true;
    // A press held since before the half second does not count, since only a new button-down sets
    // the flag.
    if (_downDetected && Input::GetMouseButtonUp(0)) StartRoutine(ExitAnimation());
}

void TutorialPromptState::ProcessBack()
{
    // Unregistered at once, so another back press does not arrive during the fade; OnExit
    // unregisters again.
    AndroidBackButtonTracker::Unregister(this, &TutorialPromptState::ProcessBack);
    _downDetected = false;
    if (!_exiting) StartRoutine(ExitAnimation());
}

Routine TutorialPromptState::ExitAnimation()
{
    if (!ClickSound.empty()) UISoundLibrary::PlayClip(ClickSound);
    _exiting = true;
    FadePanel(_lastPanel.Get(), 1.0f, 0.0f);
    if (VelkorAudio* audio = VelkorAudio::Get()) audio->Unmute(kFade);
    co_await Wait::RealSeconds(kFade);
    if (TimeManager* timer = TimeManager::Instance()) timer->PauseOverTime(false, kFade);
    if (UI::Panel* panel = _lastPanel.Get()) panel->Object().SetActive(false);
    // The panel is hidden before the state goes back, and the exit event is raised last.
    States::BackState();
    TutorialPrompt::OnTutorialExit().Raise();
}
