#pragma once

#include <string>

#include "profile/SaveStore.h"

namespace Nembi::SaveSystems::Full {

// The save as one file in the data folder; answers at once.
class LocalFileSaveStorage : public ISaveStore {
public:
    std::string RelativeSaveFilePath = "/Save.dat";

    static std::string PersistantPath();
    std::string FullSavePath() const { return PersistantPath() + RelativeSaveFilePath; }

    bool IsBusy() const override { return false; }
    bool IsInConflict() const override { return false; }
    // Nothing to resolve locally; the completion is not called.
    void ResolveActiveConflict(std::optional<Bytes>, OnStoreComplete) override {}
    // The file is replaced atomically; a failed write reports the save as not completed.
    void Store(std::optional<Bytes> data, OnStoreComplete onComplete) override;
    void Retreive(OnRetreiveComplete onComplete) override;
    void CleanUp() override {}
};

} // namespace Nembi::SaveSystems::Full
