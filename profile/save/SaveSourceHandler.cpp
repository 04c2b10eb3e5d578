/*
 * Routes the profile's local saves into the save system and holds back those that cannot start
 * yet. Every save request goes through SaveNow, which either starts a write or refuses; m_writing
 * marks a write of this handler in progress, and m_pending remembers a refused one. SaveAfterPause
 * and SaveWhenIdle pick up that remembered request later. Load reads no file itself: it takes the
 * profile the save system already holds, so the save system has to have loaded first.
 */
#include "profile/save/SaveSourceHandler.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/SceneObject.h"
#include "profile/LocalFileSaveStorage.h"
#include "profile/ProfileSave.h"
#include "profile/save/VelkorSaveSystem.h"

void SaveSourceHandlerComponent::CleanUp() { Platform::SceneObject::Destroy(this); }

// A handler already in the scene wins whatever its source is; the local one is only the fallback.
// Null without an engine or when the object cannot be created.
ISaveSourceHandler* SaveSourceHandlerComponent::Current() {
    if (!Platform::Engine::Current()) return nullptr;
    if (auto* found = Platform::SceneObject::FindObjectOfType<SaveSourceHandlerComponent>(true)) return found;
    auto object = Platform::SceneObject::Create("SaveSourceHandler");
    if (!object) return nullptr;
    Platform::SceneObject::KeepAcrossLoads(object.get());
    return object->AddComponent<LocalSaveSourceHandler>().get();
}

bool LocalSaveSourceHandler::SaveNow(const char* why, bool keepPending, std::function<void(bool)> done) {
    VelkorSaveSystem* system = VelkorSaveSystem::Instance();
    // This refusal leaves m_pending as it was: with no loaded profile there is nothing worth
    // retrying.
    if (!system || !system->IsInitialized() || !VelkorSaveSystem::ActiveSaveFile()) {
        if (done) done(false);
        return false;
    }
    if (m_writing || system->IsBusy() || system->IsInConflict()) {
        // Another save is being written (or waits for the player): it is left to finish, and
        // the file it writes stays whole.
        Inform("A save is being written; no {0} save now", why);
        if (keepPending) m_pending = true;
        if (done) done(false);
        return false;
    }
    // Both flags change before SaveData, so a callback that runs inside that call finally leaves
    // m_writing false. The live profile is written whole, so this save also covers an earlier
    // pending request.
    m_writing = true;
    m_pending = false;
    // The handler may be destroyed while the save runs; done is still called with the result then.
    Platform::Ref<LocalSaveSourceHandler> self(this);
    system->SaveData([self, done](Nembi::SaveSystems::Full::SaveSystemOperationResult result) {
        if (LocalSaveSourceHandler* handler = self.Get()) handler->m_writing = false;
        if (done) done(result.WasSuccessful);
    });
    return true;
}

void LocalSaveSourceHandler::SaveBeforePause() { SaveNow("pause", true); }

void LocalSaveSourceHandler::SaveBeforeQuit() {
    // No frame runs after a quit: a save that cannot start now is not made; the last one
    // written stays the save.
    SaveNow("quit", false);
}

void LocalSaveSourceHandler::SaveAfterPause(OnComplete onComplete, OnConflict onConflict) {
    if (!m_pending) {
        if (onComplete) onComplete();
        return;
    }
    Save(std::move(onComplete), std::move(onConflict));
}

void LocalSaveSourceHandler::Save(OnComplete onComplete, OnConflict) {
    // Conflicts of the local store go to the save system's own resolution.
    if (SaveNow("requested", true, [onComplete](bool) {
            if (onComplete) onComplete();
        }))
        return;
    if (m_pending && IsActiveAndEnabled()) StartRoutine(SaveWhenIdle(std::move(onComplete)));
    else if (onComplete) onComplete();
}

Platform::Routine LocalSaveSourceHandler::SaveWhenIdle(OnComplete onComplete) {
    Platform::Ref<LocalSaveSourceHandler> self(this);
    // A missing save system counts as idle too, so the wait ends and SaveNow refuses, instead of
    // the routine waiting forever.
    std::function<bool()> idle = [self] {
        LocalSaveSourceHandler* handler = self.Get();
        VelkorSaveSystem* system = VelkorSaveSystem::Instance();
        return !handler || !system || (!handler->m_writing && !system->IsBusy() && !system->IsInConflict());
    };
    co_await Platform::Wait::Until(idle);
    if (!SaveNow("delayed", true, [onComplete](bool) {
            if (onComplete) onComplete();
        }))
        if (onComplete) onComplete();
}

void LocalSaveSourceHandler::Load(OnComplete onComplete, OnConflict, std::shared_ptr<ProfileSave> defaultSave) {
    _activeProfileSave = VelkorSaveSystem::ActiveSaveFile();
    if (!_activeProfileSave) {
        Inform("No local save loaded, using default save");
        // The default is used only when the save system holds no profile.
        _activeProfileSave = std::move(defaultSave);
    }
    if (onComplete) onComplete();
}

std::shared_ptr<ProfileSave> LocalSaveSourceHandler::GetActiveProfileSave() const {
    return _activeProfileSave ? _activeProfileSave : VelkorSaveSystem::ActiveSaveFile();
}

void LocalSaveSourceHandler::ResolveActiveConflict(std::shared_ptr<ProfileSave> resolveDecision, OnConflict) {
    if (!resolveDecision) return;
    _activeProfileSave = resolveDecision;
    VelkorSaveSystem* system = VelkorSaveSystem::Instance();
    if (system && system->IsInitialized() && !system->IsBusy() && !system->IsInConflict())
        system->OverrideSave(std::move(resolveDecision), [](Nembi::SaveSystems::Full::SaveSystemOperationResult) {});
    else Warn("The save system cannot take the chosen save now");
}

bool LocalSaveSourceHandler::IsInConflict() const {
    VelkorSaveSystem* system = VelkorSaveSystem::Instance();
    return system && system->IsInConflict();
}

void LocalSaveSourceHandler::DeleteSave() {
    const Nembi::SaveSystems::Full::LocalFileSaveStorage storage;
    const auto generations = storage.Generations();
    // The previous generation has to go with the current file, because a load that finds no
    // current copy falls back to it.
    for (const std::string& path : {generations.CurrentPath(), generations.PreviousPath(), generations.SumPath()})
        if (Platform::Files::Exists(path)) Platform::Files::Delete(path);
    _activeProfileSave = nullptr;
    // Otherwise SaveAfterPause would write the deleted save back.
    m_pending = false;
}

void LocalSaveSourceHandler::ResetSave() {
    DeleteSave();
    Inform("Deleted local save");
}
