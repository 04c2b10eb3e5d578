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
        IDToNames[id] = name;
        if (NameToID.count(name)) {
            Platform::Log::Error(std::string(LogTag()) + "duplicate name");
            Platform::Log::Error(std::string(LogTag()) + "String was " + name);
            continue;
        }
        NameToID.emplace(name, id);
    }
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
