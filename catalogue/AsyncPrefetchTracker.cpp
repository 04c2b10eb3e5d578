/*
 * Keeps the list of loaded prefetch assets with an estimate of their memory, and answers whether
 * another one may load. The static calls go through SetupPrefetchTracker, which finds or makes the
 * engine's one tracker, and do nothing useful without an engine. RequestAssetLoad only gives
 * permission; the estimate changes when an asset is reported through AddLoadedAsset, and
 * AddAssetToBeUnloaded moves its cost to the amount waiting for cleaning. Unload passes and
 * background loads run as routines on the tracker.
 */
#include "catalogue/AsyncPrefetchTracker.h"

#include <algorithm>

#include "catalogue/TemplateAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"

using Platform::Log;

namespace {
constexpr const char* kTag = "[AsyncPrefetchTracker] ";

// One slot for each engine, so two engines in a process do not share a tracker.
Platform::Ref<AsyncPrefetchTracker>& Instance() {
    return Platform::PerEngineValue<AsyncPrefetchTracker, Platform::Ref<AsyncPrefetchTracker>>();
}

// The strong reference goes into hold, so the node cannot disappear while the caller keeps it. A
// dead entry gives null. The cast relies on the list holding TemplateAssets and nothing else.
TemplateAsset* Locked(const std::weak_ptr<ResourceComponent>& tracked, std::shared_ptr<ResourceComponent>& hold) {
    hold = tracked.lock();
    return static_cast<TemplateAsset*>(hold.get());
}
} // namespace

void AsyncPrefetchTracker::OnCreate() {
    auto& instance = Instance();
    if (instance && instance.Get() != this) {
        // The first tracker stays the engine's; a second removes itself.
        Platform::SceneObject::Destroy(&Object());
        return;
    }
    instance = this;
}

void AsyncPrefetchTracker::OnDestroy() {
    auto& instance = Instance();
    // Clears the slot only if it is this tracker's, so a duplicate that removes itself does not
    // take away the first one.
    if (instance.Get() == this) instance = nullptr;
}

AsyncPrefetchTracker* AsyncPrefetchTracker::SetupPrefetchTracker() {
    if (!Platform::Engine::Current()) {
        Log::Error(std::string(kTag) + "no engine to keep the prefetch tracker");
        return nullptr;
    }
    auto& instance = Instance();
    // A tracker placed in the scene may not have registered itself yet, so the scene is searched
    // before a new one is made.
    if (!instance) {
        if (auto* found = Platform::SceneObject::FindObjectOfType<AsyncPrefetchTracker>(true)) instance = found;
    }
    if (!instance) {
        auto object = Platform::SceneObject::Create("AsyncPrefetchTracker");
        if (!object) return nullptr;
        auto tracker = object->AddComponent<AsyncPrefetchTracker>();
        instance = tracker.get();
    }
    return instance.Get();
}

void AsyncPrefetchTracker::AddLoadedAsset(TemplateAsset* asset) {
    auto* self = SetupPrefetchTracker();
    if (!self) return;
    if (!asset) {
        Log::Error(std::string(kTag) + "Null asset template was passed to prefetchtracker");
        return;
    }
    // An asset already on the list is not added again, which keeps its cost from being counted
    // twice.
    for (const auto& tracked : self->_pfaLoadedTemplates)
        if (tracked.lock().get() == static_cast<ResourceComponent*>(asset)) return;
    std::weak_ptr<ResourceComponent> weak = asset->weak_from_this();
    // Only an asset owned by a shared pointer can be tracked, because the list watches it through
    // a weak one.
    if (weak.expired()) {
        Log::Error(std::string(kTag) + "asset " + asset->NodeName() + " is on no resource node; not tracked");
        return;
    }
    self->_pfaLoadedTemplates.push_back(std::move(weak));
    self->_fEstematedMemoryUsage += asset->_fAssetMemoryCost;
}

void AsyncPrefetchTracker::AddAssetToBeUnloaded(TemplateAsset* asset) {
    auto* self = SetupPrefetchTracker();
    if (!self) return;
    if (!asset) {
        Log::Error(std::string(kTag) + "Null asset was passed to be unlosded");
        return;
    }
    auto& list = self->_pfaLoadedTemplates;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& tracked) {
        return tracked.lock().get() == static_cast<ResourceComponent*>(asset);
    });
    if (it == list.end()) {
        Log::Error(std::string(kTag) + "Asset was not on record for being loaded");
        return;
    }
    list.erase(it);
    // The cost moves from one total to the other: with 100 in use and an asset of 30, 70 stay in
    // use and 30 wait for cleaning. Nothing is unloaded here; UnloadUnusedPrefechAssets does that
    // once enough has gathered.
    self->_fEstematedAmountFreeForCleaning += asset->_fAssetMemoryCost;
    self->_fEstematedMemoryUsage -= asset->_fAssetMemoryCost;
}

void AsyncPrefetchTracker::UnloadUnusedPrefechAssets() {
    auto* self = SetupPrefetchTracker();
    if (!self) return;
    // An amount equal to the minimum is enough, so with a minimum of 0 the pass is not held back.
    if (self->_fEstematedAmountFreeForCleaning < self->_fMinimumUnloadAmount) {
        Log::Info(std::string(kTag) + "not enough loose assets to justify cleanup");
        return;
    }
    self->StartRoutine(self->UnloadRoutine());
}

Platform::Routine AsyncPrefetchTracker::UnloadRoutine() {
    Platform::AsyncOperation unload = Platform::Resources::UnloadUnusedAssets();
    unload.SetPriority(_iAssetUnloadPriority);
    Log::Info(std::string(kTag) + "async Unload Started");
    co_await unload;
    Log::Info(std::string(kTag) + "async Unload Finished");
}

// On equal priority the entry tracked first wins, as only a strictly lower one replaces the
// candidate. Null when no tracked asset is alive.
TemplateAsset* AsyncPrefetchTracker::LowestPriority() const {
    TemplateAsset* candidate = nullptr;
    std::shared_ptr<ResourceComponent> hold;
    for (const auto& tracked : _pfaLoadedTemplates) {
        TemplateAsset* asset = Locked(tracked, hold);
        if (!asset) continue; // a node that is gone is never a candidate
        if (!candidate || asset->GetAssetPriority() < candidate->GetAssetPriority()) candidate = asset;
    }
    return candidate;
}

TemplateAsset* AsyncPrefetchTracker::GetLowestPriorityAsset() {
    auto* self = SetupPrefetchTracker();
    return self ? self->LowestPriority() : nullptr;
}

bool AsyncPrefetchTracker::RequestAssetLoad(TemplateAsset* asset) {
    auto* self = SetupPrefetchTracker();
    if (!self) return false;
    if (!asset) {
        Log::Error(std::string(kTag) + " null asset was passed to asset load ");
        return false;
    }
    Log::Info(std::string(kTag) + "Loading Asset " + asset->NodeName());
    // Landing exactly on the cap is allowed: with a cap of 100 and 80 in use, a cost of 20 passes,
    // while 30 goes on to the comparison of priorities.
    if (self->_fEstematedMemoryUsage + asset->_fAssetMemoryCost <= self->_fMaxAssetPrefetchAmount) return true;
    Log::Info(std::string(kTag) + "Memory cap hit ");
    TemplateAsset* lowest = self->LowestPriority();
    if (!lowest) {
        Log::Info(std::string(kTag) + "no tracked assets to remove to make room unable to prefetch asset");
        return false;
    }
    // An equal priority is enough to push out the lowest asset, so the newer request wins a tie.
    if (asset->GetAssetPriority() >= lowest->GetAssetPriority()) {
        lowest->UnloadAsset();
        return true;
    }
    Log::Info(std::string(kTag) + "no assets tracked that are lower priority available to remove to make room");
    return false;
}

void AsyncPrefetchTracker::StartBackgroundLoad(const std::string& assetName, const std::string& path, int priority) {
    auto* self = SetupPrefetchTracker();
    if (!self) return;
    self->StartRoutine(self->BackgroundLoad(assetName, path, priority));
}

// The strings are taken by value because the routine goes on after the caller has returned, when
// references to its strings might no longer hold.
Platform::Routine AsyncPrefetchTracker::BackgroundLoad(std::string assetName, std::string path, int priority) {
    co_await Platform::Wait::Seconds(1.0);
    Log::Info(std::string(kTag) + "async load starting for asset " + assetName);
    // The priority is set before waiting, so it applies while the load is under way. The routine
    // hands its result to nobody; it only logs the end.
    Platform::ResourceRequest request = Platform::Resources::LoadTemplateAsync(path);
    request.SetPriority(priority);
    co_await request;
    Log::Info(std::string(kTag) + "async load finished for asset " + assetName);
}
