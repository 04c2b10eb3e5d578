// The whole profile through the wire form and back; records the writer must refuse.
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "profile/PlayerProfile.h"
#include "profile/ProfileFixtures.h"
#include "profile/ProfileTestSupport.h"
#include "WireTestSupport.h"

namespace {

using WireTest::Codec;

// A catalogue without a tracker: the after-read repair then grants nothing.
std::unique_ptr<FakeCatalogue> NoTracker() {
    auto catalogue = FakeCatalogue::Standard();
    catalogue->tracker = false;
    return catalogue;
}

// Comparing the bytes of a second encode adds to ProfilesEqual: a difference that function does
// not look at still shows if it changes what is written.
TEST(ProfileRoundTrip, FullyPopulatedProfileReadsBackEqualAndWritesTheSameBytesAgain) {
    ProfileTestEnvironment env(NoTracker());
    auto profile = MakeFullyPopulatedProfile();
    auto first = Codec().Serialize(*profile);
    ASSERT_TRUE(first) << first.error;

    auto decoded = Codec().Deserialize(first.bytes);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_TRUE(ProfilesEqual(*profile, *decoded.value));
    // Kinds survive: the purchase's car keeps its own engine work.
    auto purchase = std::dynamic_pointer_cast<CarPurchaseWorkItem>(decoded.value->_witWorkItems.at(0));
    // The cast yields null if the item came back as another class, and the assertion stops the
    // test before the car is dereferenced.
    ASSERT_TRUE(purchase && purchase->_cprCarProfile);
    EXPECT_EQ(purchase->_cprCarProfile->_witWorkItems.at(0)->Kind(), WorkItemKind::Engine);
    EXPECT_NE(decoded.value->_crpCarProfile[0], profile->_crpCarProfile[0]); // new records, not shared

    auto second = Codec().Serialize(*decoded.value);
    ASSERT_TRUE(second) << second.error;
    EXPECT_EQ(second.bytes, first.bytes);
}

TEST(ProfileRoundTrip, ADecodeIsNotEqualWhenAValueChanged) {
    // The equality used above must see a single changed value deep inside.
    ProfileTestEnvironment env(NoTracker());
    auto profile = MakeFullyPopulatedProfile();
    auto decoded = Codec().Deserialize(Codec().Serialize(*profile).bytes);
    ASSERT_TRUE(decoded);
    // A reference into the decoded car, so the change below lands in the decoded profile while the
    // original keeps its value.
    auto& tyres = decoded.value->_crpCarProfile[2]->TireProfiles;
    tyres.begin()->second->Internals->ColorProfile->ChannelA.s += 0.01f;
    EXPECT_FALSE(ProfilesEqual(*profile, *decoded.value));
}

// A work item of a class the message does not list.
class StrayWork : public WorkItem {
public:
    // Claims a kind that the message does list, although the class is a different one. A writer
    // that went by Kind() alone would take this object for a tire's work; the encode is expected
    // to refuse it by its class.
    WorkItemKind Kind() const override { return WorkItemKind::Tire; }
    void FinishWork() override {}
    std::shared_ptr<WorkItem> Clone() const override { return std::make_shared<StrayWork>(*this); }
};

// The same mismatch for actions: the kind says car item, the class is none of the listed ones.
class StrayAction : public ActionDescription {
public:
    ActionDescriptionKind Kind() const override { return ActionDescriptionKind::CarItem; }
};

// And for level items, with the kind of a timing record.
class StrayLevelItem : public LevelSaveDataItem {
public:
    LevelSaveDataKind Kind() const override { return LevelSaveDataKind::Timing; }
};

// Each case damages one value of an otherwise complete profile, in three groups: enum numbers
// outside their range, null entries in lists, and objects of unlisted classes.
TEST(ProfileRoundTrip, RecordsThatCannotBeWrittenFailTheEncodeWithAReason) {
    ProfileTestEnvironment env(NoTracker());
    const struct {
        const char* name;
        // Changes the profile in place, so a case can reach any depth of the record tree.
        std::function<void(ProfileSave&)> spoil;
        // Searched for as a part of the error, so the message may say more around it, such as
        // where the record sits.
        const char* reason;
    } cases[] = {
        {"steering method 4", [](ProfileSave& p) { p.carControlSteerControlMethod = static_cast<SteerControlMethod>(4); },
         "4 is not a value of SteerControlMethod"},
        {"throttle method 3", [](ProfileSave& p) { p.carControlAccelControlMethod = static_cast<AccelControlMethod>(3); },
         "3 is not a value of AccelControlMethod"},
        {"port progress -1",
         [](ProfileSave& p) { p.Internals->PortInfo->CurrentPortProgress = static_cast<PortInfo::PortProgress>(-1); },
         "PortInfo: -1 is not a value of PortInfo.PortProgress"},
        {"finish 3 on a plate colour",
         [](ProfileSave& p) { p.PlayerPlates->m_plates[1]->TrimColour->Finish = static_cast<FinishType>(3); },
         "ColorProfile: 3 is not a value of FinishType"},
        {"work category 15",
         [](ProfileSave& p) { p._witWorkItems[1]->_wkcWorkCatagory = static_cast<WorkCategory>(15); },
         "15 is not a value of WorkCategory"},
        {"receipt action COUNT",
         [](ProfileSave& p) { p._wrtWorkReceipts[0]->_actActionThatWasPerformed = ActionDescription::ActionType::COUNT; },
         "17 is not a value of ActionDescription.ActionType"},
        {"voucher shop 6", [](ProfileSave& p) { p.Vouchers->Vouchers[0]->Shop = static_cast<GarageShop>(6); },
         "6 is not a value of GarageShop"},
        {"null car", [](ProfileSave& p) { p._crpCarProfile.insert(p._crpCarProfile.begin() + 1, nullptr); },
         "a null entry in ProfileSave._crpCarProfile"},
        {"null work item on a car", [](ProfileSave& p) { p._crpCarProfile[2]->_witWorkItems.push_back(nullptr); },
         "a null entry in CarProfile._witWorkItems"},
        {"null receipt", [](ProfileSave& p) { p._wrtWorkReceipts.push_back(nullptr); },
         "a null entry in ProfileSave._wrtWorkReceipts"},
        {"null voucher", [](ProfileSave& p) { p.Vouchers->Vouchers.push_back(nullptr); },
         "a null entry in VoucherManager.Vouchers"},
        {"null plate", [](ProfileSave& p) { p.PlayerPlates->m_plates.push_back(nullptr); },
         "a null entry in PlayerPlateStorage.m_plates"},
        {"null level item",
         [](ProfileSave& p) { p.Internals->LevelSaveManger->LevelSaveEntries.at(900)->_lsdLevelSaveData.push_back(nullptr); },
         "a null entry in LevelSaveEntry._lsdLevelSaveData"},
        {"work item of an unknown class", [](ProfileSave& p) { p._witWorkItems.push_back(std::make_shared<StrayWork>()); },
         "a work item of an unknown class"},
        {"action of an unknown class",
         [](ProfileSave& p) { p._witWorkItems[1]->_adcWorkAction = std::make_shared<StrayAction>(); },
         "an action of an unknown class"},
        {"level item of an unknown class",
         [](ProfileSave& p) {
             // The lookup with at throws if the fixture has no entry 901, so this case depends on
             // the levels that MakeFullyPopulatedProfile puts in.
             p.Internals->LevelSaveManger->LevelSaveEntries.at(901)->_lsdLevelSaveData.push_back(
                 std::make_shared<StrayLevelItem>());
         },
         "a level item of an unknown class"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh profile for each case, as the damage of an earlier one would otherwise stay and
        // could be reported in place of this one's.
        auto profile = MakeFullyPopulatedProfile();
        c.spoil(*profile);
        auto encoded = Codec().Serialize(*profile);
        EXPECT_FALSE(encoded);
        // A refused encode must hand back no bytes at all, even when the bad record comes late and
        // much has been written before it.
        EXPECT_TRUE(encoded.bytes.empty());
        EXPECT_NE(encoded.error.find(c.reason), std::string::npos) << encoded.error;
    }
}

// A null member is legal and simply absent from the bytes, unlike a null entry in a list, which
// the cases above expect to be refused.
TEST(ProfileRoundTrip, NullMembersAreLeftOutAndNaNIsKept) {
    ProfileTestEnvironment env(NoTracker());
    auto profile = MakeFullyPopulatedProfile();
    profile->Internals->LevelSaveManger = nullptr;
    profile->LastGameVersion.reset();
    profile->_crpCarProfile[0]->TuneData = nullptr;
    // NaN is unequal to itself, so the check at the end uses isnan; an equality test would fail
    // even on a perfect round trip.
    profile->_crpCarProfile[0]->_fCarReputation = std::numeric_limits<float>::quiet_NaN();
    auto encoded = Codec().Serialize(*profile);
    ASSERT_TRUE(encoded) << encoded.error;
    auto decoded = Codec().DeserializeMessage<ProfileSave>(encoded.bytes);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(decoded.value->Internals->LevelSaveManger, nullptr);
    // The version must come back as unset, which is not the same as an empty text.
    EXPECT_FALSE(decoded.value->LastGameVersion.has_value());
    EXPECT_EQ(decoded.value->_crpCarProfile[0]->TuneData, nullptr);
    EXPECT_TRUE(std::isnan(decoded.value->_crpCarProfile[0]->_fCarReputation));
}

} // namespace
