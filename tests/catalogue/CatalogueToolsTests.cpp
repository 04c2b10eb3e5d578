/*
 * Covers two operations on an unlock tracker: rewriting its general rim entries into one entry per
 * chassis, and rebuilding the sorted map from its mirror, which is held as parallel key and value
 * lists. The rewrite works on a separate tracker, since the one in play refuses it, yet it takes
 * the list of chassis from the installed content.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "catalogue/UnlockableItemTracker.h"
#include "profile/PartProfiles.h"

namespace {

using Tracker = UnlockableItemTracker;

// Without a chassis the rim is a general entry that every car may use; with one it belongs to that
// car only.
std::shared_ptr<AlloyGamePlayItem> Rim(const std::string& rim, const std::string& name, const std::string& chassis = {}) {
    auto item = std::make_shared<AlloyGamePlayItem>();
    item->UnlockName = name;
    item->_wkcWorkCatagory = WorkCategory::ALLOY;
    item->_bIsCarSpecific = !chassis.empty();
    item->_crlTargetCar._strSelectedCar = chassis;
    item->_alpAlloyProfile = std::make_shared<AlloyProfile>(rim);
    return item;
}

std::vector<std::string> Names(const Tracker& tracker) {
    std::vector<std::string> out;
    for (const auto& item : tracker.Items()) out.push_back(item->GetUnlockName());
    return out;
}

TEST_F(ContentTest, TheChassisTableIsTheContentsCarsInNumberOrder) {
    EXPECT_EQ(CarList::s_strCarNames(),
              (std::vector<std::string>{"03_Hatch", "07_Coupe", "11_Rally", "15_Taxi", "22_Muscle", "31_Pickup"}));
}

TEST_F(ContentTest, RimEntriesAreRebuiltPerChassisOnContentNotInPlay) {
    Tracker tools; // a catalogue being authored, not the one in play
    auto level = std::make_shared<LevelUnlockBase>();
    level->UnlockName = "Yard_Freestyle_01";
    tools.AddItem(level);
    tools.AddItem(Rim("Alloy_07", "FiveSpoke"));
    auto hidden = Rim("Alloy_12", "MeshHidden");
    hidden->_bIsVisibleInAStore = false; // relevant to no car
    tools.AddItem(hidden);
    tools.AddItem(Rim("Alloy_41", "SteelTaxi", "15_Taxi"));
    auto car = std::make_shared<CarGamePlayItem>();
    car->UnlockName = "Car_03";
    tools.AddItem(car);
    // Builds the sorted lists before the rewrite, so the lookups afterwards show that stale names
    // are gone.
    tools.GetUnlockableItems();

    // Alloy_07 becomes six entries, one per chassis, Alloy_41 one for the taxi and Alloy_12 none.
    // These seven stand in one block between the level and the car, named rim_chassis.
    ASSERT_TRUE(tools.RebuildAlloyUnlocks());
    EXPECT_EQ(Names(tools), (std::vector<std::string>{
                                "Yard_Freestyle_01", "Alloy_07_03_Hatch", "Alloy_07_07_Coupe", "Alloy_07_11_Rally",
                                "Alloy_07_15_Taxi", "Alloy_41_15_Taxi", "Alloy_07_22_Muscle", "Alloy_07_31_Pickup",
                                "Car_03"}))
        << "per chassis, its relevant rims in order, where the first rim stood";
    for (const auto& rim : tools.AlloyUnlocks()) {
        EXPECT_TRUE(rim->_bIsCarSpecific);
        EXPECT_EQ(rim->GetUnlockName(), rim->_alpAlloyProfile->_strAlloyName() + "_" + rim->_crlTargetCar._strSelectedCar);
    }
    // Each copy has its own rim profile.
    tools.AlloyUnlocks()[0]->_alpAlloyProfile->Set_strAlloyName("Alloy_23");
    EXPECT_EQ(tools.AlloyUnlocks()[1]->_alpAlloyProfile->_strAlloyName(), "Alloy_07");
    EXPECT_TRUE(tools.GetUnlock("Alloy_07_22_Muscle")) << "the maps follow the new names";
    EXPECT_FALSE(tools.GetUnlock("FiveSpoke"));

    // The catalogue in play is never rewritten.
    const auto before = Names(content->Catalogue);
    Platform::LogCapture log;
    EXPECT_FALSE(content->Catalogue.RebuildAlloyUnlocks());
    content->Catalogue.ResetAlloyNames();
    EXPECT_EQ(Names(content->Catalogue), before);
    EXPECT_TRUE(log.Contains("not on the catalogue in play"));
}

TEST_F(ContentTest, TheSortedMapComesBackFromItsMirror) {
    // A copy and not a reference, since the tracker's own map is about to be dropped.
    const Tracker::SortedMap original = content->Catalogue.UnlockDictionry();
    ASSERT_FALSE(original.empty());
    // The mirror is read while the map is still there; after the drop the next read of the map is
    // filled from it.
    const auto& mirror = content->Catalogue.DictionrySerializer();
    ASSERT_EQ(mirror._strKeys.size(), original.size());
    content->Catalogue.DropSortedMap();
    const Tracker::SortedMap& back = content->Catalogue.UnlockDictionry();
    EXPECT_EQ(back, original);

    // Keys and values pair by index up to the shorter list, at both layers.
    Tracker::DictionrySerializableBaseLayer uneven;
    // Three keys meet two values, so Orphan is dropped. Inside 03_Hatch two categories meet one
    // list, so SKIN is dropped and only ALLOY remains.
    uneven._strKeys = {"03_Hatch", "CHALLENGE", "Orphan"};
    uneven._dslValues.resize(2);
    uneven._dslValues[0]._wkcKeys = {WorkCategory::ALLOY, WorkCategory::SKIN};
    uneven._dslValues[0]._dstValues.push_back({{Rim("Alloy_07", "R")}});
    uneven._dslValues[1]._wkcKeys = {WorkCategory::SHIPPING_YARD};
    uneven._dslValues[1]._dstValues.resize(1);
    const auto rebuilt = Tracker::FromMirror(uneven);
    ASSERT_EQ(rebuilt.size(), 2u);
    ASSERT_EQ(rebuilt.at("03_Hatch").size(), 1u);
    EXPECT_EQ(rebuilt.at("03_Hatch").at(WorkCategory::ALLOY).front()->GetUnlockName(), "R");
    // A key paired with an empty list stays in the map; only a key without a partner is left out.
    EXPECT_TRUE(rebuilt.at("CHALLENGE").at(WorkCategory::SHIPPING_YARD).empty());
}

} // namespace
