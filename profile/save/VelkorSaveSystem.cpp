/*
 * Loads the profile from the best copy that can still be read, starts quick saves and raises save
 * conflicts. LoadData asks the store first; when that yields nothing usable, ContinueLoad goes on
 * through the local file, the previous generation and the server, with a LoadAttempt recording
 * what has been tried. TryTake is where decoded bytes become Data and the live profile. Copies
 * that fail are put aside by KeepAside before ProcessLoadOrSave goes on, so that a later save does
 * not overwrite them. GenerateComponents has to run before a load, as it supplies the store.
 */
#include "profile/save/VelkorSaveSystem.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/GameServices.h"
#include "profile/ProfileServices.h"
#include "profile/save/SaveFlow.h"
#include "profile/save/VelkorSaveUtils.h"

using Nembi::SaveSystems::Full::RetreiveOperationResult;
using Nembi::SaveSystems::Full::SaveSystemOperationResult;
using Nembi::SaveSystems::Full::SaveGenerations;

namespace {

// Shared by the whole process rather than held by an instance, so the list survives the save
// system's object.
std::vector<std::string>& KeptPaths()
{
    static std::vector<std::string> paths;
    return paths;
}

// A name of its own for every file kept aside, even under a clock that stands still.
std::string AsideName(const char* where)
{
    const std::string stem = Platform::Files::DataDirectory() + "/UnreadableSave-" + where + "-" +
                             std::to_string(Platform::Clock::UtcNowTicks());
    std::string path = stem + ".dat";
    // The plain name counts as the first, so a clash gives "-2.dat", then "-3.dat", until a free
    // name is found.
    for (int n = 2; Platform::Files::Exists(path); ++n)
        path = stem + "-" + std::to_string(n) + ".dat";
    return path;
}

} // namespace

// The state of one load, shared by its callbacks. A set flag makes ContinueLoad skip that source,
// which is what lets it be entered again after a failed server answer without repeating a step.
struct VelkorSaveSystem::LoadAttempt {
    OnComplete onComplete;
    bool localTried = false;
    bool backupTried = false;
    bool serverTried = false;
};

// Searches the scene only while nothing is cached. The result can be null, so callers check it.
VelkorSaveSystem* VelkorSaveSystem::Instance()
{
    if (!_instance)
        _instance = Platform::Ref<VelkorSaveSystem>(Platform::SceneObject::FindObjectOfType<VelkorSaveSystem>());
    return _instance->Get();
}

bool VelkorSaveSystem::ExistsAndIsInitialized()
{
    VelkorSaveSystem* instance = Instance();
    return instance && instance->IsInitialized();
}

bool VelkorSaveSystem::IsCloudSaveSupported()
{
    return Platform::GameServices::IsSignedIn() && !Platform::Application::IsEditor();
}

// A request that comes before initialization, during another operation or in a conflict is
// dropped, not queued. OnQuickSave is raised only after a successful write.
void VelkorSaveSystem::QuickSafeSave()
{
    VelkorSaveSystem* instance = Instance();
    if (!instance) {
        Platform::Log::Error("[QuickSafeSave] Failed to save due to ");
        return;
    }
    if (!instance->IsInitialized() || instance->IsBusy() || instance->IsInConflict())
        return;
    instance->SaveData([](SaveSystemOperationResult result) {
        Platform::Log::Info(std::string("Quick save: Success? ") + (result.WasSuccessful ? "True" : "False") +
                            " | Conflict? " + (result.WasConflict ? "True" : "False"));
        if (result.WasSuccessful)
            OnQuickSave->Raise();
    });
}

void VelkorSaveSystem::OnCreate()
{
    // A second save system removes its whole object and returns before it can take over the
    // instance or the hook.
    if (VelkorSaveSystem* existing = Instance(); existing && existing != this) {
        Platform::SceneObject::Destroy(&Object());
        return;
    }
    Platform::SceneObject::KeepAcrossLoads(&Object());
    _instance = Platform::Ref<VelkorSaveSystem>(this);
    // The profile's records ask for quick saves through this hook.
    if (!ProfileServices::Hooks().quickSave)
        ProfileServices::Hooks().quickSave = &VelkorSaveSystem::QuickSafeSave;
}

void VelkorSaveSystem::GenerateComponents()
{
    CorvaneCloud* cloud = GetComponent<CorvaneCloud>();
    // A store already on the object is reused. Its shared pointer comes from the component itself,
    // because wrapping the raw pointer in a new one would give it a second, separate owner.
    std::shared_ptr<CorvaneCloud> store =
        cloud ? std::static_pointer_cast<CorvaneCloud>(cloud->shared_from_this()) : Object().AddComponent<CorvaneCloud>();
    SaveStore = store;
    if (SaveStore)
        SaveStore->Configure();
    EncoderDecoder = std::make_shared<Nembi::SaveSystems::Full::QVProtobufEncoderDecoder>();
    ConflictResolver = std::make_shared<QVConflictResolver>(this);
}

// The encoder is made again on demand by TryTake and GetSaveForBugReport. The resolver is not, so
// after this GenerateConflict refuses until GenerateComponents has run again.
void VelkorSaveSystem::CleanUp()
{
    if (SaveStore)
        SaveStore->CleanUp();
    EncoderDecoder.reset();
    ConflictResolver.reset();
}

std::shared_ptr<ProfileSave> VelkorSaveSystem::GenerateFreshSave()
{
    SaveFlow::AnalyticsEvent("GenerateFreshSave");
    return ProfileSave::CreateDefault();
}

std::string VelkorSaveSystem::Describe(const ProfileSave& data) const { return data.ToString(); }

// Has to follow a replacement of Data, or readers of the live profile would go on using the old
// object.
void VelkorSaveSystem::OnDataReplaced() { ProfileSave::SetLive(Data); }

bool VelkorSaveSystem::IsSaving() const { return SaveStore && SaveStore->IsSaving(); }

// Encodes the profile in memory, which may be newer than the file on disk. The encoder is made
// here when missing, so a report does not depend on GenerateComponents.
std::optional<VelkorSaveSystem::Bytes> VelkorSaveSystem::GetSaveForBugReport()
{
    if (!EncoderDecoder)
        EncoderDecoder = std::make_shared<Nembi::SaveSystems::Full::QVProtobufEncoderDecoder>();
    return EncoderDecoder->Encode(Data);
}

void VelkorSaveSystem::OverrideSave(std::shared_ptr<ProfileSave> overrideWith, OnComplete onComplete)
{
    NewSave(std::move(overrideWith), std::move(onComplete));
}

void VelkorSaveSystem::GenerateConflict(std::shared_ptr<ProfileSave> saveA, std::shared_ptr<ProfileSave> saveB)
{
    if (!ConflictResolver) {
        Cry("No conflict resolver; the conflict cannot be shown");
        return;
    }
    // The decision can arrive after this object is gone; the callback is then answered with
    // neither success nor conflict, so whoever waits for it still gets an answer.
    Platform::Ref<VelkorSaveSystem> self(this);
    ConflictResolver->BeginConflict({std::move(saveA), std::move(saveB)},
                                    [self](std::shared_ptr<ProfileSave> merged, OnComplete done) {
                                        if (self)
                                            self->ResolveConflict(std::move(merged), std::move(done));
                                        else if (done)
                                            done({false, false});
                                    });
}

// True only when a conflict was raised. Progress that cannot be decoded, equals the current
// profile or is just a default save returns false without asking the player.
bool VelkorSaveSystem::PortAcrossUnauthenticatedProgress()
{
    CorvaneCloud* cloud = Cloud();
    if (!cloud || !cloud->HasAnyUnauthneticatedProgress() || !IsCloudSaveSupported())
        return false;
    Inform("Has unauthenticated progress, conflicting");
    const auto bytes = cloud->GetUnauthenticatedProgress();
    if (!bytes || !EncoderDecoder)
        return false;
    std::shared_ptr<ProfileSave> local = EncoderDecoder->Decode(*bytes);
    if (!local)
        return false;
    // Any difference counts, not only the four figures the conflict screen shows.
    if ((Data && *local == *Data) || VelkorSaveUtils::IsDefaultSave(*local))
        return false;
    if (Data) {
        // Both sides get the higher port progress: with 3 in one and 5 in the other, both become
        // 5, so neither choice loses any. This comes after the comparison above, which must see
        // the real difference, and it changes the current profile before the player decides.
        const auto progress = std::max(Data->Internals->PortInfo->CurrentPortProgress,
                                       local->Internals->PortInfo->CurrentPortProgress);
        Data->Internals->PortInfo->SetPortProgress(progress);
        local->Internals->PortInfo->SetPortProgress(progress);
    }
    GenerateConflict(Data, local);
    return true;
}

// A store in conflict or busy is answered at once and Data stays untouched. A missing store is
// reported like a busy one, with both result flags false.
void VelkorSaveSystem::LoadData(OnComplete onComplete)
{
    CorvaneCloud* cloud = Cloud();
    if (cloud && cloud->IsInConflict()) {
        SaveFlow::AnalyticsEvent("save_store_inconflict");
        if (onComplete)
            onComplete({false, true});
        return;
    }
    if (!cloud || cloud->IsBusy()) {
        SaveFlow::AnalyticsEvent("save_store_busy");
        if (onComplete)
            onComplete({false, false});
        return;
    }
    auto attempt = std::make_shared<LoadAttempt>();
    attempt->onComplete = std::move(onComplete);
    Platform::Ref<VelkorSaveSystem> self(this);
    // If the save system is destroyed before the answer comes, the load ends silently and
    // onComplete is not called.
    cloud->Retreive([self, attempt](const RetreiveOperationResult& result) {
        if (!self)
            return;
        CorvaneCloud* store = self->Cloud();
        const auto source = store ? store->LastRetreiveSource() : CorvaneCloud::Source::None;
        attempt->serverTried = store && store->LastRetreiveAskedServer();
        // Set only when the data came from the local file. After a server copy that does not
        // decode, the local file therefore still gets its turn in ContinueLoad.
        attempt->localTried = source == CorvaneCloud::Source::Local;
        if (result.AnyDataLoaded()) {
            if (self->TryTake(result.RetreivedData)) {
                // When the server's copy was taken, the local file has not been looked at yet and
                // is checked too; when the local file was taken, only the backup is left to check.
                self->KeepUnusableCopiesAside(source == CorvaneCloud::Source::Server);
                self->ProcessLoadOrSave(true, false, std::nullopt, {}, attempt->onComplete);
                return;
            }
            // A server copy has no file here, so its bytes are written out; for the local copy the
            // path is passed and the file itself is moved.
            if (source == CorvaneCloud::Source::Server)
                self->KeepAside(result.RetreivedData, "cloud", {});
            else
                self->KeepAside(result.RetreivedData, "local", store ? store->LocalSavePath() : std::string());
        }
        self->ContinueLoad(attempt);
    });
}

// Tries the remaining sources in a fixed order: local file, previous generation, server. The first
// that decodes ends the load, and each flag is set before its source is tried.
void VelkorSaveSystem::ContinueLoad(std::shared_ptr<LoadAttempt> attempt)
{
    CorvaneCloud* cloud = Cloud();
    if (cloud && !attempt->localTried) {
        attempt->localTried = true;
        if (TakeOrKeepAside(cloud->LocalCopy(), "local", cloud->LocalSavePath())) {
            KeepUnusableCopiesAside(false);
            ProcessLoadOrSave(true, false, std::nullopt, {}, attempt->onComplete);
            return;
        }
    }
    if (cloud && !attempt->backupTried) {
        attempt->backupTried = true;
        if (TakeOrKeepAside(cloud->BackupCopy(), "backup", cloud->BackupSavePath())) {
            Warn("Loaded the previous generation of the save");
            ProcessLoadOrSave(true, false, std::nullopt, {}, attempt->onComplete);
            return;
        }
    }
    // Skipped when the store's own retrieval already asked the server, since its copy has then
    // been tried.
    if (cloud && !attempt->serverTried && cloud->IsConfiguredSignedIn()) {
        attempt->serverTried = true;
        Platform::Ref<VelkorSaveSystem> self(this);
        cloud->RetreiveFromServer([self, attempt](const RetreiveOperationResult& result) {
            if (!self)
                return;
            if (self->TryTake(result.RetreivedData)) {
                self->Warn("Loaded the server's copy of the save");
                self->KeepUnusableCopiesAside(true);
                self->ProcessLoadOrSave(true, false, std::nullopt, {}, attempt->onComplete);
                return;
            }
            if (result.AnyDataLoaded())
                self->KeepAside(result.RetreivedData, "cloud", {});
            // By now all three flags are set, so this call goes straight on to the last step.
            self->ContinueLoad(attempt);
        });
        return;
    }
    // Nothing readable. Whatever is still on disk under the save's names is kept before a
    // fresh profile is written there.
    if (cloud) {
        // No bytes are passed, so KeepAside can only move the file itself, which also frees its
        // name.
        for (const auto& [where, path] : {std::pair{"local", cloud->LocalSavePath()},
                                          std::pair{"backup", cloud->BackupSavePath()}})
            if (Platform::Files::Exists(path))
                KeepAside(std::nullopt, where, path);
    }
    ProcessLoadOrSave(false, false, std::nullopt, {}, attempt->onComplete);
}

// Three outcomes: a usable copy that decodes is taken; one with bytes that fails either test is
// put aside; one without bytes leaves nothing to keep. Damage only changes the wording of the
// message.
bool VelkorSaveSystem::TakeOrKeepAside(const SaveGenerations::Copy& copy, const char* where, const std::string& file)
{
    if (copy.Usable() && TryTake(copy.bytes))
        return true;
    if (copy.bytes)
        KeepAside(copy.bytes, where, file, copy.integrity == SaveGenerations::Integrity::Damaged);
    return false;
}

// Runs after a load that succeeded from some copy, to rescue the others before later saves reuse
// their names. Pass false for local when that file was just loaded or has already been dealt with.
void VelkorSaveSystem::KeepUnusableCopiesAside(bool local)
{
    CorvaneCloud* cloud = Cloud();
    if (!cloud || !EncoderDecoder)
        return;
    const auto check = [&](const SaveGenerations::Copy& copy, const char* where, const std::string& file) {
        // Decoded only as a test; the result is thrown away and Data stays as it is.
        if (copy.bytes && !(copy.Usable() && EncoderDecoder->Decode(*copy.bytes)))
            KeepAside(copy.bytes, where, file, copy.integrity == SaveGenerations::Integrity::Damaged);
    };
    if (local)
        check(cloud->LocalCopy(), "local", cloud->LocalSavePath());
    check(cloud->BackupCopy(), "backup", cloud->BackupSavePath());
}

bool VelkorSaveSystem::TryTake(const std::optional<Bytes>& bytes)
{
    // Zero bytes are a valid protobuf message with every field at its default, so an empty file
    // could otherwise pass as a blank profile.
    if (!bytes || bytes->empty())
        return false;
    if (!EncoderDecoder)
        EncoderDecoder = std::make_shared<Nembi::SaveSystems::Full::QVProtobufEncoderDecoder>();
    auto decoded = EncoderDecoder->Decode(*bytes);
    if (!decoded)
        return false;
    // Replaced only once decoding has succeeded, so a failed try leaves the current profile in
    // place.
    Data = std::move(decoded);
    OnDataReplaced();
    return true;
}

void VelkorSaveSystem::KeepAside(const std::optional<Bytes>& bytes, const char* where, const std::string& file,
                                 bool damaged)
{
    const std::string target = AsideName(where);
    bool kept = false;
    // Moving is preferred to writing the bytes, because it keeps the file exactly as found and
    // clears its name for the next save. The bytes are written only when there is no file to move.
    if (!file.empty() && Platform::Files::Exists(file))
        kept = Platform::Files::Move(file, target);
    else if (bytes)
        kept = Platform::Files::WriteAllBytes(target, *bytes);
    const char* why = damaged ? "does not match its checksum" : "cannot be read";
    if (!kept) {
        Cry("The {0} save {1} and could not be kept aside", where, why);
        return;
    }
    Cry("The {0} save {1}; it is kept as {2}", where, why, target);
    // Listed before the event is raised, so a listener that asks for the kept saves already finds
    // this one.
    KeptPaths().push_back(target);
    OnUnreadableSave->Raise(target);
}

// Refers to the list itself, which grows with later failures and is emptied by
// ClearUnreadableSaveNotice; copy it to hold on to the paths.
const std::vector<std::string>& VelkorSaveSystem::UnreadableSavesKept() { return KeptPaths(); }

// Forgets the paths only; the files kept aside stay on disk.
void VelkorSaveSystem::ClearUnreadableSaveNotice() { KeptPaths().clear(); }
