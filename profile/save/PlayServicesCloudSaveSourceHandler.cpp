/*
 * Keeps one profile save in memory and moves it to and from a cloud saved game through an opened
 * handle. Load opens if needed, reads, decodes and opens again; Save opens if needed, commits and
 * opens again, because a commit uses up the handle. An open can instead report a conflict, which
 * is settled here when a side cannot be decoded or both are the same, and otherwise waits for
 * ResolveActiveConflict. Waits end at a deadline, and serial numbers keep late answers from
 * changing the state of newer requests.
 */
#include "profile/save/PlayServicesCloudSaveSourceHandler.h"

#include "core/DateTime.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "profile/ProfileSave.h"
#include "profile/save/VelkorBackupHelper.h"
#include "profile/save/VelkorSaveUtils.h"

namespace {

using Self = Platform::Ref<PlayServicesCloudSaveSourceHandler>;

// Null stands for no usable save, whether the data was empty or did not decode; the callers then
// turn to the default or to the other side of a conflict.
std::shared_ptr<ProfileSave> Decode(const CloudSavedGames::Bytes& bytes) {
    if (bytes.empty()) return nullptr;
    return VelkorSaveUtils::DeserializeProfileSave(VelkorSaveUtils::Bytes2String(bytes));
}

std::string LocalNowText() {
    auto now = DateTime::FromTicks(Platform::Clock::LocalNowTicks(), DateTimeKind::Local);
    return now ? now->ToString() : std::string();
}

} // namespace

// Ends when done holds or AnswerSeconds of real time have passed, and does not say which, so the
// caller has to look at its own flag afterwards.
Platform::detail::WaitAwaiter PlayServicesCloudSaveSourceHandler::Answer(const std::function<bool()>& done) const {
    const double deadline = Platform::Time::RealtimeSinceStartup() + AnswerSeconds;
    std::function<bool()> answered = [done, deadline] {
        return done() || Platform::Time::RealtimeSinceStartup() >= deadline;
    };
    return Platform::Wait::Until(answered);
}

void PlayServicesCloudSaveSourceHandler::Open(CloudSavedGames::Resolution resolution, OnConflict onConflict) {
    _activeOnConflictCallback = std::move(onConflict);
    _openedMetaData = nullptr;
    // Each open takes a new number, so its answer is heard only if no later open or timeout has
    // raised the number since.
    const int serial = ++m_openSerial;
    if (!savedGames) {
        Cry("No saved games on this platform; the cloud save cannot be opened");
        m_opening = false;
        return;
    }
    // Set before the request is made: if the answer came within the call, setting the flag
    // afterwards would mark a finished open as pending.
    m_opening = true;
    Self self(this);
    savedGames->Open(
        kSavedGameName, resolution,
        [self, serial](CloudSavedGames::HandlePtr handle) {
            PlayServicesCloudSaveSourceHandler* handler = self.Get();
            if (!handler || serial != handler->m_openSerial) return;
            handler->m_opening = false;
            handler->_openedMetaData = std::move(handle);
            if (!handler->_openedMetaData) handler->Warn("The saved game {0} could not be opened", kSavedGameName);
        },
        [self, serial](CloudSavedGames::Conflict conflict) {
            PlayServicesCloudSaveSourceHandler* handler = self.Get();
            if (!handler || serial != handler->m_openSerial) return;
            // Cleared before the conflict is handled, because settling it at once opens the game
            // again, and that new open must stay marked as pending.
            handler->m_opening = false;
            handler->OnConflictReported(std::move(conflict));
        });
}

Platform::Routine PlayServicesCloudSaveSourceHandler::OpenAndWait(OnConflict onConflict) {
    Open(CloudSavedGames::Resolution::Manual, std::move(onConflict));
    Self self(this);
    // A conflict settled automatically starts a second open and sets m_opening again, so this wait
    // covers that open too.
    const std::function<bool()> opened = [self] { return !self.Get() || !self.Get()->m_opening; };
    co_await Answer(opened);
    if (m_opening) {
        // The platform gave no answer in time: the open counts as failed and a late answer is
        // ignored, so the caller goes on.
        m_opening = false;
        ++m_openSerial;
        Warn("The saved game {0} did not answer in time", kSavedGameName);
    }
}

void PlayServicesCloudSaveSourceHandler::Load(OnComplete onComplete, OnConflict onConflict,
                                              std::shared_ptr<ProfileSave> defaultSave) {
    if (!IsActiveAndEnabled()) {
        Warn("The cloud save source is not running; holding the default save");
        _activeProfileSave = std::move(defaultSave);
        if (onComplete) onComplete();
        return;
    }
    StartRoutine(LoadRoutine(std::move(onComplete), std::move(onConflict), std::move(defaultSave)));
}

Platform::Routine PlayServicesCloudSaveSourceHandler::LoadRoutine(OnComplete onComplete, OnConflict onConflict,
                                                                  std::shared_ptr<ProfileSave> defaultSave) {
    // Shared with the callback, because the answer may come after the routine has stopped waiting;
    // it then still has somewhere valid to write.
    auto read = std::make_shared<std::pair<bool, CloudSavedGames::Bytes>>(false, CloudSavedGames::Bytes{});
    auto answered = std::make_shared<bool>(false);
    if (!Usable()) co_await OpenAndWait(onConflict);
    // A held save lets the load go on despite a conflict. If the read is not made or gets no
    // answer, the pair stays false and empty, and FinishLoad starts from the default.
    const bool readIt = _activeProfileSave || !IsInConflict();
    if (readIt && Usable() && savedGames) {
        savedGames->Read(_openedMetaData, [read, answered](bool ok, CloudSavedGames::Bytes bytes) {
            *answered = true;
            read->first = ok;
            read->second = std::move(bytes);
        });
        const std::function<bool()> done = [answered] { return *answered; };
        co_await Answer(done);
    }
    if (readIt) FinishLoad(*read, onConflict, defaultSave);
    else {
        // A conflict waits and nothing is held: my version is taken and settles it.
        _activeProfileSave = _activeConflictUnmergedProfileSave;
        ResolveActiveConflict(_activeProfileSave, onConflict);
        if (!_activeProfileSave) _activeProfileSave = defaultSave;
    }
    if (onComplete) onComplete();
}

void PlayServicesCloudSaveSourceHandler::FinishLoad(const std::pair<bool, CloudSavedGames::Bytes>& read,
                                                    const OnConflict& onConflict,
                                                    const std::shared_ptr<ProfileSave>& defaultSave) {
    std::shared_ptr<ProfileSave> save;
    if (read.first && !read.second.empty()) {
        Inform("LOADED SOME DATA {0}", read.second.size());
        save = Decode(read.second);
    }
    if (!save) {
        Warn("Cloud save aint valid, using default");
        save = defaultSave;
    }
    if (save && VelkorBackupHelper::ShouldUseBackup(*save, VelkorBackupHelper::kGPGSBackup))
        if (auto backup = VelkorSaveUtils::DeserializeProfileSave(VelkorBackupHelper::ReadBackupData(VelkorBackupHelper::kGPGSBackup)))
            save = backup;
    _activeProfileSave = save;
    // The handle is dropped after the read and a new one is asked for, ready for the next commit.
    // Nothing waits for it here, so the load may complete before the open is answered.
    _openedMetaData = nullptr;
    Open(CloudSavedGames::Resolution::Manual, onConflict);
}

void PlayServicesCloudSaveSourceHandler::Save(OnComplete onComplete, OnConflict onConflict) {
    if (!IsActiveAndEnabled()) {
        Warn("The cloud save source is not running; nothing saved");
        if (onComplete) onComplete();
        return;
    }
    StartRoutine(SaveRoutine(std::move(onComplete), std::move(onConflict)));
}

Platform::Routine PlayServicesCloudSaveSourceHandler::SaveRoutine(OnComplete onComplete, OnConflict onConflict) {
    auto written = std::make_shared<bool>(false);
    if (!Usable()) co_await OpenAndWait(onConflict);
    const bool conflicting = IsInConflict();
    if (conflicting) Inform("save conflicting, not saving");
    else Inform("save not conflicting");
    // The flag means answered, not succeeded: a failed or late commit also leads to the new open
    // and to onComplete, which carries no result. The open is needed because Commit gave the
    // handle away.
    if (!conflicting && Commit([written](bool) { *written = true; })) {
        const std::function<bool()> done = [written] { return *written; };
        co_await Answer(done);
        co_await OpenAndWait(onConflict);
    }
    if (onComplete) onComplete();
}

// Commits nothing: it opens the saved game again and then completes, or completes at once when the
// component is not running.
void PlayServicesCloudSaveSourceHandler::SaveAfterPause(OnComplete onComplete, OnConflict onConflict) {
    if (!IsActiveAndEnabled()) {
        if (onComplete) onComplete();
        return;
    }
    StartRoutine(ReopenThenComplete(std::move(onComplete), std::move(onConflict)));
}

Platform::Routine PlayServicesCloudSaveSourceHandler::ReopenThenComplete(OnComplete onComplete, OnConflict onConflict) {
    co_await OpenAndWait(std::move(onConflict));
    if (onComplete) onComplete();
}

// True means the write was handed over and done will be called with its result when the answer
// comes. False means nothing was started and done is never called, so the caller must not wait for
// it.
bool PlayServicesCloudSaveSourceHandler::Commit(std::function<void(bool)> done) {
    const double now = Platform::Time::RealtimeSinceStartup();
    if (m_committing && now - m_commitStarted < AnswerSeconds) {
        // The save being written is left to finish, so the saved game stays whole.
        Inform("A save is being written; no other commit now");
        return false;
    }
    if (m_committing) Warn("The last commit got no answer; it counts as failed");
    if (!Usable() || !savedGames) {
        Warn("Invalid metadata state for save..");
        return false;
    }
    if (!_activeProfileSave) {
        Inform("No save held; nothing to commit");
        return false;
    }
    const std::string text = VelkorSaveUtils::SerializeProfileSave(*_activeProfileSave);
    // The disk backup is written before the cloud is asked, so it does not depend on the cloud's
    // answer.
    VelkorBackupHelper::BackupSaveToDisk(*_activeProfileSave, text, VelkorBackupHelper::kGPGSBackup);
    CloudSavedGames::HandlePtr handle = std::move(_openedMetaData);
    _openedMetaData = nullptr;
    m_committing = true;
    m_commitStarted = now;
    // When an unanswered commit has been given up, its late answer must not clear m_committing for
    // the newer one; its own done is still called.
    const int serial = ++m_commitSerial;
    Self self(this);
    savedGames->Commit(handle, VelkorSaveUtils::String2Bytes(text), "Saved game at " + LocalNowText(),
                       [self, serial, done = std::move(done)](bool ok) {
                           PlayServicesCloudSaveSourceHandler* handler = self.Get();
                           if (handler && serial == handler->m_commitSerial) {
                               handler->m_committing = false;
                               if (!ok) handler->Warn("The saved game could not be written");
                           }
                           if (done) done(ok);
                       });
    return true;
}

void PlayServicesCloudSaveSourceHandler::CommitNow() {
    if (IsInConflict()) {
        Inform("A conflict waits for the player; nothing committed");
        return;
    }
    Commit(nullptr);
}

void PlayServicesCloudSaveSourceHandler::OnConflictReported(CloudSavedGames::Conflict conflict) {
    Inform("ConflictHandler");
    Inform("ORIGINAL DATA? | {0}", conflict.theirsBytes.size());
    Inform("UNMERGED DATA? | {0}", conflict.mineBytes.size());
    _activeConflictResolver = std::move(conflict.choose);
    _activeConflictOriginalMetadata = std::move(conflict.theirs);
    _activeConflictUnmergedMetadata = std::move(conflict.mine);
    _activeConflictOriginalProfileSave = Decode(conflict.theirsBytes);
    _activeConflictUnmergedProfileSave = Decode(conflict.mineBytes);
    // Two undecodable sides also land here: mine is chosen with a null save, and the save already
    // held is kept.
    if (!_activeConflictOriginalProfileSave) {
        Inform("AUTO CONFLICT - MINE");
        ResolveActiveConflict(_activeConflictUnmergedProfileSave, _activeOnConflictCallback);
    } else if (!_activeConflictUnmergedProfileSave) {
        Inform("AUTO CONFLICT - THEIRS");
        ResolveActiveConflict(_activeConflictOriginalProfileSave, _activeOnConflictCallback);
    } else if (conflict.theirsBytes == conflict.mineBytes) {
        Inform("AUTO CONFLICT - THEIRS (SAME DATA)");
        ResolveActiveConflict(_activeConflictOriginalProfileSave, _activeOnConflictCallback);
    } else {
        Inform("CONFLICT - MANUAL");
        // The save in memory takes the place of my side, both for the callback and in the field
        // that ResolveActiveConflict compares with, so choosing it counts as mine.
        if (_activeProfileSave) _activeConflictUnmergedProfileSave = _activeProfileSave;
        if (_activeOnConflictCallback) _activeOnConflictCallback(_activeConflictUnmergedProfileSave, _activeConflictOriginalProfileSave);
    }
}

void PlayServicesCloudSaveSourceHandler::ResolveActiveConflict(std::shared_ptr<ProfileSave> resolveDecision,
                                                               OnConflict onConflict) {
    Inform("ResolveActiveConflict");
    // Compared by pointer, not by content: my object or null means mine, and any other save means
    // theirs. A merged save made as a new object thus settles on theirs and becomes the held save
    // for the commit that follows.
    const bool theirs = resolveDecision && resolveDecision != _activeConflictUnmergedProfileSave;
    CloudSavedGames::HandlePtr chosen = theirs ? _activeConflictOriginalMetadata : _activeConflictUnmergedMetadata;
    // The conflict is taken out of the fields before the resolver and Open run, because a new
    // conflict reported during either call would be wiped by clearing them afterwards.
    auto resolver = std::move(_activeConflictResolver);
    _activeConflictResolver = nullptr;
    _activeConflictOriginalMetadata = _activeConflictUnmergedMetadata = nullptr;
    _activeConflictOriginalProfileSave = _activeConflictUnmergedProfileSave = nullptr;
    _openedMetaData = nullptr;
    // The chosen version is what the next commit writes; committing the version held before
    // would overwrite the one the player kept.
    if (resolveDecision) _activeProfileSave = resolveDecision;
    if (resolver) resolver(chosen);
    else Warn("No conflict waits; the chosen save is held");
    Open(theirs ? CloudSavedGames::Resolution::KeepTheirs : CloudSavedGames::Resolution::KeepMine, onConflict);
    if (IsActiveAndEnabled()) StartRoutine(SaveOnceOpened());
}

Platform::Routine PlayServicesCloudSaveSourceHandler::SaveOnceOpened() {
    Self self(this);
    const std::function<bool()> opened = [self] { return !self.Get() || !self.Get()->m_opening; };
    co_await Answer(opened);
    Save(nullptr, _activeOnConflictCallback);
}

void PlayServicesCloudSaveSourceHandler::DeleteSave() {
    // Deleting needs the open handle, so it comes before the fields are cleared. Without a usable
    // handle only the disk backup and the held save are removed.
    if (Usable() && savedGames) savedGames->Delete(_openedMetaData);
    VelkorBackupHelper::DeleteBackup(VelkorBackupHelper::kGPGSBackup);
    _openedMetaData = nullptr;
    _activeProfileSave = nullptr;
}

void PlayServicesCloudSaveSourceHandler::ResetSave() {
    DeleteSave();
    Inform("Deleted google play games save");
}
