/*
 * Stands in for the profile's catalogue with public maps that a test fills or alters directly,
 * while the overrides only read them. Two switches imitate absent services: missingFactories
 * silences the id and name lookups of a type, and tracker turns off the unlock ids. Part data is
 * returned as pointers into the maps, so later edits to an entry show through a pointer obtained
 * earlier.
 */
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "profile/ProfileServices.h"

// A catalogue held in plain maps, for tests and fixtures of the profile.
class FakeCatalogue : public ProfileCatalogue {
public:
    std::map<FactoryType, std::map<int32_t, std::string>> names;
    // Kept apart from names so that a test can tell an absent factory from an unknown id: adding a
    // type here hides its rows without erasing them.
    std::set<FactoryType> missingFactories;
    bool tracker = true;
    // std::less<> lets find take a string_view without building a std::string; the lookups by name
    // would not compile without it.
    std::map<std::string, ChassisData, std::less<>> chassis;
    std::map<std::string, EngineData, std::less<>> engines;
    std::map<std::string, AlloyData, std::less<>> alloys;
    std::map<std::string, RubberData, std::less<>> rubbers;
    std::map<std::string, SkinData, std::less<>> skins;
    std::map<int32_t, std::string> carNames; // chassis id -> catalogue car name
    std::shared_ptr<CarProfile> starter, taxi;
    std::map<std::string, std::shared_ptr<CarProfile>, std::less<>> carItems;
    std::vector<FreePartItem> alloyUnlocks, skinUnlocks;
    std::vector<TyreUnlockItem> tyreUnlocks;
    std::map<std::string, UnlockInfo, std::less<>> unlocks;
    std::map<std::string, int32_t, std::less<>> unlockIds;

    // Creates the type's inner map on first use and replaces the name of an id already present. It
    // does not take the type out of missingFactories.
    void Name(FactoryType type, int32_t id, std::string name) { names[type][id] = std::move(name); }

    // A small garage: taxi and hatch chassis with their parts, two levels.
    static std::unique_ptr<FakeCatalogue> Standard();

    bool HasFactory(FactoryType type) const override { return !missingFactories.count(type); }
    std::optional<std::string> IdToName(FactoryType type, int32_t id) const override;
    std::optional<int32_t> NameToId(FactoryType type, std::string_view name) const override;
    const ChassisData* Chassis(std::string_view name) const override { return Find(chassis, name); }
    const EngineData* Engine(std::string_view name) const override { return Find(engines, name); }
    const AlloyData* Alloy(std::string_view name) const override { return Find(alloys, name); }
    const RubberData* Rubber(std::string_view name) const override { return Find(rubbers, name); }
    const SkinData* Skin(std::string_view name) const override { return Find(skins, name); }
    bool HasTracker() const override { return tracker; }
    std::optional<std::string> CarNameForChassisId(int32_t id) const override;
    std::shared_ptr<CarProfile> StarterCarSetup() const override;
    std::shared_ptr<CarProfile> TaxiCarSetup() const override;
    std::shared_ptr<CarProfile> CarSetupForItem(std::string_view name) const override;
    std::vector<FreePartItem> AlloyUnlocks() const override { return alloyUnlocks; }
    std::vector<FreePartItem> SkinUnlocks() const override { return skinUnlocks; }
    std::vector<TyreUnlockItem> TyreUnlocks() const override { return tyreUnlocks; }
    std::optional<UnlockInfo> GetUnlock(std::string_view name) const override;
    // Needs both the tracker switch and a stored id, so turning tracker off hides ids that are
    // still in the map.
    std::optional<int32_t> UnlockNameToId(std::string_view name) const override {
        auto it = unlockIds.find(name);
        return tracker && it != unlockIds.end() ? std::optional<int32_t>(it->second) : std::nullopt;
    }

private:
    // Gives null for an unknown name. The pointer refers to the map's own node, so it survives
    // other insertions and ends only when that entry is erased or the map is destroyed.
    template <class M>
    static const typename M::mapped_type* Find(const M& map, std::string_view name) {
        auto it = map.find(name);
        return it == map.end() ? nullptr : &it->second;
    }
};
