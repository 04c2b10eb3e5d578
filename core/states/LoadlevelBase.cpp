/*
 * Loads a level in the middle of a state change. OnEnter stops the running change and starts the
 * LoadLevel routine, which waits, loads the level in the background and then continues the change,
 * so that the stopped target is entered in the new level. The loading screen is held in a static
 * reference, kept across the load and destroyed once the fades have been started.
 */
#include "core/states/LoadlevelBase.h"

#include "core/states/States.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/ProgressBar.h"


namespace {

constexpr double kWaitBeforeLoad = 0.5;
constexpr double kWaitBeforeFadeOff = 0.25;
constexpr double kWaitBeforeFadeFromBlack = 0.525;

void DestroyLoadingScreen()
{
    if (Platform::SceneObject* screen = LoadlevelBase::_DestroyMeAfterFading->Get())
        Platform::SceneObject::Destroy(screen);
}

} // namespace

LoadlevelBase::LoadlevelBase(const LoadlevelBase& other)
    : BaseState(other), _strStateName(other._strStateName), _bReloadLevel(other._bReloadLevel),
      RootAnimation(other.RootAnimation), ProgressIndicator(other.ProgressIndicator),
      UIAtlasTypeForState(other.UIAtlasTypeForState)
{
}

void LoadlevelBase::RemapReferences(const Platform::CloneMap& map)
{
    BaseState::RemapReferences(map);
    RootAnimation = map.Remap(RootAnimation);
    ProgressIndicator = map.Remap(ProgressIndicator);
}

bool LoadlevelBase::LoadDifferentScene(const std::string& strCurrentScene) const
{
    // The level to load and the state's own scene both count as the right scene: with level "B"
    // and own scene "A", only a third scene gives true.
    if (strCurrentScene == GetLevelToLoad())
        return false;
    return strCurrentScene != _scnSceneList.SceneName;
}

void LoadlevelBase::OnEnter()
{
    Platform::Time::SetTimeScale(1.0f);
    States::StopStateChange();
    StartLoad();
    if (auto* atlases = StateTreeLinks::AtlasPreparer())
        atlases->LoadAtlas(UIAtlasTypeForState);
}

void LoadlevelBase::LoadUpdate(float fProgress)
{
    if (auto* bar = ProgressIndicator.Get())
        bar->SetValue(fProgress);
}

void LoadlevelBase::SetAllowSceneActivation(bool allow)
{
    _bAllowSceneActivation = allow;
    if (_aslAsyncLoad.Valid())
        _aslAsyncLoad.SetAllowActivation(allow);
}

void LoadlevelBase::StartLoad() { StartRoutine(LoadLevel(GetLevelToLoad())); }

Platform::Routine LoadlevelBase::LoadLevel(std::string level)
{
    // Collector latency and loading priority have no meaning here.
    DestroyLoadingScreen();
    if (Platform::Component* animation = RootAnimation.Get()) {
        // The topmost object is kept, not just the animator's own, so that the whole screen
        // hierarchy lives through the Single-mode load.
        Platform::SceneObject& top = animation->GetTransform().Root().Object();
        _DestroyMeAfterFading = &top;
        Platform::SceneObject::KeepAcrossLoads(&top);
    }
    // Cleared so that AsyncLoad() does not hand out an earlier load during the wait below.
    _aslAsyncLoad = {};
    _bAllowSceneActivation = false;
    Platform::Log::Info("------------------------------------------------- | Loading level " + level +
                            ".| -----------------------------------------",
                        &Object());
    LoadStart();

    co_await Platform::Wait::Seconds(kWaitBeforeLoad);

    Platform::StoredSettings::Save();
    StateTreeLinks::IBackgroundRefresher* scores = StateTreeLinks::ScoreRefresher();
    StateTreeLinks::IBackgroundRefresher* tournaments = StateTreeLinks::TournamentRefresher();
    // Both refreshers run or neither does: each must be registered and have an instance.
    if (level == "Garage" && scores != nullptr && tournaments != nullptr && scores->HasInstance() &&
        tournaments->HasInstance()) {
        scores->Refresh();
        tournaments->Refresh();
    }
    Platform::Resources::UnloadUnusedAssets();
    LoadUpdate(0.0f);
    _aslAsyncLoad = Platform::Scenes::LoadAsync(level, Platform::LoadMode::Single);

    while (true) {
        co_await Platform::Wait::NextFrame();
        // Tested before the progress is read, so the last value shown is the exact 1 set after the
        // loop, for example 0, 0.4, 0.9, 1.
        if (_aslAsyncLoad.IsDone())
            break;
        LoadUpdate(_aslAsyncLoad.Progress());
    }
    LoadUpdate(1.0f);
    LoadEnd();
    // The target history holds the stopped target, which the resumed change enters now.
    States::ContinueStateChange();

    co_await Platform::Wait::Seconds(kWaitBeforeFadeOff);
    // An empty reference and a component that is no ITriggerAnimator both give null here, and the
    // trigger is skipped.
    if (auto* animator = dynamic_cast<StateTreeLinks::ITriggerAnimator*>(RootAnimation.Get()))
        animator->SetTrigger("FadeOff");

    co_await Platform::Wait::Seconds(kWaitBeforeFadeFromBlack);
    if (auto* fade = StateTreeLinks::ScreenFade())
        fade->FadeFromBlack({});
    // The screen goes no sooner than 0.25 + 0.525 = 0.775 seconds after the change was continued.
    DestroyLoadingScreen();
}
