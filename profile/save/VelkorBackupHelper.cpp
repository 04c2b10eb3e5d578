/*
 * Writes and reads encrypted copies of the serialized save, one file for each backup path.
 * Comparing money and reputation with a default profile steers both directions: a profile that
 * looks new is not backed up, and only such a profile lets ShouldUseBackup choose the backup. A
 * fresh start therefore cannot replace the very backup that would restore the player.
 */
#include "profile/save/VelkorBackupHelper.h"

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/math/Scalar.h"
#include "profile/ProfileSave.h"
#include "profile/save/Cryptography.h"

using Platform::Files;
using Platform::Log;

namespace {

const ProfileSave& DefaultForComparison()
{
    // Made on first use and held by the static pointer, so the returned reference stays valid for
    // later calls.
    static const std::shared_ptr<ProfileSave> profile = [] {
        Log::Info("Created default save for conflict comparison");
        return ProfileSave::CreateDefault();
    }();
    return *profile;
}

} // namespace

std::string VelkorBackupHelper::PersDataPath() { return Files::DataDirectory(); }

std::string VelkorBackupHelper::FullPath(std::string_view backupPath) { return PersDataPath() + std::string(backupPath); }

// Both figures must match, so a player with starting money but earned reputation is not new. One
// who returns to both starting figures counts as new again.
bool VelkorBackupHelper::IsNewSaveFile(const ProfileSave& ps)
{
    const ProfileSave& fresh = DefaultForComparison();
    return Platform::Approximately(ps.GetPlayerMoney(), fresh.GetPlayerMoney()) &&
           Platform::Approximately(ps.GetPlayerRep(), fresh.GetPlayerRep());
}

bool VelkorBackupHelper::BackupSaveToDisk(const ProfileSave& ps, std::string_view psSerialized,
                                          std::string_view backupPath)
{
    if (IsNewSaveFile(ps)) {
        Log::Info("Attempted to backup a new save file, ignoring");
        return false;
    }
    const std::string path = FullPath(backupPath);
    Log::Info("backing up to " + path);
    const std::string cipher = Cryptography::Encrypt(psSerialized);
    if (cipher.empty()) {
        Log::Error("[VelkorBackupHelper] the backup cannot be encrypted; the previous backup stays");
        return false;
    }
    return Files::WriteAllText(path, cipher);
}

std::string VelkorBackupHelper::ReadBackupData(std::string_view backupPath)
{
    const std::string path = FullPath(backupPath);
    if (!Files::Exists(path))
        return {};
    Log::Info("Reading backup from " + path);
    const auto text = Files::ReadAllText(path);
    std::string plain;
    // A file that cannot be read and one that does not decrypt end the same way: moved aside, so
    // HasBackup no longer finds it under this name.
    if (text && Cryptography::TryDecrypt(*text, plain))
        return plain;
    Log::Error("Something went wrong reading backing..");
    Files::MoveAside(path, path + ".unreadable");
    return {};
}

bool VelkorBackupHelper::HasBackup(std::string_view backupPath) { return Files::Exists(FullPath(backupPath)); }

void VelkorBackupHelper::DeleteBackup(std::string_view backupPath)
{
    const std::string path = FullPath(backupPath);
    Log::Info("Deleting backup from " + path);
    if (Files::Exists(path))
        Files::Delete(path);
}

bool VelkorBackupHelper::ShouldUseBackup(const ProfileSave& current, std::string_view backupPath)
{
    const bool use = IsNewSaveFile(current) && HasBackup(backupPath);
    Log::Info(std::string("Should use backup over current save? ") + (use ? "True" : "False"));
    return use;
}
