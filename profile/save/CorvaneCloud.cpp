/*
 * Keeps saves in a local file with a previous generation and, when signed in, also sends them to
 * the save server through a background saver. Each server request is a job with an id and a
 * deadline; a reply arrives as a named message, is matched to its job by id and kind, and ends it
 * through its callback, while the update ends jobs whose deadline has passed. Two stored settings,
 * the id last saved under and whether progress was made signed out, help decide if a load asks the
 * server. A changed sign-in leads back to the save initialisation.
 */
#include "profile/save/CorvaneCloud.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/Base64.h"
#include "platform/engine/Files.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"
#include "platform/services/BackgroundSavePlugin.h"
#include "platform/services/GameServices.h"
#include "profile/save/QVConflictResolver.h"
#include "profile/save/SaveFlow.h"

using Nembi::SaveSystems::Full::RetreiveOperationResult;
using Nembi::SaveSystems::Full::SaveGenerations;
using Nembi::SaveSystems::Full::StoreOperationResult;
using Platform::StoredSettings;

namespace {

// A member that is absent and one that is not a string both read as empty, so a requestId sent as
// the number 12 counts as no id; "12" in quotes is needed.
std::string Member(const nlohmann::json& body, const char* name)
{
    const auto it = body.find(name);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A null value means "no usable reply". Arrays and bare values end up there too, so the readers
// can look up members without checking the type again.
nlohmann::json ParseBody(std::string_view text)
{
    if (text.empty())
        return nlohmann::json();
    auto body = Platform::JsonText::Parse(text);
    return body.is_object() ? body : nlohmann::json();
}

} // namespace

std::optional<CorvaneCloud::ServerSaveResponse> CorvaneCloud::ServerSaveResponse::Read(std::string_view text)
{
    const nlohmann::json body = ParseBody(text);
    if (body.is_null())
        return std::nullopt;
    return ServerSaveResponse{Member(body, "status"), Member(body, "conflictMine"), Member(body, "conflictServer"),
                              Member(body, "requestId")};
}

std::optional<CorvaneCloud::ServerLoadResponse> CorvaneCloud::ServerLoadResponse::Read(std::string_view text)
{
    const nlohmann::json body = ParseBody(text);
    if (body.is_null())
        return std::nullopt;
    return ServerLoadResponse{Member(body, "status"), Member(body, "saveData"), Member(body, "requestId")};
}

std::string CorvaneCloud::GetID() const { return "GPG_" + Platform::GameServices::UserId(); }

// With nothing stored yet the current id is the default, so a first start does not look like a
// change of player to Retreive.
std::string CorvaneCloud::LastSaveStoredAs() const { return StoredSettings::GetString(kLastSaveStoredAsKey, GetID()); }

void CorvaneCloud::SetLastSaveStoredAs(std::string_view value)
{
    StoredSettings::SetString(kLastSaveStoredAsKey, value);
    // Only the first half of the value is logged: 10 characters show as 5.
    Inform("LSA? {0}", std::string(value.substr(0, value.size() / 2)));
}

bool CorvaneCloud::AnyUnauthenticatedProgress() const
{
    return StoredSettings::GetInt(kAnyUnauthenticatedProgressKey, 0) == 1;
}

void CorvaneCloud::SetAnyUnauthenticatedProgress(bool value)
{
    StoredSettings::SetInt(kAnyUnauthenticatedProgressKey, value ? 1 : 0);
    Inform("AP? {0}", value ? "True" : "False");
}

std::string CorvaneCloud::LocalSavePath() const { return _localBackup.FullSavePath(); }
std::string CorvaneCloud::BackupSavePath() const { return _localBackup.Generations().PreviousPath(); }

SaveGenerations::Copy CorvaneCloud::LocalCopy() const { return _localBackup.Generations().ReadCurrent(); }
SaveGenerations::Copy CorvaneCloud::BackupCopy() const { return _localBackup.Generations().ReadPrevious(); }

std::optional<CorvaneCloud::Bytes> CorvaneCloud::ReadLocalCopy() const
{
    auto copy = LocalCopy();
    return copy.Usable() ? std::move(copy.bytes) : std::nullopt;
}

std::optional<CorvaneCloud::Bytes> CorvaneCloud::ReadBackupCopy() const
{
    auto copy = BackupCopy();
    return copy.Usable() ? std::move(copy.bytes) : std::nullopt;
}

// Records the id and sign-in state that CheckSignIn later compares against, then rebuilds the
// local storage and the saver to fit them. Waiting jobs are left as they are, so their replies and
// timeouts still arrive.
void CorvaneCloud::Configure()
{
    _needsReconfigure = false;
    _initializedID = GetID();
    _wasAuthenticated = Platform::GameServices::IsSignedIn();
    _localBackup = Nembi::SaveSystems::Full::LocalFileSaveStorage();
    _localBackup.RelativeSaveFilePath = RelativeLocalSavePath;
    // One saver at a time: a new configuration replaces the previous one.
    if (_backgroundSaver)
        Platform::SceneObject::DestroyImmediate(_backgroundSaver.Get());
    if (_wasAuthenticated)
        _backgroundSaver = Object().AddComponent<AndroidNativeBackgroundSaver>();
    else
        _backgroundSaver = Object().AddComponent<NullNativeBackgroundSaver>();
    if (_backgroundSaver)
        _backgroundSaver->Configure(ServerURL, _initializedID, Object().Name());
}

// The returned id goes out as text with the request and comes back in the reply. Callers fill the
// callback that fits the kind and pass null for the other.
std::int64_t CorvaneCloud::StartJob(JobKind kind, OnStoreComplete store, OnRetreiveComplete retreive)
{
    Job job;
    job.id = _nextRequestId++;
    job.kind = kind;
    job.store = std::move(store);
    job.retreive = std::move(retreive);
    job.deadline = Platform::Time::RealtimeSinceStartup() + ServerReplyTimeout;
    // Appending keeps the list oldest first, which TakeJob relies on for replies without an id.
    _jobs.push_back(std::move(job));
    _isBusy = true;
    return _jobs.back().id;
}

// Takes a waiting job out of the list, so it can be completed only once. With an id, the kind must
// match too: a store reply cannot end a load. Without one, the oldest job of a fitting kind is
// taken: with 4 (Store), 5 (Retreive) and 6 (Resolve) waiting, a store reply takes 4 and a load
// reply takes 5.
std::optional<CorvaneCloud::Job> CorvaneCloud::TakeJob(const std::string& requestId, bool storeReply)
{
    const auto kindMatches = [storeReply](const Job& job) {
        return storeReply ? (job.kind == JobKind::Store || job.kind == JobKind::Resolve)
                          : (job.kind == JobKind::Retreive || job.kind == JobKind::ServerOnly);
    };
    auto it = _jobs.end();
    if (!requestId.empty()) {
        it = std::find_if(_jobs.begin(), _jobs.end(), [&](const Job& job) {
            return kindMatches(job) && std::to_string(job.id) == requestId;
        });
    } else {
        it = std::find_if(_jobs.begin(), _jobs.end(), kindMatches);
    }
    if (it == _jobs.end()) {
        Warn("A reply came for no waiting job (it may have timed out); ignored");
        return std::nullopt;
    }
    Job job = std::move(*it);
    _jobs.erase(it);
    _isBusy = !_jobs.empty();
    return job;
}

StoreOperationResult CorvaneCloud::WriteLocalCopies(const Bytes& data)
{
    StoreOperationResult result;
    // The lambda writes to a local by reference and the result is returned straight after, so the
    // storage has to call back before Store returns.
    _localBackup.Store(data, [&result](const StoreOperationResult& r) { result = r; });
    return result;
}

// Reading also resets _lastSource, so a caller that ends up using something other than the local
// copy must set it afterwards.
RetreiveOperationResult CorvaneCloud::LocalResult()
{
    RetreiveOperationResult local;
    _localBackup.Retreive([&local](const RetreiveOperationResult& r) { local = r; });
    _lastSource = local.AnyDataLoaded() ? Source::Local : Source::None;
    return local;
}

void CorvaneCloud::Store(std::optional<Bytes> data, OnStoreComplete onComplete)
{
    if (!data) {
        // Nothing encoded: nothing to write anywhere, and nothing to wait for.
        Cry("save didnt work");
        if (onComplete)
            onComplete(StoreOperationResult{});
        return;
    }
    if (!_wasAuthenticated) {
        // Remembered across starts: the next signed-in Retreive asks the server even if the last
        // upload succeeded. Only a confirmed server store clears it.
        SetAnyUnauthenticatedProgress(true);
        _isBusy = !_jobs.empty();
        const StoreOperationResult result = WriteLocalCopies(*data);
        if (onComplete)
            onComplete(result);
        return;
    }
    // The job exists before anything is sent, so even an immediate reply finds it. The local files
    // are written before the upload, but their result is not reported: the callback gets the
    // server's outcome, or a failed one at the deadline.
    const std::int64_t id = StartJob(JobKind::Store, std::move(onComplete), nullptr);
    WriteLocalCopies(*data);
    if (_backgroundSaver)
        _backgroundSaver->SaveFile(Base64::Encode(*data), std::to_string(id));
}

void CorvaneCloud::ResolveActiveConflict(std::optional<Bytes> mergedData, OnStoreComplete onComplete)
{
    if (!mergedData) {
        Cry("save didnt work");
        if (onComplete)
            onComplete(StoreOperationResult{});
        return;
    }
    // The conflict counts as settled once merged data is there, before the server has confirmed
    // it. Without merged data the method has returned above and the flag stays set.
    _isConflicting = false;
    SaveFlow::AnalyticsEvent("ResolveActiveConflict");
    if (!_wasAuthenticated) {
        SetAnyUnauthenticatedProgress(true);
        _isBusy = !_jobs.empty();
        const StoreOperationResult result = WriteLocalCopies(*mergedData);
        if (onComplete)
            onComplete(result);
        return;
    }
    const std::int64_t id = StartJob(JobKind::Resolve, std::move(onComplete), nullptr);
    WriteLocalCopies(*mergedData);
    if (_backgroundSaver)
        _backgroundSaver->ResolveConflict(Base64::Encode(*mergedData), std::to_string(id));
}

void CorvaneCloud::StoreResult(std::string_view result)
{
    const auto reply = ServerSaveResponse::Read(result);
    // An unreadable reply has no id and so ends the oldest waiting store or resolve job, which is
    // then reported as not done instead of waiting for its deadline.
    auto job = TakeJob(reply ? reply->requestId : std::string(), true);
    if (!job)
        return;
    StoreOperationResult outcome;
    if (!reply || reply->status == "error") {
        Warn("The save server did not store the save");
    } else if (reply->status == "conflict") {
        // Ids only grow, so a larger one was sent later. If Store 7 gets a conflict reply while
        // Resolve 9 is waiting, the player has no need to settle the same conflict again.
        const bool resolveWaiting = std::any_of(_jobs.begin(), _jobs.end(), [&](const Job& other) {
            return other.kind == JobKind::Resolve && other.id > job->id;
        });
        for (const auto& [member, text] : {std::pair{"conflictMine", &reply->conflictMine},
                                           std::pair{"conflictServer", &reply->conflictServer}}) {
            // Each copy is judged by itself: if one cannot be decoded, the other is still handed
            // on.
            if (auto bytes = Base64::Decode(*text); bytes && !bytes->empty())
                outcome.ConflictingSaves.push_back(std::move(*bytes));
            else
                Cry("The copy {0} of a conflict reply cannot be read; it is left out", member);
        }
        if (resolveWaiting) {
            // A resolution sent after this save decides; this one is simply not done.
            outcome.ConflictingSaves.clear();
        } else if (outcome.ConflictingSaves.empty()) {
            Cry("A conflict reply without a readable copy; the save is not done");
        } else {
            _isConflicting = true;
            SaveFlow::AnalyticsEvent("Save_Conflict_From_Cloud");
        }
    } else {
        // The id from Configure is recorded, not GetID(): the saver was configured with that one,
        // and the sign-in may have changed since the upload began.
        SetLastSaveStoredAs(_initializedID);
        SetAnyUnauthenticatedProgress(false);
        outcome.SaveCompleted = true;
    }
    // Runs last, with the job out of the list and the flags set, so the callback may start a new
    // request itself.
    if (job->store)
        job->store(outcome);
}

void CorvaneCloud::RetreiveResult(std::string_view result)
{
    const auto reply = ServerLoadResponse::Read(result);
    auto job = TakeJob(reply ? reply->requestId : std::string(), false);
    if (!job)
        return;
    RetreiveOperationResult outcome;
    bool fromServer = false;
    if (reply && reply->status != "error") {
        // An empty saveData means the server has no copy and passes without an error line; text
        // that cannot be decoded gets one. Both leave fromServer false.
        if (auto bytes = Base64::Decode(reply->saveData); bytes && !bytes->empty()) {
            outcome.RetreivedData = std::move(*bytes);
            fromServer = true;
        } else if (!reply->saveData.empty()) {
            Cry("The server's copy is not Base64 text; using the local copy");
        }
    }
    if (fromServer) {
        // Only a Retreive job falls back to the local copy. A ServerOnly caller asked what the
        // server holds, so it gets an empty result instead of local data it could mistake for the
        // server's.
        _lastSource = Source::Server;
    } else if (job->kind == JobKind::Retreive) {
        // No copy from the server: the local copy, never an empty start over it.
        outcome = LocalResult();
    } else {
        _lastSource = Source::None;
    }
    if (job->retreive)
        job->retreive(outcome);
}

void CorvaneCloud::Retreive(OnRetreiveComplete onComplete)
{
    RetreiveOperationResult local = LocalResult();
    // The server is asked only when there is a reason to doubt the local copy: the last upload
    // failed, there is no local data, the last save went under another id, or progress was made
    // signed out. If none of these holds, the local data is the answer and no request is sent.
    const bool askServer = _wasAuthenticated && _backgroundSaver &&
                           (_backgroundSaver->WasLastSaveSuccessful() || !local.AnyDataLoaded() ||
                            LastSaveStoredAs() != _initializedID || AnyUnauthenticatedProgress());
    _lastAskedServer = askServer;
    if (askServer) {
        const std::int64_t id = StartJob(JobKind::Retreive, nullptr, std::move(onComplete));
        SaveFlow::AnalyticsEvent("Retreive_Cloud_noLocalSave");
        _backgroundSaver->LoadSave(std::to_string(id));
        return;
    }
    _isBusy = !_jobs.empty();
    SaveFlow::AnalyticsEvent("Retreive_Cloud_LocalSave");
    if (onComplete)
        onComplete(local);
}

void CorvaneCloud::RetreiveFromServer(OnRetreiveComplete onComplete)
{
    // Answers at once with an empty result, without starting a job, since there is no server
    // connection to wait for.
    if (!_wasAuthenticated || !_backgroundSaver) {
        _lastSource = Source::None;
        if (onComplete)
            onComplete(RetreiveOperationResult{});
        return;
    }
    const std::int64_t id = StartJob(JobKind::ServerOnly, nullptr, std::move(onComplete));
    _backgroundSaver->LoadSave(std::to_string(id));
}

bool CorvaneCloud::OnMessage(std::string_view name, std::string_view argument)
{
    if (name == Platform::BackgroundSavePlugin::kStoreResult) {
        StoreResult(argument);
        return true;
    }
    if (name == Platform::BackgroundSavePlugin::kRetreiveResult) {
        RetreiveResult(argument);
        return true;
    }
    // False tells the caller that the message was neither of the two replies handled here.
    return false;
}

void CorvaneCloud::OnUpdate()
{
    CheckTimeouts();
    CheckSignIn();
}

void CorvaneCloud::CheckTimeouts()
{
    if (_jobs.empty())
        return;
    const double now = Platform::Time::RealtimeSinceStartup();
    std::vector<Job> expired;
    // Expired jobs are moved out first and called back later: a callback may start a new job, and
    // adding to _jobs during this walk would invalidate the iterator.
    for (auto it = _jobs.begin(); it != _jobs.end();) {
        if (now >= it->deadline) {
            expired.push_back(std::move(*it));
            it = _jobs.erase(it);
        } else {
            ++it;
        }
    }
    if (expired.empty())
        return;
    // Updated before the callbacks, so they see the true state and a job started by one of them
    // keeps the flag set.
    _isBusy = !_jobs.empty();
    for (Job& job : expired) {
        const bool store = job.kind == JobKind::Store || job.kind == JobKind::Resolve;
        const std::string method = store ? "StoreResult" : "RetreiveResult";
        Warn("The save server did not answer within {0} s; {1}", ServerReplyTimeout,
             store ? "the save is not done" : "loading the local copy");
        OnServerTimeout.Raise(method);
        if (store) {
            if (job.store)
                job.store(StoreOperationResult{});
        } else if (job.kind == JobKind::Retreive) {
            // A timed-out load still answers with the local copy. Should the server's reply come
            // later, TakeJob finds no job for its id and ignores it, so the callback does not run
            // twice.
            if (job.retreive)
                job.retreive(LocalResult());
        } else {
            _lastSource = Source::None;
            if (job.retreive)
                job.retreive(RetreiveOperationResult{});
        }
    }
}

void CorvaneCloud::CheckSignIn()
{
    // Stays set until Configure clears it, so one change of sign-in starts one watcher and not
    // another on each update.
    if (_needsReconfigure)
        return;
    if (GetID() == _initializedID && Platform::GameServices::IsSignedIn() == _wasAuthenticated)
        return;
    _needsReconfigure = true;
    Inform("CVCloud needs to be reconfigured.");
    // The callbacks run later, when this component may be gone, so they hold a Ref and test it
    // before use.
    Platform::Ref<CorvaneCloud> self(this);
    StartRoutine(QVConflictResolver::ConflictResolutionOpertunityWatcher([self] {
        if (self)
            self->OnReconfigureAllowed();
    }));
}

void CorvaneCloud::OnReconfigureAllowed()
{
    SaveFlow::AnalyticsEvent("CVCloud_Reconfigure_socialloginchange");
    Inform("ConflictResolutionOpertunityWatcher callback");
    Platform::Ref<CorvaneCloud> self(this);
    SaveFlow::FadeToBlack([self] {
        // Read when the fade ends, not when it starts: if the failed-save state has been entered
        // by then, it is left in place. Otherwise the initialisation starts even if this component
        // no longer exists.
        if (SaveFlow::CurrentStateIs("FailedSaveState"))
            return;
        if (self)
            self->Inform("Finished fading, going back to init state");
        SaveFlow::ChangeState("SaveInitState");
    });
}
