/*
 * Manages a tree of resource nodes and the template assets attached to them. An asset turns its
 * stored address into a resource path and, depending on its current state, hands out either the
 * loaded template or the scene copy it keeps in m_sceneChild. The conversion methods switch that
 * state and pass the change on to the node's components as messages. The fetching and prefetched
 * flags guard against requesting the same asset twice. Failures are mostly logged and answered
 * with null, so callers must test what they get.
 */
#include "catalogue/TemplateAsset.h"

#include <algorithm>

#include "catalogue/AsyncPrefetchTracker.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"

using Platform::Log;

namespace {
// Gives NodeName something lasting to refer to when the asset has no node, since it returns a
// reference.
const std::string kNoName;
constexpr const char* kTag = "[TemplateAsset] ";
} // namespace

// The parent owns its children through shared pointers, while the link back is a plain pointer, so
// the two do not keep each other alive.
ResourceNode& ResourceNode::AddChild(std::string name) {
    auto child = std::make_shared<ResourceNode>(std::move(name));
    child->m_parent = this;
    m_children.push_back(child);
    return *child;
}

// Matches by address, not by name. The parent link is cleared before the erase because someone
// else may still hold the child.
bool ResourceNode::RemoveChild(const ResourceNode& child) {
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == m_children.end()) return false;
    (*it)->m_parent = nullptr;
    m_children.erase(it);
    return true;
}

void ResourceNode::ClearChildren() {
    for (auto& child : m_children) child->m_parent = nullptr;
    m_children.clear();
}

void ResourceNode::SendMessage(std::string_view name, const std::shared_ptr<Platform::SceneObject>& argument) {
    const auto components = m_components; // a handler may add components
    for (const auto& c : components) c->OnMessage(name, argument);
}

const std::string& TemplateAsset::NodeName() const { return Node() ? Node()->Name() : kNoName; }

void TemplateAsset::SetNewID(int id) {
    PersistantID = id;
    NameWhenIDWasGenerated = NodeName();
}

// A state other than these two has no template to give and yields null.
std::shared_ptr<Platform::SceneObject> TemplateAsset::GetTemplate() {
    switch (_sorCurrentResourceState) {
    case StateOfResource::RESOURCE_TEMPLATE: return GetResourceAssetTemplate();
    case StateOfResource::SCENE_ASSET: return GetSceneAssetTemplate();
    default: return nullptr;
    }
}

std::shared_ptr<Platform::SceneObject> TemplateAsset::GetResourceAssetTemplate() {
    if (_strResourceAddress.empty()) {
        Log::Error(std::string(kTag) + "Empty Address Passed");
        return nullptr;
    }
    const std::string path = ConvertAddressToResourceAddress(_strResourceAddress);
    // The engine is tested first, so resources are not queried when none is running.
    if (!Platform::Engine::Current() || !Platform::Resources::HasTemplate(path)) {
        Log::Error(std::string(kTag) + "Template at address " + path + " Not Found");
        return nullptr;
    }
    auto object = Platform::Resources::LoadTemplate(path);
    if (!object) Log::Error(std::string(kTag) + "Template at address " + path + " Not Found");
    return object;
}

std::shared_ptr<Platform::SceneObject> TemplateAsset::GetSceneAssetTemplate() {
    // Lets go of a copy that was destroyed elsewhere, so callers get null instead of a dead
    // object.
    if (m_sceneChild && m_sceneChild->IsDestroyed()) m_sceneChild.reset();
    return m_sceneChild;
}

// Keeps what follows the last marker, up to its first dot: "Assets/Resources/Cars/Coupe.asset"
// becomes "Cars/Coupe". Without a dot the address counts as a folder and a name is appended, so
// "Assets/Resources/Cars" on node "Coupe" gives "Cars/Coupe" too, unless overrideResourceName
// replaces the node's name.
std::string TemplateAsset::ConvertAddressToResourceAddress(const std::string& address) const {
    static constexpr std::string_view kMarker = "/Resources/";
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at; (at = address.find(kMarker, start)) != std::string::npos; start = at + kMarker.size())
        pieces.push_back(address.substr(start, at - start));
    pieces.push_back(address.substr(start));
    // A single piece means that the marker did not occur; the address is then returned unchanged,
    // extension included.
    if (pieces.size() < 2) {
        Log::Warning(std::string(kTag) + "Address " + address + " Did not Refference Resource Folder");
        return address;
    }
    const std::string& last = pieces.back();
    if (const size_t dot = last.find('.'); dot != std::string::npos) return last.substr(0, dot);
    return last + "/" + (overrideResourceName.empty() ? NodeName() : overrideResourceName);
}

void TemplateAsset::FillTypeList() {
    if (_sorCurrentResourceState != StateOfResource::SCENE_ASSET) return;
    _objComponentTypeList.clear();
    // Set before the root is checked, so an asset without a scene copy counts as listed, with an
    // empty list.
    _bHasTypeList = true;
    auto root = GetSceneAssetTemplate();
    if (!root) return;
    std::vector<const Platform::SceneObject*> pending{root.get()};
    while (!pending.empty()) {
        const Platform::SceneObject* object = pending.back();
        pending.pop_back();
        // Skips the whole subtree, because the children of an inactive object are never pushed.
        if (!object->ActiveSelf()) continue;
        for (const auto& c : object->Components())
            if (c->Enabled()) _objComponentTypeList.push_back(c);
        const Platform::Transform& t = object->GetTransform();
        // Pushed in reverse so that the stack yields the first child first: children 0, 1, 2 go on
        // as 2, 1, 0 and come off in hierarchy order.
        for (int i = t.ChildCount() - 1; i >= 0; --i) pending.push_back(&t.Child(i)->Object());
    }
}

// Works by name and path alone and leaves the fetching and prefetched flags as they are.
void TemplateAsset::LoadAssetInBackground() {
    if (_strResourceAddress.empty()) {
        Log::Info(std::string(kTag) + "Empty Address Passed");
        return;
    }
    AsyncPrefetchTracker::StartBackgroundLoad(NodeName(), ConvertAddressToResourceAddress(_strResourceAddress),
                                              _iAssetPrefetchPriority);
}

// Only marks the asset as fetching and records the priority; the load itself is not started here.
// A second call is refused while either flag is set.
void TemplateAsset::PrefetchAsset(int priority) {
    if (_bIsFetching) {
        Log::Error(std::string(kTag) + "item already fetching " + NodeName());
        return;
    }
    if (_bIsPrefetched) {
        Log::Error(std::string(kTag) + "item already fetched " + NodeName());
        return;
    }
    // INT_MIN stands for no priority given and keeps the stored one.
    if (priority != INT_MIN) _iAssetPrefetchPriority = priority;
    _bIsFetching = true;
    Log::Info(std::string(kTag) + "Starting fetching " + NodeName());
}

void TemplateAsset::LoadAsset(int priority) {
    // Stored before the checks, so the priority changes even when no load is requested.
    _iAssetPrefetchPriority = priority;
    if (!_bIsFetching && !_bIsPrefetched && _sorCurrentResourceState == StateOfResource::RESOURCE_TEMPLATE)
        (void)AsyncPrefetchTracker::RequestAssetLoad(this);
}

// Clears the flags so that LoadAsset can request the asset again. It does nothing while a fetch is
// still under way.
void TemplateAsset::UnloadAsset() {
    if (_bIsPrefetched && _sorCurrentResourceState == StateOfResource::RESOURCE_TEMPLATE) {
        _bIsFetching = false;
        _bIsPrefetched = false;
    }
}

// The template may be null and is passed on as it is, so handlers of this message must accept
// null.
void TemplateAsset::RefreshMetadata() {
    if (Node()) Node()->SendMessage("OnConvertToTemplate", GetTemplate());
}

void TemplateAsset::ResetSceneAsset() {
    // Checked before the old copy is destroyed, so a missing resource leaves the present scene
    // object in place.
    if (!GetResourceAssetTemplate()) {
        Log::Error(std::string(kTag) + "resource template not attached to this asset yet unable to convert");
        return;
    }
    if (m_sceneChild) {
        if (!m_sceneChild->IsDestroyed()) Platform::SceneObject::Destroy(m_sceneChild.get());
        m_sceneChild.reset();
    }
    ConvertFromResourceToSceneAsset();
}

// Either failure puts the current state back to the past one; success sets both, so they agree
// again.
void TemplateAsset::ConvertFromResourceToSceneAsset() {
    auto resource = GetResourceAssetTemplate();
    if (!resource) {
        _sorCurrentResourceState = _sorPastResourceState;
        return;
    }
    auto copy = Platform::SceneObject::Instantiate(*resource);
    if (!copy) {
        _sorCurrentResourceState = _sorPastResourceState;
        return;
    }
    copy->SetName(resource->Name());
    // Clears the offset, rotation and scale that the template's own root may carry.
    copy->GetTransform().SetLocalPosition({});
    copy->GetTransform().SetLocalRotation(Platform::Quat::Identity());
    copy->GetTransform().SetLocalScale({1, 1, 1});
    m_sceneChild = copy;
    _sorCurrentResourceState = _sorPastResourceState = StateOfResource::SCENE_ASSET;
    // The list described the previous object, so it has to be filled again for the new copy.
    _bHasTypeList = false;
}

void TemplateAsset::MessageOnConvertToTemplate(const std::shared_ptr<Platform::SceneObject>& object) {
    // The state is switched before the message goes out, so a handler that calls GetTemplate
    // already gets the resource. A null object changes the state but sends nothing.
    _sorCurrentResourceState = _sorPastResourceState = StateOfResource::RESOURCE_TEMPLATE;
    if (object && Node()) Node()->SendMessage("OnConvertToTemplate", object);
}

void TemplateAsset::MessageOnConvertToSceneObject(const std::shared_ptr<Platform::SceneObject>& object) {
    _sorCurrentResourceState = _sorPastResourceState = StateOfResource::SCENE_ASSET;
    if (object && Node()) Node()->SendMessage("OnConvertToSceneObject", object);
}

void TemplateAsset::PostProcesTemplateSave() {
    // Only the authoring tools drop the scene child; a running game keeps what it shows.
    if (Platform::Engine::Current()) return;
    m_sceneChild.reset();
}

void TemplateAsset::PostProcesTemplateFetch(const std::shared_ptr<Platform::SceneObject>& object) {
    Log::Info(std::string(kTag) + "finalizing post fetch");
    if (!object) return;
    auto copy = Platform::SceneObject::Instantiate(*object);
    if (!copy) return;
    copy->SetName(NodeName());
    // Must be stored before the message below, which switches to the scene state: from then on
    // GetTemplate returns this copy.
    m_sceneChild = copy;
    _bHasTypeList = false;
    MessageOnConvertToSceneObject(copy);
}

// Treats the stored address as a folder: "Assets/Resources/Cars" on node "Coupe" gives
// "Assets/Resources/Cars/Coupe" plus the extension.
std::string TemplateAsset::GetTemplateSaveAddress() const {
    Log::Info(std::string(kTag) + "Caluculating target save address");
    return _strResourceAddress + "/" + NodeName() + kTemplateFileExtension;
}

// The pointer leads into the dictionary itself, so it is valid only while that entry exists.
const std::any* EmbededAssetMetaData::GetEmbededMetaData(std::string_view name) const {
    if (name.empty()) return nullptr;
    auto it = _dicMetaDataDictionary.find(name);
    return it == _dicMetaDataDictionary.end() ? nullptr : &it->second;
}

// Needs a TemplateAsset on the same node; a missing asset or template is reported in the log only.
void EmbededAssetMetaData::ForceUpdateMetaData() const {
    auto* asset = Node() ? Node()->GetComponent<TemplateAsset>() : nullptr;
    if (!asset) {
        Log::Error("[EmbededAssetMetaData] Embeded meta data object is not on an asset manager and is not able to get target data");
        return;
    }
    if (!asset->GetTemplate())
        Log::Error("[EmbededAssetMetaData] Embeded meta data component is on a template resource " + asset->NodeName() +
                   " that has no attached template");
}

// Only logs the refusal, so the caller has to provide its own empty result.
void EditorResourceAccessor::RefuseAsset(std::string_view address) {
    Platform::Log::Error("[EditorResourceAccessor] Trying to access assets that are only available in edditor: " +
                         std::string(address));
}
