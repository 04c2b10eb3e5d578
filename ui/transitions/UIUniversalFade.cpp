/*
 * Runs the full-screen fade as routines on one fade object per engine: they set the animator's
 * flag, wait in real time and then call the completion. FadeToBlack and FadeFromBlack first look
 * for an active fade object and, without one, call the completion at once, so a caller waiting on
 * it is not stuck. A fade to black can also ask the installed save system for a save. OnCreate
 * registers the object and links it to the level-loading states.
 */
#include "ui/transitions/UIUniversalFade.h"

#include "core/states/StateTreeLinks.h"
#include "platform/animation/Animator.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"
#include "platform/ui/Panel.h"

namespace {

// A plain static, so unlike the stored fade and the progress flag it is shared by all engines in
// the process. It is not owned here: whoever installs it must keep it alive or replace it before
// it goes.
IFadeSaveSystem* s_saveSystem = nullptr;

// What the level-loading states call to fade in after a load.
class ScreenFadeLink : public StateTreeLinks::IScreenFade {
public:
    void FadeFromBlack(std::function<void()> onDone) override { UIUniversalFade::FadeFromBlack(std::move(onDone)); }
};

ScreenFadeLink& Link()
{
    static ScreenFadeLink link;
    return link;
}

void Run(const UIUniversalFade::Completion& completion)
{
    if (completion)
        completion();
}

} // namespace

UIUniversalFade::UIUniversalFade(const UIUniversalFade& other)
    : Platform::Component(other), Animator(other.Animator), _panel(other._panel)
{
}

Platform::Ref<UIUniversalFade>& UIUniversalFade::Stored()
{
    return Platform::PerEngineValue<UIUniversalFade, Platform::Ref<UIUniversalFade>>();
}

UIUniversalFade* UIUniversalFade::Instance()
{
    if (UIUniversalFade* stored = Stored().Get())
        return stored;
    // The result of the search is stored, so later calls skip it until the stored fade is gone.
    Stored() = Platform::Ref<UIUniversalFade>(Platform::SceneObject::FindObjectOfType<UIUniversalFade>());
    return Stored().Get();
}

UIUniversalFade* UIUniversalFade::Runnable()
{
    UIUniversalFade* fade = Instance();
    // Its routines cannot run on an inactive object; that counts as no fade at all.
    if (fade == nullptr || !fade->Object().ActiveInHierarchy()) {
        Platform::Log::Error("Couldn't find UIUniversalFade");
        return nullptr;
    }
    return fade;
}

void UIUniversalFade::FadeToBlack(Completion completion, bool appRestarting)
{
    UIUniversalFade* fade = Runnable();
    if (fade == nullptr) {
        // No fade will ever clear the flag, so it is not set.
        Run(completion);
        return;
    }
    // Set before the routine starts, so callers see the fade in progress straight away.
    FadeInProgress = true;
    fade->StartRoutine(fade->FadeToBlackRoutine(std::move(completion), appRestarting));
}

void UIUniversalFade::FadeFromBlack(Completion completion)
{
    UIUniversalFade* fade = Runnable();
    if (fade == nullptr) {
        Run(completion);
        FadeInProgress = false;
        return;
    }
    fade->StartRoutine(fade->FadeFromBlackRoutine(std::move(completion)));
}

void UIUniversalFade::TestFadeOn() { FadeToBlack([] {}); }

void UIUniversalFade::TestFadeOff() { FadeFromBlack([] {}); }

void UIUniversalFade::InstallLink() { StateTreeLinks::SetScreenFade(&Link()); }

void UIUniversalFade::SetSaveSystem(IFadeSaveSystem* saveSystem) { s_saveSystem = saveSystem; }

IFadeSaveSystem* UIUniversalFade::SaveSystem() { return s_saveSystem; }

Platform::Routine UIUniversalFade::RealTimeWait(float seconds)
{
    float counter = 0.0f;
    // With frames of 0.25 seconds, a wait of 0.5 passes three frames here, at counts 0, 0.25 and
    // 0.5, and a fourth below.
    while (counter <= seconds) {
        counter += Platform::Time::UnscaledDeltaTime();
        co_await Platform::Wait::NextFrame();
    }
    co_await Platform::Wait::NextFrame();
}

Platform::Routine UIUniversalFade::FadeToBlackRoutine(Completion completion, bool appRestarting)
{
    SetReveal(true);
    co_await RealTimeWait(kFadeTime);
    co_await Platform::Wait::NextFrame();
    // The save comes after the fade time has passed and before the completion, so it records the
    // state from before whatever the completion changes. A restart skips it.
    if (!appRestarting)
        if (IFadeSaveSystem* saves = s_saveSystem)
            saves->QuickSafeSave();
    Run(completion);
}

Platform::Routine UIUniversalFade::FadeFromBlackRoutine(Completion completion)
{
    co_await RealTimeWait(kRevealDelay);
    SetReveal(false);
    co_await RealTimeWait(kFadeTime);
    co_await Platform::Wait::NextFrame();
    Run(completion);
    // Cleared last, so the completion still sees the fade as in progress.
    FadeInProgress = false;
}

void UIUniversalFade::SetReveal(bool reveal)
{
    // Without an animator nothing is shown, but the routines keep their waits and still call the
    // completion.
    if (Platform::Animator* animator = Animator.Get())
        animator->SetBool(kRevealParameter, reveal);
}

void UIUniversalFade::OnCreate()
{
    // The first fade keeps the slot; a later one does not replace it while it lives.
    if (!Stored())
        Stored() = Platform::Ref<UIUniversalFade>(this);
    if (!Animator)
        Animator = Platform::Ref<Platform::Animator>(GetComponent<Platform::Animator>());
    if (!_panel)
        _panel = Platform::Ref<Platform::UI::Panel>(GetComponent<Platform::UI::Panel>());
    InstallLink();
}

void UIUniversalFade::OnDestroy()
{
    if (Stored().Get() == this)
        Stored().Reset();
}

void UIUniversalFade::OnQuit()
{
    // A session is counted at quit, and only once the save system is initialized: a stored 4
    // becomes 5, a missing value 1.
    if (s_saveSystem != nullptr && s_saveSystem->IsInitialized())
        Platform::StoredSettings::SetInt(kSessionCountKey, Platform::StoredSettings::GetInt(kSessionCountKey, 0) + 1);
}

void UIUniversalFade::RemapReferences(const Platform::CloneMap& map)
{
    Animator = map.Remap(Animator);
    _panel = map.Remap(_panel);
}
