#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "catalogue/TemplateAsset.h"
#include "platform/engine/SceneObject.h"

// The base of the factories and of the level list: a tree of resource nodes (one per part or
// level, each with its TemplateAsset), searched by resource name, and the id and name maps of
// the nodes' persistent ids. Game content fills the tree at load.
class TemplateResourceManager {
public:
    std::map<int32_t, std::string> IDToNames;
    std::map<std::string, int32_t, std::less<>> NameToID;

    TemplateResourceManager() : m_root(std::make_shared<ResourceNode>("TemplateResourceManager")) {}
    virtual ~TemplateResourceManager() = default;
    TemplateResourceManager(const TemplateResourceManager&) = delete;
    TemplateResourceManager& operator=(const TemplateResourceManager&) = delete;

    // The manager's own node; resource nodes sit anywhere below it.
    ResourceNode& Root() const { return *m_root; }

    // Rebuilds both maps from every enabled id generator on an active node of the tree, in tree
    // order (full object names, markers kept). The first entry of a key wins: an id already
    // taken is left out of both maps, a new id whose name is taken enters IDToNames only; each
    // clash is logged with the name.
    void InitializeDictionaries();
    // The same from (id, name) pairs in tree order.
    void InitializeDictionaries(const std::vector<std::pair<int32_t, std::string>>& nodes);

    std::optional<std::string> GetName(int32_t id) const;
    std::optional<int32_t> GetID(std::string_view name) const;

    // A node's name without its " <Scene>" / " <Resource>" marker ("" for none).
    static std::string GetResourceName(const ResourceNode* node);
    static std::string GetResourceName(std::string_view objectName);

    // Depth-first from start (every node, active or not); a repeat of the last hit's name gives
    // that node at once while it exists.
    ResourceNode* SearchForResource(std::string_view name, const ResourceNode* start) const;
    ResourceNode* SearchForResource(std::string_view name) const { return SearchForResource(name, m_root.get()); }
    bool HasResource(std::string_view name) const { return SearchForResource(name) != nullptr; }
    // One level per name from the manager down.
    ResourceNode* SearchForResourceViaTree(const std::vector<std::string>& names) const;

    // The template of the named node; null (logged) for "" or a node without an asset.
    std::shared_ptr<Platform::SceneObject> GetResource(std::string_view name) const;
    std::shared_ptr<Platform::SceneObject> GetResourceViaTree(const std::vector<std::string>& names) const;
    ResourceNode* GetResourceMetaDataObject(std::string_view name) const { return SearchForResource(name); }

    // A component of the node itself (its metadata), not of its content.
    template <class T>
    T* GetResourceMetaData(std::string_view name) const {
        ResourceNode* node = SearchForResource(name);
        return node ? MetaDataOn<T>(*node) : nullptr;
    }
    template <class T>
    std::vector<T*> GetAllResourceMetaData(std::string_view name) const {
        std::vector<T*> out;
        ResourceNode* node = SearchForResource(name);
        if (!node) return out;
        if constexpr (std::is_base_of_v<ResourceComponent, T>) out = node->GetComponents<T>();
        else
            for (auto* d : node->GetComponents<NodeData<T>>()) out.push_back(d->data);
        return out;
    }
    template <class T>
    const T* GetEmbededMetaData(std::string_view resourceName, std::string_view metaDataName) const {
        auto* embedded = GetResourceMetaData<EmbededAssetMetaData>(resourceName);
        return embedded ? embedded->GetEmbededMetaData<T>(metaDataName) : nullptr;
    }
    template <class T>
    const T* GetMetaData(std::string_view resourceName, std::string_view metaDataName) const {
        return GetEmbededMetaData<T>(resourceName, metaDataName);
    }

    // A component of the named node's template: its root's, else the first below it.
    template <class T>
    T* GetResourceComponent(std::string_view name) const {
        auto object = GetResource(name);
        return object ? OnTemplate<T>(*object) : nullptr;
    }
    template <class T>
    std::vector<T*> GetResourceComponents(const ResourceNode* start = nullptr) const {
        std::vector<T*> out;
        CollectResourceComponents<T>(start ? *start : *m_root, out);
        return out;
    }
    template <class T>
    std::vector<std::string> GetResourcesWithComponent() const {
        std::vector<std::string> out;
        for (TemplateAsset* asset : m_root->GetComponentsInChildren<TemplateAsset>())
            if (auto object = asset->GetTemplate(); object && OnTemplate<T>(*object)) out.push_back(asset->NodeName());
        return out;
    }

    void RefreshAllMetadata() const;
    // Sets the node's priority and asks for its load; "Resource not found" / "Resource not set
    // up" logged when there is no node or no asset.
    void PreloadResource(std::string_view name, int priority) const;
    void UnloadResource(std::string_view name) const;

protected:
    virtual const char* LogTag() const { return "[TemplateResourceManager] "; }

    template <class T>
    static T* MetaDataOn(const ResourceNode& node) {
        if constexpr (std::is_base_of_v<ResourceComponent, T>) return node.GetComponent<T>();
        else {
            auto* d = node.GetComponent<NodeData<T>>();
            return d ? d->data : nullptr;
        }
    }
    template <class T>
    static T* OnTemplate(const Platform::SceneObject& object) {
        if (T* t = object.GetComponent<T>()) return t;
        return object.GetComponentInChildren<T>(true);
    }

private:
    template <class T>
    void CollectResourceComponents(const ResourceNode& start, std::vector<T*>& out) const {
        for (const auto& child : start.Children()) {
            if (auto* asset = child->GetComponent<TemplateAsset>())
                if (auto object = asset->GetTemplate())
                    if (T* t = OnTemplate<T>(*object)) out.push_back(t);
            CollectResourceComponents<T>(*child, out);
        }
    }
    TemplateAsset* AssetFor(std::string_view name) const;

    std::shared_ptr<ResourceNode> m_root;
    mutable std::string _strLastResourceSearchID;
    mutable std::weak_ptr<ResourceNode> _objLastResource;
};
