/*
 * Plays explanation panels one after another over a blackout and stores that they have been shown.
 * ShowTutorialIfNeeded either calls the completion callback at once or starts ShowPanels, which
 * calls it after the last panel. The back-button callback only sets m_backPressed, which the
 * coroutine polls together with the tap.
 */
#include "scoring/race/InGarageTutorial.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "platform/input/Input.h"
#include "platform/ui/Panel.h"
#include "platform/ui/WidgetTweens.h"
#include "ui/audio/UISoundLibrary.h"
#include "ui/back/AndroidBackButtonTracker.h"

using namespace Platform;

namespace {

void FadePanel(UI::Panel* panel, float from, float to)
{
    if (!panel) return;
    panel->SetAlpha(from);
    if (UI::AlphaTween* fade = UI::AlphaTween::Begin(panel->Object(), InGarageTutorial::TutorialFadeSpeed, to)) {
        fade->from = from;
        fade->method = UI::TweenMethod::EaseInOut;
    }
}

} // namespace

void InGarageTutorial::RemapReferences(const CloneMap& map)
{
    BlackoutRoot = map.Remap(BlackoutRoot);
    for (Ref<UI::Panel>& panel : TutorialPanels) panel = map.Remap(panel);
}

void InGarageTutorial::OnDestroy()
{
    // The registered callback captures this, so it must not outlive the object.
    if (_isRunning) AndroidBackButtonTracker::Unregister(this);
}

// An object named Garage gives GarageTUTORIAL; renaming the object therefore makes its tutorial
// show again.
std::string InGarageTutorial::SettingKey() const { return Object().Name() + "TUTORIAL"; }

void InGarageTutorial::ShowOnly(int index)
{
    // An index of -1 matches no panel and hides them all.
    for (int i = 0; i < static_cast<int>(TutorialPanels.size()); ++i)
        if (UI::Panel* panel = TutorialPanels[static_cast<std::size_t>(i)].Get()) panel->Object().SetActive(i == index);
    m_shown = index;
}

void InGarageTutorial::ShowTutorialIfNeeded(std::function<void()> onComplete)
{
    _onComplete = std::move(onComplete);
    // The callback is already replaced at this point, so a call during a running tutorial only
    // changes who is told at the end.
    if (_isRunning) return;
    if (!StoredSettings::HasKey(SettingKey()) || ForceTutorial) {
        // Stored before the first panel shows, so leaving halfway does not bring the tutorial
        // back.
        StoredSettings::SetInt(SettingKey(), 1);
        if (UI::Panel* blackout = BlackoutRoot.Get()) {
            blackout->Object().SetActive(true);
            FadePanel(blackout, 0.0f, 1.0f);
        }
        ShowOnly(-1);
        StartRoutine(ShowPanels());
    } else if (_onComplete) {
        _onComplete();
    }
}

Routine InGarageTutorial::ShowPanels()
{
    co_await Wait::EndOfFrame();
    co_await Wait::EndOfFrame();
    AndroidBackButtonTracker::Register(this, [this] { m_backPressed = true; });
    _isRunning = true;
    const int count = static_cast<int>(TutorialPanels.size());
    for (int i = 0; i < count; ++i) {
        ShowOnly(i);
        UI::Panel* panel = TutorialPanels[static_cast<std::size_t>(i)].Get();
        FadePanel(panel, 0.0f, 1.0f);
        co_await Wait::Seconds(TutorialFadeSpeed + 0.05f);
        // Drops a back press made during the fade-in, which would otherwise skip the panel at
        // once.
        m_backPressed = false;
        // A tap continues once the finger lifts; the back button does too.
        auto released = [this] { return Input::GetMouseButtonUp(0) || m_backPressed; };
        co_await Wait::Until(released);
        if (!OnTutorialContinue.empty()) UISoundLibrary::PlayClip(OnTutorialContinue);
        // Fetched again because the panel may have been destroyed during the wait.
        panel = TutorialPanels[static_cast<std::size_t>(i)].Get();
        FadePanel(panel, 1.0f, 0.0f);
        if (i == count - 1) FadePanel(BlackoutRoot.Get(), 1.0f, 0.0f);
        co_await Wait::Seconds(TutorialFadeSpeed);
    }
    AndroidBackButtonTracker::Unregister(this);
    if (UI::Panel* blackout = BlackoutRoot.Get()) blackout->Object().SetActive(false);
    _isRunning = false;
    if (_onComplete) _onComplete();
}
