/*
 * Carries a save conflict from its report to the player's choice. BeginConflict keeps the two
 * copies and the callback and starts the watcher routine on the host; when the watcher finds a
 * suitable moment, OnResolutionAllowed hands the copies to the conflict screen. The screen's
 * answer reaches OnCurrentConflictResolve, which passes it to the callback once no save is
 * running. Routines and the screen hold only weak pointers, so the resolver must be owned by a
 * shared_ptr and stays alive only through its owner.
 */
#include "profile/save/QVConflictResolver.h"

#include <algorithm>
#include <cctype>

#include "core/ObjectLogging.h"
#include "platform/engine/Component.h"
#include "platform/engine/Scenes.h"
#include "profile/ProfileSave.h"
#include "profile/save/ConflictScreenCopies.h"
#include "profile/save/SaveFlow.h"
#include "profile/save/VelkorSaveSystem.h"

namespace Wait = Platform::Wait;

namespace {

void Say(std::string_view text)
{
    LoggingDetail::Write(Platform::LogLevel::Info, LoggingDetail::Prefix("QVConflictResolver", ""), text, {}, nullptr);
}

// Matches "loading" anywhere in the scene name in any letter case. The unsigned char parameter
// matters because tolower is undefined for negative values.
bool ActiveSceneIsLoading()
{
    std::string scene = Platform::Scenes::ActiveSceneName();
    std::transform(scene.begin(), scene.end(), scene.begin(), [](unsigned char c) { return std::tolower(c); });
    return scene.find("loading") != std::string::npos;
}

} // namespace

QVConflictResolver::QVConflictResolver(Platform::Component* host) : m_host(host) {}

Platform::Component* QVConflictResolver::Host() const
{
    if (m_host)
        return m_host.Get();
    return VelkorSaveSystem::Instance();
}

void QVConflictResolver::BeginConflict(std::vector<std::shared_ptr<ProfileSave>> conflictingSaves,
                                       OnConflictResolved onConflictResolved)
{
    // Nulls stand for unreadable copies and go first, so the size checks count readable ones only:
    // {null, B} becomes {B} and is taken without asking.
    std::erase(conflictingSaves, nullptr);
    if (conflictingSaves.empty()) {
        Cry("No readable copy in the conflict; nothing to choose from");
        return;
    }
    if (conflictingSaves.size() == 1) {
        Warn("Only one copy in the conflict can be read; keeping it");
        if (onConflictResolved)
            onConflictResolved(conflictingSaves.front(), [](Nembi::SaveSystems::Full::SaveSystemOperationResult) {});
        return;
    }
    CurrentMine = conflictingSaves[0];
    CurrentTheirs = conflictingSaves[1];
    ToCallOnceResolved = std::move(onConflictResolved);
    m_open = true;
    Platform::Component* host = Host();
    if (!host) {
        Cry("No save system to wait on; the conflict cannot be shown");
        return;
    }
    std::weak_ptr<QVConflictResolver> weak = weak_from_this();
    host->StartRoutine(ConflictResolutionOpertunityWatcher([weak] {
        if (auto self = weak.lock())
            self->OnResolutionAllowed();
    }));
}

Platform::Routine QVConflictResolver::ConflictResolutionOpertunityWatcher(std::function<void()> onResolutionAllowed)
{
    Say("Waiting for appropriate time to show a conflict dialog...");
    Say("Initial state: " + SaveFlow::CurrentStateText());
    Say("Initial scene: " + Platform::Scenes::ActiveSceneName());
    Say("Waiting for state to finish changing");
    // The waits run one after another, and a condition that has passed is not checked again later.
    co_await Wait::While([] { return SaveFlow::IsStateChanging(); });

    Say("Waiting until we are out of long loading state...");
    co_await Wait::While([] { return !SaveFlow::HasCurrentState() || SaveFlow::CurrentStateIs("LoadingLongState"); });

    Say("Waiting until we are out of loading scene...");
    Say("Current scene: " + Platform::Scenes::ActiveSceneName());
    co_await Wait::While([] { return ActiveSceneIsLoading(); });

    // The scene is looked at once here, and that decides which state must be left. Having no
    // current state counts as not ready in both branches.
    if (Platform::Scenes::ActiveSceneName() != "Garage") {
        Say("Waiting until we are out of the in game state...");
        Say("Current state: " + SaveFlow::CurrentStateText());
        co_await Wait::While([] { return !SaveFlow::HasCurrentState() || SaveFlow::CurrentStateIs("InGameState"); });
    } else {
        Say("Waiting until we are out of garage base state...");
        Say("Current state: " + SaveFlow::CurrentStateText());
        co_await Wait::While(
            [] { return !SaveFlow::HasCurrentState() || SaveFlow::CurrentStateIs("GarageBaseState"); });
    }

    for (int frame = 0; frame < 3; ++frame)
        co_await Wait::NextFrame();

    Say("Ready to show a conflict dialog!");
    if (onResolutionAllowed) {
        Say("Calling resolution allowed conflict");
        onResolutionAllowed();
    }
}

void QVConflictResolver::OnResolutionAllowed()
{
    // The copies are set before the state change, so code that runs on entering the state already
    // finds this conflict's pair.
    ConflictScreenCopies::CurrentMine = CurrentMine;
    ConflictScreenCopies::CurrentTheirsOnline = CurrentTheirs;
    SaveFlow::ChangeState("ConflictResolutionState");
    std::weak_ptr<QVConflictResolver> weak = weak_from_this();
    ConflictScreenCopies::CallOnceDone = [weak](std::shared_ptr<ProfileSave> selected) {
        if (auto self = weak.lock())
            self->OnCurrentConflictResolve(std::move(selected));
    };
}

void QVConflictResolver::OnCurrentConflictResolve(std::shared_ptr<ProfileSave> selectedSave)
{
    // Nothing is cleared here, so the callback and both copies remain and a later choice can still
    // settle the conflict.
    if (!selectedSave) {
        Cry("No copy was chosen; the conflict stays open");
        return;
    }
    auto handOn = [weak = weak_from_this(), selectedSave] {
        auto self = weak.lock();
        if (!self || !self->ToCallOnceResolved)
            return;
        // The callback is taken out and the state cleared before the call, so a second choice
        // finds no callback and does nothing, and a conflict begun from inside the call is not
        // wiped afterwards. The explicit nullptr is needed because a moved-from std::function has
        // an unspecified content.
        auto resolved = std::move(self->ToCallOnceResolved);
        self->ToCallOnceResolved = nullptr;
        self->CurrentMine.reset();
        self->CurrentTheirs.reset();
        self->m_open = false;
        resolved(selectedSave, [](Nembi::SaveSystems::Full::SaveSystemOperationResult result) {
            Say(std::string("Conflict resolved with server - ") + (result.WasSuccessful ? "True" : "False"));
        });
    };
    VelkorSaveSystem* saves = VelkorSaveSystem::Instance();
    Platform::Component* host = Host();
    if (!saves || !saves->IsSaving() || !host) {
        handOn();
        return;
    }
    Inform("A save is on its way to the server; the choice follows its answer");
    Platform::Ref<VelkorSaveSystem> system(saves);
    // The lambda captures nothing and takes its data as parameters, which are kept in the
    // coroutine's frame; captures would die with the temporary lambda at the first suspension. If
    // the save system goes away, the wait ends and the choice is still handed on.
    host->StartRoutine([](Platform::Ref<VelkorSaveSystem> system, std::function<void()> handOn) -> Platform::Routine {
        // Named apart from the co_await: g++ 12 destroys a capturing lambda made inside one twice.
        auto saved = [system] { return !system || !system->IsSaving(); };
        co_await Wait::Until(saved);
        handOn();
    }(system, std::move(handOn)));
}
