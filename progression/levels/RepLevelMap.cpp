/*
 * Turns a reputation figure into a car level and the progress inside that level, using two tables
 * read from JSON. FromJson fills and checks the tables; the const getters then only read them. The
 * level and its start come from LevelIndex, while the size of a level comes from the second table,
 * which may have a different length. With empty tables the getters fall back to plain values such
 * as level 0 instead of indexing.
 */
#include "progression/levels/RepLevelMap.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace {

// The first k with rep < C[k + 1]; n - 1 when there is none. C[0] is never compared.
std::size_t LevelIndex(const std::vector<float>& c, float rep) {
    // With C = {0, 100, 300}, 150 gives 1 and 300 gives 2, since a threshold belongs to the level
    // it starts.
    for (std::size_t k = 0; k + 1 < c.size(); ++k)
        if (rep < c[k + 1]) return k;
    // An empty list would wrap around here, so callers test for that first.
    return c.size() - 1;
}

// A missing key fails, an empty list passes. On failure out may hold part of the list, so the
// caller must drop it.
bool ReadFloats(const nlohmann::json& data, const char* key, std::vector<float>& out) {
    auto it = data.find(key);
    if (it == data.end() || !it->is_array()) return false;
    for (const auto& v : *it) {
        if (!v.is_number()) return false;
        out.push_back(v.get<float>());
    }
    return true;
}

} // namespace

int RepLevelMap::GetLevelFromRep(float rep) const {
    if (_fTotalRepNeededForLevel.empty()) return 0;
    return static_cast<int>(LevelIndex(_fTotalRepNeededForLevel, rep));
}

float RepLevelMap::GetMinRepForLevelFromRep(float rep) const {
    if (_fTotalRepNeededForLevel.empty()) return 0.0f;
    return _fTotalRepNeededForLevel[LevelIndex(_fTotalRepNeededForLevel, rep)];
}

float RepLevelMap::GetRepInLevel(float rep) const {
    if (_fRepInLevel.empty()) return 0.0f;
    // The same search as LevelIndex, but the index goes into A. Where A is shorter than C, its
    // last entry stands in.
    for (std::size_t j = 1; j < _fTotalRepNeededForLevel.size(); ++j)
        if (rep < _fTotalRepNeededForLevel[j]) return j - 1 < _fRepInLevel.size() ? _fRepInLevel[j - 1] : _fRepInLevel.back();
    return _fRepInLevel.back();
}

float RepLevelMap::GetRepLevelProgress(float rep) const {
    const float amount = GetRepInLevel(rep);
    // Avoids dividing by zero: a level that takes nothing counts as full. Otherwise, with C = {0,
    // 100, 300} and 200 for level 1, a rep of 150 gives (150 - 100) / 200 = 0.25.
    if (amount == 0.0f) return 1.0f;
    return (rep - GetMinRepForLevelFromRep(rep)) / amount;
}

float RepLevelMap::GetRepEarntInLevel(float rep) const { return rep - GetMinRepForLevelFromRep(rep); }

float RepLevelMap::GetMaxRep() const {
    return _fTotalRepNeededForLevel.empty() ? 0.0f : _fTotalRepNeededForLevel.back();
}

std::optional<RepLevelMap> RepLevelMap::FromJson(const nlohmann::json& data) {
    const auto refuse = [](const std::string& why) {
        Platform::Log::Error("[RepLevelMap] " + why);
        return std::nullopt;
    };
    if (!data.is_object()) return refuse("a level map is not an object");
    RepLevelMap map;
    auto name = data.find("name");
    if (name == data.end() || !name->is_string() || name->get<std::string>().empty())
        return refuse("a level map has no name");
    map.name = name->get<std::string>();
    auto levels = data.find("repLevels");
    if (levels != data.end() && levels->is_number_integer()) map._iRepLevels = levels->get<int>();
    if (!ReadFloats(data, "repInLevel", map._fRepInLevel) ||
        !ReadFloats(data, "totalRepNeededForLevel", map._fTotalRepNeededForLevel))
        return refuse("level map " + map.name + " has a table that is not a list of numbers");
    // Equal neighbours pass; LevelIndex then skips the level of zero width.
    for (std::size_t k = 1; k < map._fTotalRepNeededForLevel.size(); ++k)
        if (!(map._fTotalRepNeededForLevel[k] >= map._fTotalRepNeededForLevel[k - 1]))
            return refuse("level map " + map.name + " is not ascending; left out");
    return map;
}
