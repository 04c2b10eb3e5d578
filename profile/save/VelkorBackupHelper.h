#pragma once

#include <memory>
#include <string>
#include <string_view>

class ProfileSave;

// Encrypted text backups of the save kept by the older save sources. `backupPath` is a file
// name beginning with "/", joined to the data folder.
class VelkorBackupHelper {
public:
    static constexpr const char* kGPGSBackup = "/GPGSBackup.dat";

    static std::string PersDataPath();
    static std::string FullPath(std::string_view backupPath);

    // Money and reputation both those of a new player.
    static bool IsNewSaveFile(const ProfileSave& ps);
    // Replaces the backup with the encrypted text of psSerialized; a new save file is not
    // backed up. False when nothing was written.
    static bool BackupSaveToDisk(const ProfileSave& ps, std::string_view psSerialized, std::string_view backupPath);
    // The decrypted text; "" when there is no backup. A backup that cannot be read is kept
    // aside as "<name>.unreadable" (then ".unreadable.1", ...; a different key setting may still
    // read it) and gives "".
    static std::string ReadBackupData(std::string_view backupPath);
    static bool HasBackup(std::string_view backupPath);
    static void DeleteBackup(std::string_view backupPath);
    static bool ShouldUseBackup(const ProfileSave& current, std::string_view backupPath);
};
