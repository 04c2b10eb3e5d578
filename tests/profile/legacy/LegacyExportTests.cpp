/*
 * Converts JSON saves of the older format and checks the resulting ProfileSave member by member,
 * along with the error text or log lines for input that does not fit. Tests built on LegacyExport
 * share one ProfileTestEnvironment, whose catalogue must hold the rims and unlocks the saves name
 * before a conversion starts, and one log capture. The Convert helper goes from fixture name to
 * text to converter and hands back only the profile, so the test of failing saves calls the
 * converter itself to see the error. Rim name normalising and the reader's class list are tested
 * directly on strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "LegacyFixtures.h"
#include "profile/CarProfile.h"
#include "profile/LevelSaveManager.h"
#include "profile/PartProfiles.h"
#include "profile/ProfileSave.h"
#include "profile/WorkItems.h"
#include "profile/WorkReceipt.h"
#include "profile/legacy/LegacyJsonReader.h"
#include "profile/legacy/LegacyProfileConverter.h"
#include "profile/legacy/ProfileSaveOld.h"

namespace {

using Quarnel::LegacySaveSystem::LegacyProfileConverter;
using Quarnel::LegacySaveSystem::ProfileSaveOld;

// LegacyTest::Fixture returns an empty string when the file cannot be opened, so the check here
// names the fixture before the converter complains about empty input. It has to be EXPECT, since
// ASSERT does not compile in a function that returns a value; the empty text is still passed on.
std::string Fixture(const std::string& name)
{
    std::string text = LegacyTest::Fixture(name);
    EXPECT_FALSE(text.empty()) << name;
    return text;
}

// The standard catalogue with the rims and unlocks the fixtures name.
class LegacyExport : public ::testing::Test {
protected:
    // Members are built before the constructor body runs, so env is ready here, and the names are
    // in place before a test body can convert anything.
    LegacyExport() { LegacyTest::AddFixtureCatalogue(env.Catalogue()); }

    // A failed conversion is recorded with the converter's reason and still returns null, so
    // callers need their own ASSERT_NE before they dereference the result.
    std::shared_ptr<ProfileSave> Convert(const std::string& fixture)
    {
        auto result = LegacyProfileConverter::Convert(Fixture(fixture));
        EXPECT_NE(result.profile, nullptr) << fixture << ": " << result.error;
        return result.profile;
    }

    ProfileTestEnvironment env;
    // Declared after env, so it is built once the environment stands and destroyed before the
    // environment goes.
    Platform::LogCapture log;
};

// Follows one full save through renumbering: text ids of the older save become numbers, the taxi
// takes 0 wherever it was listed, and the other cars follow as 1 and 2. Each reference to a car,
// in the active id, work items and their actions, has to move to the new number as well.
TEST_F(LegacyExport, TaxiListedLastBecomesCarZeroAtTheFront)
{
    auto save = Convert("taxi_last");
    ASSERT_NE(save, nullptr);
    ASSERT_EQ(save->_crpCarProfile.size(), 3u);
    EXPECT_EQ(save->_crpCarProfile[0]->UniqueID, 0);
    EXPECT_EQ(save->_crpCarProfile[0]->_strCarChassisName(), "15_Taxi");
    EXPECT_EQ(save->_crpCarProfile[1]->UniqueID, 1);
    EXPECT_EQ(save->_crpCarProfile[1]->_strGivenCarName, "Red Hatch");
    EXPECT_EQ(save->_crpCarProfile[2]->UniqueID, 2);
    EXPECT_EQ(save->_crpCarProfile[2]->_strCarChassisSkin(), "03_Hatch_Flame");
    EXPECT_EQ(save->GetActiveCarID(), 2) << "car_b is the second hatch";
    EXPECT_EQ(save->_crpCarProfile[1]->_strCarAlloyMesh(), "Alloy_07") << "front rim fixed up";

    // The car's own work follows its new id, actions included.
    ASSERT_EQ(save->_crpCarProfile[2]->_witWorkItems.size(), 1u);
    // Work items are held by base pointer, so the cast also checks that the right class was built;
    // it gives null for another kind, which the ASSERT stops before the members are read.
    auto engineJob = std::dynamic_pointer_cast<EnginePurchaseWorkItem>(save->_crpCarProfile[2]->_witWorkItems[0]);
    ASSERT_NE(engineJob, nullptr);
    EXPECT_EQ(engineJob->CarID, 2);
    EXPECT_EQ(engineJob->_strEngineName, "03_Hatch_Turbo");
    EXPECT_FLOAT_EQ(engineJob->_fEngineUpgradeLevel, 0.5f);
    auto carAction = std::dynamic_pointer_cast<CarItemActionDescription>(engineJob->_adcWorkAction);
    ASSERT_NE(carAction, nullptr);
    EXPECT_EQ(carAction->TargetCarID, 2);
    EXPECT_EQ(carAction->_actActionType, ActionDescription::ActionType::UPGRADE);
    // The parts go down to milliseconds (123), so the finer digits of the stored time are added as
    // 4567 ticks. The comparison is exact: time lost to rounding would show.
    EXPECT_EQ(engineJob->_dtmTimeOfEnd, *DateTime::FromParts(2016, 5, 4, 9, 0, 0, 123)->AddTicks(4567))
        << "the zone of the stored date is honoured";

    // Player work: to car_a's new id, -1 for a car no longer there and for none.
    ASSERT_EQ(save->_witWorkItems.size(), 3u);
    auto tyreJob = std::dynamic_pointer_cast<TireWorkItem>(save->_witWorkItems[0]);
    ASSERT_NE(tyreJob, nullptr);
    EXPECT_EQ(tyreJob->CarID, 1);
    EXPECT_EQ(tyreJob->_tprTireProfile->_strTireName(), "02_Sport");
    ASSERT_NE(tyreJob->SelectedProfile, nullptr);
    EXPECT_EQ(tyreJob->SelectedProfile->Finish, FinishType::Matte);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas between the colour values would otherwise split the macro's arguments.
    EXPECT_EQ(tyreJob->SelectedProfile->ChannelA, (HSBColor{0.5f, 0.25f, 0.75f, 1.0f}));
    EXPECT_EQ(tyreJob->PreviousProfile, nullptr);
    EXPECT_EQ(save->_witWorkItems[1]->CarID, -1);
    EXPECT_EQ(std::dynamic_pointer_cast<LoadActionDescription>(save->_witWorkItems[1]->_adcWorkAction)->_iPriority, 3);
    auto carJob = std::dynamic_pointer_cast<CarPurchaseWorkItem>(save->_witWorkItems[2]);
    ASSERT_NE(carJob, nullptr);
    EXPECT_EQ(carJob->CarID, -1);
    // The car being bought is not among the three in the car list and takes no number from them.
    EXPECT_EQ(carJob->_cprCarProfile->UniqueID, -1);

    // Unlock marks by catalogue id; a name the catalogue lacks is left out with its line.
    EXPECT_EQ(save->_unlockedUnlocks, (std::set<int32_t>{70, 71}));
    EXPECT_EQ(save->_newUnlocks, (std::set<int32_t>{70}));
    EXPECT_EQ(save->_hasUnlockBeenDisplayed, (std::set<int32_t>{71}));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "\nIGNORING MISSING UNLOCK? Unlock_Gone"));

    // Economy, carried values and settings.
    EXPECT_FLOAT_EQ(save->GetPlayerMoney(), 4321.5f);
    EXPECT_FLOAT_EQ(save->GetPlayerRep(), 876.25f);
    EXPECT_EQ(save->GetTotalUnlockedStars(), 9);
    EXPECT_EQ(save->CarriedCount, 7);
    EXPECT_EQ(save->CarriedDate, *DateTime::FromParts(2016, 5, 4, 10, 20, 30, 500));
    EXPECT_EQ(save->_iEventCount, 12);
    EXPECT_TRUE(save->_bIsPlayerUsingTaxi);
    EXPECT_EQ(save->carControlSteerControlMethod, SteerControlMethod::Gyro);
    EXPECT_EQ(save->FreestyleTabSelectedIntro, 3);
    EXPECT_EQ(save->FreestyleTabSelectedRaceSelect, 1) << "absent members keep their defaults";
    EXPECT_FALSE(save->_bFirstRace);
    EXPECT_TRUE(save->ReputationDoubler);
    // The version left in the profile serves as the sign that the fix-up took place;
    // SaveOfTheRunningVersionIsNotFixedUp covers the other branch.
    EXPECT_EQ(save->LastGameVersion, "2.4.0") << "the fix-up ran";

    // Receipts, prize, vouchers, statistics.
    ASSERT_EQ(save->_wrtWorkReceipts.size(), 1u);
    EXPECT_EQ(save->_wrtWorkReceipts[0]->_strItemSprite, "engine");
    EXPECT_EQ(save->LastRacePrizeInformation->NumRacesLeftForPrize, 3.0f);
    ASSERT_EQ(save->Vouchers->Vouchers.size(), 1u);
    EXPECT_EQ(save->Vouchers->Vouchers[0]->Shop, GarageShop::Paint);
    auto& levels = save->Internals->LevelSaveManger->LevelSaveEntries;
    ASSERT_EQ(levels.size(), 2u);
    // Entries are looked up by level id. at() throws on a missing id and so fails the test, where
    // operator[] would insert an empty entry and hide the loss.
    auto& challenge = levels.at(901)->_lsdLevelSaveData;
    ASSERT_EQ(challenge.size(), 3u);
    // One level can hold entries of different classes, so each is checked in its place: timing
    // statistics first, then the star unlock, then the plain entry.
    auto timing = std::dynamic_pointer_cast<LevelGeneralTimingStatistics>(challenge[0]);
    ASSERT_NE(timing, nullptr);
    EXPECT_EQ(timing->Top10BestTimes, (std::vector<float>{61.5f}));
    EXPECT_EQ(timing->Top10BestScores, (std::vector<float>{100.0f, 200.0f}));
    EXPECT_EQ(timing->TimesAttempted, 5);
    EXPECT_FALSE(timing->requiresSubmission);
    EXPECT_EQ(challenge[1]->Kind(), LevelSaveDataKind::StarUnlock);
    EXPECT_EQ(challenge[2]->Kind(), LevelSaveDataKind::Plain);
    EXPECT_TRUE(std::dynamic_pointer_cast<LevelGeneralStatistics>(levels.at(900)->_lsdLevelSaveData[0])->Top10BestScores.empty());
    EXPECT_EQ(save->Internals->FreestyleStatsTracker->Internals->PlayerHistoryLength, 3);
    EXPECT_EQ(save->Internals->PortInfo->CurrentPortProgress, PortInfo::PortProgress::None);
}

// A car that names an unknown part is dropped as a whole, while the rest of the save still
// converts. Compare the faults in ListedFaultsFailTheWholeConversion, which leave no profile at
// all.
TEST_F(LegacyExport, UnknownPartSkipsOnlyItsCar)
{
    auto save = Convert("unknown_tyre");
    ASSERT_NE(save, nullptr);
    ASSERT_EQ(save->_crpCarProfile.size(), 1u);
    EXPECT_EQ(save->_crpCarProfile[0]->_strGivenCarName, "Kept");
    // The active id is 1 while the only car sits at index 0, so an id must not be used as an index
    // into the car list.
    EXPECT_EQ(save->GetActiveCarID(), 1);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error,
                             "Couldn't port car with given name Slick Hatch, item not found in factory - 99_Slick"));
    ASSERT_EQ(save->_witWorkItems.size(), 1u);
    EXPECT_EQ(save->_witWorkItems[0]->CarID, -1) << "its work points to no car";
}

// The order of steps matters: rim names are normalised first and compared afterwards. Compared as
// stored, Alloy_3 and Alloy_03 would differ and the second would not be seen as a duplicate.
TEST_F(LegacyExport, PartProfilesDropDuplicatesAndUnknownsAfterTheRimFixUp)
{
    auto save = Convert("parts");
    ASSERT_NE(save, nullptr);
    auto& car = *save->_crpCarProfile.at(0);
    ASSERT_EQ(car.EngineProfiles.size(), 1u);
    // Part maps are keyed by catalogue id, which is why a second 03_Hatch_I4 has no place of its
    // own. The level 0.25 tells which of the two was kept.
    EXPECT_FLOAT_EQ(car.EngineProfiles.at(501)->_fUpgradeLevel, 0.25f) << "the first of two is kept";
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Avoided exporting a duplicate item - 03_Hatch_I4"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error,
                             "Could not export item - no matching item found in the factory - 99_Rocket"));
    // Alloy_3 and Alloy_03 are one rim; Alloy_10_Chrome is Alloy_10; Alloy_x is Alloy_41; a
    // name without "_" stays as it is (and is unknown).
    EXPECT_EQ(car.AlloyProfiles.size(), 3u);
    // AddFixtureCatalogue supplies 3 and 10; 41, the rim that unreadable numbers fall back to, is
    // in the standard catalogue.
    EXPECT_TRUE(car.AlloyProfiles.count(3) && car.AlloyProfiles.count(10) && car.AlloyProfiles.count(41));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Avoided exporting a duplicate item - Alloy_03"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "no matching item found in the factory - Plain"));
    EXPECT_EQ(car._strCarAlloyMesh(), "Alloy_07");
    EXPECT_FLOAT_EQ(car.TireProfiles.at(2)->_fTireWear, 0.5f);
    // The skin without a colour entry gets no colour of its own; the other gets its entry's.
    ASSERT_EQ(car.SkinProfiles.size(), 2u);
    EXPECT_EQ(car.SkinProfiles.at(101)->Internals->ColorProfile, nullptr);
    ASSERT_NE(car.SkinProfiles.at(102)->Internals->ColorProfile, nullptr);
    // Both sides are dereferenced or built as values, so finish and channels are compared and not
    // the pointers.
    EXPECT_EQ(*car.SkinProfiles.at(102)->Internals->ColorProfile, ColorProfile(FinishType::Chrome, {0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(car.SkinProfiles.at(102)->burnValue, 0.0f);
}

// An unknown entry in the rim list costs only that entry, and the car stays. Without the fix-up
// Alloy_7 is not turned into Alloy_07, so the lookup fails and the list ends up empty.
TEST_F(LegacyExport, SaveOfTheRunningVersionIsNotFixedUp)
{
    auto save = Convert("running_version");
    ASSERT_NE(save, nullptr);
    ASSERT_EQ(save->_crpCarProfile.size(), 2u) << "a car without a rim list is fine without the fix-up";
    EXPECT_TRUE(save->_crpCarProfile[0]->AlloyProfiles.empty()) << "Alloy_7 was left as stored";
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "no matching item found in the factory - Alloy_7"));
}

// The piece between the first and second underscore is read as a number and padded to two digits:
// Alloy_10_Gold gives 10 and so Alloy_10, and blanks or a plus sign around the digits are
// accepted. A piece that is empty, not a number or too large, as 99999999999 is for 32 bits, gives
// Alloy_41. A name without an underscore, the empty one included, is returned unchanged.
TEST(LegacyAlloyNames, NormalisedToTwoDigitNumbers)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Alloy_7", "Alloy_07"}, {"Alloy_12", "Alloy_12"}, {"Alloy_x", "Alloy_41"},  {"Alloy_3", "Alloy_03"},
        {"Alloy_03", "Alloy_03"}, {"Alloy_10_Gold", "Alloy_10"}, {"Alloy_", "Alloy_41"}, {"Alloy", "Alloy"},
        {"Alloy_ 5 ", "Alloy_05"}, {"Alloy_+9", "Alloy_09"}, {"Alloy_99999999999", "Alloy_41"}, {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ProfileSaveOld::NormaliseAlloyName(in), out) << in;
}

// Each of these fails the whole conversion: no half-converted profile comes out.
TEST_F(LegacyExport, ListedFaultsFailTheWholeConversion)
{
    // Each fixture is paired with a fragment of its expected error, so a save that fails for some
    // other reason does not pass as the fault it stands for.
    const std::pair<const char*, const char*> cases[] = {
        {"fail_active_missing", "active car"},
        {"fail_active_empty", "active car"},
        {"fail_shared_id", "share the id"},
        {"fail_level_unknown", "Moon_Base"},
        {"fail_level_twice", "twice"},
        {"fail_work_no_action", "no action"},
        {"fail_car_purchase_no_car", "no car"},
        {"fail_tyre_job_no_tyre", "no tyre profile"},
        {"fail_colour_list_null", "colour list"},
        {"fail_colour_entry_null", "has no colour"},
        {"fail_prize_null", "race prize"},
        {"fail_vouchers_null", "voucher"},
        {"fail_cars_null", "car list"},
        {"fail_rims_null", "rim list"},
        {"fail_work_abstract", "abstract WorkItem"},
        {"fail_unknown_type", "\"System.IO.FileInfo\" is not a class of the older saves"},
        {"fail_wrong_class", "\"CarProfile\" cannot stand where VoucherManager belongs"},
    };
    for (const auto& [fixture, reason] : cases) {
        auto result = LegacyProfileConverter::Convert(Fixture(fixture));
        EXPECT_EQ(result.profile, nullptr) << fixture;
        EXPECT_NE(result.error.find(reason), std::string::npos) << fixture << ": " << result.error;
    }
    // Control: the same minimal save without the fault converts.
    auto good = LegacyProfileConverter::Convert(
        R"({"$type":"ProfileSave, Assembly-CSharp","_strActiveCarProfileID":"c1","_crpCarProfile":[{"$type":"CarProfile, Assembly-CSharp","_strIDString":"c1","_strCarChassisName":"03_Hatch","_strCarChassisSkin":"03_Hatch_Red","_strCarAlloyMesh":"Alloy_07","_strEngineName":"03_Hatch_I4","_strActiveTire":"02_Sport","_alyAlloyProfiles":[]}]})");
    // If this save failed too, the cases above could be failing for a cause they share. Its rim
    // list is present but empty, which is accepted, whereas a null list is one of the faults.
    EXPECT_NE(good.profile, nullptr) << good.error;
}

// Takes both a conversion that succeeds and one that fails, as error texts can quote the save,
// class names for instance. The results are dropped because only the log matters here.
TEST_F(LegacyExport, TokenIsNeverLogged)
{
    Convert("taxi_last");
    LegacyProfileConverter::Convert(Fixture("fail_unknown_type"));
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.text.find("EAAB-secret-token"), std::string::npos) << entry.text;
}

TEST(LegacyJsonReader, ReadsOnlyTheListedClassNames)
{
    const auto& names = Quarnel::LegacySaveSystem::LegacyJsonReader::StoredClassNames();
    // Pins the size of the list, so a class name added to the reader or removed from it has to be
    // matched here.
    EXPECT_EQ(names.size(), 31u);
    std::string error;
    // ProfileSaveOld is the name of the C++ class; the saves call it ProfileSave. Only the stored
    // name is accepted, so the C++ name is refused like a foreign one.
    EXPECT_EQ(Quarnel::LegacySaveSystem::LegacyJsonReader::Read(R"({"$type":"ProfileSaveOld, Other"})", error), nullptr);
    EXPECT_NE(error.find("not a class of the older saves"), std::string::npos) << error;
    // A $type that is not a string is refused with an error, not treated like an absent one, which
    // the last case accepts.
    EXPECT_EQ(Quarnel::LegacySaveSystem::LegacyJsonReader::Read(R"({"$type":42})", error), nullptr);
    EXPECT_NE(error.find("$type"), std::string::npos) << error;
    EXPECT_NE(Quarnel::LegacySaveSystem::LegacyJsonReader::Read(R"({"_strActiveCarProfileID":"x"})", error), nullptr)
        << "an object without a class name is the member's own class";
}

} // namespace
