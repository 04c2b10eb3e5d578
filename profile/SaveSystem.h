#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/ComponentLogging.h"
#include "platform/engine/PerEngineStatic.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scenes.h"
#include "profile/SaveStore.h"

namespace Nembi::SaveSystems::Full {

// Keeps a copy of bytes that could not be decoded in the data folder; gives its path or "".
std::string KeepUnreadableSave(std::span<const uint8_t> bytes);

// A save system independent of the game: one live record, an encoder-decoder, a store and a
// conflict resolver made by the subclass. Every operation completes through a callback, since a
// store may answer later. Loads and saves are refused, never queued, while the store is busy or
// in conflict.
template <class TData, class TEncoderDecoder, class TSaveStore, class TConflictResolver>
class SaveSystem : public ComponentLogging {
public:
    using OnComplete = std::function<void(SaveSystemOperationResult)>;

    bool SaveOnLevelWasLoaded = false;
    bool SaveOnApplicationPause = false;
    bool SaveOnApplicationQuit = false;
    bool SaveOnApplicationFocus = false;

    // The live record, shared by every holder of this save-system type in one engine.
    static inline PerEngineShared<SaveSystem, TData> Data;
    std::shared_ptr<TEncoderDecoder> EncoderDecoder;
    std::shared_ptr<TSaveStore> SaveStore;
    std::shared_ptr<TConflictResolver> ConflictResolver;

    // Initialises and calls onComplete once the system is usable.
    void DoInit(std::function<void()> onComplete) {
        Initialize([this, onComplete](SaveSystemOperationResult result) {
            this->Inform("Initialization complete");
            if (result.WasConflict) {
                this->StartRoutine(WaitOutConflict(this, onComplete));
            } else if (result.WasSuccessful) {
                this->Inform(std::string("Save file loaded! ") + (Data ? Describe(*Data) : std::string()));
                _initialized = true;
                if (onComplete) onComplete();
            } else {
                this->Inform("No save file, generating one");
                NewSave(GenerateFreshSave(), [this, onComplete](SaveSystemOperationResult) {
                    this->Inform("Save file created");
                    _initialized = true;
                    if (onComplete) onComplete();
                });
            }
        });
    }

    void Initialize(OnComplete onComplete) {
        _initialized = false;
        CleanUp();
        GenerateComponents();
        LoadData(std::move(onComplete));
    }

    bool IsInitialized() const { return _initialized; }
    bool IsInConflict() const { return SaveStore && SaveStore->IsInConflict(); }
    bool IsBusy() const { return SaveStore && SaveStore->IsBusy(); }

    void NewSave(std::shared_ptr<TData> newSaveData, OnComplete onComplete) {
        SetData(std::move(newSaveData));
        SaveData(std::move(onComplete));
    }

    virtual void LoadData(OnComplete onComplete) {
        if (!SaveStore || IsInConflict() || IsBusy()) {
            if (onComplete) onComplete({false, false});
            return;
        }
        SaveStore->Retreive([this, onComplete](const RetreiveOperationResult& r) {
            ProcessLoadOrSave(r.WasSuccessful(), r.WasInConflict(), r.RetreivedData, r.ConflictingSaves, onComplete);
        });
    }

    void SaveData(OnComplete onComplete) {
        if (!SaveStore || IsInConflict() || IsBusy()) {
            if (onComplete) onComplete({false, false});
            return;
        }
        if (!Data) {
            this->Cry("You are trying to store null save data.");
            return;
        }
        SaveStore->Store(Encode(Data), [this, onComplete](const StoreOperationResult& r) {
            ProcessLoadOrSave(r.WasSuccessful(), r.WasInConflict(), std::nullopt, r.ConflictingSaves, onComplete);
        });
    }

    void ProcessLoadOrSave(bool wasSuccess, bool wasConflict, const std::optional<Bytes>& retreivedData,
                           const std::vector<Bytes>& conflictingSaves, OnComplete onComplete) {
        if (retreivedData) {
            auto decoded = Decode(*retreivedData);
            if (!decoded && !retreivedData->empty()) {
                // Keep what could not be read: whatever replaces it must not be the only copy.
                const std::string kept = KeepUnreadableSave(*retreivedData);
                this->Cry("The stored save could not be read; a copy is kept as {0}", kept);
            }
            SetData(std::move(decoded));
        }
        const SaveSystemOperationResult result{wasSuccess, wasConflict};
        if (!wasConflict) {
            if (onComplete) onComplete(result);
            return;
        }
        std::vector<std::shared_ptr<TData>> saves;
        for (const Bytes& bytes : conflictingSaves) {
            if (auto save = Decode(bytes)) saves.push_back(std::move(save));
            else this->Cry("A conflicting copy could not be read and is left out");
        }
        if (onComplete) onComplete(result);
        if (saves.empty()) {
            this->Cry("No conflicting copy could be read; the conflict stays open");
        } else if (saves.size() == 1) {
            // Only one readable copy: nothing to choose.
            ResolveConflict(saves.front(), [](SaveSystemOperationResult) {});
        } else if (ConflictResolver) {
            ConflictResolver->BeginConflict(std::move(saves), [this](std::shared_ptr<TData> merged, OnComplete done) {
                ResolveConflict(std::move(merged), std::move(done));
            });
        }
    }

    void ResolveConflict(std::shared_ptr<TData> mergedResult, OnComplete onComplete) {
        if (!SaveStore || IsBusy()) {
            // A store busy with another job would lose one of the two replies.
            if (onComplete) onComplete({false, false});
            return;
        }
        SetData(std::move(mergedResult));
        SaveStore->ResolveActiveConflict(Encode(Data), [this, onComplete](const StoreOperationResult& r) {
            ProcessLoadOrSave(r.WasSuccessful(), r.WasInConflict(), std::nullopt, r.ConflictingSaves, onComplete);
        });
    }

    // Same length and the same first bytesToCompare bytes (all when 0).
    static bool ArraysEqual(std::span<const uint8_t> a, std::span<const uint8_t> b, size_t bytesToCompare = 0) {
        if (a.size() != b.size()) return false;
        const size_t n = bytesToCompare == 0 || bytesToCompare > a.size() ? a.size() : bytesToCompare;
        for (size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

protected:
    virtual void GenerateComponents() = 0;
    virtual void CleanUp() = 0;
    virtual std::shared_ptr<TData> GenerateFreshSave() = 0;
    // The text form written after a successful load.
    virtual std::string Describe(const TData&) const { return {}; }
    // Runs whenever Data is replaced (load, fresh save, conflict choice).
    virtual void OnDataReplaced() {}

    void OnEnable() override {
        Platform::Scenes::Loaded().Subscribe(this, [this](const std::string&, Platform::LoadMode) {
            AutoSave(SaveOnLevelWasLoaded);
        });
    }
    void OnDisable() override { Platform::Scenes::Loaded().Unsubscribe(this); }
    void OnPause(bool) override { AutoSave(SaveOnApplicationPause); }
    void OnFocus(bool) override { AutoSave(SaveOnApplicationFocus); }
    void OnQuit() override { AutoSave(SaveOnApplicationQuit); }

    bool _initialized = false;

private:
    void AutoSave(bool enabled) {
        if (enabled && _initialized) SaveData([](SaveSystemOperationResult) {});
    }

    void SetData(std::shared_ptr<TData> data) {
        Data = std::move(data);
        OnDataReplaced();
    }

    std::shared_ptr<TData> Decode(std::span<const uint8_t> bytes) {
        return EncoderDecoder ? EncoderDecoder->Decode(bytes) : nullptr;
    }
    std::optional<Bytes> Encode(const std::shared_ptr<TData>& data) {
        return EncoderDecoder ? EncoderDecoder->Encode(data) : std::nullopt;
    }

    // Checks at once and then once per frame until the store is out of conflict and idle.
    static Platform::Routine WaitOutConflict(SaveSystem* self, std::function<void()> onComplete) {
        co_await Platform::Wait::Until([self] { return !self->IsInConflict() && !self->IsBusy(); });
        self->_initialized = true;
        if (onComplete) onComplete();
    }
};

} // namespace Nembi::SaveSystems::Full
