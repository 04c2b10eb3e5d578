/*
 * Finds, creates and removes the statistics kept for each level. Callers pass level names, which
 * the catalogue turns into the persistent ids that key the map, so a name the catalogue does not
 * know reaches no entry. Reading goes through GetLevelSave, which hands over to AddLevelSave when
 * creation is asked for. The two top-ten functions work on the level named by a hook and return
 * the stored lists themselves, not copies.
 */
#include "profile/LevelSaveManager.h"

#include "platform/engine/Log.h"
#include "profile/ProfileServices.h"
#include "profile/RecordEquality.h"

using Platform::Log;

namespace {

std::optional<int32_t> LevelId(std::string_view name) {
    return ProfileServices::Catalogue().NameToId(FactoryType::Level, name);
}

// The hook may be unset; the empty name that results makes the lookups return null.
std::string LastLevel() {
    const auto& hook = ProfileServices::Hooks().levelToLoad;
    return hook ? hook() : std::string();
}

} // namespace

std::string LevelSaveEntry::_strLevelName() const {
    return ProfileServices::Catalogue().IdToName(FactoryType::Level, TargetLevelFactoryID).value_or(std::string());
}

// A failed lookup leaves the entry on its old level, so check the result before relying on the
// change.
bool LevelSaveEntry::Set_strLevelName(std::string_view name) {
    auto id = LevelId(name);
    if (!id) {
        Log::Error("[LevelSaveEntry] the level factory does not know the level " + std::string(name));
        return false;
    }
    TargetLevelFactoryID = *id;
    return true;
}

bool LevelSaveEntry::IsLevelSave(std::string_view levelName) const {
    // An unknown id has the name "", so without the first test an empty argument would match such
    // an entry.
    return !levelName.empty() && levelName == _strLevelName();
}

void LevelSaveEntry::RemoveItem(const std::shared_ptr<LevelSaveDataItem>& item) {
    // Compares pointers, not contents: another item with equal values is not removed.
    auto it = std::find(_lsdLevelSaveData.begin(), _lsdLevelSaveData.end(), item);
    if (it != _lsdLevelSaveData.end()) _lsdLevelSaveData.erase(it);
}

bool operator==(const LevelSaveEntry& a, const LevelSaveEntry& b) {
    return a.TargetLevelFactoryID == b.TargetLevelFactoryID && SameRecords(a._lsdLevelSaveData, b._lsdLevelSaveData);
}

std::shared_ptr<LevelSaveEntry> LevelSaveManager::AddLevelSave(std::string_view levelName, bool overwrite) {
    if (levelName.empty()) {
        Log::Error("[LevelSaveManager] level name was null or empty");
        return nullptr;
    }
    auto id = LevelId(levelName);
    if (!id) {
        // Statistics of a level the factory does not list could never be found again.
        Log::Error("[LevelSaveManager] unknown level " + std::string(levelName) + ", no statistics kept");
        return nullptr;
    }
    // Overwriting drops the map's reference only; code still holding the old entry keeps a record
    // that is no longer part of the profile. Without overwriting, an existing entry is returned,
    // and a null one is replaced below.
    if (overwrite) LevelSaveEntries.erase(*id);
    else if (auto it = LevelSaveEntries.find(*id); it != LevelSaveEntries.end() && it->second) return it->second;
    auto entry = std::make_shared<LevelSaveEntry>();
    entry->TargetLevelFactoryID = *id;
    LevelSaveEntries[*id] = entry;
    return entry;
}

std::shared_ptr<LevelSaveEntry> LevelSaveManager::GetLevelSave(std::string_view levelName, bool create) {
    if (levelName.empty()) return nullptr;
    // An unknown name and a missing or null entry both fall through to the creation step. There an
    // unknown name is logged and still gives null.
    if (auto id = LevelId(levelName))
        if (auto it = LevelSaveEntries.find(*id); it != LevelSaveEntries.end() && it->second) return it->second;
    return create ? AddLevelSave(levelName, false) : nullptr;
}

void LevelSaveManager::RemoveLevelSave(std::string_view levelName) {
    if (levelName.empty()) return;
    if (auto id = LevelId(levelName)) LevelSaveEntries.erase(*id);
}

std::vector<std::shared_ptr<LevelSaveEntry>> LevelSaveManager::LevelSaves() const {
    std::vector<std::shared_ptr<LevelSaveEntry>> out;
    // In ascending id order. Null entries are passed on as they are.
    for (auto& [id, entry] : LevelSaveEntries) out.push_back(entry);
    return out;
}

// Asking for the list creates the level's entry and statistics if they are missing, so this read
// can add to the profile. The reference points into the stored item, so it must not outlive that
// item.
std::vector<float>& LevelSaveManager::GetTop10FreeStyle() {
    static std::vector<float> none;
    auto stats = GetLevelData<LevelGeneralStatistics>(LastLevel(), true, true);
    // The shared fallback is emptied each time, so anything a caller wrote into it does not reach
    // the next one.
    if (!stats) return none = {};
    std::sort(stats->Top10BestScores.begin(), stats->Top10BestScores.end());
    return stats->Top10BestScores;
}

std::vector<float>& LevelSaveManager::GetTop10Challenge() {
    static std::vector<float> none;
    auto stats = GetLevelData<LevelGeneralTimingStatistics>(LastLevel(), true, true);
    if (!stats) return none = {};
    std::sort(stats->Top10BestTimes.begin(), stats->Top10BestTimes.end());
    // A low time is the better one, so the ascending order is turned round to end with the
    // fastest: 61, 75, 70 becomes 75, 70, 61.
    std::reverse(stats->Top10BestTimes.begin(), stats->Top10BestTimes.end());
    return stats->Top10BestTimes;
}

bool operator==(const LevelSaveManager& a, const LevelSaveManager& b) {
    return SameRecords(a.LevelSaveEntries, b.LevelSaveEntries);
}
