#pragma once

#include <string>

#include "profile/SaveGenerations.h"
#include "profile/SaveStore.h"

namespace Nembi::SaveSystems::Full {

// The save as one file in the data folder, kept with its previous generation and a checksum
// file (SaveGenerations); answers at once.
class LocalFileSaveStorage : public ISaveStore {
public:
    std::string RelativeSaveFilePath = "/Save.dat";

    static std::string PersistantPath();
    std::string FullSavePath() const { return PersistantPath() + RelativeSaveFilePath; }
    SaveGenerations Generations() const { return SaveGenerations(FullSavePath()); }

    bool IsBusy() const override { return false; }
    bool IsInConflict() const override { return false; }
    // Nothing to resolve locally; the completion is not called.
    void ResolveActiveConflict(std::optional<Bytes>, OnStoreComplete) override {}
    // The file is replaced atomically, the one it replaces becoming the previous generation; a
    // failed write reports the save as not completed.
    void Store(std::optional<Bytes> data, OnStoreComplete onComplete) override;
    // The current generation; a copy that does not match its checksum gives no data.
    void Retreive(OnRetreiveComplete onComplete) override;
    void CleanUp() override {}
};

} // namespace Nembi::SaveSystems::Full
