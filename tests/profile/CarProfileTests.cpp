/*
 * Checks how a CarProfile resolves part names, keeps owned parts, derives statistics, clones
 * itself and receives free parts. Each test first builds a ProfileTestEnvironment, whose fake
 * catalogue supplies the names and figures, and most then take the starter hatch from it, change a
 * part and read the result back through the profile. Several tests also take factories, the
 * starter car or the unlock tracker away from the catalogue to see what the profile falls back to.
 * The expected numbers therefore depend on the figures in that fake catalogue.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ProfileTestSupport.h"
#include "profile/PlayerProfile.h"

namespace {

// The standard hatch: chassis 3, skin 101, rim 7, tyre 2 (sport), engine 501.
std::shared_ptr<CarProfile> Hatch(FakeCatalogue& catalogue) { return catalogue.StarterCarSetup(); }

// Names are turned into factory IDs on the way in. A setter that finds the name stores its ID and
// returns true; one that does not returns false, and for the chassis it also logs an error and
// leaves the earlier ID in place.
TEST(CarProfile, NewProfileAndNameLookups) {
    ProfileTestEnvironment env;
    CarProfile fresh;
    // An ID of -1 marks a part that has not been chosen, while the plate ID starts at 0.
    EXPECT_EQ(fresh.UniqueID, -1);
    EXPECT_EQ(fresh.TargetCarFactoryID, -1);
    EXPECT_EQ(fresh.EquippedRearAlloyFactoryID, -1);
    EXPECT_EQ(fresh.CustomPlateID, 0);
    EXPECT_FALSE(fresh.TuneData);
    EXPECT_FALSE(fresh._strCarChassisName()) << "reading before a chassis is set fails";
    EXPECT_FALSE(fresh.IsTaxi());

    Platform::LogCapture log;
    EXPECT_TRUE(fresh.Set_strCarChassisName("15_Taxi"));
    EXPECT_EQ(fresh.TargetCarFactoryID, 15);
    EXPECT_TRUE(fresh.IsTaxi());
    EXPECT_FALSE(fresh.Set_strCarChassisName("15_taxi")) << "names are exact";
    EXPECT_EQ(fresh.TargetCarFactoryID, 15);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "15_taxi"));
    EXPECT_TRUE(fresh.Set_strCarAlloyMesh("Alloy_07"));
    EXPECT_TRUE(fresh.Set_strCarRearAlloyMesh("Alloy_41"));
    EXPECT_TRUE(fresh.Set_strActiveTire("02_Sport"));
    EXPECT_TRUE(fresh.Set_strEngineName("15_Taxi_Engine_V8"));
    EXPECT_TRUE(fresh.Set_strCarChassisSkin("15_Taxi_01_Stock"));
    EXPECT_EQ(fresh.EquippedAlloyFactoryID, 7);
    EXPECT_EQ(fresh.EquippedRearAlloyFactoryID, 41);
    EXPECT_EQ(fresh.EquippedTireFactoryID, 2);
    EXPECT_EQ(fresh._strEngineName(), "15_Taxi_Engine_V8");
    EXPECT_FALSE(fresh.Set_strActiveTire("Alloy_99"));
}

TEST(CarProfile, DefaultAndTaxiSetUp) {
    ProfileTestEnvironment env;
    EXPECT_EQ(CarProfile::CreateDefault()->UniqueID, 1);
    EXPECT_EQ(CarProfile::CreateTaxi()->UniqueID, 0);
    // CreateDefault depends on the catalogue's starter car and returns null once that is gone.
    env.Catalogue().starter.reset();
    EXPECT_FALSE(CarProfile::CreateDefault());

    CarProfile taxi;
    // Unlike CreateTaxi, this fills a profile that the caller already owns, so it is tried on a
    // blank one.
    CarProfile::SetDefaultTaxiValues(taxi);
    EXPECT_EQ(taxi.UniqueID, 0);
    EXPECT_TRUE(taxi.IsTaxi());
    EXPECT_EQ(taxi._strCarChassisSkin(), "15_Taxi_01_Stock");
    EXPECT_TRUE(taxi.HasSkin("15_Taxi_01_Stock"));
    EXPECT_EQ(taxi._strCarAlloyMesh(), "Alloy_41");
    EXPECT_EQ(taxi._strCarRearAlloyMesh(), "Alloy_41");
    // Front and rear wear the same rim, so a single owned entry covers both.
    EXPECT_EQ(taxi.AlloyProfiles.size(), 1u);
    EXPECT_EQ(taxi.GetEngineUpgradeLevel(), 1.0f);
    EXPECT_FALSE(taxi.IsEngineBlown());
    EXPECT_EQ(taxi.GetTireWear(), 1.0f);
    EXPECT_TRUE(taxi.IsAvailableForUse());
}

TEST(CarProfile, EnginesOwnedByTheCar) {
    ProfileTestEnvironment env;
    auto car = Hatch(env.Catalogue());
    Platform::LogCapture log;
    car->AddEngineProfile("03_Hatch_Turbo", 0.5f, true);
    car->AddEngineProfile("03_Hatch_Turbo", 0.25f, false);
    auto turbo = car->GetEngineProfile("03_Hatch_Turbo");
    ASSERT_TRUE(turbo);
    EXPECT_EQ(turbo->_fUpgradeLevel, 0.25f) << "adding again replaces";
    EXPECT_FALSE(turbo->_bIsEngineBlown);
    // These are the starter engine and one turbo; the second add took the place of the first
    // instead of making a third entry.
    EXPECT_EQ(car->EngineProfiles.size(), 2u);
    EXPECT_TRUE(car->DoesPlayerOwnEngine("03_Hatch_Turbo"));
    EXPECT_FALSE(car->DoesPlayerOwnEngine(""));
    EXPECT_TRUE(log.Contains("target engine is null"));
    EXPECT_FALSE(car->DoesPlayerOwnEngine("15_Taxi_Engine_V8"));

    car->SetEngineBlownState("", true);
    EXPECT_TRUE(car->IsEngineBlown());
    EXPECT_FALSE(car->IsAvailableForUse()) << "blown engine";
    // Naming an engine the car does not own changes nothing and is only logged.
    car->SetEngineBlownState("15_Taxi_Engine_V8", true);
    EXPECT_TRUE(log.Contains("target engine profile is null unable to set blown state"));
    car->SetEngineUpgradeLevel(1.7f, "03_Hatch_Turbo");
    EXPECT_EQ(car->GetEngineUpgradeLevel("03_Hatch_Turbo"), 1.7f) << "stored unclamped";
    // An engine the car does not own reads as level 0 instead of failing.
    EXPECT_EQ(car->GetEngineUpgradeLevel("15_Taxi_Engine_V8"), 0.0f);

    car->SetEngineUpgradeLevel(0.9f, "03_Hatch_Turbo");
    EXPECT_FLOAT_EQ(car->GetEngineNextUpgradeLevel("03_Hatch_Turbo"), 1.0f) << "0.9 + 0.25 clamps to 1";
    // From 0.5 the same 0.25 step stays below the cap, so the next level is 0.75.
    car->SetEngineUpgradeLevel(0.5f, "03_Hatch_Turbo");
    EXPECT_FLOAT_EQ(car->GetEngineNextUpgradeLevel("03_Hatch_Turbo"), 0.75f);
    EXPECT_EQ(car->GetEngineNextUpgradeLevel(""), 0.0f) << "the fitted engine has no engine item";
    // The size of the step comes through the unlock tracker. Without it the answer is 0, not the
    // current level, so callers cannot read the result as a level already reached.
    env.Catalogue().tracker = false;
    EXPECT_EQ(car->GetEngineNextUpgradeLevel("03_Hatch_Turbo"), 0.0f);

    // The local pointer keeps the engine alive after the first removal, so the second call passes
    // a valid object that the car simply no longer holds.
    EXPECT_TRUE(car->RemoveEngineProfile(turbo));
    EXPECT_FALSE(car->RemoveEngineProfile(turbo));
    EXPECT_FALSE(car->RemoveEngineProfile(nullptr));
}

TEST(CarProfile, TyresWearAndRetreads) {
    ProfileTestEnvironment env;
    auto car = Hatch(env.Catalogue());
    // The order of the cases matters: the last one leaves 0.35 stored, and the NaN check after the
    // loop expects to find that value.
    struct Case {
        float wear;
        float stored;
    } cases[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.35f, 0.35f}};
    for (auto c : cases) {
        car->SetTireWear(c.wear, "");
        EXPECT_EQ(car->GetTireWear(), c.stored) << c.wear;
    }
    // NaN has no place in the range 0 to 1, so the setter drops it and the previous wear stays.
    car->SetTireWear(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(car->GetTireWear(), 0.35f);

    car->RemoveTyreProfile("");
    EXPECT_EQ(car->_strActiveTire(), "01_ReTread") << "removing the fitted tyre fits retreads";
    EXPECT_EQ(car->GetTireWear(), 1.0f);
    EXPECT_FALSE(car->HasTyreProfile("02_Sport"));
    // The retreads are worn down first, so that reading 1.0 after the removal proves a new set was
    // fitted and the old one was not kept.
    car->SetTireWear(0.1f);
    car->RemoveTyreProfile("");
    EXPECT_EQ(car->GetTireWear(), 1.0f) << "fresh retreads also when retreads were fitted";
    // New retreads replace the old entry under the same ID, so repeated removals do not pile up
    // sets.
    EXPECT_EQ(car->TireProfiles.size(), 1u);

    auto sport = std::make_shared<TireProfile>();
    sport->Set_strTireName("02_Sport");
    EXPECT_TRUE(car->AddTyreProfile(sport));
    car->RemoveTyreProfile("02_Sport");
    EXPECT_EQ(car->_strActiveTire(), "01_ReTread") << "a spare tyre leaves the fitted one";
    EXPECT_FALSE(car->AddTyreProfile(nullptr));

    Platform::LogCapture log;
    // Emptying the map directly leaves the fitted tyre ID pointing at nothing. The car then counts
    // as unusable and the reason is logged.
    car->TireProfiles.clear();
    EXPECT_FALSE(car->IsAvailableForUse());
    EXPECT_TRUE(log.Contains("Car Profile has no tires set"));
}

TEST(CarProfile, SkinsRimsAndBurns) {
    ProfileTestEnvironment env;
    auto car = Hatch(env.Catalogue());
    auto skin = car->GetSkinProfile("03_Hatch_Red");
    ASSERT_TRUE(skin);
    // Burn and colour are both changed so that each can be seen to vanish when AddSkin puts a new
    // skin in this one's place.
    skin->burnValue = 0.4f;
    skin->Internals->ColorProfile = std::make_shared<ColorProfile>();
    EXPECT_TRUE(car->IsBurnt());
    car->AddSkin("03_Hatch_Red");
    EXPECT_EQ(car->GetSkinProfile("03_Hatch_Red")->burnValue, 0.0f) << "a fresh skin replaces the old";
    EXPECT_FALSE(car->GetSkinProfile("03_Hatch_Red")->Internals->ColorProfile);
    EXPECT_FALSE(car->IsBurnt());
    car->SetSkinBurnValue(0.2f);
    EXPECT_EQ(car->GetBurnValue(), 0.2f);
    // While a multiplayer skin is set, its burn value hides that of the fitted skin: 0.9 is
    // reported although the car's own skin holds 0.2.
    car->MultiplayerSkinProfile = std::make_shared<SkinProfile>();
    car->MultiplayerSkinProfile->burnValue = 0.9f;
    EXPECT_EQ(car->GetBurnValue(), 0.9f);

    EXPECT_FALSE(car->HasSkin(""));
    EXPECT_FALSE(car->GetSkinProfile("no such skin"));
    EXPECT_FALSE(car->GetAlloyProfile("no such rim"));
    EXPECT_TRUE(car->GetAlloyProfile("Alloy_07"));
    // The car owns this skin, yet RemoveSkin returns false for it while it is fitted.
    EXPECT_FALSE(car->RemoveSkin("03_Hatch_Red"));
}

TEST(CarProfile, WorkOnTheCar) {
    ProfileTestEnvironment env;
    auto car = Hatch(env.Catalogue());
    // AddWorkItem stamps the car's ID on the item, so the ID has to be set before the item is
    // added.
    car->UniqueID = 4;
    auto work = std::make_shared<TireWorkItem>();
    work->_strWorkItemName = "02_Sport";
    car->AddWorkItem(work);
    EXPECT_EQ(work->CarID, 4);
    EXPECT_EQ(car->FindWorkItem("02_Sport"), work);
    EXPECT_EQ(car->FindWorkItem("x"), nullptr);
    EXPECT_TRUE(car->IsAvailableForUse());
    // Having work on the car does not block it; only an item with this flag does. The flag is read
    // at the time of the call, so changing it on an item already added takes effect at once.
    work->_bStopsCarUse = true;
    EXPECT_FALSE(car->IsAvailableForUse());
    EXPECT_TRUE(car->RemoveWorkItem(work));
    EXPECT_FALSE(car->RemoveWorkItem(work));
    EXPECT_TRUE(car->IsAvailableForUse());
}

TEST(CarProfile, StatisticsFromTheCatalogue) {
    ProfileTestEnvironment env;
    auto car = Hatch(env.Catalogue());
    // Half an upgrade places the blended figures midway, which makes the expected values below
    // easy to work out by hand.
    car->SetEngineUpgradeLevel(0.5f);
    // chassis 900 + engine 150 + 50 * 0.5 + rim 20 + skin 5
    EXPECT_FLOAT_EQ(car->GetCarWeight(), 1100.0f);
    EXPECT_FLOAT_EQ(car->GetMinCarWeight(true), 850.0f);
    EXPECT_FLOAT_EQ(car->GetMinCarWeight(false), 1050.0f);
    EXPECT_FLOAT_EQ(car->GetCarTorque(), 250.0f);
    // Horsepower is derived from torque, so it follows the upgrade level too: 6000 * 250 / 5252 is
    // about 285.6 here, against 7000 * 300 / 5252, about 399.8, for the maximum.
    EXPECT_FLOAT_EQ(car->GetCarHorsePower(), 6000.0f * 250.0f / 5252.0f);
    EXPECT_FLOAT_EQ(car->GetCarMaxHorsePower(), 7000.0f * 300.0f / 5252.0f);
    EXPECT_FLOAT_EQ(car->GetCarMaxTorque(true), 260.0f);
    EXPECT_FLOAT_EQ(car->GetCarMaxTorque(false), 300.0f);
    EXPECT_FLOAT_EQ(car->GetCarCooling(), 0.5f);
    EXPECT_FLOAT_EQ(car->GetCarMaxCooling(false), 0.8f);
    EXPECT_FLOAT_EQ(car->GetCarMaxCooling(true), 0.8f);
    EXPECT_FLOAT_EQ(car->GetTireGrip(), 0.7f);
    EXPECT_FLOAT_EQ(car->GetTireSmoke(), 0.3f);
    EXPECT_FLOAT_EQ(car->GetTireWearRate(), 0.05f);
    EXPECT_FLOAT_EQ(car->GetMaxRepBonus(), 80.0f);

    car->SetEngineUpgradeLevel(3.0f);
    EXPECT_FLOAT_EQ(car->GetCarTorque(), 300.0f) << "the level is clamped for the blend";

    // Passing true reads the maximum from this chassis field, 260 until now. With NaN there the
    // call logs the problem and gives 300, the same figure as passing false.
    env.Catalogue().chassis["03_Hatch"]._fCarMaxTorque = std::numeric_limits<float>::quiet_NaN();
    Platform::LogCapture log;
    EXPECT_FLOAT_EQ(car->GetCarMaxTorque(true), 300.0f);
    EXPECT_TRUE(log.Contains("nan value passed as car max torque"));

    // Without these factories the weight falls back to the bare chassis figure of 900, leaving out
    // even the rim's 20, while torque and grip read 0.
    env.Catalogue().missingFactories = {FactoryType::Engine, FactoryType::Tire, FactoryType::Skin};
    EXPECT_FLOAT_EQ(car->GetCarWeight(), 900.0f);
    EXPECT_EQ(car->GetCarTorque(), 0.0f);
    EXPECT_EQ(car->GetTireGrip(), 0.0f);
}

TEST(CarProfile, ReputationBonusCountsASharedRimOnce) {
    ProfileTestEnvironment env;
    auto p = env.LiveDefault();
    // The hook stands in for the real plate formula with a plain sum, so base 10 and shape 2 add
    // exactly 12 to the bonus.
    ProfileServices::Hooks().plateRepBonus = [](int32_t base, int32_t shape) {
        return static_cast<float>(base + shape);
    };
    p->PlayerPlates->m_plates[0]->BaseID = 10;
    p->PlayerPlates->m_plates[0]->ShapeID = 2;
    auto car = Hatch(env.Catalogue());
    // The starter car has no rear rim of its own. The test relies on this, because asking for the
    // bonus then writes the front rim's ID into the rear slot.
    ASSERT_EQ(car->EquippedRearAlloyFactoryID, -1);
    // chassis 3 + engine 2 + rim 6 once + tyre 2 + skin 0.5 + plate 12
    EXPECT_FLOAT_EQ(car->GetCarRepBonus(), 25.5f);
    EXPECT_EQ(car->EquippedRearAlloyFactoryID, 7) << "the rear rim becomes explicit";
    car->Set_strCarRearAlloyMesh("Alloy_41");
    // The second rim adds 4 to the earlier 25.5.
    EXPECT_FLOAT_EQ(car->GetCarRepBonus(), 29.5f) << "different rims both count";
    auto plate = std::make_shared<CustomPlateInfo>();
    plate->BaseID = 0;
    plate->ShapeID = 1;
    // An override plate takes the place of the player's plate: its 0 + 1 replaces the 12, so 29.5
    // - 12 + 1 gives 18.5.
    car->SetOverridePlate(plate);
    EXPECT_FLOAT_EQ(car->GetCarRepBonus(), 18.5f);
}

TEST(CarProfile, CloneCopiesPartsButSharesStreamMembers) {
    ProfileTestEnvironment env;
    auto car = Hatch(env.Catalogue());
    car->GetSkinProfile("03_Hatch_Red")->burnValue = 0.7f;
    car->GetActiveTireProfile()->Internals->ColorProfile = std::make_shared<ColorProfile>();
    car->AddWorkItem(std::make_shared<EnginePurchaseWorkItem>());
    car->TuneData = std::make_shared<CarProfileTuneData>();
    car->m_overridePlate = std::make_shared<CustomPlateInfo>();
    car->MultiplayerSkinProfile = std::make_shared<SkinProfile>();
    auto lost = std::make_shared<SkinProfile>();
    lost->TargetSkinFactoryID = 555; // a skin the factory no longer lists
    // The entry is put straight into the map because no name lookup could produce this ID.
    car->SkinProfiles[555] = lost;

    auto copy = car->Clone();
    // Skins are not copied with their state: the clone gets a fresh one with burn 0 instead of
    // 0.7, and ID 555, which cannot be supplied again, is left out.
    EXPECT_EQ(copy->GetSkinProfile("03_Hatch_Red")->burnValue, 0.0f);
    EXPECT_FALSE(copy->SkinProfiles.count(555));
    EXPECT_NE(copy->GetActiveTireProfile(), car->GetActiveTireProfile());
    // The tyre and its colours are separate objects in the clone, so repainting one car leaves the
    // other alone, while the equality check below shows that the contents still match.
    EXPECT_NE(copy->GetActiveTireProfile()->Internals->ColorProfile, car->GetActiveTireProfile()->Internals->ColorProfile);
    EXPECT_EQ(*copy->GetActiveTireProfile(), *car->GetActiveTireProfile());
    ASSERT_EQ(copy->_witWorkItems.size(), 1u);
    EXPECT_NE(copy->_witWorkItems[0], car->_witWorkItems[0]);
    EXPECT_NE(copy->TuneData, car->TuneData);
    // These two are shared by pointer, so a change made to either object through one car shows up
    // in the other.
    EXPECT_EQ(copy->m_overridePlate, car->m_overridePlate);
    EXPECT_EQ(copy->MultiplayerSkinProfile, car->MultiplayerSkinProfile);
}

TEST(CarProfile, FreePartsAreGrantedWhenFittedOrFreeForThisCar) {
    ProfileTestEnvironment env;
    auto& cat = env.Catalogue();
    auto car = Hatch(cat);
    // The owned rims and skins are emptied so that whatever the car has afterwards must have come
    // from the grant.
    car->AlloyProfiles.clear();
    car->SkinProfiles.clear();
    // Fitting this rim only at the rear shows that the grant looks at the front rim: the car wears
    // Alloy_41 and still does not receive it.
    car->Set_strCarRearAlloyMesh("Alloy_41");
    auto rim41 = std::make_shared<AlloyProfile>("Alloy_41");
    auto rim07 = std::make_shared<AlloyProfile>("Alloy_07");
    cat.alloyUnlocks = {
        {"Rim41", "Alloy_41", rim41, 0, 500, 0, "03_Hatch"}, // costs money, only fitted at the rear
        {"Rim07", "Alloy_07", rim07, 9, 900, 900, "15_Taxi"}, // fitted at the front
    };
    cat.skinUnlocks = {
        {"Flame", "03_Hatch_Flame", nullptr, 0, 0, 0, "03_Hatch"}, // free for this car
        {"Stock", "15_Taxi_01_Stock", nullptr, 0, 0, 0, "15_Taxi"}, // free for another car
        {"Red", "03_Hatch_Red", nullptr, 2, 100, 100, "03_Hatch"},  // fitted
    };
    Platform::LogCapture log;
    // Either reason is enough. Rim07 costs money and is listed for another car but is fitted,
    // while the Flame skin is not fitted but is free for this car. Being free for a different car
    // does not count.
    car->GrantAllZeroCostZeroRepAndEquippedProfiles();
    EXPECT_TRUE(car->GetAlloyProfile("Alloy_07"));
    // If the car held the catalogue's own object, changing the colours of this rim would change it
    // for every car given the same one.
    EXPECT_NE(car->GetAlloyProfile("Alloy_07"), rim07) << "a copy, never the catalogue's";
    EXPECT_FALSE(car->GetAlloyProfile("Alloy_41"));
    EXPECT_TRUE(car->HasSkin("03_Hatch_Flame"));
    EXPECT_TRUE(car->HasSkin("03_Hatch_Red"));
    EXPECT_FALSE(car->HasSkin("15_Taxi_01_Stock"));
    // The wording is the same for both reasons, so Rim07 is logged this way although it was
    // granted for being fitted.
    EXPECT_TRUE(log.Contains("GRANTING THE CAR ITEM: Rim07 BECAUSE IT WAS FREE AND UNLOCKED AT 0. YOU NEED TO "
                             "INCLUDE THIS ITEM IN THE LIST OF THE CARS STARTING ALLOYS"));
    EXPECT_TRUE(log.Contains("GRANTING THE CAR ITEM: Flame BECAUSE IT WAS FREE AND UNLOCKED AT 0. YOU NEED TO "
                             "INCLUDE THIS ITEM IN THE LIST OF THE CARS STARTING SKINS"));

    // Without the tracker there is no list to go through, so the call leaves a warning and
    // returns.
    cat.tracker = false;
    car->GrantAllZeroCostZeroRepAndEquippedProfiles();
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "UnlockableItemTracker is null."));
}

} // namespace
