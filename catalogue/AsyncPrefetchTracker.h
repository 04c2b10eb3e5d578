#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

class TemplateAsset;
class ResourceComponent;

// The one bookkeeper of an engine that admits or refuses prefetch loads under a memory cap
// and runs the unload pass. Found in the scene, else made on an object "AsyncPrefetchTracker".
class AsyncPrefetchTracker : public Platform::Component {
public:
    // Tracked loaded assets; an entry whose node is gone reads as empty.
    std::vector<std::weak_ptr<ResourceComponent>> _pfaLoadedTemplates; // TemplateAssets
    float _fEstematedMemoryUsage = 0.0f;
    float _fTargetMaxUsage = 0.0f; // authoring data, unread
    float _fEstematedAmountFreeForCleaning = 0.0f;
    int _iAssetUnloadPriority = 0;
    float _fMinimumUnloadAmount = 0.0f;
    float _fMaximumUnusedAssetAmount = 0.0f; // authoring data, unread
    float _fMaxAssetPrefetchAmount = 0.0f;   // the memory cap

    // The current engine's tracker, found or made; none without an engine.
    static AsyncPrefetchTracker* SetupPrefetchTracker();
    static void AddLoadedAsset(TemplateAsset* asset);
    static void AddAssetToBeUnloaded(TemplateAsset* asset);
    static void UnloadUnusedPrefechAssets();
    static TemplateAsset* GetLowestPriorityAsset();
    static bool RequestAssetLoad(TemplateAsset* asset);
    // The background load of one asset's content (see TemplateAsset::LoadAssetInBackground).
    static void StartBackgroundLoad(const std::string& assetName, const std::string& path, int priority);

    void OnCreate() override;
    void OnDestroy() override;
    std::shared_ptr<Platform::Component> Clone() const override { return std::make_shared<AsyncPrefetchTracker>(*this); }

private:
    TemplateAsset* LowestPriority() const;
    Platform::Routine UnloadRoutine();
    Platform::Routine BackgroundLoad(std::string assetName, std::string path, int priority);
};
