#pragma once

// The profile's records as messages of the generated oracle, member for member, and a
// comparison of two oracle messages in which an unset field equals its declared default.

#include <string>

#include <google/protobuf/message.h>

#include "profile/PlayerProfile.h"
#include "profile_oracle.pb.h"

namespace OracleConvert {

namespace pb = vevozer_oracle;

pb::DateTime ToOracle(DateTime date);
pb::HSBColor ToOracle(const HSBColor& c);
pb::ColorProfile ToOracle(const ColorProfile& c);
pb::EngineProfile ToOracle(const EngineProfile& p);
pb::TireProfile ToOracle(const TireProfile& p);
pb::SkinProfile ToOracle(const SkinProfile& p);
pb::AlloyProfile ToOracle(const AlloyProfile& p);
pb::CarProfileTuneData ToOracle(const CarProfileTuneData& t);
pb::CarProfile ToOracle(const CarProfile& car);
pb::ActionDescription ToOracle(const ActionDescription& a);
pb::WorkItem ToOracle(const WorkItem& w);
pb::WorkReceipt ToOracle(const WorkReceipt& r);
pb::Voucher ToOracle(const Voucher& v);
pb::VoucherManager ToOracle(const VoucherManager& m);
pb::LastRacePrizeInfo ToOracle(const LastRacePrizeInfo& p);
pb::LastRewardPointsInfo ToOracle(const LastRewardPointsInfo& p);
pb::LevelSaveDataItem ToOracle(const LevelSaveDataItem& item);
pb::LevelSaveEntry ToOracle(const LevelSaveEntry& e);
pb::LevelSaveManager ToOracle(const LevelSaveManager& m);
pb::FreestyleStatTracker ToOracle(const FreestyleStatTracker& t);
pb::ProfileSaveInternal ToOracle(const ProfileSaveInternal& i);
pb::CustomPlateInfo ToOracle(const CustomPlateInfo& p);
pb::PlayerPlateStorage ToOracle(const PlayerPlateStorage& s);
pb::ProfileSave ToOracle(const ProfileSave& profile);

// Empty when the two are equivalent, else the differences.
std::string Differences(const google::protobuf::Message& expected, const google::protobuf::Message& actual);

} // namespace OracleConvert
