#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The id and name maps of a factory or of the level list: each catalogue node's persistent id
// and object name.
class TemplateResourceManager {
public:
    std::map<int32_t, std::string> IDToNames;
    std::map<std::string, int32_t, std::less<>> NameToID;

    virtual ~TemplateResourceManager() = default;

    // Rebuilds both maps from (id, name) pairs in tree order. The first entry of a key wins: an
    // id already taken is left out of both maps, a new id whose name is taken enters IDToNames
    // only; each clash is logged with the name.
    void InitializeDictionaries(const std::vector<std::pair<int32_t, std::string>>& nodes);

    std::optional<std::string> GetName(int32_t id) const;
    std::optional<int32_t> GetID(std::string_view name) const;

protected:
    virtual const char* LogTag() const { return "[TemplateResourceManager] "; }
};
