/*
 * Exercises the lookup factories, the unlock tracker and the player profile together on a tiny
 * catalogue built by hand. The fixture fills the factories with id and name pairs, registers them
 * and the tracker as the current instances, and the profile code then reaches them through the
 * installed bridge. Items differ in price, unlock level and target chassis, which is what decides
 * the grants a new or reloaded profile receives. Registration is process-wide, so it must be
 * undone before the next test starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>

#include "catalogue/Factories.h"
#include "catalogue/LevelFactory.h"
#include "catalogue/ProfileCatalogueBridge.h"
#include "catalogue/UnlockableItemTracker.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/math/Scalar.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileServices.h"

namespace {

using Type = ActionDescription::ActionType;

// A small catalogue registered as current for one test: taxi and hatch, their parts and items.
class CatalogueTest : public ::testing::Test {
protected:
    // Hooks, clock and live profile are global, so they are put into a known state before anything
    // reads them. The factories are filled before they are registered, and the tracker is
    // registered last, once it holds its items.
    void SetUp() override {
        Platform::Log::SetConsoleEnabled(false);
        ProfileServices::Reset();
        ProfileServices::Hooks().applicationVersion = [] { return std::string("3.0.0"); };
        Platform::Clock::SetFixedNow(638448930000000000);
        ProfileSave::SetLive(nullptr);

        cars.InitializeDictionaries({{15, "15_Taxi"}, {3, "03_Hatch"}});
        // Assigning through the base reference replaces only the ChassisData part of the entry and
        // leaves its other members as they are. The 80 here is what GetMaxRepBonus returns for a
        // hatch later on.
        static_cast<ProfileCatalogue::ChassisData&>(cars.Parts["03_Hatch"]) = {900, 850, 260, 0.8f, 80, 3};
        skins.InitializeDictionaries({{100, "15_Taxi_01_Stock"}, {101, "03_Hatch_Red"}, {102, "03_Hatch_Gold"}});
        tyres.InitializeDictionaries({{1, "01_ReTread"}, {2, "02_Sport"}, {41, "Alloy_41"}, {7, "Alloy_07"}});
        engines.InitializeDictionaries({{500, "15_Taxi_Engine_V8"}, {501, "03_Hatch_I4"}});
        levels.InitializeDictionaries({{900, "ShippingYard_Freestyle_01"}});
        ASSERT_TRUE(CarFactory::Register(&cars));
        ASSERT_TRUE(SkinFactory::Register(&skins));
        ASSERT_TRUE(TireFactory::Register(&tyres));
        ASSERT_TRUE(EngineFactory::Register(&engines));
        ASSERT_TRUE(LevelFactory::Register(&levels));
        ProfileCatalogueBridge::Install();

        taxi = MakeCar("15_Taxi_Car_Unlock", "15_Taxi", "15_Taxi_01_Stock", "Alloy_41", "01_ReTread", "15_Taxi_Engine_V8",
                       "Yellow Cab");
        hatch = MakeCar("03_Hatch_Car_Unlock", "03_Hatch", "03_Hatch_Red", "Alloy_07", "02_Sport", "03_Hatch_I4",
                        "Hatchback");
        hatch->IsStarterCar = true;
        hatch->_strUnlockSpriteName = "Hatch_Icon";
        hatch->PersistantID = 10;
        auto engineItem = std::make_shared<EngineGamePlayItem>();
        engineItem->UnlockName = "03_Hatch_I4";
        engineItem->_strEngineName = "03_Hatch_I4";
        engineItem->_crlTargetCar._strSelectedCar = "03_Hatch";
        engineItem->_strUnlockSpriteName = "I4_Icon";
        // Four levels make one upgrade step 1 / 4 = 0.25.
        engineItem->_iUpgradeLevels = 4;
        tracker.AddItem(engineItem);
        auto gold = std::make_shared<SkinGamePlayItem>();
        gold->UnlockName = "HatchGold";
        gold->_cslTargetCarSkin.strCarSkin = "03_Hatch_Gold";
        gold->_crlTargetCar._strSelectedCar = "03_Hatch";
        tracker.AddItem(gold); // free at level 0 for the hatch
        for (auto [name, skin, chassis] : {std::tuple{"TaxiStock", "15_Taxi_01_Stock", "15_Taxi"},
                                           std::tuple{"HatchRed", "03_Hatch_Red", "03_Hatch"}}) {
            auto item = std::make_shared<SkinGamePlayItem>();
            item->UnlockName = name;
            item->_cslTargetCarSkin.strCarSkin = skin;
            item->_crlTargetCar._strSelectedCar = chassis;
            item->_iUnlockRepLevel = 3;
            item->_fItemPurchaseCost = 500;
            tracker.AddItem(item); // priced: granted only where fitted
        }
        // The taxi is built with Alloy_41 fitted, so it gets this rim despite the price of 300.
        // The hatch's Alloy_07 has no item at all, which the reload test relies on.
        auto taxiRim = std::make_shared<AlloyGamePlayItem>();
        taxiRim->UnlockName = "Rim41";
        taxiRim->_alpAlloyProfile = std::make_shared<AlloyProfile>("Alloy_41");
        taxiRim->_crlTargetCar._strSelectedCar = "15_Taxi";
        taxiRim->_fItemPurchaseCost = 300;
        tracker.AddItem(taxiRim);
        // Names the tyre the hatch starts on, so buying a hatch unlocks this item under id 22.
        auto sport = std::make_shared<CarTyreUnlock>();
        sport->UnlockName = "SportTyre";
        sport->PersistantID = 22;
        sport->_trlTargetTire._strTireName = "02_Sport";
        tracker.AddItem(sport);
        ASSERT_TRUE(UnlockableItemTracker::Register(&tracker));
    }

    // The current instances are pointers to members of this fixture. Leaving one registered would
    // let it outlive its object, and the next SetUp would fail because Register refuses a second
    // instance.
    void TearDown() override {
        UnlockableItemTracker::Unregister(&tracker);
        CarFactory::Unregister(&cars);
        SkinFactory::Unregister(&skins);
        TireFactory::Unregister(&tyres);
        EngineFactory::Unregister(&engines);
        LevelFactory::Unregister(&levels);
        ProfileSave::SetLive(nullptr);
        ProfileServices::Reset();
        Platform::Clock::Reset();
    }

    // Builds a car item whose profile has the parts fitted and whose starting lists hold a
    // matching engine and tyre, then adds it to the tracker. The returned pointer is shared with
    // the tracker, so fields set on it afterwards change the catalogue's own item.
    std::shared_ptr<CarGamePlayItem> MakeCar(const char* unlock, const char* chassis, const char* skin, const char* rim,
                                             const char* tyre, const char* engine, const char* name) {
        auto item = std::make_shared<CarGamePlayItem>();
        item->UnlockName = unlock;
        item->_crlTargetCar._strSelectedCar = chassis;
        item->_cprCarProfile = std::make_shared<CarProfile>();
        auto& car = *item->_cprCarProfile;
        car._strGivenCarName = name;
        car.Set_strCarChassisName(chassis);
        car.Set_strCarChassisSkin(skin);
        car.Set_strCarAlloyMesh(rim);
        car.Set_strActiveTire(tyre);
        car.Set_strEngineName(engine);
        item->StartingEngines.push_back(std::make_shared<EngineProfile>(engine, 0.0f, false));
        auto startTyre = std::make_shared<TireProfile>();
        startTyre->Set_strTireName(tyre);
        item->StartingTires.push_back(startTyre);
        tracker.AddItem(item);
        return item;
    }

    CarFactory cars;
    SkinFactory skins;
    TireFactory tyres;
    EngineFactory engines;
    LevelFactory levels;
    UnlockableItemTracker tracker;
    std::shared_ptr<CarGamePlayItem> taxi, hatch;
};

// Pair by pair: (1, A) enters both maps, (1, B) is dropped because id 1 is taken, (2, A) gives id
// 2 a name but leaves A pointing at 1, and (3, C) enters both. Both collisions are logged.
TEST(TemplateResourceManager, FirstEntryOfAKeyWins) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::LogCapture log;
    TemplateResourceManager maps;
    maps.InitializeDictionaries({{1, "A"}, {1, "B"}, {2, "A"}, {3, "C"}});
    EXPECT_EQ(maps.GetName(1), "A");
    EXPECT_EQ(maps.GetName(2), "A") << "a new id with a taken name enters IDToNames only";
    EXPECT_EQ(maps.GetID("A"), 1);
    EXPECT_FALSE(maps.GetID("B")) << "an id already taken is left out of both maps";
    EXPECT_EQ(maps.GetID("C"), 3);
    EXPECT_FALSE(maps.GetName(-1));
    EXPECT_TRUE(log.Contains("String was B"));
    EXPECT_TRUE(log.Contains("String was A"));
}

// An entry added after the sorted lists were read is filed when they are next read: under its
// own chassis, or under every chassis when it is not meant for one car.
TEST_F(CatalogueTest, AnEntryAddedAfterTheListsWereReadIsFiledOnTheNextRead) {
    auto skin = [](const char* name, const char* chassis) {
        auto item = std::make_shared<SkinGamePlayItem>();
        item->UnlockName = name;
        item->_crlTargetCar._strSelectedCar = chassis;
        item->_bIsCarSpecific = true;
        item->_wkcWorkCatagory = WorkCategory::SKIN;
        return item;
    };
    auto filed = [&](const char* chassis, const std::shared_ptr<UnlockablePurchaseableItem>& item) {
        const auto& list = tracker.GetUnlocksInCatagory(chassis, item->_wkcWorkCatagory);
        return std::find(list.begin(), list.end(), item) != list.end();
    };
    auto black = skin("TaxiBlack", "15_Taxi");
    tracker.AddItem(black);
    // Forces the sorted lists to be built now; without this read the later additions would simply
    // be part of the first build.
    tracker.GetUnlockableItems();
    ASSERT_TRUE(filed("15_Taxi", black));
    auto blue = skin("HatchBlue", "03_Hatch");
    auto street = std::make_shared<CarTyreUnlock>();
    street->UnlockName = "StreetTyre";
    street->_wkcWorkCatagory = WorkCategory::TIRE;
    tracker.AddItem(blue);
    tracker.AddItem(street);
    EXPECT_EQ(tracker.GetUnlock("HatchBlue"), blue);
    EXPECT_TRUE(filed("03_Hatch", blue));
    EXPECT_FALSE(filed("15_Taxi", blue));
    EXPECT_TRUE(filed("15_Taxi", street));
    EXPECT_TRUE(filed("03_Hatch", street));
    EXPECT_TRUE(filed("15_Taxi", black));
}

TEST_F(CatalogueTest, OnlyTheFirstInstanceOfAKindIsCurrent) {
    CarFactory second;
    EXPECT_FALSE(CarFactory::Register(&second));
    EXPECT_EQ(CarFactory::Instance(), &cars);
    UnlockableItemTracker other;
    EXPECT_FALSE(UnlockableItemTracker::Register(&other));
}

// CreateDefault puts the taxi at index 0 and the starter car at index 1, with ids to match. A car
// gets the items for its own chassis that are free at level 0, plus the items for parts it has
// fitted, whatever their price or level.
TEST_F(CatalogueTest, FreshProfileFromTheCatalogue) {
    auto p = ProfileSave::CreateDefault();
    ProfileSave::SetLive(p);
    ASSERT_EQ(p->GetNumberOfPlayerCars(), 2);
    auto& taxiCar = *p->_crpCarProfile[0];
    auto& starter = *p->_crpCarProfile[1];
    EXPECT_TRUE(taxiCar.IsTaxi());
    EXPECT_EQ(taxiCar.UniqueID, 0);
    EXPECT_TRUE(taxiCar.HasSkin("15_Taxi_01_Stock")) << "the fitted skin is granted";
    EXPECT_TRUE(taxiCar.GetAlloyProfile("Alloy_41")) << "the fitted rim is granted whatever it costs";
    EXPECT_EQ(starter._strCarChassisName(), "03_Hatch");
    EXPECT_EQ(starter.UniqueID, 1);
    EXPECT_TRUE(starter.HasSkin("03_Hatch_Gold")) << "free at level 0 for this chassis";
    EXPECT_FALSE(taxiCar.HasSkin("03_Hatch_Gold"));
    EXPECT_FALSE(starter.GetAlloyProfile("Alloy_41")) << "another chassis' rim";
    EXPECT_TRUE(starter.IsAvailableForUse());
    EXPECT_EQ(starter._strGivenCarName, "Hatchback");
    // Engine and car profiles are copied out of the catalogue item. Sharing them would let one
    // player's upgrades change what the catalogue sells next.
    EXPECT_NE(starter.GetEngineProfile(), hatch->StartingEngines[0]) << "never shared with the catalogue";
    EXPECT_EQ(hatch->_cprCarProfile->UniqueID, -1) << "the catalogue's own profile is untouched";
    EXPECT_TRUE(hatch->_cprCarProfile->SkinProfiles.empty());
}

// Emptying the lists imitates a save that lacks its grants. OnDeserialized gives back 03_Hatch_Red
// because it is fitted, though it costs 500 at level 3, and 03_Hatch_Gold because it is free.
TEST_F(CatalogueTest, GrantsAfterReadingAProfile) {
    auto p = ProfileSave::CreateDefault();
    auto& starter = *p->_crpCarProfile[1];
    starter.SkinProfiles.clear();
    starter.AlloyProfiles.clear();
    p->OnDeserialized();
    EXPECT_TRUE(starter.HasSkin("03_Hatch_Red"));
    EXPECT_TRUE(starter.HasSkin("03_Hatch_Gold"));
    EXPECT_FALSE(starter.GetAlloyProfile("Alloy_07")) << "no catalogue item sells this rim";
    EXPECT_EQ(p->LastGameVersion, "3.0.0");
}

TEST_F(CatalogueTest, ActiveCarNameFollowsTheCatalogue) {
    auto p = ProfileSave::CreateDefault();
    p->_crpCarProfile[0]->_strGivenCarName = "Renamed";
    p->SetActiveCarID(0);
    EXPECT_EQ(p->_crpCarProfile[0]->_strGivenCarName, "Yellow Cab");
}

TEST_F(CatalogueTest, PricesAndMinutesByAction) {
    UnlockablePurchaseableItem item;
    item._fItemPurchaseCost = 100;
    item._fItemPurchaseImmediatelyCost = 150;
    item._fItemEquipCost = 10;
    item._fItemEquipImmediatelyCost = 15;
    // Times come out as whole minutes with halves going to the even neighbour: 2.5 becomes 2 and
    // 3.5 becomes 4. Rounding halves up would give 3 for BUY.
    item._fItemPurchaseTime = 2.5f;
    item._fItemEquipTime = 3.5f;
    // Repainting is priced and timed like buying, immediate actions take no time, and SELL has
    // neither cost nor duration.
    struct Case {
        Type action;
        float cost, minutes;
    } cases[] = {
        {Type::BUY, 100, 2},  {Type::BUY_IMMEDIATELY, 150, 0}, {Type::EQUIP, 10, 4},
        {Type::EQUIP_IMMEDIATELY, 15, 0}, {Type::REPAINT, 100, 2}, {Type::REPAINT_IMMEDIATELY, 150, 0},
        {Type::SELL, 0, 0},
    };
    for (auto c : cases) {
        EXPECT_EQ(item.GetItemCost(c.action), c.cost) << int(c.action);
        EXPECT_EQ(item.GetActionTime(c.action), c.minutes) << int(c.action);
    }
}

// The unlock setters and getters work on the live profile's id sets, keyed by PersistantID, so
// without a live profile the item reads as locked.
TEST_F(CatalogueTest, UnlockStateLivesInTheProfile) {
    auto p = ProfileSave::CreateDefault();
    EXPECT_FALSE(hatch->IsUnlocked()) << "no live profile";
    ProfileSave::SetLive(p);
    hatch->SetUnlocked(true);
    hatch->SetNewUnlock(true);
    EXPECT_TRUE(p->_unlockedUnlocks.count(10));
    EXPECT_TRUE(hatch->IsNewUnlock());
    hatch->SetNewUnlock(false);
    EXPECT_FALSE(p->_newUnlocks.count(10));
    EXPECT_EQ(UnlockableItemBase{}.GetUnlockIconSpriteName(), "Stats_RP_Icon");
}

TEST_F(CatalogueTest, CarPurchaseReceiptAndUpgradeStepThroughTheTracker) {
    auto p = ProfileSave::CreateDefault();
    ProfileSave::SetLive(p);

    auto purchase = std::make_shared<CarPurchaseWorkItem>();
    purchase->_adcWorkAction = std::make_shared<ActionDescription>(Type::BUY_IMMEDIATELY);
    purchase->_strWorkItemName = "03_Hatch_Car_Unlock";
    purchase->_cprCarProfile = hatch->_cprCarProfile;
    hatch->SetWorkItemBaseValues(*purchase);
    EXPECT_EQ(purchase->CarID, 1) << "the active car's id";
    // Finishing the work adds a car with the next id, 2, after ids 0 and 1, makes it active and
    // unlocks the item of its starting tyre.
    purchase->FinishWork();
    ASSERT_EQ(p->GetNumberOfPlayerCars(), 3);
    EXPECT_EQ(p->GetActiveCarID(), 2);
    EXPECT_TRUE(p->_unlockedUnlocks.count(22)) << "the sport tyre's item";

    auto upgrade = std::make_shared<EnginePurchaseWorkItem>();
    upgrade->_wkcWorkCatagory = WorkCategory::ENGINE;
    upgrade->_adcWorkAction = std::make_shared<ActionDescription>(Type::UPGRADE);
    upgrade->_strWorkItemName = "03_Hatch_I4";
    auto receipt = upgrade->BuildWorkReceipt();
    EXPECT_EQ(receipt->_strItemSprite, "I4_Icon");
    EXPECT_EQ(receipt->_strCarSprite, "Hatch_Icon");

    auto car = p->ActiveCarProfile();
    car->SetEngineUpgradeLevel(0.5f);
    // One step up from 0.5 is 0.5 + 0.25 = 0.75, by the four upgrade levels of the engine's item.
    EXPECT_FLOAT_EQ(car->GetEngineNextUpgradeLevel(""), 0.75f);
    EXPECT_FLOAT_EQ(car->GetMaxRepBonus(), 80.0f);
}

TEST_F(CatalogueTest, LevelStatisticsKeyedByTheLevelFactory) {
    auto p = ProfileSave::CreateDefault();
    // The true asks for a missing entry to be created, which needs a name the level factory knows.
    // The entry keeps the factory id, 900, and an unknown name gives null even with the flag set.
    auto entry = p->LevelManager().GetLevelSave("ShippingYard_Freestyle_01", true);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->TargetLevelFactoryID, 900);
    EXPECT_FALSE(p->LevelManager().GetLevelSave("Unknown", true));
}

} // namespace
