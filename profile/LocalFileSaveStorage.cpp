/*
 * Stores and loads the save as a local file, leaving the writing and integrity checking to
 * SaveGenerations and turning its outcome into the result the callback receives. Both operations
 * run to the end and call back before they return.
 */
#include "profile/LocalFileSaveStorage.h"

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace Nembi::SaveSystems::Full {

using Platform::Files;
using Platform::Log;

std::string LocalFileSaveStorage::PersistantPath() { return Files::DataDirectory(); }

void LocalFileSaveStorage::Store(std::optional<Bytes> data, OnStoreComplete onComplete) {
    StoreOperationResult result;
    // No data means there is nothing to write, so the existing file is left alone and the failure
    // is still reported.
    if (!data) {
        Log::Error("[LocalFileSaveStorage] save didnt work");
    } else if (!Generations().Write(*data)) {
        Log::Error("[LocalFileSaveStorage] writing the save file failed: " + FullSavePath());
    } else {
        result.SaveCompleted = true;
    }
    // The callback is optional, and it runs after failures too, so a waiting caller is always
    // answered.
    if (onComplete) onComplete(result);
}

void LocalFileSaveStorage::Retreive(OnRetreiveComplete onComplete) {
    RetreiveOperationResult result;
    auto copy = Generations().ReadCurrent();
    // Splits an absent file, normal on a first start, from one that exists but could not be read,
    // which is logged as an error.
    if (copy.integrity == SaveGenerations::Integrity::Missing && !copy.bytes) {
        if (Files::Exists(FullSavePath()))
            Log::Error("[LocalFileSaveStorage] reading the save file failed: " + FullSavePath());
        else
            Log::Info("[LocalFileSaveStorage] Attempted to load save file, but save does not exist");
    } else if (copy.Usable()) {
        result.RetreivedData = std::move(copy.bytes);
    }
    if (onComplete) onComplete(result);
}

} // namespace Nembi::SaveSystems::Full
