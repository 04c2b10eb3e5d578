/*
 * Resolves resource names and ids against a tree of nodes. Searches compare names with their
 * markers stripped, and the node found leads to its TemplateAsset, which supplies the template or
 * takes load and unload requests. The id maps are filled in one pass by InitializeDictionaries and
 * do not follow later changes to the tree, so they must be rebuilt after ids, names or nodes
 * change. They keep the markers, so a name that suits a search may miss in GetID.
 */
#include "catalogue/TemplateResourceManager.h"

#include "platform/engine/Log.h"

void TemplateResourceManager::InitializeDictionaries(const std::vector<std::pair<int32_t, std::string>>& nodes) {
    IDToNames.clear();
    NameToID.clear();
    for (const auto& [id, name] : nodes) {
        if (IDToNames.count(id)) {
            Platform::Log::Error(std::string(LogTag()) + "duplicate id " + std::to_string(id));
            Platform::Log::Error(std::string(LogTag()) + "String was " + name);
            continue;
        }
        // Stored before the name is checked, so two ids may share a name. The pairs (1, A), (1,
        // B), (2, A) give IDToNames 1 to A and 2 to A, but NameToID holds just A to 1, and B is in
        // neither map.
        IDToNames[id] = name;
        if (NameToID.count(name)) {
            Platform::Log::Error(std::string(LogTag()) + "duplicate name");
            Platform::Log::Error(std::string(LogTag()) + "String was " + name);
            continue;
        }
        NameToID.emplace(name, id);
    }
}

void TemplateResourceManager::InitializeDictionaries() {
    std::vector<std::pair<int32_t, std::string>> nodes;
    for (IUniqueIDGenerator* generator : m_root->GetComponentsInChildren<IUniqueIDGenerator>()) {
        // The id interface has no access to the node, so a cross-cast back to ResourceComponent is
        // needed to read the name. Assets still at the default id of -1 clash with each other
        // here, and the first one keeps the entry.
        auto* component = dynamic_cast<ResourceComponent*>(generator);
        nodes.emplace_back(generator->CurrentID(), component && component->Node() ? component->Node()->Name() : std::string());
    }
    InitializeDictionaries(nodes);
}

std::optional<std::string> TemplateResourceManager::GetName(int32_t id) const {
    auto it = IDToNames.find(id);
    if (it == IDToNames.end()) return std::nullopt;
    return it->second;
}

std::optional<int32_t> TemplateResourceManager::GetID(std::string_view name) const {
    auto it = NameToID.find(name);
    if (it == NameToID.end()) return std::nullopt;
    return it->second;
}

std::string TemplateResourceManager::GetResourceName(std::string_view name) {
    // A marker counts only after the first character: a name that is all marker keeps it.
    for (std::string_view marker : {std::string_view(" <Scene>"), std::string_view(" <Resource>")}) {
        // Everything from the marker on is dropped, not just the marker: "Rim <Scene> 2" becomes
        // "Rim".
        const size_t at = name.find(marker);
        if (at != std::string_view::npos && at > 0) name = name.substr(0, at);
    }
    return std::string(name);
}

std::string TemplateResourceManager::GetResourceName(const ResourceNode* node) {
    return node ? GetResourceName(node->Name()) : std::string();
}

// A match is tested before its own subtree, but a whole subtree is searched before the next
// sibling. With children A (holding X) and X, the X under A is found first. The tree owns the
// result, so the pointer must not outlive the node.
ResourceNode* TemplateResourceManager::SearchForResource(std::string_view name, const ResourceNode* start) const {
    if (name == _strLastResourceSearchID)
        if (auto cached = _objLastResource.lock()) return cached.get();
    if (!start) return nullptr;
    for (const auto& child : start->Children()) {
        if (GetResourceName(child.get()) == name) {
            _strLastResourceSearchID = std::string(name);
            _objLastResource = child;
            return child.get();
        }
        if (ResourceNode* found = SearchForResource(name, child.get())) return found;
    }
    return nullptr;
}

// Commits to the first matching child on each level and does not go back to try a later sibling of
// the same name. An empty list gives null.
ResourceNode* TemplateResourceManager::SearchForResourceViaTree(const std::vector<std::string>& names) const {
    const ResourceNode* current = m_root.get();
    for (size_t i = 0; i < names.size(); ++i) {
        ResourceNode* match = nullptr;
        for (const auto& child : current->Children())
            if (GetResourceName(child.get()) == names[i]) {
                match = child.get();
                break;
            }
        if (!match) return nullptr;
        if (i + 1 == names.size()) return match;
        current = match;
    }
    return nullptr;
}

std::shared_ptr<Platform::SceneObject> TemplateResourceManager::GetResource(std::string_view name) const {
    if (name.empty()) {
        Platform::Log::Error(std::string(LogTag()) + "Requested empty resource");
        return nullptr;
    }
    ResourceNode* node = SearchForResource(name);
    // An unknown name gives null without a log entry, unlike the path version below.
    auto* asset = node ? node->GetComponent<TemplateAsset>() : nullptr;
    return asset ? asset->GetTemplate() : nullptr;
}

std::shared_ptr<Platform::SceneObject> TemplateResourceManager::GetResourceViaTree(const std::vector<std::string>& names) const {
    ResourceNode* node = SearchForResourceViaTree(names);
    if (!node) {
        Platform::Log::Warning(std::string(LogTag()) + "Search For Asset Failed");
        return nullptr;
    }
    auto* asset = node->GetComponent<TemplateAsset>();
    return asset ? asset->GetTemplate() : nullptr;
}

// Inactive subtrees and disabled assets are left out, because the collection runs with its default
// arguments.
void TemplateResourceManager::RefreshAllMetadata() const {
    for (TemplateAsset* asset : m_root->GetComponentsInChildren<TemplateAsset>()) asset->RefreshMetadata();
}

TemplateAsset* TemplateResourceManager::AssetFor(std::string_view name) const {
    ResourceNode* node = SearchForResource(name);
    if (!node) {
        Platform::Log::Error(std::string(LogTag()) + "Resource not found");
        return nullptr;
    }
    auto* asset = node->GetComponent<TemplateAsset>();
    if (!asset) Platform::Log::Error(std::string(LogTag()) + "Resource not set up");
    return asset;
}

void TemplateResourceManager::PreloadResource(std::string_view name, int priority) const {
    if (TemplateAsset* asset = AssetFor(name)) asset->LoadAsset(priority);
}

void TemplateResourceManager::UnloadResource(std::string_view name) const {
    if (TemplateAsset* asset = AssetFor(name)) asset->UnloadAsset();
}
