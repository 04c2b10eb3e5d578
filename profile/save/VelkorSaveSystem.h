#pragma once

#include "platform/engine/PerEngineStatic.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "profile/ProfileSave.h"
#include "profile/SaveSystem.h"
#include "profile/save/CorvaneCloud.h"
#include "profile/save/QVConflictResolver.h"
#include "profile/save/QVProtobufEncoderDecoder.h"

using VelkorSaveSystemBase = Nembi::SaveSystems::Full::SaveSystem<
    ProfileSave, Nembi::SaveSystems::Full::QVProtobufEncoderDecoder, CorvaneCloud, QVConflictResolver>;

// The game's save system: the single owner of the live profile, kept in "/Save.dat" and, while
// signed in, on the save server. One instance, on an object kept across scene loads together
// with its CorvaneCloud; the save-initialisation state starts it with DoInit.
//
// A save that cannot be decoded, or a local copy that does not match its checksum, is never
// taken as loaded and never written over: it is moved (or, from the server, written) aside as
// "UnreadableSave-<where>-<time>.dat", the player is told (OnUnreadableSave,
// UnreadableSavesKept), and the load goes on with the next copy: the local file, its previous
// generation, the server, and only then a fresh profile. The local copies a load did not take
// are checked too, and kept aside the same way when damaged, before a save replaces them.
class VelkorSaveSystem : public VelkorSaveSystemBase {
public:
    using OnComplete = VelkorSaveSystemBase::OnComplete;
    using Bytes = Nembi::SaveSystems::Full::Bytes;

    static VelkorSaveSystem* Instance();
    static std::shared_ptr<ProfileSave> ActiveSaveFile() { return Data; }
    static bool ExistsAndIsInitialized();
    static bool IsCloudSaveSupported();
    // Saves now unless the system is missing, not initialised, busy or in conflict; refused,
    // not queued. OnQuickSave follows every successful one.
    static void QuickSafeSave();
    static inline PerEngineStatic<struct VelkorSaveSystemOnQuickSave, Platform::Event<>> OnQuickSave;

    bool PortAcrossUnauthenticatedProgress();
    void GenerateConflict(std::shared_ptr<ProfileSave> saveA, std::shared_ptr<ProfileSave> saveB);
    void OverrideSave(std::shared_ptr<ProfileSave> overrideWith, OnComplete onComplete);
    bool IsSaving() const;
    std::optional<Bytes> GetSaveForBugReport();
    CorvaneCloud* Cloud() const { return SaveStore.get(); }

    void LoadData(OnComplete onComplete) override;

    // ---- Unreadable saves found while loading ----
    static inline PerEngineStatic<struct VelkorSaveSystemOnUnreadableSave, Platform::Event<const std::string&>> OnUnreadableSave;
    static const std::vector<std::string>& UnreadableSavesKept();
    // The player has been told; the kept files stay.
    static void ClearUnreadableSaveNotice();

protected:
    void OnCreate() override;
    void GenerateComponents() override;
    void CleanUp() override;
    std::shared_ptr<ProfileSave> GenerateFreshSave() override;
    std::string Describe(const ProfileSave& data) const override;
    void OnDataReplaced() override;

private:
    struct LoadAttempt;
    void ContinueLoad(std::shared_ptr<LoadAttempt> attempt);
    bool TryTake(const std::optional<Bytes>& bytes);
    // Takes a local generation that checks out and decodes, else keeps it aside.
    bool TakeOrKeepAside(const Nembi::SaveSystems::Full::SaveGenerations::Copy& copy, const char* where,
                         const std::string& file);
    // After a load: the local copies it did not read (the backup, and the current copy when the
    // server's loaded) that are damaged or undecodable are kept aside before a save replaces them.
    void KeepUnusableCopiesAside(bool local);
    void KeepAside(const std::optional<Bytes>& bytes, const char* where, const std::string& file,
                   bool damaged = false);

    static inline PerEngineStatic<struct VelkorSaveSystemInstanceTag, Platform::Ref<VelkorSaveSystem>> _instance;
};
