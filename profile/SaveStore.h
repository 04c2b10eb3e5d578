#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/ObjectLogging.h"

namespace Nembi::SaveSystems::Full {

using Bytes = std::vector<uint8_t>;

// The outcome a store reports; copies in conflict come with it.
class SaveStoreOperation {
public:
    std::vector<Bytes> ConflictingSaves;

    virtual ~SaveStoreOperation() = default;
    virtual bool WasSuccessful() const { return ConflictingSaves.empty(); }
    bool WasInConflict() const { return !ConflictingSaves.empty(); }
};

class StoreOperationResult : public SaveStoreOperation {
public:
    bool SaveCompleted = false;
    bool WasSuccessful() const override { return SaveStoreOperation::WasSuccessful() && SaveCompleted; }
};

class RetreiveOperationResult : public SaveStoreOperation {
public:
    std::optional<Bytes> RetreivedData;
    bool AnyDataLoaded() const { return RetreivedData && !RetreivedData->empty(); }
    bool WasSuccessful() const override { return SaveStoreOperation::WasSuccessful() && AnyDataLoaded(); }
};

// What the save system's own completions receive.
struct SaveSystemOperationResult {
    bool WasSuccessful = false;
    bool WasConflict = false;
};

using OnStoreComplete = std::function<void(const StoreOperationResult&)>;
using OnRetreiveComplete = std::function<void(const RetreiveOperationResult&)>;

// Where the bytes go. A store may complete at once or later, on the main loop.
class ISaveStore {
public:
    virtual ~ISaveStore() = default;
    virtual bool IsBusy() const = 0;
    virtual bool IsInConflict() const = 0;
    virtual void ResolveActiveConflict(std::optional<Bytes> mergedData, OnStoreComplete onComplete) = 0;
    virtual void Store(std::optional<Bytes> data, OnStoreComplete onComplete) = 0;
    virtual void Retreive(OnRetreiveComplete onComplete) = 0;
    virtual void CleanUp() = 0;
};

// Turns a record into bytes and back; failures come back as none, never as exceptions.
template <class T>
class SaveEncoderDecoder : public ObjectLogging {
public:
    std::shared_ptr<T> Decode(std::span<const uint8_t> data) {
        if (data.empty()) return nullptr;
        try {
            return DoDecode(data);
        } catch (...) {
            return nullptr;
        }
    }

    std::optional<Bytes> Encode(const std::shared_ptr<T>& data) {
        if (!data) return std::nullopt;
        try {
            return DoEncode(*data);
        } catch (...) {
            return std::nullopt;
        }
    }

    virtual void CleanUp() {}

protected:
    virtual std::shared_ptr<T> DoDecode(std::span<const uint8_t> data) = 0;
    virtual std::optional<Bytes> DoEncode(const T& data) = 0;
};

// Chooses between conflicting copies; the chosen one goes back through the callback.
template <class T>
class ConflictResolver : public ObjectLogging {
public:
    using OnConflictResolved =
        std::function<void(std::shared_ptr<T> merged, std::function<void(SaveSystemOperationResult)> onComplete)>;

    virtual void BeginConflict(std::vector<std::shared_ptr<T>> conflictingSaves, OnConflictResolved onResolved) = 0;
    virtual void CleanUp() {}
};

// Never resolves.
template <class T>
class NullConflictResolver : public ConflictResolver<T> {
public:
    void BeginConflict(std::vector<std::shared_ptr<T>>, typename ConflictResolver<T>::OnConflictResolved) override {}
};

} // namespace Nembi::SaveSystems::Full
