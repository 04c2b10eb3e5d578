// Exact bytes of small messages, worked out by hand from the field layout, and their reading back.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "profile/PlayerProfile.h"
#include "WireTestSupport.h"

namespace {

using WireTest::Codec;
using WireTest::Hex;
using WireTest::ToHex;

// One row of the table. The two functions hide the record type, so that colours, work items and
// whole profiles can sit in the same vector.
struct BytesCase {
    std::string name;
    std::function<ProfileWire::EncodeResult()> encode;
    std::function<std::string(std::span<const uint8_t>)> readBack; // "" when it reads back equal
    // Serves twice: as the bytes the encoder must produce and as the input of readBack. The reader
    // is thus tested on the hand-worked bytes, not on whatever the encoder made.
    std::vector<uint8_t> bytes;
};

// readAs: what a decode gives back when it differs from the record written (records the
// decode makes where the written one had none).
template <class T>
BytesCase Case(std::string name, std::shared_ptr<T> rec, std::string_view hex, std::shared_ptr<T> readAs = nullptr) {
    // Without readAs, the message must give back a record equal to the one written.
    if (!readAs) readAs = rec;
    // The record is held by shared pointer and encoded only when the test calls this. T is the
    // static type: a row cast to a base class is written and read through that base, so the reader
    // has to find the subclass from the bytes.
    return {std::move(name), [rec] { return Codec().SerializeMessage(*rec); },
            [readAs](std::span<const uint8_t> b) -> std::string {
                auto decoded = Codec().DeserializeMessage<T>(b);
                if (!decoded) return "decode failed: " + decoded.error;
                return *decoded.value == *readAs ? "" : "decoded record differs";
            },
            Hex(hex)};
}

// Starts from T's default constructor, so a member that fill leaves alone keeps the constructor's
// value and can show up in the expected bytes.
template <class T, class F>
std::shared_ptr<T> Make(F&& fill) {
    auto rec = std::make_shared<T>();
    fill(*rec);
    return rec;
}

// The ticks count from 1970 and may be negative. The result is dereferenced at once, so the sum
// must be a date that DateTime can hold.
DateTime Epoch(int64_t ticks) { return *DateTime::FromTicks(DateTime::UnixEpochTicks + ticks); }

// A root whose members all sit at their omitted values: only the date is written.
std::shared_ptr<ProfileSave> BareProfile() {
    auto p = std::make_shared<ProfileSave>();
    // A null pointer writes nothing, while each of these five records, when present, writes at
    // least its key and a length.
    p->LastRacePrizeInformation = nullptr;
    p->Vouchers = nullptr;
    p->Internals = nullptr;
    p->LastRewardPointsInfo = nullptr;
    p->PlayerPlates = nullptr;
    p->DrivingControlSize = 0.0f;
    p->FreestyleTabSelectedRaceSelect = p->FreestyleTabSelectedIntro = p->FreestyleTabSelectedSummary = 0;
    p->ChallengeTabSelectedRaceSelect = p->ChallengeTabSelectedIntro = p->ChallengeTabSelectedSummary = 0;
    p->_bFirstRace = p->_bFirstTimeInGarage = false;
    // The date is written even at 1970, as the empty message 8A 02 00, so it is pinned to a value
    // whose bytes are known.
    p->CarriedDate = Epoch(0);
    return p;
}

// The bare root as a decode gives it back: with the sub-records its constructor makes.
std::shared_ptr<ProfileSave> BareAsRead(std::shared_ptr<ProfileSave> bare) {
    // Works on a copy, so that the record to be encoded keeps its null pointers and only the
    // expected one gains sub-records. The five set below must stay the same five that BareProfile
    // clears.
    auto p = std::make_shared<ProfileSave>(*bare);
    const ProfileSave fresh;
    p->LastRacePrizeInformation = fresh.LastRacePrizeInformation;
    p->Vouchers = fresh.Vouchers;
    p->Internals = fresh.Internals;
    p->LastRewardPointsInfo = fresh.LastRewardPointsInfo;
    p->PlayerPlates = fresh.PlayerPlates;
    return p;
}

// -1 is widened to 64 bits before it is written as a varint. Nine bytes carry 7 bits each, 63 in
// all, and a tenth carries the last bit: nine times FF, then 01.
constexpr const char* kMinus1 = "FF FF FF FF FF FF FF FF FF 01";

// Puts the ten bytes of -1 in place of each '#', which can't be mistaken for a hex digit. "08 #"
// becomes the key 08 and ten bytes, eleven in all.
std::string WithMinus1(std::string_view pattern) {
    std::string out;
    for (char c : pattern) {
        if (c == '#') out += kMinus1;
        else out += c;
    }
    return out;
}

std::vector<BytesCase> Cases() {
    using AT = ActionDescription::ActionType;
    std::vector<BytesCase> cases;
    auto add = [&](BytesCase c) { cases.push_back(std::move(c)); };

    // Colours.
    add(Case("white gloss colour", std::make_shared<ColorProfile>(), "12 00"));
    // Matte is value 1 in field 1; gloss, in the case above, is left out. The channel in field 2
    // is written even when it is empty.
    add(Case("matte colour", Make<ColorProfile>([](auto& c) { c.Finish = FinishType::Matte; }), "08 01 12 00"));
    // Hue 0.5 is field 1 and alpha 0.25 is field 4 of the channel. Saturation 0 and brightness 1
    // are at their omitted values, so the channel is two floats of 5 bytes, length 0A.
    add(Case("chrome colour with hue and alpha",
             Make<ColorProfile>([](auto& c) { c = ColorProfile(FinishType::Chrome, {0.5f, 0.0f, 1.0f, 0.25f}); }),
             "08 02 12 0A 0D 00 00 00 3F 25 00 00 80 3E"));
    // Brightness is omitted at 1, not at 0, so a black colour has to spell out its zero or it
    // would read back as white.
    add(Case("black colour writes brightness 0",
             Make<ColorProfile>([](auto& c) { c.ChannelA.b = 0.0f; }), "12 05 1D 00 00 00 00"));
    add(Case("part colour holder", Make<TireProfileInternal>([](auto& i) { i.ColorProfile = std::make_shared<ColorProfile>(); }),
             "0A 02 12 00"));

    // Engines, tyres, skins, rims and tuning.
    add(Case("blown engine half upgraded", Make<EngineProfile>([](auto& e) {
                 e.TargetEngineFactoryID = 3;
                 e._fUpgradeLevel = 0.5f;
                 e._bIsEngineBlown = true;
             }),
             "08 03 15 00 00 00 3F 18 01"));
    add(Case("engine without id writes ten-byte -1", std::make_shared<EngineProfile>(), WithMinus1("08 #")));
    // Wear is omitted at 0 and an absent wear reads as 0, so the constructor's 1.0 must be
    // written: 00 00 80 3F, low byte first.
    add(Case("new tyre writes its wear", Make<TireProfile>([](auto& t) { t.TargetTireFactoryID = 2; }),
             "08 02 15 00 00 80 3F 1A 00"));
    add(Case("worn-through tyre leaves out its wear", Make<TireProfile>([](auto& t) {
                 t.TargetTireFactoryID = 2;
                 t._fTireWear = 0.0f;
             }),
             "08 02 1A 00"));
    add(Case("burnt skin: internals before burn", Make<SkinProfile>([](auto& s) {
                 s.TargetSkinFactoryID = 4;
                 s.burnValue = 0.25f;
             }),
             "08 04 12 00 1D 00 00 80 3E"));
    // Each length counts all that is nested in it: the empty channel is 12 00, the colour around
    // it has length 2, and the internals around that have length 4.
    add(Case("painted rim", Make<AlloyProfile>([](auto& a) {
                 a.TargetAlloyFactoryID = 7;
                 a.Internals->ColorProfile = std::make_shared<ColorProfile>();
             }),
             "08 07 12 04 0A 02 12 00"));
    // Nothing is left out here, not even zeros: eleven floats of 5 bytes and two varints of 2
    // bytes make 55 + 4 = 59.
    add(Case("tune data is always all 59 bytes", std::make_shared<CarProfileTuneData>(),
             "0D 00 00 00 3F 15 00 00 00 3F 1D 00 00 00 3F 25 00 00 00 3F 28 00 35 00 00 80 3F"
             " 3D 00 00 00 3F 45 00 00 00 3F 4D 00 00 00 3F 55 00 00 00 3F 5D 00 00 00 3F"
             " 65 00 00 00 00 68 00"));
    // Field numbers up to 15 fit a one-byte key. The rear rim is field 16, and 16 * 8 = 128 takes
    // two bytes, 80 01. The whole car is 6 * 11 + 12 = 78 bytes.
    add(Case("new car: ids of -1 take eleven bytes, the rear rim twelve", std::make_shared<CarProfile>(),
             WithMinus1("08 # 20 # 28 # 30 # 38 # 40 # 80 01 #")));
    add(Case("car with name, plate and one owned engine", Make<CarProfile>([](auto& c) {
                 c.UniqueID = 1;
                 c._strGivenCarName = "Ab";
                 // Ids of 0 still appear in the bytes, as 20 00, 28 00 and so on. A car id that is
                 // left out, such as the rear rim's, reads back as -1, so the zero can't be
                 // dropped.
                 c.TargetCarFactoryID = c.EquippedSkinFactoryID = c.EquippedAlloyFactoryID = 0;
                 c.EquippedTireFactoryID = c.EquippedEngineFactoryID = 0;
                 c.EquippedRearAlloyFactoryID = 2;
                 c.CustomPlateID = 9;
                 auto e = std::make_shared<EngineProfile>();
                 e->TargetEngineFactoryID = 3;
                 // A map entry is a message of its own: key 3 in field 1 and the engine in field
                 // 2, giving 52 06 08 03 12 02 08 03. The id therefore appears twice, as the key
                 // and inside the engine.
                 c.EngineProfiles[3] = e;
             }),
             "08 01 12 02 41 62 20 00 28 00 30 00 38 00 40 00 52 06 08 03 12 02 08 03 78 09 80 01 02"));

    // Dates, inside the reward-points record's field 1.
    auto dated = [](DateTime d) { return Make<LastRewardPointsInfo>([d](auto& r) { r.prizeClaimTime = d; }); };
    add(Case("date 1970-01-01 is an empty message", dated(Epoch(0)), "0A 00"));
    // The value is zigzag-coded, which maps 0, -1, 1, -2, 2 to 0, 1, 2, 3, 4, so 2 days is written
    // as 04. The scale in field 2 is left out at 0, which means days.
    add(Case("date two days on is value 2 in days", dated(Epoch(2 * TimeSpan::TicksPerDay)), "0A 02 08 04"));
    add(Case("date one day before 1970", dated(Epoch(-TimeSpan::TicksPerDay)), "0A 02 08 01"));
    add(Case("date 01:00 is one hour", dated(Epoch(TimeSpan::TicksPerHour)), "0A 04 08 02 10 01"));
    // The scale is the coarsest unit that divides the time exactly. 90 minutes is no whole number
    // of hours, so it is 90 with scale 2, and 90 zigzags to 180, B4 01.
    add(Case("date 01:30 is 90 minutes", dated(Epoch(90 * TimeSpan::TicksPerMinute)), "0A 05 08 B4 01 10 02"));
    add(Case("date one second on", dated(Epoch(TimeSpan::TicksPerSecond)), "0A 04 08 02 10 03"));
    add(Case("date one millisecond on", dated(Epoch(TimeSpan::TicksPerMillisecond)), "0A 04 08 02 10 04"));
    add(Case("date one tick on", dated(Epoch(1)), "0A 04 08 02 10 05"));
    // Scale 15 (0F) marks the two ends of the range instead of counting a unit; the value's sign
    // tells which end.
    add(Case("earliest date is the marker -1", dated(DateTime::MinValue()), "0A 04 08 01 10 0F"));
    add(Case("latest date is the marker 1", dated(DateTime::MaxValue()), "0A 04 08 02 10 0F"));

    // Work, actions, receipts, vouchers.
    add(Case("plain BUY action is empty", std::make_shared<ActionDescription>(), ""));
    // CA 3E is the key of field 1001, whose message holds the subclass's own members. It must come
    // first, because the reader picks the class from it before it can store the action type.
    add(Case("car item action: nesting field first",
             std::static_pointer_cast<ActionDescription>(Make<CarItemActionDescription>([](auto& a) {
                 a._actActionType = AT::EQUIP;
                 a.TargetCarID = 5;
             })),
             "CA 3E 02 08 05 08 02"));
    // The subclass message is written even with nothing in it, since its key D2 3E (field 1002) is
    // all that tells a load action from a plain one.
    add(Case("load action",
             std::static_pointer_cast<ActionDescription>(
                 Make<LoadActionDescription>([](auto& a) { a._actActionType = AT::PRELOAD; })),
             "D2 3E 00 08 0A"));
    add(Case("receipt", Make<WorkReceipt>([](auto& r) {
                 r._actActionThatWasPerformed = AT::REPAINT;
                 r._wktWorkCatagory = WorkCategory::SKIN;
                 r._strCarSprite = "c";
             }),
             "08 0B 10 03 1A 01 63"));
    // The 0.25 in field 1 is not set here; it is the discount a new Voucher starts with.
    add(Case("voucher", Make<Voucher>([](auto& v) {
                 v.Shop = GarageShop::Paint;
                 v.Duration = 60.0f;
                 v.TimeCreated = Epoch(0);
             }),
             "0D 00 00 80 3E 18 03 25 00 00 70 42 2A 00"));
    add(Case("tyre work: kind first, then the base fields",
             std::static_pointer_cast<WorkItem>(Make<TireWorkItem>([](auto& w) {
                 w.CarID = 1;
                 w._bStopsAdditionalWork = false;
                 w._dtmTimeOfEnd = w._dtmTimeOfStart = Epoch(0);
             })),
             "CA 3E 00 08 01 22 00 3A 00 42 00"));
    // The nested engine message is 9 bytes, name and level, and the base fields follow in rising
    // field order. The car id is the constructor's -1, and the end date, one day after 1970, is 3A
    // 02 08 02.
    add(Case("engine upgrade work with every kind of base field",
             std::static_pointer_cast<WorkItem>(Make<EnginePurchaseWorkItem>([](auto& w) {
                 w._strEngineName = "V8";
                 w._fEngineUpgradeLevel = 0.5f;
                 w._wkcWorkCatagory = WorkCategory::ENGINE;
                 w._adcWorkAction = std::make_shared<ActionDescription>(AT::UPGRADE);
                 w._bStopsCarUse = true;
                 w._dtmTimeOfEnd = Epoch(TimeSpan::TicksPerDay);
                 w._dtmTimeOfStart = Epoch(0);
                 w._fWorkCost = 100.0f;
             })),
             WithMinus1("DA 3E 09 0A 02 56 38 15 00 00 00 3F 08 # 10 02 1A 02 08 04 22 00 28 01 30 01"
                        " 3A 02 08 02 42 00 65 00 00 C8 42")));
    // Car id 0 is written as 08 00, because a work item without the field reads back with -1.
    add(Case("skin work key", std::static_pointer_cast<WorkItem>(Make<SkinPurchaseWorkItem>([](auto& w) {
                 w.CarID = 0;
                 w._bStopsAdditionalWork = false;
                 w._dtmTimeOfEnd = w._dtmTimeOfStart = Epoch(0);
             })),
             "D2 3E 00 08 00 22 00 3A 00 42 00"));
    add(Case("rim work key and flags", std::static_pointer_cast<WorkItem>(Make<AlloyPurchaseWorkItem>([](auto& w) {
                 w.CarID = 0;
                 w.ApplyBack = true;
                 w._bStopsAdditionalWork = false;
                 w._dtmTimeOfEnd = w._dtmTimeOfStart = Epoch(0);
             })),
             "EA 3E 02 28 01 08 00 22 00 3A 00 42 00"));

    // Level statistics.
    add(Case("plain level item is empty", std::make_shared<LevelSaveDataItem>(), ""));
    // The timing message sits in field 1001 of the general statistics, which sit in field 1001 of
    // the base item. The inner 5 bytes hold the one float; the outer length 8 adds the inner key
    // and length.
    add(Case("timing statistics nest twice", std::static_pointer_cast<LevelSaveDataItem>(Make<LevelGeneralTimingStatistics>([](auto& t) {
                 t.requiresSubmission = false;
                 t.Top10BestTimes = {30.0f};
             })),
             "CA 3E 08 CA 3E 05 0D 00 00 F0 41"));
    // Fields 2 and 4 are the first and third star. Field 3 is missing because the second star is
    // not unlocked.
    add(Case("star unlocks", std::static_pointer_cast<LevelSaveDataItem>(Make<LevelStarUnlockSave>([](auto& s) {
                 s.StarsEarned = 3;
                 s._bIsStar1Unlocked = s._bIsStar3Unlocked = true;
             })),
             "D2 3E 06 08 03 10 01 20 01"));
    // The plain item is an empty message, yet its 12 00 is written, so the list keeps its length
    // when read back.
    add(Case("level manager with one plain item", Make<LevelSaveManager>([](auto& m) {
                 auto e = std::make_shared<LevelSaveEntry>();
                 e->TargetLevelFactoryID = 7;
                 e->_lsdLevelSaveData.push_back(std::make_shared<LevelSaveDataItem>());
                 m.LevelSaveEntries[7] = e;
             }),
             "0A 08 08 07 12 04 08 07 12 00"));
    // The closing 28 0A is the history length of 10 that the constructor sets. It must be written,
    // as a record read without it gets 0.
    add(Case("freestyle history", Make<FreestyleStatTracker>([](auto& t) {
                 t.Internals->IsSetup = true;
                 t.Internals->PlayerScoreHistory = {1.0f};
                 t.Internals->PlayerWinLossHistory = {0.5f};
             }),
             "0A 0E 08 01 15 00 00 80 3F 1D 00 00 00 3F 28 0A"));

    // Root records.
    add(Case("port progress", Make<PortInfo>([](auto& p) { p.CurrentPortProgress = PortInfo::PortProgress::Cloud; }),
             "08 02"));
    add(Case("inner record writes its port info and empty feature version", std::make_shared<ProfileSaveInternal>(),
             "3A 00 5A 00"));
    add(Case("new plate: ids of -1 and both texts", std::make_shared<CustomPlateInfo>(),
             WithMinus1("10 # 18 # 2A 06 56 45 4C 4B 4F 52 32 02 12 00 3A 07 56 45 56 4F 5A 45 52"
                        " 42 02 12 00 4A 02 12 00 52 02 12 00 58 #")));
    // For a plate the omitted id is 0, so 0 is dropped and -1 is written, the reverse of the car's
    // ids.
    add(Case("plate on car 0 leaves out the car id", Make<CustomPlateInfo>([](auto& p) {
                 p.AppliedCarID = 0;
                 p.BaseID = 0;
                 p.ShapeID = 0;
                 p.PrimaryText = "";
                 p.secondaryText = "";
                 // A null colour writes no 4A field, but a decoded plate comes with the
                 // constructor's colour. That is why this case needs a separate expected record.
                 p.SkinColour = nullptr;
             }),
             "2A 00 32 02 12 00 3A 00 42 02 12 00 52 02 12 00",
             Make<CustomPlateInfo>([](auto& p) {
                 p.AppliedCarID = p.BaseID = p.ShapeID = 0;
                 p.PrimaryText = p.secondaryText = "";
             })));
    auto bare = BareProfile();
    add(Case("bare root is its date alone", bare, "8A 02 00", BareAsRead(bare)));
    auto flags = Make<ProfileSave>([](auto& p) {
        p = *BareProfile();
        p._unlockedUnlocks = {5, 7};
        p.carControlSteerControlMethod = SteerControlMethod::Digital;
        p._bFirstRace = true;
        // An empty version is written as 92 02 00, which keeps it apart from a version that is not
        // set and writes nothing.
        p.LastGameVersion = "";
    });
    add(Case("root flags, enum, set and empty version", flags, "18 05 18 07 68 01 D8 01 01 8A 02 00 92 02 00",
             BareAsRead(flags)));
    auto minimum = Make<ProfileSave>([](auto& p) {
        p = *BareProfile();
        // -0.0f compares equal to 0.0f, so it counts as the omitted value despite its sign bit.
        // Only the camera index and the date remain in the bytes.
        p.DrivingControlSize = -0.0f;
        p.DrivingCameraIndex = 2;
    });
    add(Case("control size at its minimum is left out", minimum, "48 02 8A 02 00", BareAsRead(minimum)));
    // What a decode makes of the bare root is itself written and must read back unchanged, so no
    // readAs is passed.
    auto asRead = BareAsRead(BareProfile());
    add(Case("root with the sub-records a decode makes", asRead,
             "42 06 0A 04 08 01 10 0F 8A 02 00 9A 02 00 A2 02 04 3A 00 5A 00 B2 02 06 0A 04 08 01 10 0F CA 02 00"));
    return cases;
}

TEST(WireBytes, SmallMessagesEncodeToTheirExactBytesAndReadBack) {
    for (const BytesCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto encoded = c.encode();
        // Ends the whole test at the first record that can't be encoded, while the two checks
        // below let the loop go on.
        ASSERT_TRUE(encoded.Ok()) << encoded.error;
        EXPECT_EQ(ToHex(encoded.bytes), ToHex(c.bytes));
        EXPECT_EQ(c.readBack(c.bytes), "");
    }
}

} // namespace
