/*
 * Checks that profile equality reaches deep into the stored records. A table of named mutations
 * each changes one detail of a fully populated profile; the main test applies each one to a fresh
 * build and expects inequality against an untouched reference. Two more tests support that result:
 * separate builds must compare equal, and the fixture must really hold the records being compared.
 * The mutations address cars, work items and level entries by fixed position and id, so they
 * depend on the layout that MakeFullyPopulatedProfile() gives them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ProfileFixtures.h"
#include "ProfileTestSupport.h"
#include "profile/PlayerProfile.h"

namespace {

using Mutation = std::function<void(ProfileSave&)>;

// The cast to a reference throws std::bad_cast when the item at that position is of another class,
// so a reordered fixture fails the test instead of changing the wrong kind of item. Neither index
// is checked; both must exist in the fixture. The result refers to the item the profile holds, so
// writing to it changes the profile.
template <class T>
T& Work(ProfileSave& p, size_t car, size_t index) {
    return dynamic_cast<T&>(*p._crpCarProfile[car]->_witWorkItems[index]);
}

// Level entry 900 keeps its general statistics in slot 0. Looking up a missing id with operator[]
// would add a null entry and then dereference it, so the fixture has to contain 900.
LevelGeneralStatistics& General(ProfileSave& p) {
    return dynamic_cast<LevelGeneralStatistics&>(*p.Internals->LevelSaveManger->LevelSaveEntries[900]->_lsdLevelSaveData[0]);
}

// One change deep inside each kind of record; every one must make the profiles differ.
const std::pair<const char*, Mutation> kMutations[] = {
    {"car reputation", [](ProfileSave& p) { p._crpCarProfile[0]->_fCarReputation += 1; }},
    {"given name null", [](ProfileSave& p) { p._crpCarProfile[0]->_strGivenCarName.reset(); }},
    {"given name empty", [](ProfileSave& p) { p._crpCarProfile[1]->_strGivenCarName = ""; }},
    {"rear rim id", [](ProfileSave& p) { p._crpCarProfile[0]->EquippedRearAlloyFactoryID = -1; }},
    {"plate id", [](ProfileSave& p) { p._crpCarProfile[2]->CustomPlateID = 99; }},
    {"engine level", [](ProfileSave& p) { p._crpCarProfile[0]->EngineProfiles.begin()->second->_fUpgradeLevel = 0; }},
    {"engine map key", [](ProfileSave& p) {
         // Map keys are const in place, so the entry is rekeyed through a node handle. The engine
         // object moves along untouched and keeps its own TargetEngineFactoryID, which leaves the
         // key as the only difference: car 0 owns engines 410 and 411, and one of them now sits
         // under 9999.
         auto& m = p._crpCarProfile[0]->EngineProfiles;
         auto node = m.extract(m.begin());
         node.key() = 9999;
         m.insert(std::move(node));
     }},
    {"tyre wear", [](ProfileSave& p) { p._crpCarProfile[1]->TireProfiles.begin()->second->_fTireWear = 1; }},
    {"tyre colour", [](ProfileSave& p) {
         // Alpha goes from 0.9 to 1. The fixture sets a colour on tyre 320 but not on 321, so this
         // relies on begin() giving the lower id.
         p._crpCarProfile[1]->TireProfiles.begin()->second->Internals->ColorProfile->ChannelA.a = 1;
     }},
    {"tyre colour removed", [](ProfileSave& p) {
         // Leaves null on one side and a colour on the other, so the comparison must cope with
         // null whichever profile is on the left.
         p._crpCarProfile[1]->TireProfiles.begin()->second->Internals->ColorProfile.reset();
     }},
    {"rim finish", [](ProfileSave& p) {
         // Front rim 210 goes from Matte to Chrome with its colour channels unchanged, so the
         // finish has to count on its own.
         p._crpCarProfile[0]->AlloyProfiles.begin()->second->Internals->ColorProfile->Finish = FinishType::Chrome;
     }},
    {"skin burn", [](ProfileSave& p) { p._crpCarProfile[2]->SkinProfiles.begin()->second->burnValue = 0; }},
    {"map value null", [](ProfileSave& p) { p._crpCarProfile[2]->SkinProfiles.begin()->second.reset(); }},
    {"tune value", [](ProfileSave& p) { p._crpCarProfile[0]->TuneData->Tubbing = 0; }},
    {"tune removed", [](ProfileSave& p) { p._crpCarProfile[0]->TuneData.reset(); }},
    {"tyre work profile", [](ProfileSave& p) { Work<TireWorkItem>(p, 1, 0)._tprTireProfile->_fTireWear = 0.5f; }},
    {"tyre work colour", [](ProfileSave& p) { Work<TireWorkItem>(p, 1, 0).PreviousProfile->ChannelA.h = 0; }},
    {"action kind", [](ProfileSave& p) {
         // The type stays BUY, but a plain ActionDescription replaces the fixture's
         // CarItemActionDescription. Equality has to notice the object's class, not just the
         // members both classes share.
         Work<TireWorkItem>(p, 1, 0)._adcWorkAction = std::make_shared<ActionDescription>(ActionDescription::ActionType::BUY);
     }},
    {"action car id", [](ProfileSave& p) {
         // The static_cast is unchecked and valid only because the fixture gives this tyre work a
         // CarItemActionDescription, built for car 1.
         static_cast<CarItemActionDescription&>(*Work<TireWorkItem>(p, 1, 0)._adcWorkAction).TargetCarID = 2;
     }},
    {"skin work name", [](ProfileSave& p) { Work<SkinPurchaseWorkItem>(p, 2, 0)._strSkinName.reset(); }},
    {"engine work level", [](ProfileSave& p) { Work<EnginePurchaseWorkItem>(p, 2, 1)._fEngineUpgradeLevel = 1; }},
    {"work end date", [](ProfileSave& p) { Work<EnginePurchaseWorkItem>(p, 2, 1)._dtmTimeOfEnd = DateTime(); }},
    {"work stops additional", [](ProfileSave& p) {
         // Toggled rather than set, because FillBase derives the flag from the car id. Here it is
         // true (2 % 2 == 0) and becomes false.
         auto& w = Work<EnginePurchaseWorkItem>(p, 2, 1);
         w._bStopsAdditionalWork = !w._bStopsAdditionalWork;
     }},
    {"rim work back", [](ProfileSave& p) { Work<AlloyPurchaseWorkItem>(p, 0, 0).ApplyBack = false; }},
    {"work order", [](ProfileSave& p) {
         // Both lists hold the same two items, skin work and engine work, so only a comparison
         // that respects order can tell them apart.
         auto& list = p._crpCarProfile[2]->_witWorkItems;
         std::swap(list[0], list[1]);
     }},
    {"nested purchase car", [](ProfileSave& p) {
         // The path runs from profile to purchase, to the car being bought, to that car's own
         // work, whose name changes from "" to "x". Position 0 must be the purchase that carries a
         // car with nested work.
         auto& purchase = dynamic_cast<CarPurchaseWorkItem&>(*p._witWorkItems[0]);
         purchase._cprCarProfile->_witWorkItems[0]->_strWorkItemName = "x";
     }},
    {"load priority", [](ProfileSave& p) {
         // Lowers the priority from 3 to 0. The unchecked cast needs the first purchase to carry a
         // LoadActionDescription.
         static_cast<LoadActionDescription&>(*p._witWorkItems[0]->_adcWorkAction)._iPriority = 0;
     }},
    {"receipt sprite", [](ProfileSave& p) { p._wrtWorkReceipts[0]->_strItemSprite.reset(); }},
    {"unlock set", [](ProfileSave& p) { p._unlockedUnlocks.erase(7); }},
    {"new unlocks", [](ProfileSave& p) { p._newUnlocks.insert(1); }},
    {"displayed", [](ProfileSave& p) { p._hasUnlockBeenDisplayed.clear(); }},
    {"prize time", [](ProfileSave& p) { p.LastRacePrizeInformation->PrizeClaimTime = DateTime(); }},
    {"control size", [](ProfileSave& p) { p.DrivingControlSize = 0.5f; }},
    {"steer method", [](ProfileSave& p) { p.carControlSteerControlMethod = SteerControlMethod::Gyro; }},
    {"tab", [](ProfileSave& p) { p.ChallengeTabSelectedIntro = 1; }},
    {"first race", [](ProfileSave& p) { p._bFirstRace = true; }},
    {"carried date", [](ProfileSave& p) { p.CarriedDate = DateTime::MinValue(); }},
    {"version", [](ProfileSave& p) { p.LastGameVersion.reset(); }},
    {"voucher discount", [](ProfileSave& p) { p.Vouchers->Vouchers[1]->DiscountPercentage = 0.25f; }},
    {"voucher created", [](ProfileSave& p) { p.Vouchers->Vouchers[0]->TimeCreated = DateTime(); }},
    {"money", [](ProfileSave& p) { p.Internals->PlayerMoney = 0; }},
    {"reward points", [](ProfileSave& p) { p.Internals->PlayerRewardPoints = 0; }},
    {"codes", [](ProfileSave& p) { p.Internals->CarriedCodes.pop_back(); }},
    {"port progress", [](ProfileSave& p) { p.Internals->PortInfo->CurrentPortProgress = PortInfo::PortProgress::Local; }},
    {"top score", [](ProfileSave& p) { General(p).Top10BestScores[3] = 1; }},
    {"submission", [](ProfileSave& p) { General(p).requiresSubmission = true; }},
    {"best time", [](ProfileSave& p) {
         // Entry 901 uses the timing class in slot 0, so this covers the times, while General()
         // reaches the scores of entry 900.
         dynamic_cast<LevelGeneralTimingStatistics&>(*p.Internals->LevelSaveManger->LevelSaveEntries[901]->_lsdLevelSaveData[0])
             .Top10BestTimes.clear();
     }},
    {"star", [](ProfileSave& p) {
         // The fixture unlocks stars 1 and 3, so star 2 is the flag whose change to true makes a
         // difference.
         dynamic_cast<LevelStarUnlockSave&>(*p.Internals->LevelSaveManger->LevelSaveEntries[901]->_lsdLevelSaveData[1])
             ._bIsStar2Unlocked = true;
     }},
    {"plain item becomes stars", [](ProfileSave& p) {
         // Slot 1 held a plain LevelSaveDataItem. A freshly built derived object takes its place,
         // so the difference lies in the class and what it adds.
         p.Internals->LevelSaveManger->LevelSaveEntries[900]->_lsdLevelSaveData[1] = std::make_shared<LevelStarUnlockSave>();
     }},
    {"level entry id", [](ProfileSave& p) { p.Internals->LevelSaveManger->LevelSaveEntries[900]->TargetLevelFactoryID = 1; }},
    {"level manager dropped", [](ProfileSave& p) { p.Internals->LevelSaveManger.reset(); }},
    {"history", [](ProfileSave& p) { p.Internals->FreestyleStatsTracker->Internals->PlayerWinLossHistory[0] = 0; }},
    {"history length", [](ProfileSave& p) { p.Internals->FreestyleStatsTracker->Internals->PlayerHistoryLength = 10; }},
    {"survey", [](ProfileSave& p) { p.LastRewardPointsInfo->numRewardPointsToday = 0; }},
    {"events seen", [](ProfileSave& p) { p.seenRealLifeEventList[1] = "x"; }},
    {"plate text", [](ProfileSave& p) { p.PlayerPlates->m_plates[2]->PrimaryText = "VELKOR"; }},
    {"plate colour", [](ProfileSave& p) { p.PlayerPlates->m_plates[1]->SkinColour->ChannelA.b = 0; }},
    {"plate slots", [](ProfileSave& p) { p.PlayerPlates->PlateSlotsBoughtWithCash = 0; }},
};

// The two builds own separate objects, so equality must follow the pointers and compare contents;
// comparing addresses would fail here.
TEST(ProfileEquality, TwoBuildsOfTheFixtureAreEqual) {
    ProfileTestEnvironment env;
    auto a = MakeFullyPopulatedProfile();
    auto b = MakeFullyPopulatedProfile();
    EXPECT_TRUE(ProfilesEqual(*a, *b));
    b->PlayerPlates->m_IDCounter = 55;
    EXPECT_TRUE(ProfilesEqual(*a, *b)) << "the id counter is not stored";
}

// A mutation that goes unnoticed fails under its name, and the loop carries on with the rest. A
// new stored member needs its own row in the table, since nothing here finds members by itself.
TEST(ProfileEquality, EveryStoredMemberCounts) {
    ProfileTestEnvironment env;
    const auto reference = MakeFullyPopulatedProfile();
    for (const auto& [name, mutate] : kMutations) {
        // Built anew for each mutation so that changes cannot pile up; otherwise one detected
        // change would hide a later one that equality misses.
        auto changed = MakeFullyPopulatedProfile();
        mutate(*changed);
        // Asked in both directions, because a comparison that walks only the left side's map or
        // list could miss something extra on the right.
        EXPECT_FALSE(ProfilesEqual(*reference, *changed)) << name;
        EXPECT_FALSE(ProfilesEqual(*changed, *reference)) << name;
    }
}

// Guards the other tests: a mutation or a round trip proves little about a list that is empty in
// the fixture.
TEST(ProfileEquality, TheFixtureIsPopulated) {
    ProfileTestEnvironment env;
    auto p = MakeFullyPopulatedProfile();
    EXPECT_GE(p->_crpCarProfile.size(), 3u);
    // One counter per work kind, indexed directly by Kind(), so the kinds must have the values 0
    // to 4.
    int kinds[5] = {};
    auto count = [&](const std::vector<std::shared_ptr<WorkItem>>& list) {
        for (auto& w : list) ++kinds[static_cast<int>(w->Kind())];
    };
    // Counts the profile's own list and then each car's list. Car purchases come from the first
    // and the other four kinds from the cars; work nested in a car being bought is not counted.
    count(p->_witWorkItems);
    for (auto& car : p->_crpCarProfile) {
        count(car->_witWorkItems);
        EXPECT_FALSE(car->EngineProfiles.empty());
        EXPECT_FALSE(car->TireProfiles.empty());
        EXPECT_FALSE(car->AlloyProfiles.empty());
        EXPECT_FALSE(car->SkinProfiles.empty());
    }
    for (int k : kinds) EXPECT_GT(k, 0) << "work of every kind";
    EXPECT_FALSE(p->_wrtWorkReceipts.empty());
    EXPECT_FALSE(p->Vouchers->Vouchers.empty());
    EXPECT_FALSE(p->PlayerPlates->m_plates.empty());
    EXPECT_EQ(p->LastGameVersion, "2.4.0");
    // The after-read repair leaves it as it is when no catalogue tracker answers.
    env.Catalogue().tracker = false;
    // The repair runs on a second build, so p stays as an untouched reference and a member altered
    // in place would show up.
    auto repaired = MakeFullyPopulatedProfile();
    repaired->OnDeserialized();
    EXPECT_TRUE(ProfilesEqual(*p, *repaired));
}

} // namespace
