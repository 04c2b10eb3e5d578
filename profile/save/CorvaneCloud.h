#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ComponentLogging.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "profile/LocalFileSaveStorage.h"
#include "profile/SaveStore.h"
#include "profile/save/NativeBackgroundSaver.h"

// The store of the game's save: always a local copy in the data folder and, while the player is
// signed in to the game services, the save server through the background-save plugin, whose
// replies come later as engine messages. It reports the conflicts the server finds, keeps a
// stored flag for progress made while signed out, and asks for a trip back to
// "SaveInitState" when the sign-in changes.
//
// Beyond the plain protocol: every server job carries a request id, so a reply reaches the job
// it answers; a job whose reply has not come after ServerReplyTimeout real seconds fails (a
// save is reported not done, a load falls back to the local copy) and later jobs work again.
// The local copy is kept in two generations with a checksum file (SaveGenerations): each write
// makes the copy it replaces the previous generation ("<local path>.bak"), and a local copy
// that does not match its checksum is never handed out as the save.
class CorvaneCloud : public ComponentLogging, public Nembi::SaveSystems::Full::ISaveStore {
public:
    using Bytes = Nembi::SaveSystems::Full::Bytes;
    using OnStoreComplete = Nembi::SaveSystems::Full::OnStoreComplete;
    using OnRetreiveComplete = Nembi::SaveSystems::Full::OnRetreiveComplete;

    static constexpr const char* kLastSaveStoredAsKey = "LastSaveStoredAs";
    static constexpr const char* kAnyUnauthenticatedProgressKey = "AnyUnauthenticatedProgress";

    // The plugin's reply bodies: JSON objects of string members. Read gives none for a body
    // that is empty or not a JSON object; absent or non-text members read as "".
    struct ServerSaveResponse {
        std::string status;
        std::string conflictMine;
        std::string conflictServer;
        std::string requestId;
        static std::optional<ServerSaveResponse> Read(std::string_view body);
    };
    struct ServerLoadResponse {
        std::string status;
        std::string saveData;
        std::string requestId;
        static std::optional<ServerLoadResponse> Read(std::string_view body);
    };

    std::string ServerURL = "local";
    std::string RelativeLocalSavePath = "/Save.dat";
    float ServerReplyTimeout = 30.0f;

    void Configure();

    bool IsBusy() const override { return _isBusy || _needsReconfigure; }
    bool IsSaving() const { return _isBusy; }
    bool IsInConflict() const override { return _isConflicting; }
    bool NeedsReconfigure() const { return _needsReconfigure; }
    bool IsConfiguredSignedIn() const { return _wasAuthenticated; }

    void Store(std::optional<Bytes> data, OnStoreComplete onComplete) override;
    void ResolveActiveConflict(std::optional<Bytes> mergedData, OnStoreComplete onComplete) override;
    void Retreive(OnRetreiveComplete onComplete) override;
    void CleanUp() override {}

    // The plugin's replies, each with its JSON body.
    void StoreResult(std::string_view result);
    void RetreiveResult(std::string_view result);

    bool HasAnyUnauthneticatedProgress() const { return AnyUnauthenticatedProgress(); }
    std::optional<Bytes> GetUnauthenticatedProgress() const { return ReadLocalCopy(); }
    void ClearUnauthenticatedProgress() { SetAnyUnauthenticatedProgress(false); }

    // "GPG_" followed by the game services' user id.
    std::string GetID() const;
    std::string LastSaveStoredAs() const;
    void SetLastSaveStoredAs(std::string_view value);
    bool AnyUnauthenticatedProgress() const;
    void SetAnyUnauthenticatedProgress(bool value);

    // ---- Copies on the device and where the last load came from ----
    enum class Source { None, Local, Backup, Server };
    std::string LocalSavePath() const;
    std::string BackupSavePath() const;
    // The generations with how they check against the checksum file.
    Nembi::SaveSystems::Full::SaveGenerations::Copy LocalCopy() const;
    Nembi::SaveSystems::Full::SaveGenerations::Copy BackupCopy() const;
    // Their bytes when they check out (or are from a build without checksums).
    std::optional<Bytes> ReadLocalCopy() const;
    std::optional<Bytes> ReadBackupCopy() const;
    Source LastRetreiveSource() const { return _lastSource; }
    // The last Retreive asked the server (whatever it answered).
    bool LastRetreiveAskedServer() const { return _lastAskedServer; }
    // A load from the server alone (no local fallback); signed in at configuration only, else
    // it completes at once with no data. For a start whose local copies cannot be read.
    void RetreiveFromServer(OnRetreiveComplete onComplete);

    NativeBackgroundSaver* BackgroundSaver() const { return _backgroundSaver.Get(); }
    // Raised when a server job gives up waiting, with "StoreResult" or "RetreiveResult".
    Platform::Event<const std::string&> OnServerTimeout;

    bool OnMessage(std::string_view name, std::string_view argument) override;

protected:
    void OnUpdate() override;

private:
    enum class JobKind { Store, Resolve, Retreive, ServerOnly };
    struct Job {
        std::int64_t id = 0;
        JobKind kind = JobKind::Store;
        OnStoreComplete store;
        OnRetreiveComplete retreive;
        double deadline = 0.0;
    };

    std::int64_t StartJob(JobKind kind, OnStoreComplete store, OnRetreiveComplete retreive);
    // The job a reply answers: by its request id, else the oldest of its kinds.
    std::optional<Job> TakeJob(const std::string& requestId, bool storeReply);
    Nembi::SaveSystems::Full::StoreOperationResult WriteLocalCopies(const Bytes& data);
    Nembi::SaveSystems::Full::RetreiveOperationResult LocalResult();
    void CheckTimeouts();
    void CheckSignIn();
    void OnReconfigureAllowed();

    Nembi::SaveSystems::Full::LocalFileSaveStorage _localBackup;
    Platform::Ref<NativeBackgroundSaver> _backgroundSaver;
    std::vector<Job> _jobs;
    std::int64_t _nextRequestId = 1;
    bool _isBusy = false;
    bool _isConflicting = false;
    std::string _initializedID;
    bool _wasAuthenticated = false;
    bool _needsReconfigure = true;
    Source _lastSource = Source::None;
    bool _lastAskedServer = false;
};
