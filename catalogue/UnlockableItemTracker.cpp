/*
 * Holds the catalogue's entries in one list and derives the lookups from it: maps by name and id,
 * lists per kind, and a sorted map keyed by chassis or game mode and then by category. Adding an
 * entry indexes it at once but only marks the sorted map stale, to be rebuilt on its next read.
 * The update pass compares each entry's unlock state with the state remembered on it and raises
 * the unlock event when it turns unlocked. The rim functions rewrite the list itself and then
 * rebuild every index, and they refuse to run on the active tracker.
 */
#include "catalogue/UnlockableItemTracker.h"

#include "catalogue/GameContent.h"

#include <algorithm>
#include <climits>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "profile/save/VelkorSaveSystem.h"

namespace {

// One shared list with static lifetime, so that GetUnlocksInCatagory can return a reference even
// when it finds nothing.
const UnlockableItemTracker::EntryList& EmptyList() {
    static const UnlockableItemTracker::EntryList empty;
    return empty;
}

// ActiveInTree is read at indexing time; switching it later does not move an entry in or out of
// these lists until GetUnlockableItems runs again.
template <class T, class List>
void Collect(const std::shared_ptr<UnlockableItemBase>& item, List& list) {
    if (auto kind = std::dynamic_pointer_cast<T>(item); kind && item->ActiveInTree) list.push_back(kind);
}

// Entries without a price have no category of their own and are filed under MISC.
WorkCategory CategoryOf(const UnlockableItemBase& item) {
    if (auto* priced = dynamic_cast<const UnlockablePurchaseableItem*>(&item)) return priced->_wkcWorkCatagory;
    return WorkCategory::MISC;
}

} // namespace

void UnlockableItemTracker::AddItem(std::shared_ptr<UnlockableItemBase> item) {
    // Index and the scans read entries through their pointers without a test, so null is kept out
    // here.
    if (!item) return;
    _uibUnlockableItems.push_back(std::move(item));
    // Each entry costs its own indexing only; rescanning every entry per new one made loading
    // a large catalogue quadratic. The sorted map, which files general entries under every
    // chassis, is rebuilt once when next asked for.
    Index(_uibUnlockableItems.back());
    m_sortedStale = true;
}

void UnlockableItemTracker::Index(const std::shared_ptr<UnlockableItemBase>& item) {
    const std::string name = item->GetUnlockName();
    // emplace leaves an existing key alone, so with two entries named "x" and ids 1 and 2, the
    // name keeps id 1 while the dictionary below returns the second entry.
    UnlockNametoID.emplace(name, item->PersistantID);
    UnlockIDToName.emplace(item->PersistantID, name);
    _dicUnlockDictionary[name] = item; // a later entry of the same name replaces an earlier one
    Collect<CarGamePlayItem>(item, _CarUnlocks);
    Collect<EngineGamePlayItem>(item, _EngineUnlocks);
    Collect<SkinGamePlayItem>(item, _SkinUnlocks);
    Collect<AlloyGamePlayItem>(item, _AlloyUnlocks);
    Collect<CarTyreUnlock>(item, _TireUnlocks);
    // Levels are listed whether or not they are active in the tree, unlike the kinds above.
    if (auto level = std::dynamic_pointer_cast<LevelUnlockBase>(item)) m_levels.push_back(level);
}

// Rebuilds every index from the list. It is needed after entries are renamed or the list is edited
// directly, and it clears first because old names would otherwise stay as keys. The sorted map is
// rebuilt at once here, not on the next read.
void UnlockableItemTracker::GetUnlockableItems() {
    UnlockNametoID.clear();
    UnlockIDToName.clear();
    _dicUnlockDictionary.clear();
    _CarUnlocks.clear();
    _EngineUnlocks.clear();
    _SkinUnlocks.clear();
    _AlloyUnlocks.clear();
    _TireUnlocks.clear();
    m_levels.clear();
    for (const auto& item : _uibUnlockableItems) Index(item);
    SortEntries();
}

// Builds the sorted map in three ordered passes. Only car-specific entries create chassis keys;
// with those for "A" and "B", one general entry ends up under both. With no car-specific entry at
// all, the second pass has nowhere to file general ones.
void UnlockableItemTracker::SortEntries() const {
    _dicSortedUnlockList.clear();
    m_sortedStale = false;
    EntryList general;
    for (const auto& item : _uibUnlockableItems) {
        if (item->_bIsCarSpecific) _dicSortedUnlockList[item->_crlTargetCar._strSelectedCar][CategoryOf(*item)].push_back(item);
        else general.push_back(item);
    }
    // Runs after all chassis keys exist, so that no chassis misses a general entry.
    for (const auto& item : general)
        for (auto& [chassis, categories] : _dicSortedUnlockList) categories[CategoryOf(*item)].push_back(item);
    // Levels get a key named after their game mode. This comes last because a mode key added
    // earlier would be taken for a chassis and receive every general entry.
    for (const auto& item : general)
        if (auto level = std::dynamic_pointer_cast<LevelUnlockBase>(item))
            _dicSortedUnlockList[ToString(level->TargetGameMode())][level->TargetWorkCategory()].push_back(item);
    // The mirror holds the same content as parallel arrays, where the key at index i belongs to
    // the value at index i. It is rewritten with every sort so that FromMirror can restore the map
    // from it.
    _dsbDictionrySerializer = {};
    for (const auto& [key, categories] : _dicSortedUnlockList) {
        _dsbDictionrySerializer._strKeys.push_back(key);
        auto& second = _dsbDictionrySerializer._dslValues.emplace_back();
        for (const auto& [category, list] : categories) {
            second._wkcKeys.push_back(category);
            second._dstValues.push_back({list});
        }
    }
}

const UnlockableItemTracker::SortedMap& UnlockableItemTracker::Sorted() const {
    // A dropped map is first restored from the mirror. The stale test follows because the mirror
    // knows nothing of entries added since the last sort, and a new sort then replaces the
    // restored content.
    if (m_sortedDropped) {
        _dicSortedUnlockList = FromMirror(_dsbDictionrySerializer);
        m_sortedDropped = false;
    }
    if (m_sortedStale) SortEntries();
    return _dicSortedUnlockList;
}

const UnlockableItemTracker::SortedMap& UnlockableItemTracker::UnlockDictionry() const { return Sorted(); }

UnlockableItemTracker::SortedMap UnlockableItemTracker::FromMirror(const DictionrySerializableBaseLayer& mirror) {
    SortedMap out;
    // Only complete pairs are read: three keys with two values give two entries.
    const size_t keys = std::min(mirror._strKeys.size(), mirror._dslValues.size());
    for (size_t i = 0; i < keys; ++i) {
        auto& categories = out[mirror._strKeys[i]];
        const auto& second = mirror._dslValues[i];
        const size_t lists = std::min(second._wkcKeys.size(), second._dstValues.size());
        for (size_t k = 0; k < lists; ++k) categories[second._wkcKeys[k]] = second._dstValues[k]._uibValue;
    }
    return out;
}

// The dictionary answers the usual case. The scan behind it finds an entry by its present name
// when that name changed after indexing. An empty or unknown name gives null, which the name-based
// queries below turn into false or zero.
std::shared_ptr<UnlockableItemBase> UnlockableItemTracker::GetUnlock(std::string_view unlockName) const {
    if (unlockName.empty()) return nullptr;
    if (auto it = _dicUnlockDictionary.find(unlockName); it != _dicUnlockDictionary.end()) return it->second;
    for (const auto& item : _uibUnlockableItems)
        if (item->GetUnlockName() == unlockName) return item;
    return nullptr;
}

bool UnlockableItemTracker::IsItemUnlocked(std::string_view name) const {
    auto item = GetUnlock(name);
    return item && item->IsUnlocked();
}

bool UnlockableItemTracker::IsItemRecentUnlock(std::string_view name) const {
    auto item = GetUnlock(name);
    return item && item->IsRecentUnlock();
}

float UnlockableItemTracker::GetUnlockProgress(std::string_view name) const {
    auto item = GetUnlock(name);
    return item ? item->UnlockProgress() : 0.0f;
}

void UnlockableItemTracker::MarkUnlockAsOld(std::string_view name) const {
    Platform::Log::Info("[UnlockableItemTracker] Marking " + std::string(name) + " as old unlock");
    if (auto item = GetUnlock(name)) item->MarkAsOldUnlock();
}

// The key is a chassis name or a game mode's name. The result refers into the sorted map, so it
// must not be held across a rebuild, which clears that map.
const UnlockableItemTracker::EntryList& UnlockableItemTracker::GetUnlocksInCatagory(std::string_view key,
                                                                                    WorkCategory category) const {
    const SortedMap& sorted = Sorted();
    auto it = sorted.find(key);
    if (it == sorted.end()) return EmptyList();
    auto list = it->second.find(category);
    return list == it->second.end() ? EmptyList() : list->second;
}

int UnlockableItemTracker::GetRecentUnlocksForCarInCatagory(WorkCategory category, std::string_view chassis,
                                                            bool storeEntriesOnly) const {
    std::string key(chassis);
    // Without a chassis the active car of the live profile is used; with no live profile or no
    // active car the count is 0.
    if (key.empty()) {
        const auto& live = ProfileSave::Live();
        auto car = live ? live->ActiveCarProfile() : nullptr;
        if (!car) return 0;
        key = car->_strCarChassisName().value_or("");
    }
    const SortedMap& sorted = Sorted();
    auto it = sorted.find(key);
    if (it == sorted.end() || !it->second.count(category)) return 0;
    EntryList entries;
    if (category == WorkCategory::ALL)
        for (const auto& [cat, list] : it->second) entries.insert(entries.end(), list.begin(), list.end());
    else entries = it->second.at(category);
    int count = 0;
    for (const auto& item : entries) {
        if (!item || !item->IsRecentUnlock()) continue;
        // In this mode an entry counts only if it is priced and visible in a store.
        if (storeEntriesOnly) {
            auto* priced = dynamic_cast<const UnlockablePurchaseableItem*>(item.get());
            if (!priced || !priced->_bIsVisibleInAStore) continue;
        }
        ++count;
    }
    return count;
}

// Relies on SortEntries filing levels under the mode's name, with the scene name converted to the
// matching category. The unnamed flag has no effect.
int UnlockableItemTracker::GetRecentUnlocksForSceneInGameType(GameMode mode, std::string_view scene, bool) const {
    if (scene.empty()) return 0;
    int count = 0;
    for (const auto& item : GetUnlocksInCatagory(ToString(mode), LevelUnlockBase::ConvertSceneNameToWorkCategory(scene)))
        if (item->IsUnlocked() && item->IsNewUnlock()) ++count;
    return count;
}

// Searches the level list directly, so levels inactive in the tree take part too.
bool UnlockableItemTracker::AreUnlockedLevelsInSceneAndGameMode(GameMode mode, std::string_view scene, bool) const {
    if (scene.empty()) return false;
    for (const auto& level : m_levels)
        if (level->TargetGameMode() == mode && level->TargetScene() == scene && level->IsUnlocked()) return true;
    return false;
}

int UnlockableItemTracker::GetLowestUnlockLevelInTargetScene(GameMode mode, std::string_view scene, bool) const {
    if (scene.empty()) return 0;
    int lowest = INT_MAX;
    for (const auto& level : m_levels)
        if (level->TargetGameMode() == mode && level->TargetScene() == scene) lowest = std::min(lowest, level->_iUnlockRepLevel);
    // Stays at INT_MAX when no level matches, whereas an empty scene name gives 0. Levels needing
    // 5 and 3 give 3, locked or not.
    return lowest;
}

// Counts entries inactive in the tree as well; GetAllTheUnlocksYetToBeSelected leaves those out.
int UnlockableItemTracker::GetUnlocksInMainMenu() const {
    int count = 0;
    for (const auto& item : _uibUnlockableItems) count += item->IsNewUnlock() ? 1 : 0;
    return count;
}

int UnlockableItemTracker::GetUnlocksInGarage() const {
    int count = 0;
    // The && binds tighter than the ?:, so an entry adds 1 only when it is both priced and new.
    for (const auto& item : _uibUnlockableItems)
        count += dynamic_cast<const UnlockablePurchaseableItem*>(item.get()) && item->IsNewUnlock() ? 1 : 0;
    return count;
}

int UnlockableItemTracker::GetUnlocksInRaceSelect() const {
    int count = 0;
    for (const auto& level : m_levels) count += level->IsNewUnlock() ? 1 : 0;
    return count;
}

// With mark set, each returned entry is flagged, so a second call leaves it out until the flag is
// reset. The method can be const because the flag lives on the entry, not on the tracker.
UnlockableItemTracker::EntryList UnlockableItemTracker::GetUnlocksThatNeedDisplaying(bool mark) const {
    EntryList out;
    for (const auto& item : _uibUnlockableItems) {
        if (!item->ActiveInTree || item->HasBeenDisplayed()) continue;
        out.push_back(item);
        if (mark) item->SetHasBeenDisplayed(true);
    }
    return out;
}

// Compares the UnlockName field itself, while RetrieveTyreUnlock compares the result of
// GetUnlockName.
std::shared_ptr<CarGamePlayItem> UnlockableItemTracker::RetrieveCarUnlockByCarUnlockId(std::string_view name) const {
    for (const auto& car : _CarUnlocks)
        if (car->UnlockName == name) return car;
    return nullptr;
}

std::shared_ptr<CarTyreUnlock> UnlockableItemTracker::RetrieveTyreUnlock(std::string_view name) const {
    for (const auto& tyre : _TireUnlocks)
        if (tyre->GetUnlockName() == name) return tyre;
    return nullptr;
}

// Walks the full list and keeps active, priced entries whose selected car equals the chassis. Only
// SKIN, ENGINE and ALLOY can match; any other kind gives an empty result.
std::vector<std::shared_ptr<UnlockablePurchaseableItem>> UnlockableItemTracker::CarEntries(std::string_view chassis,
                                                                                          WorkCategory kind) const {
    std::vector<std::shared_ptr<UnlockablePurchaseableItem>> out;
    for (const auto& item : _uibUnlockableItems) {
        auto priced = std::dynamic_pointer_cast<UnlockablePurchaseableItem>(item);
        if (!priced || !item->ActiveInTree || item->_crlTargetCar._strSelectedCar != chassis) continue;
        const bool match = (kind == WorkCategory::SKIN && std::dynamic_pointer_cast<SkinGamePlayItem>(item)) ||
                           (kind == WorkCategory::ENGINE && std::dynamic_pointer_cast<EngineGamePlayItem>(item)) ||
                           (kind == WorkCategory::ALLOY && std::dynamic_pointer_cast<AlloyGamePlayItem>(item));
        if (match) out.push_back(priced);
    }
    return out;
}

std::vector<std::shared_ptr<UnlockablePurchaseableItem>> UnlockableItemTracker::RetrieveCarSkinUnlocks(std::string_view chassis) const {
    return CarEntries(chassis, WorkCategory::SKIN);
}
std::vector<std::shared_ptr<UnlockablePurchaseableItem>> UnlockableItemTracker::RetrieveCarEngineUnlocks(std::string_view chassis) const {
    return CarEntries(chassis, WorkCategory::ENGINE);
}
std::vector<std::shared_ptr<UnlockablePurchaseableItem>> UnlockableItemTracker::RetrieveCarAlloyUnlocks(std::string_view chassis) const {
    return CarEntries(chassis, WorkCategory::ALLOY);
}

std::shared_ptr<CarGamePlayItem> UnlockableItemTracker::RetrieveCarUnlockByCarGivenName(std::string_view name) const {
    // Car entries may lack a profile, so it is tested before its name is read.
    for (const auto& car : _CarUnlocks)
        if (car->_cprCarProfile && car->_cprCarProfile->_strGivenCarName == name) return car;
    Platform::Log::Info("[UnlockableItemTracker] Couldn't find unlock for car " + std::string(name));
    return nullptr;
}

// A miss returns null without logging, unlike the lookup by given name.
std::shared_ptr<CarGamePlayItem> UnlockableItemTracker::RetrieveCarUnlockByTargetCarFactoryId(int32_t id) const {
    for (const auto& car : _CarUnlocks)
        if (car->_cprCarProfile && car->_cprCarProfile->TargetCarFactoryID == id) return car;
    return nullptr;
}

std::shared_ptr<CarTyreUnlock> UnlockableItemTracker::RetrieveTyreUnlockByTyreName(std::string_view name) const {
    for (const auto& tyre : _TireUnlocks)
        if (tyre->_trlTargetTire._strTireName == name) return tyre;
    Platform::Log::Info("[UnlockableItemTracker] Couldn't find unlock for tyre " + std::string(name));
    return nullptr;
}

// Raises the event for entries that pass the check and were not yet remembered as unlocked. It
// never clears that memory; only UpdateUnlockableItems does, when an entry reads as locked.
void UnlockableItemTracker::ForceUnlockCheck() {
    if (!VelkorSaveSystem::ExistsAndIsInitialized()) return;
    const EntryList items = _uibUnlockableItems; // a handler may add entries
    for (const auto& item : items) {
        if (!item->PerformUnlockCheck() || item->_bOldUnlockState) continue;
        // Set before raising, so that a handler which triggers another check does not get the same
        // entry announced again.
        item->_bOldUnlockState = true;
        _evtUnlockEvent.Raise(item);
    }
}

// Announces the change, not the state: results of false, true, true, false, true over five frames
// raise the event on the second and the fifth.
void UnlockableItemTracker::UpdateUnlockableItems(float frameSeconds) {
    // Iterates over a copy because a handler may add entries, and growing the list would
    // invalidate the loop. An entry added that way is first updated on the next call.
    const EntryList items = _uibUnlockableItems;
    for (const auto& item : items) {
        if (!item->UpdateUnlock(frameSeconds)) {
            item->_bOldUnlockState = false;
        } else if (!item->_bOldUnlockState) {
            item->_bOldUnlockState = true;
            _evtUnlockEvent.Raise(item);
        }
    }
}

void UnlockableItemTracker::TrackerUpdate() {
    // Nothing is updated until the save system is ready, so no unlock is announced before then.
    if (VelkorSaveSystem::ExistsAndIsInitialized()) UpdateUnlockableItems(Platform::Time::DeltaTime());
}

// Has to run before GetUnlockableItems if the list may hold nulls, since Index reads through each
// pointer. The indexes themselves are not touched.
void UnlockableItemTracker::RemoveNullUnlocks() {
    std::erase_if(_uibUnlockableItems, [](const auto& item) { return item == nullptr; });
}

int UnlockableItemTracker::GetAllTheUnlocksYetToBeSelected() const {
    int count = 0;
    for (const auto& item : _uibUnlockableItems)
        if (item && item->ActiveInTree && item->IsNewUnlock()) ++count;
    return count;
}

// Reads the full list instead of _AlloyUnlocks, so rims inactive in the tree are renamed and
// rebuilt too.
std::vector<std::shared_ptr<AlloyGamePlayItem>> UnlockableItemTracker::AllRims() const {
    std::vector<std::shared_ptr<AlloyGamePlayItem>> out;
    for (const auto& item : _uibUnlockableItems)
        if (auto rim = std::dynamic_pointer_cast<AlloyGamePlayItem>(item)) out.push_back(std::move(rim));
    return out;
}

void UnlockableItemTracker::ResetAlloyNames() {
    if (Active() == this) {
        Platform::Log::Error("[UnlockableItemTracker] rim entries are renamed on content, not on the catalogue in play");
        return;
    }
    for (const auto& rim : AllRims()) {
        if (!rim->_alpAlloyProfile) continue;
        // A profile named "Aero" on chassis "Coupe" gives "Aero_Coupe". The chassis part keeps the
        // per-car copies of one rim apart; a rim without a profile keeps its name.
        rim->UnlockName = rim->_alpAlloyProfile->_strAlloyName() + "_" + rim->_crlTargetCar._strSelectedCar;
    }
    // Names are keys in the indexes, so these are rebuilt after renaming.
    GetUnlockableItems();
}

// Replaces the rims with one copy per chassis they are relevant to: two rims that fit all of three
// chassis become six entries, grouped by chassis. A rim relevant to no listed chassis is gone
// afterwards. False means only that the tracker was the active one; having no rims counts as
// success.
bool UnlockableItemTracker::RebuildAlloyUnlocks() {
    if (Active() == this) {
        Platform::Log::Error("[UnlockableItemTracker] rim entries are rebuilt on content, not on the catalogue in play");
        return false;
    }
    const auto rims = AllRims();
    if (rims.empty()) return true;
    // The copies take the place of the first rim entry; the originals go.
    auto at = std::find(_uibUnlockableItems.begin(), _uibUnlockableItems.end(), std::static_pointer_cast<UnlockableItemBase>(rims.front()));
    EntryList copies;
    for (const std::string& chassis : CarList::s_strCarNames())
        for (const auto& rim : rims) {
            if (!rim->IsItemRelevant(chassis)) continue;
            auto copy = std::make_shared<AlloyGamePlayItem>(*rim);
            // Each copy gets a profile object of its own, so replacing a field in one does not
            // change the profile of another chassis's copy.
            if (rim->_alpAlloyProfile) copy->_alpAlloyProfile = std::make_shared<AlloyProfile>(*rim->_alpAlloyProfile);
            // These two fields make SortEntries file the copy under its chassis and give
            // ResetAlloyNames the suffix.
            copy->_bIsCarSpecific = true;
            copy->_crlTargetCar._strSelectedCar = chassis;
            copies.push_back(std::move(copy));
        }
    // Kept as an index because erasing invalidates the iterator. For car, rim, tyre, rim the
    // position is 1; erasing leaves car, tyre, and the copies go in between.
    const size_t position = static_cast<size_t>(at - _uibUnlockableItems.begin());
    std::erase_if(_uibUnlockableItems, [](const auto& item) { return std::dynamic_pointer_cast<AlloyGamePlayItem>(item) != nullptr; });
    // Every entry ahead of the first rim is not a rim, so it stays where it was.
    _uibUnlockableItems.insert(_uibUnlockableItems.begin() + static_cast<std::ptrdiff_t>(position), copies.begin(), copies.end());
    // Gives the copies their per-chassis names and rebuilds the indexes, which still refer to the
    // removed originals until then.
    ResetAlloyNames();
    return true;
}

// Registers the current content's catalogue by address, without copying it, and leaves an already
// active tracker in place. The result tells whether a tracker is active, not whether this call
// registered it; without current content it can be false.
bool UnlockableItemTracker::SetupUnlockTracker() {
    if (!Active())
        if (GameContent* content = GameContent::Current()) Register(&content->Catalogue);
    return Active() != nullptr;
}
