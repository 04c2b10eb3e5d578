#pragma once

#include "platform/engine/PerEngineStatic.h"
#include <cstdint>
#include <string>

#include "core/states/BaseState.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

class RootState;

namespace Platform::UI {
class ProgressBar;
}

// Shows the small "LoadingLong" scene, then loads a level in the background and changes to a
// target state. Entered through LoadScene::LoadLong.
class LoadingLongState : public BaseState {
    VEVOZER_STATE(LoadingLongState)

public:
    LoadingLongState() = default;
    LoadingLongState(const LoadingLongState& other);

    static constexpr const char* kLoadingSceneName = "LoadingLong";

    Platform::Ref<Platform::UI::ProgressBar> ProgressIndicator;

    virtual void PreLoadLevel() {}
    virtual void LoadStart() {}
    virtual void LoadUpdate() {}
    virtual void LoadEnd() {}

    // Time scale 1, then the base hook; starts a load handed over before the state was entered.
    void OnEnter() override;
    // Starts the long loader for the level and the state to change to afterwards.
    void LoadScene(std::string strTargetLevel, std::string strTargetState);

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    friend class LoadScene;

    Platform::Routine LoadLong(std::string level, std::string targetState);

    // A load handed over by LoadScene::LoadLong that waits for the state to be entered. It
    // belongs to one change request of one root and goes when that request is over, so a
    // superseded or stopped request never fires later.
    static void HoldPending(RootState& root, std::uint64_t request, std::string level, std::string state);
    static void ClearPending();
    static inline PerEngineStatic<struct LoadingLongStateSstrPendingLevel, std::string> s_strPendingLevel;
    static inline PerEngineStatic<struct LoadingLongStateSstrPendingState, std::string> s_strPendingState;
    static inline PerEngineStatic<struct LoadingLongStateSbPending, bool> s_bPending;
    static inline PerEngineStatic<struct LoadingLongStateSbInsideLoadLong, bool> s_bInsideLoadLong;
    static inline PerEngineStatic<struct LoadingLongStateSpendingRequest, std::uint64_t> s_pendingRequest;
    static inline PerEngineStatic<struct LoadingLongStatePendingRootTag, Platform::Ref<RootState>> s_pendingRoot;
};

// Entry point of long loads.
class LoadScene : public Platform::Component {
public:
    PLATFORM_CLONEABLE(LoadScene)
    LoadScene() = default;
    LoadScene(const LoadScene&) = default;

    // Changes to "LoadingLongState" and starts its loader with the two names. When that
    // change cannot complete at once (another change runs, or the state needs a scene
    // load), the load is kept and starts when the state is entered.
    static void LoadLong(const std::string& strLevelToLoad, const std::string& strStateToSwitchTo);
};
