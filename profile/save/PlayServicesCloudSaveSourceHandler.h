#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Routine.h"
#include "profile/save/CloudSavedGames.h"
#include "profile/save/SaveSourceHandler.h"

// The save source of the platform's saved game "VelkorSaveData": the held save as the record's
// JSON text, backed up to "/GPGSBackup.dat" at each commit. Two versions met on opening wait
// for the player unless one cannot be read or both are the same text. While a conflict waits
// nothing is committed; a commit never starts while another is being written, and a platform
// that does not answer within AnswerSeconds (real time) counts as failed, so no routine waits
// forever.
class PlayServicesCloudSaveSourceHandler : public SaveSourceHandlerComponent {
public:
    PLATFORM_CLONEABLE(PlayServicesCloudSaveSourceHandler)
    PlayServicesCloudSaveSourceHandler() = default;
    PlayServicesCloudSaveSourceHandler(const PlayServicesCloudSaveSourceHandler& other)
        : SaveSourceHandlerComponent(other), savedGames(other.savedGames), AnswerSeconds(other.AnswerSeconds) {}

    static constexpr const char* kSavedGameName = "VelkorSaveData";

    CloudSavedGames* savedGames = nullptr; // the platform's; none: every call fails
    float AnswerSeconds = 30.0f;

    SaveSource Source() const override { return SaveSource::Cloud; }
    void SaveBeforePause() override { CommitNow(); }
    void SaveBeforeQuit() override { CommitNow(); }
    void SaveAfterPause(OnComplete onComplete, OnConflict onConflict) override;
    void Save(OnComplete onComplete, OnConflict onConflict) override;
    void Load(OnComplete onComplete, OnConflict onConflict, std::shared_ptr<ProfileSave> defaultSave) override;
    std::shared_ptr<ProfileSave> GetActiveProfileSave() const override { return _activeProfileSave; }
    void SetActiveProfileSave(std::shared_ptr<ProfileSave> save) { _activeProfileSave = std::move(save); }
    bool HasSave() const { return _activeProfileSave != nullptr; }
    void ResolveActiveConflict(std::shared_ptr<ProfileSave> resolveDecision, OnConflict onConflict) override;
    bool IsInConflict() const override { return static_cast<bool>(_activeConflictResolver); }
    void DeleteSave() override;
    void ResetSave() override;

    bool IsCommitting() const { return m_committing; }

private:
    bool Usable() const { return _openedMetaData && _openedMetaData->IsOpen(); }
    // Opens "VelkorSaveData"; the answer (a handle, none, or a conflict) ends the wait.
    void Open(CloudSavedGames::Resolution resolution, OnConflict onConflict);
    Platform::Routine OpenAndWait(OnConflict onConflict);
    Platform::Routine LoadRoutine(OnComplete onComplete, OnConflict onConflict, std::shared_ptr<ProfileSave> defaultSave);
    void FinishLoad(const std::pair<bool, CloudSavedGames::Bytes>& read, const OnConflict& onConflict,
                    const std::shared_ptr<ProfileSave>& defaultSave);
    Platform::Routine SaveRoutine(OnComplete onComplete, OnConflict onConflict);
    Platform::Routine ReopenThenComplete(OnComplete onComplete, OnConflict onConflict);
    Platform::Routine SaveOnceOpened();
    // The held save's text as the backup and the saved game's new version; done(true) once
    // written. False (nothing started) without a save or while another commit is running.
    bool Commit(std::function<void(bool)> done);
    void CommitNow();
    void OnConflictReported(CloudSavedGames::Conflict conflict);
    // A routine wait that ends when `done` holds or the platform's time is up. Callers pass a
    // named function: a temporary kept across the suspension is destroyed twice when the
    // routine is stopped there.
    Platform::detail::WaitAwaiter Answer(const std::function<bool()>& done) const;

    CloudSavedGames::HandlePtr _openedMetaData;
    std::shared_ptr<ProfileSave> _activeProfileSave;
    std::function<void(CloudSavedGames::HandlePtr)> _activeConflictResolver;
    CloudSavedGames::HandlePtr _activeConflictOriginalMetadata, _activeConflictUnmergedMetadata;
    std::shared_ptr<ProfileSave> _activeConflictOriginalProfileSave, _activeConflictUnmergedProfileSave;
    OnConflict _activeOnConflictCallback;

    bool m_opening = false;  // an open has been asked and not answered
    bool m_committing = false;
    double m_commitStarted = 0.0; // real time
    int m_commitSerial = 0;       // the answer of a commit given up does not end a later one
    int m_openSerial = 0;    // answers of an open that was given up are ignored
};
