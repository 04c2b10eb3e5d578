#pragma once

#include <any>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/editor/IUniqueIDGenerator.h"

namespace Platform {
class SceneObject;
class Component;
}

class ResourceNode;

// What sits on a resource node: its asset, its metadata, the catalogue data of a part. Nodes
// are plain data shared by every engine; the templates they stand for are built per engine.
class ResourceComponent : public std::enable_shared_from_this<ResourceComponent> {
public:
    virtual ~ResourceComponent() = default;
    ResourceNode* Node() const { return m_node; }
    bool enabled = true;

    // A named message sent to the node; true when handled.
    virtual bool OnMessage(std::string_view, const std::shared_ptr<Platform::SceneObject>&) { return false; }

private:
    friend class ResourceNode;
    ResourceNode* m_node = nullptr;
};

// A node of a resource manager's tree: a name (with its " <Scene>"/" <Resource>" markers), an
// active flag, components and ordered children. Children are held shared so that a cached
// search hit can tell when its node is gone.
class ResourceNode : public std::enable_shared_from_this<ResourceNode> {
public:
    explicit ResourceNode(std::string name = {}) : m_name(std::move(name)) {}
    ResourceNode(const ResourceNode&) = delete;
    ResourceNode& operator=(const ResourceNode&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    bool ActiveSelf() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    bool ActiveInHierarchy() const { return m_active && (!m_parent || m_parent->ActiveInHierarchy()); }
    ResourceNode* Parent() const { return m_parent; }

    ResourceNode& AddChild(std::string name);
    // Removes (and destroys) a direct child; false when it is not one.
    bool RemoveChild(const ResourceNode& child);
    void ClearChildren();
    const std::vector<std::shared_ptr<ResourceNode>>& Children() const { return m_children; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        component->m_node = this;
        T& out = *component;
        m_components.push_back(std::move(component));
        return out;
    }
    const std::vector<std::shared_ptr<ResourceComponent>>& Components() const { return m_components; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then depth-first in child order; inactive nodes (and their subtrees) and
    // disabled components are skipped unless includeInactive.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Collect<T>(out, includeInactive);
        return out;
    }

    // Calls OnMessage on each component in order; no receiver is required.
    void SendMessage(std::string_view name, const std::shared_ptr<Platform::SceneObject>& argument);

private:
    template <class T>
    void Collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_active) return;
        for (const auto& c : m_components)
            if (includeInactive || c->enabled)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : m_children) child->Collect<T>(out, includeInactive);
    }

    std::string m_name;
    bool m_active = true;
    ResourceNode* m_parent = nullptr;
    std::vector<std::shared_ptr<ResourceNode>> m_children;
    std::vector<std::shared_ptr<ResourceComponent>> m_components;
};

// A node's catalogue data owned elsewhere (a factory's part map), returned by type through the
// manager's metadata lookups.
template <class T>
class NodeData : public ResourceComponent {
public:
    explicit NodeData(T* data) : data(data) {}
    T* data;
};

// Where a resource node's content lives.
enum class StateOfResource : int {
    SCENE_ASSET = 0,       // the node's first child, already in the scene
    RESOURCE_TEMPLATE = 1, // in the resource store, loaded by address on demand
    NONE = 2,              // no content (a node that only carries data)
};

// The asset on each resource node: its persistent id, where its content lives and how it is
// prefetched.
class TemplateAsset : public ResourceComponent, public IUniqueIDGenerator {
public:
    // Unread at run time; kept with the content.
    bool collectAnalytic = false;
    bool isVisible = true;
    int unlockType = 0;
    int unlockLevel = 0;
    int cost = 0;
    std::string icon;

    int PersistantID = -1;
    std::string NameWhenIDWasGenerated;
    StateOfResource _sorCurrentResourceState = StateOfResource::RESOURCE_TEMPLATE;
    StateOfResource _sorPastResourceState = StateOfResource::RESOURCE_TEMPLATE;
    std::string _strResourceAddress;
    std::string overrideResourceName;
    // The components below the node (their types, read with a kind test), filled on demand.
    std::vector<std::weak_ptr<Platform::Component>> _objComponentTypeList;
    bool _bHasTypeList = false;
    float _fAssetMemoryCost = 0.0f;
    int _iAssetPrefetchPriority = 0;
    bool _bIsFetching = false;
    bool _bIsPrefetched = false;

    // IUniqueIDGenerator
    bool ValidateID() override { return false; }
    void SetNewID(int id) override;
    int CurrentID() const override { return PersistantID; }

    virtual std::shared_ptr<Platform::SceneObject> GetTemplate();
    // The types of the template's components (scene state only; other states keep the list).
    virtual void FillTypeList();
    // Waits 1 s, then loads the content asynchronously; the engine's template store keeps it.
    // Started as a routine of the prefetch tracker, which outlives any one node.
    virtual void LoadAssetInBackground();
    virtual int GetAssetPriority() const { return _iAssetPrefetchPriority; }

    std::shared_ptr<Platform::SceneObject> GetResourceAssetTemplate();
    std::shared_ptr<Platform::SceneObject> GetSceneAssetTemplate();
    std::string ConvertAddressToResourceAddress(const std::string& address) const;
    template <class T>
    bool ContainsComponent() {
        if (!_bHasTypeList) FillTypeList();
        if (!_bHasTypeList) return false;
        for (const auto& weak : _objComponentTypeList)
            if (auto c = weak.lock(); c && dynamic_cast<const T*>(c.get())) return true;
        return false;
    }

    void PrefetchAsset(int priority);
    void LoadAsset(int priority);
    void UnloadAsset();
    bool HasAssetBeenPreFetched() const { return _bIsPrefetched; }
    void RefreshMetadata();

    // Authoring: moving the node between its scene and resource forms.
    void ResetSceneAsset();
    void ConvertFromResourceToSceneAsset();
    void MessageOnConvertToTemplate(const std::shared_ptr<Platform::SceneObject>& object);
    void MessageOnConvertToSceneObject(const std::shared_ptr<Platform::SceneObject>& object);
    void PreProcessTemplateSave(const std::shared_ptr<Platform::SceneObject>& object) { MessageOnConvertToTemplate(object); }
    void PostProcesTemplateSave();
    void PostProcesTemplateFetch(const std::shared_ptr<Platform::SceneObject>& object);
    bool SaveToTemplateEnabledState() const { return m_sceneChild != nullptr; }
    bool FetchTemplateEnabledState() const { return m_sceneChild == nullptr; }
    std::string GetTemplateSaveAddress() const;
    static constexpr const char* kTemplateFileExtension = ".json";

    // The scene form's content: the node's first child object.
    void SetSceneChild(std::shared_ptr<Platform::SceneObject> child) { m_sceneChild = std::move(child); }
    const std::string& NodeName() const;

private:
    std::shared_ptr<Platform::SceneObject> m_sceneChild;
};

// An optional name-to-value dictionary on a node, filled from the content's "metadata".
class EmbededAssetMetaData : public ResourceComponent {
public:
    std::map<std::string, std::any, std::less<>>& MetaDataDictionary() { return _dicMetaDataDictionary; }
    // Null for an empty name or a missing entry.
    const std::any* GetEmbededMetaData(std::string_view name) const;
    template <class T>
    const T* GetEmbededMetaData(std::string_view name) const {
        const std::any* value = GetEmbededMetaData(name);
        return value ? std::any_cast<T>(value) : nullptr;
    }
    void ForceUpdateMetaData() const;
    bool OnMessage(std::string_view name, const std::shared_ptr<Platform::SceneObject>&) override {
        return name == "OnConvertToTemplate";
    }

private:
    std::map<std::string, std::any, std::less<>> _dicMetaDataDictionary;
};

// Marks a metadata field and how a content tool merges it; nothing at run time reads it.
class MetadataAttribute {
public:
    enum class MergeAction { ADD = 0, OVERRIDE = 1, LARGEST = 2, SMALLEST = 3, CANCEL = 4, COUNT = 5 };
    MetadataAttribute() = default;
    explicit MetadataAttribute(std::string key, MergeAction merge = MergeAction::OVERRIDE)
        : _strDictionaryKeyName(std::move(key)), _mrgMergeAction(merge) {}
    std::string _strDictionaryKeyName;
    MergeAction _mrgMergeAction = MergeAction::OVERRIDE;
};

// Assets that exist only in the authoring tools; the game never has them, so every request is
// logged and answered with none.
struct EditorResourceAccessor {
    template <class T>
    static std::shared_ptr<T> GetAsset(std::string_view address) {
        RefuseAsset(address);
        return nullptr;
    }
    static void RefuseAsset(std::string_view address);
};
