// How the reader fills records: absent fields, repeats, packed and lenient forms, unknown
// fields, subclass nesting and maps.
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "profile/PlayerProfile.h"
#include "profile/ProfileTestSupport.h"
#include "WireTestSupport.h"

namespace {

using WireTest::Codec;
using WireTest::Hex;

// Ticks from 1970; the sum must be representable, since the result is dereferenced without a
// check.
DateTime Epoch(int64_t ticks) { return *DateTime::FromTicks(DateTime::UnixEpochTicks + ticks); }

struct RootCase {
    const char* name;
    const char* hex;
    // Runs only on a successful decode. An ASSERT in it leaves just this function, so the next
    // case still runs.
    std::function<void(const ProfileSave&)> check;
};

TEST(WireReadRules, RootFieldsFillTheRecordAsLaidOut) {
    // Where a case skips something, a known field often follows it. After the unknown fields comes
    // 48 03: the camera index reads 3 only if every skip, including the group nested in a group,
    // ended on exactly the right byte.
    const RootCase cases[] = {
        {"empty input holds the absent values", "",
         [](const ProfileSave& p) {
             // An absent field takes the value the writer leaves out, which need not be the one
             // the constructor sets.
             EXPECT_EQ(p.DrivingControlSize, 0.0f);
             EXPECT_EQ(p.FreestyleTabSelectedRaceSelect, 0);
             EXPECT_EQ(p.ChallengeTabSelectedSummary, 0);
             EXPECT_FALSE(p._bFirstRace);
             EXPECT_FALSE(p._bFirstTimeInGarage);
             EXPECT_FALSE(p.LastGameVersion.has_value());
             // An absent date is the earliest one. A date that is present but empty means 1970, so
             // the two are not the same.
             EXPECT_EQ(p.CarriedDate, DateTime::MinValue());
             // The reader starts from the sub-records the root makes for itself, even when the
             // input never mentions them. ASSERT, because the lines below go through these
             // pointers.
             ASSERT_TRUE(p.Internals && p.Internals->PortInfo && p.Vouchers && p.PlayerPlates);
             EXPECT_EQ(p.Internals->PortInfo->CurrentPortProgress, PortInfo::PortProgress::None);
             // Unlike the port info, these two are not made until the input contains them.
             EXPECT_EQ(p.Internals->LevelSaveManger, nullptr);
             EXPECT_EQ(p.Internals->FreestyleStatsTracker, nullptr);
             EXPECT_EQ(p.Internals->LastSeenFeatureVersion, "");
             EXPECT_TRUE(p.Vouchers->Vouchers.empty());
             EXPECT_TRUE(p.PlayerPlates->m_plates.empty());
             ASSERT_TRUE(p.LastRacePrizeInformation && p.LastRewardPointsInfo);
             EXPECT_EQ(p.LastRewardPointsInfo->prizeClaimTime, DateTime::MinValue());
         }},
        {"a written flag reads true", "D8 01 01",
         [](const ProfileSave& p) {
             EXPECT_TRUE(p._bFirstRace);
             EXPECT_FALSE(p._bFirstTimeInGarage);
         }},
        {"packed set", "1A 02 05 07",
         [](const ProfileSave& p) { EXPECT_EQ(p._unlockedUnlocks, (std::set<int32_t>{5, 7})); }},
        {"a repeated set member is kept once", "18 05 18 05",
         [](const ProfileSave& p) { EXPECT_EQ(p._unlockedUnlocks, std::set<int32_t>{5}); }},
        {"repeated fields need not be adjacent", "18 05 48 01 18 07 22 02 01 02",
         [](const ProfileSave& p) {
             // The camera index stands between the two members of field 3, and field 4 comes
             // packed: neither disturbs what has been collected.
             EXPECT_EQ(p._unlockedUnlocks, (std::set<int32_t>{5, 7}));
             EXPECT_EQ(p._newUnlocks, (std::set<int32_t>{1, 2}));
             EXPECT_EQ(p.DrivingCameraIndex, 1);
         }},
        {"unknown fields of every wire type are skipped",
         "F8 07 01 F9 07 01 02 03 04 05 06 07 08 FA 07 02 AA BB FB 07 08 01 0B 10 01 0C FC 07 FD 07 01 02 03 04 48 03",
         [](const ProfileSave& p) { EXPECT_EQ(p.DrivingCameraIndex, 3); }},
        {"the last scalar wins", "48 01 48 02 92 02 01 61 92 02 01 62",
         [](const ProfileSave& p) {
             // Scalars and strings are overwritten by a later occurrence, where lists and sets
             // gather them.
             EXPECT_EQ(p.DrivingCameraIndex, 2);
             EXPECT_EQ(p.LastGameVersion, "b");
         }},
        {"a repeated nested record merges", "A2 02 02 08 05 A2 02 02 18 07",
         [](const ProfileSave& p) {
             // The second occurrence of field 36 goes into the record the first one made; a fresh
             // record would have lost the 5.
             EXPECT_EQ(p.Internals->ActiveCarProfileID, 5);
             EXPECT_EQ(p.Internals->PlayerStarUnlockCount, 7);
         }},
        {"integers as fixed 32 and 64 bits", "4D 03 00 00 00 A2 02 09 09 FE FF FF FF FF FF FF FF",
         [](const ProfileSave& p) {
             EXPECT_EQ(p.DrivingCameraIndex, 3);
             // All 64 bits are read as a signed number, so FE followed by seven FF is -2.
             EXPECT_EQ(p.Internals->ActiveCarProfileID, -2);
         }},
        {"boolean as fixed 64 bits", "D9 01 01 00 00 00 00 00 00 00",
         [](const ProfileSave& p) { EXPECT_TRUE(p._bFirstRace); }},
        {"float as a double", "51 00 00 00 00 00 00 D0 3F",
         [](const ProfileSave& p) { EXPECT_EQ(p.DrivingControlSize, 0.25f); }},
        {"enumeration as fixed 32 bits", "6D 02 00 00 00",
         [](const ProfileSave& p) { EXPECT_EQ(p.carControlSteerControlMethod, SteerControlMethod::Gyro); }},
        {"nested record written as a group", "A3 02 08 05 A4 02",
         [](const ProfileSave& p) { EXPECT_EQ(p.Internals->ActiveCarProfileID, 5); }},
        {"date as fixed 64-bit ticks from 1970", "89 02 00 C0 69 2A C9 00 00 00",
         [](const ProfileSave& p) { EXPECT_EQ(p.CarriedDate, Epoch(TimeSpan::TicksPerDay)); }},
        {"date message skips its unknown fields", "8A 02 04 08 04 18 01",
         [](const ProfileSave& p) { EXPECT_EQ(p.CarriedDate, Epoch(2 * TimeSpan::TicksPerDay)); }},
        {"a date read twice keeps the last", "8A 02 04 08 02 10 02 8A 02 02 08 04",
         [](const ProfileSave& p) { EXPECT_EQ(p.CarriedDate, Epoch(2 * TimeSpan::TicksPerDay)); }},
        {"last whole day of the range", "8A 02 05 08 C0 82 E6 02",
         [](const ProfileSave& p) { EXPECT_EQ(p.CarriedDate, *DateTime::FromParts(9999, 12, 31)); }},
        {"a plate without ids reads them as 0 and keeps its texts", "CA 02 02 0A 00",
         [](const ProfileSave& p) {
             ASSERT_EQ(p.PlayerPlates->m_plates.size(), 1u);
             const CustomPlateInfo& plate = *p.PlayerPlates->m_plates[0];
             // Plate ids read as 0 when absent, though a new plate has -1, because the writer
             // drops the zeros.
             EXPECT_EQ(plate.AppliedCarID, 0);
             EXPECT_EQ(plate.BaseID, 0);
             EXPECT_EQ(plate.ShapeID, 0);
             // The texts keep the constructor's value instead, which is why the writer must spell
             // out even an empty text.
             EXPECT_EQ(plate.PrimaryText, CustomPlateInfo().PrimaryText);
             ASSERT_TRUE(plate.SkinColour);
             EXPECT_EQ(*plate.SkinColour, ColorProfile());
         }},
        {"a voucher without a discount reads 0", "9A 02 02 0A 00",
         [](const ProfileSave& p) {
             ASSERT_EQ(p.Vouchers->Vouchers.size(), 1u);
             // Not the 0.25 that a new voucher carries: the writer leaves out a discount of 0, so
             // absence has to mean 0.
             EXPECT_EQ(p.Vouchers->Vouchers[0]->DiscountPercentage, 0.0f);
             EXPECT_EQ(p.Vouchers->Vouchers[0]->TimeCreated, DateTime::MinValue());
         }},
        {"an empty version string stays empty", "92 02 00",
         [](const ProfileSave& p) { EXPECT_EQ(p.LastGameVersion, ""); }},
        {"a tracker read without its record has history length 0", "A2 02 02 32 00",
         [](const ProfileSave& p) {
             ASSERT_TRUE(p.Internals->FreestyleStatsTracker && p.Internals->FreestyleStatsTracker->Internals);
             const auto& h = *p.Internals->FreestyleStatsTracker->Internals;
             // A newly made record would have 10 here; reading resets it, since only a length of 0
             // is left out.
             EXPECT_EQ(h.PlayerHistoryLength, 0);
             EXPECT_TRUE(h.PlayerScoreHistory.empty());
             EXPECT_FALSE(h.IsSetup);
         }},
        {"histories packed and unpacked",
         "A2 02 18 32 16 0A 14 12 08 00 00 80 3F 00 00 00 40 1D 00 00 00 3F 1D 00 00 80 3E",
         [](const ProfileSave& p) {
             // The score history comes as one packed field of 8 bytes, 12 08, and the win-loss
             // history as two separate fields with key 1D. Both forms give the same kind of list.
             const auto& h = *p.Internals->FreestyleStatsTracker->Internals;
             EXPECT_EQ(h.PlayerScoreHistory, (std::vector<float>{1.0f, 2.0f}));
             EXPECT_EQ(h.PlayerWinLossHistory, (std::vector<float>{0.5f, 0.25f}));
         }},
        {"work items of two kinds in list order", "32 03 DA 3E 00 32 03 EA 3E 00",
         [](const ProfileSave& p) {
             ASSERT_EQ(p._witWorkItems.size(), 2u);
             // DA 3E is field 1003 and EA 3E is field 1005; the field number alone decides which
             // class is made, as both messages are empty.
             EXPECT_EQ(p._witWorkItems[0]->Kind(), WorkItemKind::Engine);
             EXPECT_EQ(p._witWorkItems[1]->Kind(), WorkItemKind::Alloy);
         }},
    };
    for (const RootCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = Hex(c.hex);
        // Reads without the repair that Deserialize runs on the root, so the checks see the values
        // as the reader left them.
        auto decoded = Codec().DeserializeMessage<ProfileSave>(bytes);
        ASSERT_TRUE(decoded) << decoded.error;
        c.check(*decoded.value);
    }
}

TEST(WireReadRules, WorkItemsAreMadeByTheirNestingField) {
    // Absent base fields keep the constructor's values, except the flag whose omitted value is false.
    auto engine = Codec().DeserializeMessage<WorkItem>(Hex("DA 3E 04 0A 02 56 38 DA 3E 05 15 00 00 00 3F"));
    ASSERT_TRUE(engine) << engine.error;
    // The decode returns a pointer to the base class, and the cast gives null if another kind was
    // made.
    const auto* e = dynamic_cast<const EnginePurchaseWorkItem*>(engine.value.get());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->_strEngineName, "V8"); // the second occurrence merged into the same record
    EXPECT_EQ(e->_fEngineUpgradeLevel, 0.5f);
    // The field is absent, so the constructor's -1 stays.
    EXPECT_EQ(e->CarID, -1);
    EXPECT_FALSE(e->_bStopsAdditionalWork);
    EXPECT_EQ(e->_dtmTimeOfEnd, DateTime::MinValue());
    EXPECT_EQ(e->_strWorkItemName, "");

    // A work item has no plain form, so there is no object to hold a base field until the kind is
    // known. That is why the kind must come first, why an empty message is an error, and why a
    // second kind can't replace the first.
    const struct {
        const char* name;
        const char* hex;
        const char* reason;
    } refused[] = {
        {"base field before the kind", "08 01 CA 3E 00", "does not begin with the field of its kind"},
        {"empty message", "", "empty work item"},
        {"two kinds", "CA 3E 00 D2 3E 00", "already made as another kind"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        auto decoded = Codec().DeserializeMessage<WorkItem>(Hex(c.hex));
        EXPECT_FALSE(decoded);
        EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << decoded.error;
    }
}

TEST(WireReadRules, ActionsAndLevelItemsTakeTheirClassFromAFirstNestingField) {
    auto car = Codec().DeserializeMessage<ActionDescription>(Hex("CA 3E 02 08 05 08 02"));
    ASSERT_TRUE(car) << car.error;
    const auto* c = dynamic_cast<const CarItemActionDescription*>(car.value.get());
    ASSERT_NE(c, nullptr);
    // The 5 comes from inside the nested message, and the action type on the next line from the
    // base field after it.
    EXPECT_EQ(c->TargetCarID, 5);
    EXPECT_EQ(c->_actActionType, ActionDescription::ActionType::EQUIP);

    // Unlike a work item, an action may have no nesting field: an empty message is a plain action.
    auto bare = Codec().DeserializeMessage<ActionDescription>({});
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare.value->Kind(), ActionDescriptionKind::Plain);
    auto noTarget = Codec().DeserializeMessage<ActionDescription>(Hex("CA 3E 00"));
    ASSERT_TRUE(noTarget);
    // Casting to a reference throws if the class is wrong, so no null check is needed.
    EXPECT_EQ(dynamic_cast<const CarItemActionDescription&>(*noTarget.value).TargetCarID, -1);

    // A timing record nests twice; its after-read step raises attempts to plays.
    auto timing = Codec().DeserializeMessage<LevelSaveDataItem>(Hex("CA 3E 0A CA 3E 05 0D 00 00 F0 41 28 03"));
    ASSERT_TRUE(timing) << timing.error;
    // The outer CA 3E selects the general statistics and the CA 3E inside it the timing ones; the
    // most derived class is made at once, before the 28 03 that belongs to the general level is
    // stored.
    const auto* t = dynamic_cast<const LevelGeneralTimingStatistics*>(timing.value.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Top10BestTimes, std::vector<float>{30.0f});
    EXPECT_EQ(t->TimesPlayed, 3);
    // The input holds no attempts, only 3 plays. The step that raises them runs for this record
    // even through DeserializeMessage.
    EXPECT_EQ(t->TimesAttempted, 3);
    EXPECT_FALSE(t->requiresSubmission);

    auto general = Codec().DeserializeMessage<LevelSaveDataItem>(Hex("CA 3E 00"));
    ASSERT_TRUE(general);
    EXPECT_EQ(general.value->Kind(), LevelSaveDataKind::General);

    // Any field read first settles the class. "08 02" makes a plain action, and the car item field
    // after it comes too late. The same holds one level down, where 28 03 makes general statistics
    // before the timing field is seen.
    const struct {
        const char* name;
        // Chooses the base type to decode as: an action if true, a level item if false.
        bool action;
        const char* hex;
    } refused[] = {
        {"action type before the car item", true, "08 02 CA 3E 02 08 05"},
        {"car item then load", true, "CA 3E 00 D2 3E 00"},
        {"general field before timing", false, "CA 3E 0A 28 03 CA 3E 05 0D 00 00 F0 41"},
        {"stars then general", false, "D2 3E 00 CA 3E 00"},
        {"general then stars", false, "CA 3E 00 D2 3E 00"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        const auto bytes = Hex(r.hex);
        const std::string error = r.action ? Codec().DeserializeMessage<ActionDescription>(bytes).error
                                           : Codec().DeserializeMessage<LevelSaveDataItem>(bytes).error;
        // A decode that wrongly succeeded would also fail here, as its error text would not
        // contain the reason.
        EXPECT_NE(error.find("already made as another class"), std::string::npos) << error;
    }
}

TEST(WireReadRules, MapsAddEachKeyOnce) {
    // Three entries: field 10 with a value but no key, field 10 with key 4 but no value, and field
    // 11 with key 2 and an empty tyre.
    auto car = Codec().DeserializeMessage<CarProfile>(Hex("52 02 12 00 52 02 08 04 5A 04 08 02 12 00"));
    ASSERT_TRUE(car) << car.error;
    const CarProfile& c = *car.value;
    ASSERT_EQ(c.EngineProfiles.size(), 2u);
    ASSERT_TRUE(c.EngineProfiles.at(0)); // an entry without a key adds key 0
    // The id inside the engine is not filled from the map key: the key is 0, yet the id stays at
    // the constructor's -1.
    EXPECT_EQ(c.EngineProfiles.at(0)->TargetEngineFactoryID, -1);
    EXPECT_EQ(c.EngineProfiles.at(4), nullptr); // an entry without a value holds none
    ASSERT_TRUE(c.TireProfiles.at(2));
    EXPECT_EQ(c.TireProfiles.at(2)->_fTireWear, 0.0f); // not the constructor's 1.0
    EXPECT_EQ(c.UniqueID, -1);
    EXPECT_EQ(c.EquippedRearAlloyFactoryID, -1);

    // Two entries with key 3 are refused, even though they are identical. The last one does not
    // win, as it would for a scalar.
    auto twice = Codec().DeserializeMessage<CarProfile>(Hex("52 04 08 03 12 00 52 04 08 03 12 00"));
    EXPECT_FALSE(twice);
    EXPECT_NE(twice.error.find("key 3 repeats in EngineProfiles"), std::string::npos) << twice.error;
}

TEST(WireReadRules, FloatListsReadTheSameUnpackedAndPacked) {
    // Contains a zero on purpose: list entries are written even at 0, or the list would lose its
    // length and order.
    const std::vector<float> scores = {1.5f, -2.0f, 0.0f, 1e9f, 3.25f, 7.0f, 8.5f, 100.0f};
    std::vector<uint8_t> separate, packed;
    std::vector<uint8_t> values;
    for (float v : scores) {
        uint8_t raw[4];
        // Copies the float in the machine's byte order, which matches the low-byte-first order of
        // the message on a little-endian machine.
        std::memcpy(raw, &v, 4);
        separate.push_back(0x45); // field 8, fixed 32-bit
        separate.insert(separate.end(), raw, raw + 4);
        values.insert(values.end(), raw, raw + 4);
    }
    // 0x42 is field 8 again, this time length-delimited. Eight floats make 32 bytes; a length
    // stays a single byte only up to 127.
    packed = WireTest::Cat({{0x42, static_cast<uint8_t>(values.size())}, values});
    // Wraps the list in field 1001, so that it is read as the general statistics of a level item.
    // The unpacked body is the longer one, 8 * 5 = 40 bytes, and still fits the one-byte length.
    auto frame = [](const std::vector<uint8_t>& body) {
        return WireTest::Cat({{0xCA, 0x3E, static_cast<uint8_t>(body.size())}, body});
    };
    auto a = Codec().DeserializeMessage<LevelSaveDataItem>(frame(separate));
    auto b = Codec().DeserializeMessage<LevelSaveDataItem>(frame(packed));
    ASSERT_TRUE(a && b) << a.error << b.error;
    EXPECT_EQ(dynamic_cast<const LevelGeneralStatistics&>(*a.value).Top10BestScores, scores);
    EXPECT_EQ(dynamic_cast<const LevelGeneralStatistics&>(*b.value).Top10BestScores, scores);
}

TEST(WireReadRules, ColourChannelsMergeIntoTheCurrentColour) {
    auto colour = Codec().DeserializeMessage<ColorProfile>(Hex("12 05 0D 00 00 00 3F 12 05 15 00 00 80 3E"));
    ASSERT_TRUE(colour) << colour.error;
    // The first message sets hue 0.5 and the second saturation 0.25. The second does not reset the
    // hue, and brightness and alpha keep their 1.
    EXPECT_EQ(colour.value->ChannelA, (HSBColor{0.5f, 0.25f, 1.0f, 1.0f}));
    auto noChannel = Codec().DeserializeMessage<ColorProfile>(Hex("08 02"));
    ASSERT_TRUE(noChannel);
    EXPECT_EQ(*noChannel.value, ColorProfile(FinishType::Chrome, HSBColor{}));
}

TEST(WireReadRules, DeserializeRunsTheAfterReadRepair) {
    // The repair stamps the running version on a record from another version.
    ProfileTestEnvironment env;
    // 30 2E 31 is the text "0.1", a version other than the running one, so the repair replaces it.
    auto decoded = Codec().Deserialize(Hex("92 02 03 30 2E 31"));
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(decoded.value->LastGameVersion, "2.4.0");
    // The same bytes through DeserializeMessage keep the version they were written with, which
    // shows that the stamp comes from Deserialize and not from reading the field.
    auto raw = Codec().DeserializeMessage<ProfileSave>(Hex("92 02 03 30 2E 31"));
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw.value->LastGameVersion, "0.1");
}

} // namespace
