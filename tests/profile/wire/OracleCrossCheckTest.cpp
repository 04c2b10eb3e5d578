// Our bytes against the generated oracle's, both ways.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include "OracleConvert.h"
#include "OracleWriter.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileFixtures.h"
#include "profile/ProfileTestSupport.h"
#include "WireTestSupport.h"

namespace {

using OracleConvert::Differences;
using OracleConvert::ToOracle;
using WireTest::Codec;
namespace pb = vevozer_oracle;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// True when some message in the tree holds fields the oracle does not know.
bool HasUnknownFields(const google::protobuf::Message& m) {
    const auto* r = m.GetReflection();
    if (r->GetUnknownFields(m).field_count() > 0) return true;
    std::vector<const google::protobuf::FieldDescriptor*> fields;
    r->ListFields(m, &fields);
    for (const auto* f : fields) {
        if (f->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE) continue;
        if (f->is_repeated()) {
            for (int i = 0; i < r->FieldSize(m, f); ++i)
                if (HasUnknownFields(r->GetRepeatedMessage(m, f, i))) return true;
        } else if (HasUnknownFields(r->GetMessage(m, f))) {
            return true;
        }
    }
    return false;
}

class OracleCrossCheck : public ::testing::Test {
protected:
    OracleCrossCheck() : m_env(NoTracker()), m_profile(MakeFullyPopulatedProfile()) {}

    static std::unique_ptr<FakeCatalogue> NoTracker() {
        auto catalogue = FakeCatalogue::Standard();
        catalogue->tracker = false;
        return catalogue;
    }

    ProfileTestEnvironment m_env;
    std::shared_ptr<ProfileSave> m_profile;
};

TEST_F(OracleCrossCheck, OurBytesParseWithTheOracleToTheSameValues) {
    auto encoded = Codec().Serialize(*m_profile);
    ASSERT_TRUE(encoded) << encoded.error;
    pb::ProfileSave parsed;
    ASSERT_TRUE(parsed.ParseFromArray(encoded.bytes.data(), static_cast<int>(encoded.bytes.size())));
    EXPECT_FALSE(HasUnknownFields(parsed)); // every field we write has the oracle's number and type
    EXPECT_EQ(Differences(ToOracle(*m_profile), parsed), "");
    // Presence the oracle can see: omitted at the left-out value, written always where the layout says so.
    EXPECT_FALSE(parsed.has_driving_control_size());
    EXPECT_FALSE(parsed.has_first_race());
    EXPECT_TRUE(parsed.has_first_time_in_garage());
    EXPECT_TRUE(parsed.player_plates().plates(0).has_applied_car_id());
    EXPECT_TRUE(parsed.car_profiles(0).has_unique_id());
    EXPECT_FALSE(parsed.car_profiles(0).tire_profiles(1).value().has_tire_wear());
    EXPECT_TRUE(parsed.car_profiles(0).tune_data().has_rev_limiter());
    EXPECT_FALSE(parsed.internals().level_save_manager().level_save_entries(2).has_value());
}

TEST_F(OracleCrossCheck, EachMessageAloneMatchesTheOracleByteForByteWhereOrderCannotDiffer) {
    // Messages without subclasses: the generated writer uses the same order and presence, so
    // re-serialising what it parsed must give our bytes exactly.
    const auto& car = *m_profile->_crpCarProfile[1];
    const auto& plates = *m_profile->PlayerPlates;
    const auto& vouchers = *m_profile->Vouchers;
    const auto& tracker = *m_profile->Internals->FreestyleStatsTracker;
    auto check = [](const ProfileWire::EncodeResult& ours, google::protobuf::Message&& oracle) {
        ASSERT_TRUE(ours) << ours.error;
        ASSERT_TRUE(oracle.ParseFromArray(ours.bytes.data(), static_cast<int>(ours.bytes.size())));
        EXPECT_EQ(WireTest::ToHex(Bytes(oracle.SerializeAsString())), WireTest::ToHex(ours.bytes));
    };
    check(Codec().SerializeMessage(*car.TuneData), pb::CarProfileTuneData());
    check(Codec().SerializeMessage(*car.TireProfiles.begin()->second), pb::TireProfile());
    check(Codec().SerializeMessage(*car.SkinProfiles.begin()->second), pb::SkinProfile());
    check(Codec().SerializeMessage(plates), pb::PlayerPlateStorage());
    check(Codec().SerializeMessage(vouchers), pb::VoucherManager());
    check(Codec().SerializeMessage(tracker), pb::FreestyleStatTracker());
    check(Codec().SerializeMessage(*m_profile->_wrtWorkReceipts[0]), pb::WorkReceipt());
}

TEST_F(OracleCrossCheck, OracleBytesInEveryAcceptedLayoutReadBackEqual) {
    const pb::ProfileSave oracle = ToOracle(*m_profile);
    for (bool descending : {false, true}) {
        for (bool packed : {false, true}) {
            SCOPED_TRACE(std::string(descending ? "descending" : "ascending") + (packed ? ", packed" : ""));
            const auto bytes = Bytes(OracleWriter::Write(oracle, {descending, packed}));
            auto decoded = Codec().DeserializeMessage<ProfileSave>(bytes);
            ASSERT_TRUE(decoded) << decoded.error;
            EXPECT_TRUE(ProfilesEqual(*m_profile, *decoded.value));
        }
    }
}

TEST_F(OracleCrossCheck, ConcatenatedOracleMessagesMergeAsTheOracleMerges) {
    // Two records written one after the other by the generated code are one message to both
    // readers: scalars last, nested records merged, repeated fields appended.
    ProfileSave a, b;
    a._unlockedUnlocks = {1, 2};
    a.DrivingCameraIndex = 4;
    a.Internals->PlayerMoney = 10.0f;
    a.Internals->CarriedCodes = {"A"};
    a.PlayerPlates = m_profile->PlayerPlates;
    a.seenRealLifeEventList = {"x"};
    b._unlockedUnlocks = {3};
    b.DrivingCameraIndex = 0;
    b.Internals->PlayerReputation = 5.0f;
    b.Internals->CarriedCodes = {"B", "C"};
    b.Internals->PortInfo->CurrentPortProgress = PortInfo::PortProgress::Local;
    b.LastGameVersion = "9.9";
    b.PlayerPlates = nullptr;
    b.seenRealLifeEventList = {"y"};
    const std::string joined = ToOracle(a).SerializeAsString() + ToOracle(b).SerializeAsString();

    pb::ProfileSave oracle;
    ASSERT_TRUE(oracle.ParseFromString(joined));
    auto ours = Codec().DeserializeMessage<ProfileSave>(Bytes(joined));
    ASSERT_TRUE(ours) << ours.error;
    EXPECT_EQ(Differences(oracle, ToOracle(*ours.value)), "");
    EXPECT_EQ(ours.value->Internals->CarriedCodes, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(OracleCrossCheck, GeneratedFieldOrderPutsNestingLastWhichTheReaderRefuses) {
    // The generated writer puts field 1001 after the base fields; a work item must begin with it.
    const pb::WorkItem work = ToOracle(*m_profile->_witWorkItems[0]);
    auto refused = Codec().DeserializeMessage<WorkItem>(Bytes(work.SerializeAsString()));
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("does not begin with the field of its kind"), std::string::npos) << refused.error;
    // The same values nesting first read back.
    auto accepted = Codec().DeserializeMessage<WorkItem>(Bytes(OracleWriter::Write(work)));
    ASSERT_TRUE(accepted) << accepted.error;
    EXPECT_EQ(*accepted.value, *m_profile->_witWorkItems[0]);

    // An action with a type and a car item in generated order has the base field first.
    pb::ActionDescription action;
    action.set_action_type(pb::ActionDescription::EQUIP);
    action.mutable_car_item()->set_target_car_id(3);
    EXPECT_FALSE(Codec().DeserializeMessage<ActionDescription>(Bytes(action.SerializeAsString())));
    // Without base fields the generated order is acceptable.
    action.clear_action_type();
    auto carItem = Codec().DeserializeMessage<ActionDescription>(Bytes(action.SerializeAsString()));
    ASSERT_TRUE(carItem) << carItem.error;
    EXPECT_EQ(carItem.value->Kind(), ActionDescriptionKind::CarItem);
}

} // namespace
