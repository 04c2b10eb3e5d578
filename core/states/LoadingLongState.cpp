#include "core/states/LoadingLongState.h"

#include "core/states/RootState.h"
#include "core/states/States.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"
#include "platform/ui/ProgressBar.h"

LoadingLongState::LoadingLongState(const LoadingLongState& other)
    : BaseState(other), ProgressIndicator(other.ProgressIndicator)
{
}

void LoadingLongState::RemapReferences(const Platform::CloneMap& map)
{
    BaseState::RemapReferences(map);
    ProgressIndicator = map.Remap(ProgressIndicator);
}

void LoadingLongState::OnEnter()
{
    Platform::Time::SetTimeScale(1.0f);
    BaseState::OnEnter();
    if (s_bPending && !s_bInsideLoadLong) {
        s_bPending = false;
        LoadScene(std::move(s_strPendingLevel), std::move(s_strPendingState));
    }
}

void LoadingLongState::LoadScene(std::string strTargetLevel, std::string strTargetState)
{
    StartRoutine(LoadLong(std::move(strTargetLevel), std::move(strTargetState)));
}

Platform::Routine LoadingLongState::LoadLong(std::string level, std::string targetState)
{
    // Collector latency and loading priority have no meaning here.
    PreLoadLevel();
    Platform::Log::Info("Loading level " + level + ".", &Object());
    Platform::AsyncOperation loading = Platform::Scenes::LoadAsync(kLoadingSceneName, Platform::LoadMode::Single);
    co_await Platform::Wait::Seconds(0.0);
    while (!loading.IsDone()) {
        Platform::Log::Info("doing a wait", &Object());
        co_await Platform::Wait::NextFrame();
    }

    LoadStart();
    Platform::AsyncOperation load = Platform::Scenes::LoadAsync(level, Platform::LoadMode::Single);
    while (true) {
        const bool done = load.IsDone();
        if (auto* bar = ProgressIndicator.Get())
            bar->SetValue(done ? 1.0f : load.Progress());
        co_await Platform::Wait::NextFrame();
        if (done)
            break;
    }
    LoadUpdate();
    LoadEnd();
    Platform::Log::Info("Loading complete.", &Object());
    co_await Platform::Wait::Seconds(0.0);
    States::ChangeState(targetState);
}

void LoadScene::LoadLong(const std::string& strLevelToLoad, const std::string& strStateToSwitchTo)
{
    if (LoadingLongState::s_bPending)
        Platform::Log::Warning("[LoadScene] the waiting long load of " + LoadingLongState::s_strPendingLevel +
                               " is replaced by " + strLevelToLoad);
    LoadingLongState::s_strPendingLevel = strLevelToLoad;
    LoadingLongState::s_strPendingState = strStateToSwitchTo;
    LoadingLongState::s_bPending = true;

    LoadingLongState::s_bInsideLoadLong = true;
    States::ChangeState(LoadingLongState::StaticStateClassName());
    LoadingLongState::s_bInsideLoadLong = false;

    if (auto* state = dynamic_cast<LoadingLongState*>(States::current())) {
        LoadingLongState::s_bPending = false;
        state->LoadScene(std::move(LoadingLongState::s_strPendingLevel),
                         std::move(LoadingLongState::s_strPendingState));
        return;
    }
    RootState* r = States::root();
    if (r == nullptr || !r->HasStateNamed(LoadingLongState::StaticStateClassName())) {
        LoadingLongState::s_bPending = false;
        Platform::Log::Error("[LoadScene] no LoadingLongState in the state tree; the load of " + strLevelToLoad +
                             " is dropped");
        return;
    }
    Platform::Log::Warning("[LoadScene] LoadingLongState is not current yet; the load of " + strLevelToLoad +
                           " starts when it is entered");
}
