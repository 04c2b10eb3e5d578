#pragma once

#include "platform/engine/PerEngineStatic.h"
#include <string>

#include "core/states/BaseState.h"
#include "core/states/StateTreeLinks.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Platform::UI {
class ProgressBar;
}

// A state placed as the parent of the states that live in its level. A change to one of them
// enters it on the way down; it stops the change, loads the level in the background with a
// progress bar, then continues the change into the new level and fades in from black.
class LoadlevelBase : public BaseState {
public:
    // The state's name, instead of its class name.
    std::string _strStateName;
    // Kept for the scene data; the level is loaded in every case.
    bool _bReloadLevel = false;
    // Optional loading-screen animator (an ITriggerAnimator component): its top object lives
    // through the load and receives the trigger "FadeOff".
    Platform::Ref<Platform::Component> RootAnimation;
    Platform::Ref<Platform::UI::ProgressBar> ProgressIndicator;
    StateTreeLinks::UIAtlasType UIAtlasTypeForState = StateTreeLinks::UIAtlasType::Garage;
    // The loading screen's top object, destroyed after the fade.
    static inline PerEngineStatic<struct DestroyAfterFadingTag, Platform::Ref<Platform::SceneObject>> _DestroyMeAfterFading;

    std::string GetStateName() const override { return _strStateName; }
    // False when strCurrentScene is the level to load, else true when it is not the state's
    // own scene ("_Any" has no special meaning here).
    bool LoadDifferentScene(const std::string& strCurrentScene) const override;
    // Time scale 1, stops the change, starts the load, prepares the state's atlases.
    void OnEnter() override;

    virtual std::string GetLevelToLoad() const = 0;
    virtual void LoadStart() {}
    // Shows the progress: 0 before the load starts, then the load's progress, exactly 1 at the end.
    virtual void LoadUpdate(float fProgress);
    virtual void LoadEnd() {}

    bool AllowSceneActivation() const { return _bAllowSceneActivation; }
    void SetAllowSceneActivation(bool allow);
    // The running background load (invalid before one starts).
    const Platform::AsyncOperation& AsyncLoad() const { return _aslAsyncLoad; }

    void StartLoad();

    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    LoadlevelBase() = default;
    LoadlevelBase(const LoadlevelBase& other);

private:
    Platform::Routine LoadLevel(std::string level);

    Platform::AsyncOperation _aslAsyncLoad;
    bool _bAllowSceneActivation = false;
};

// Loads the level last named by the level factory or a level button.
class DynamicLoadLevelState : public LoadlevelBase {
    VEVOZER_STATE(DynamicLoadLevelState)

public:
    DynamicLoadLevelState() = default;
    DynamicLoadLevelState(const DynamicLoadLevelState&) = default;

    static inline PerEngineStatic<struct LoadlevelBaseSstrTargetLevel, std::string> s_strTargetLevel;

    std::string GetLevelToLoad() const override { return s_strTargetLevel; }
};

// Loads the level named in its scene data.
class FixedlevelLoadState : public LoadlevelBase {
    VEVOZER_STATE(FixedlevelLoadState)

public:
    FixedlevelLoadState() = default;
    FixedlevelLoadState(const FixedlevelLoadState&) = default;

    SceneList _scnTargetLevel;

    std::string GetLevelToLoad() const override { return _scnTargetLevel.SceneName; }
};
