#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/CurrentInstance.h"
#include "catalogue/UnlockableItems.h"
#include "catalogue/store/StoreItems.h"
#include "core/gameplay/GameMode.h"
#include "platform/engine/Event.h"
#include "profile/WorkCategory.h"

// The catalogue's entries in tree order, with name and id maps, the per-car sorted map, per-kind
// views, lookups and the unlock checks with their event.
class UnlockableItemTracker : public CurrentInstance<UnlockableItemTracker> {
public:
    using EntryList = std::vector<std::shared_ptr<UnlockableItemBase>>;
    using SortedMap = std::map<std::string, std::map<WorkCategory, EntryList>, std::less<>>;

    // Appends an entry in tree order and indexes it; call GetUnlockableItems once every entry is in (level
    // entries file under their mode once the level factory answers).
    void AddItem(std::shared_ptr<UnlockableItemBase> item);
    const EntryList& Items() const { return _uibUnlockableItems; }
    // Rebuilds the name and id maps, the sorted map (with its mirror) and the per-kind lists.
    void GetUnlockableItems();

    std::map<std::string, int32_t, std::less<>> UnlockNametoID;
    std::map<int32_t, std::string> UnlockIDToName;
    std::shared_ptr<UnlockablePurchaseableItem> selectedItem;

    // The first entry whose unlock name equals the name, or none.
    std::shared_ptr<UnlockableItemBase> GetUnlock(std::string_view unlockName) const;
    bool IsItemUnlocked(std::string_view name) const;
    bool IsItemRecentUnlock(std::string_view name) const;
    float GetUnlockProgress(std::string_view name) const;
    void MarkUnlockAsOld(std::string_view name) const;

    // A storable mirror of the sorted map: keys and values paired by index at each layer.
    struct DictionrySerializableBaseLayer {
        struct DictionrySerialisationSecondLayer {
            struct DictionrySerialisationThirdLayer {
                EntryList _uibValue;
            };
            std::vector<WorkCategory> _wkcKeys;
            std::vector<DictionrySerialisationThirdLayer> _dstValues;
        };
        std::vector<std::string> _strKeys;
        std::vector<DictionrySerialisationSecondLayer> _dslValues;
    };
    const DictionrySerializableBaseLayer& DictionrySerializer() const {
        Sorted();
        return _dsbDictionrySerializer;
    }
    // The sorted map a mirror stands for; at each layer up to the shorter of keys and values.
    static SortedMap FromMirror(const DictionrySerializableBaseLayer& mirror);
    // Without a sorted map (dropped by DropSortedMap, as a stored catalogue comes back) it is
    // rebuilt from the mirror.
    const SortedMap& UnlockDictionry() const;
    void DropSortedMap() { m_sortedDropped = true; }
    // The map's own list (a shared empty list when missing).
    const EntryList& GetUnlocksInCatagory(std::string_view key, WorkCategory category) const;
    int GetRecentUnlocksForCarInCatagory(WorkCategory category, std::string_view chassis, bool storeEntriesOnly) const;
    // The garage-visibility flag of these three is taken and does not change their answers.
    int GetRecentUnlocksForSceneInGameType(GameMode mode, std::string_view scene,
                                           bool bExcludeItemsNotVisisbleInGarage = false) const;
    bool AreUnlockedLevelsInSceneAndGameMode(GameMode mode, std::string_view scene,
                                             bool bExcludeItemsNotVisisbleInGarage = false) const;
    int GetLowestUnlockLevelInTargetScene(GameMode mode, std::string_view scene,
                                          bool bExcludeItemsNotVisisbleInGarage = false) const;
    int GetUnlocksInMainMenu() const;
    int GetUnlocksInGarage() const;
    int GetUnlocksInRaceSelect() const;
    EntryList GetUnlocksThatNeedDisplaying(bool mark) const;

    const std::vector<std::shared_ptr<CarGamePlayItem>>& CarUnlocks() const { return _CarUnlocks; }
    const std::vector<std::shared_ptr<EngineGamePlayItem>>& EngineUnlocks() const { return _EngineUnlocks; }
    const std::vector<std::shared_ptr<SkinGamePlayItem>>& SkinUnlocks() const { return _SkinUnlocks; }
    const std::vector<std::shared_ptr<AlloyGamePlayItem>>& AlloyUnlocks() const { return _AlloyUnlocks; }
    const std::vector<std::shared_ptr<CarTyreUnlock>>& TireUnlocks() const { return _TireUnlocks; }
    const std::vector<std::shared_ptr<LevelUnlockBase>>& LevelUnlocks() const { return m_levels; }

    std::shared_ptr<CarGamePlayItem> RetrieveCarUnlockByCarUnlockId(std::string_view unlockName) const;
    std::shared_ptr<CarTyreUnlock> RetrieveTyreUnlock(std::string_view unlockName) const;
    // The priced entries of one car, by chassis name.
    std::vector<std::shared_ptr<UnlockablePurchaseableItem>> RetrieveCarSkinUnlocks(std::string_view chassis) const;
    std::vector<std::shared_ptr<UnlockablePurchaseableItem>> RetrieveCarEngineUnlocks(std::string_view chassis) const;
    std::vector<std::shared_ptr<UnlockablePurchaseableItem>> RetrieveCarAlloyUnlocks(std::string_view chassis) const;
    std::shared_ptr<CarGamePlayItem> RetrieveCarUnlockByCarGivenName(std::string_view name) const;
    std::shared_ptr<CarGamePlayItem> RetrieveCarUnlockByTargetCarFactoryId(int32_t id) const;
    std::shared_ptr<CarTyreUnlock> RetrieveTyreUnlockByTyreName(std::string_view name) const;

    // Checks every entry now; raises the unlock event for each whose rule holds and whose edge
    // flag is clear. Nothing before the save system has initialised.
    void ForceUnlockCheck();
    // One timed pass: each countdown loses the frame's duration.
    void UpdateUnlockableItems(float frameSeconds);
    // After each successful quick save, with the frame's scaled duration.
    void TrackerUpdate();
    // A forced check, then entries that are gone leave the list (the maps stay as they are).
    void HandleOnSceneLoaded() {
        ForceUnlockCheck();
        RemoveNullUnlocks();
    }
    void RemoveNullUnlocks();
    // Raises the unlock event with the entry.
    void BroadcastUnlock(const std::shared_ptr<UnlockableItemBase>& item) const { _evtUnlockEvent.Raise(item); }
    Platform::Event<const std::shared_ptr<UnlockableItemBase>&> _evtUnlockEvent;

    // `s_uitActiveUnlockableItemTracker`: the current tracker; the first to register stays.
    static UnlockableItemTracker* Active() { return Instance(); }
    static bool IsUnlockableItemTrackerSetup() { return Instance() != nullptr; }
    // Without an active tracker the current content's catalogue becomes it; true when one is
    // active afterwards.
    static bool SetupUnlockTracker();

    // Unlock name to entry; a later entry of a name replaces an earlier one.
    const std::map<std::string, std::shared_ptr<UnlockableItemBase>, std::less<>>& UnlockDictionary() const { return _dicUnlockDictionary; }
    // Entries of kind T on active objects, in tree order.
    template <class T>
    std::vector<std::shared_ptr<T>> FindAllUnlocksOfType() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& item : _uibUnlockableItems)
            if (item && item->ActiveInTree)
                if (auto t = std::dynamic_pointer_cast<T>(item)) out.push_back(std::move(t));
        return out;
    }
    // Entries on active objects flagged new.
    int GetAllTheUnlocksYetToBeSelected() const;

    // Content tools, refused on the catalogue the game is playing with (the active one).
    // Each rim entry with a rim gets the name "<rim>_<chassis>".
    void ResetAlloyNames();
    // Replaces the rim entries by one car-specific copy per chassis of CarList::s_strCarNames
    // for each rim relevant to it (visible in a store, general or of that chassis), then names
    // the copies; false when refused.
    bool RebuildAlloyUnlocks();

private:
    // Rim entries on active and inactive objects, in tree order.
    std::vector<std::shared_ptr<AlloyGamePlayItem>> AllRims() const;
    std::vector<std::shared_ptr<UnlockablePurchaseableItem>> CarEntries(std::string_view chassis, WorkCategory kind) const;

    void Index(const std::shared_ptr<UnlockableItemBase>& item);
    void SortEntries() const;
    const SortedMap& Sorted() const;

    EntryList _uibUnlockableItems;
    // Built from _uibUnlockableItems when first asked for after a change.
    mutable SortedMap _dicSortedUnlockList;
    mutable bool m_sortedStale = false;
    mutable bool m_sortedDropped = false;
    mutable DictionrySerializableBaseLayer _dsbDictionrySerializer;
    std::map<std::string, std::shared_ptr<UnlockableItemBase>, std::less<>> _dicUnlockDictionary;
    std::vector<std::shared_ptr<CarGamePlayItem>> _CarUnlocks;
    std::vector<std::shared_ptr<EngineGamePlayItem>> _EngineUnlocks;
    std::vector<std::shared_ptr<SkinGamePlayItem>> _SkinUnlocks;
    std::vector<std::shared_ptr<AlloyGamePlayItem>> _AlloyUnlocks;
    std::vector<std::shared_ptr<CarTyreUnlock>> _TireUnlocks;
    std::vector<std::shared_ptr<LevelUnlockBase>> m_levels;
};
