/*
 * Loads a level behind a small loading scene, then changes to a target state. LoadScene::LoadLong
 * stores both names with HoldPending and asks for the change to LoadingLongState. If that change
 * completes inside the call, LoadLong starts the loader itself; otherwise OnEnter picks the names
 * up later. If the request ends without either, the RequestEnded listener discards them. The
 * instances share one slot for a held load, so a newer load replaces an older one.
 */
#include "core/states/LoadingLongState.h"

#include "core/states/RootState.h"
#include "core/states/States.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"
#include "platform/ui/ProgressBar.h"

namespace {

void LogDropped(const std::string& level)
{
    Platform::Log::Info("[LoadScene] the change to LoadingLongState is over; the waiting load of " + level +
                        " is dropped");
}

} // namespace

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
    // While s_bInsideLoadLong is set, LoadScene::LoadLong starts the loader after the change
    // returns; without this test the level would be loaded twice.
    if (s_bPending && !s_bInsideLoadLong) {
        // The names are taken out before ClearPending empties them. The slot is empty before the
        // request ends, so the RequestEnded listener reports no drop.
        std::string level = std::move(s_strPendingLevel);
        std::string state = std::move(s_strPendingState);
        ClearPending();
        LoadScene(std::move(level), std::move(state));
    }
}

void LoadingLongState::HoldPending(RootState& root, std::uint64_t request, std::string level, std::string state)
{
    ClearPending();
    s_strPendingLevel = std::move(level);
    s_strPendingState = std::move(state);
    s_bPending = true;
    s_pendingRequest = request;
    s_pendingRoot = Platform::Ref<RootState>(&root);
    root.RequestEnded.Subscribe(&s_pendingRequest, [](std::uint64_t ended) {
        // The root raises this event for its other requests too, so the number decides. Inside
        // LoadLong the drop is logged there, after the change returns.
        if (s_bPending && ended == s_pendingRequest) {
            if (!s_bInsideLoadLong)
                LogDropped(s_strPendingLevel);
            ClearPending();
        }
    });
}

void LoadingLongState::ClearPending()
{
    if (RootState* root = s_pendingRoot->Get())
        root->RequestEnded.Unsubscribe(&s_pendingRequest);
    s_pendingRoot = nullptr;
    s_pendingRequest = 0;
    s_bPending = false;
    s_strPendingLevel->clear();
    s_strPendingState->clear();
}

void LoadingLongState::LoadScene(std::string strTargetLevel, std::string strTargetState)
{
    StartRoutine(LoadLong(std::move(strTargetLevel), std::move(strTargetState)));
}

// The names are taken by value because the routine outlives the call that starts it; references
// could dangle after a co_await.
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
        // Read once per pass, so the bar shows 1 for a frame before the loop ends: progress 0.4,
        // 0.9, then done gives 0.4, 0.9, 1.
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
        Platform::Log::Warning("[LoadScene] the waiting long load of " + LoadingLongState::s_strPendingLevel.get() +
                               " is replaced by " + strLevelToLoad);
    RootState* r = States::root();
    // ChangeState refuses an unknown name without using up a number, so a load held for it would
    // be tied to the next, unrelated request.
    if (r == nullptr || !r->HasStateNamed(LoadingLongState::StaticStateClassName())) {
        LoadingLongState::ClearPending();
        Platform::Log::Error("[LoadScene] no LoadingLongState in the state tree; the load of " + strLevelToLoad +
                             " is dropped");
        return;
    }
    // Held before asking, under the number the request is about to get: the change may end
    // inside the call.
    LoadingLongState::HoldPending(*r, r->LastRequest() + 1, strLevelToLoad, strStateToSwitchTo);
    LoadingLongState::s_bInsideLoadLong = true;
    States::ChangeState(LoadingLongState::StaticStateClassName());
    LoadingLongState::s_bInsideLoadLong = false;

    // Also reached when LoadingLongState was current already: the change then ends at once without
    // OnEnter, and the loader starts here.
    if (auto* state = dynamic_cast<LoadingLongState*>(States::current())) {
        LoadingLongState::ClearPending();
        state->LoadScene(strLevelToLoad, strStateToSwitchTo);
        return;
    }
    if (LoadingLongState::s_bPending)
        Platform::Log::Warning("[LoadScene] LoadingLongState is not current yet; the load of " + strLevelToLoad +
                               " starts when it is entered");
    else
        LogDropped(strLevelToLoad);
}
