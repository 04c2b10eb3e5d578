/*
 * Turns a ProfileSave and the records it holds into JSON text and builds it back from such text.
 * Writing goes down the tree through the Write specialisations, each opening its object with a
 * "$type" class name. Reading mirrors that: Member, List and Map find a value by name and hand it
 * to Make, which picks the class and fills it through Read. A single Reader is passed through the
 * whole read, and a failure leaves by exception, to be caught in Deserialize. The key strings in a
 * Write and its Read must stay the same, or the value is lost between them.
 */
#include "profile/ProfileSaveJson.h"

#include <charconv>
#include <initializer_list>
#include <map>
#include <set>

#include "profile/ActionDescription.h"
#include "profile/CarProfile.h"
#include "profile/FreestyleStatTracker.h"
#include "profile/LevelSaveData.h"
#include "profile/LevelSaveManager.h"
#include "profile/PartProfiles.h"
#include "profile/PlayerPlateStorage.h"
#include "profile/ProfileSave.h"
#include "profile/RacePrizeInfo.h"
#include "profile/SharedProfileMembers.h"
#include "profile/TypedJson.h"
#include "profile/Voucher.h"
#include "profile/WorkItems.h"
#include "profile/WorkReceipt.h"

using nlohmann::json;
using nlohmann::ordered_json;
using Reader = TypedJson::Reader;
using Scope = TypedJson::Reader::Scope;

namespace {

using namespace SharedProfileMembers;

// ======================================================================= writing

ordered_json Object(std::string_view cls) {
    // ordered_json keeps insertion order, so "$type", set here before the caller adds members,
    // comes first in the text. Object("Voucher") gives an object whose "$type" is "Voucher, "
    // followed by kModule.
    ordered_json out = ordered_json::object();
    out["$type"] = std::string(cls) + ", " + ProfileSaveJson::kModule;
    return out;
}

// Starts the object for a map with integer keys. Its "$type" names the dictionary and its value
// class, and sits beside the entries themselves, which is why Map has to skip that key on the way
// back.
ordered_json Dictionary(std::string_view valueClass) {
    ordered_json out = ordered_json::object();
    out["$type"] = "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],[" + std::string(valueClass) + ", " +
                   ProfileSaveJson::kModule + "]], mscorlib";
    return out;
}

// Declared without a body, so a type lacking its own specialisation fails at link time. A new
// specialisation has to stand above the first code that would use it for that type.
template <class T>
ordered_json Write(const T& record);
// Declared early because the WorkItem writer uses it before its body appears; without this the
// unspecialised template would be picked there and the later specialisation would be an error.
template <>
ordered_json Write(const CarProfile& c); // a car purchase nests a car

// Writes through a pointer that may be empty: an empty one becomes JSON null, which Member turns
// back into either no record or the default one, depending on its onNull argument.
template <class T>
ordered_json Record(const std::shared_ptr<T>& record) {
    return record ? Write(*record) : ordered_json(nullptr);
}

// Keeps the vector's order. The list should hold no empty pointers: one would be written as null,
// and Element refuses null when the text is read.
template <class T>
ordered_json Records(const std::vector<std::shared_ptr<T>>& records) {
    ordered_json out = ordered_json::array();
    for (const auto& r : records) out.push_back(Record(r));
    return out;
}

// The entries come out in ascending numeric order because std::map is walked before the ids become
// text: ids 10 and 2 are written as "2", then "10". An empty pointer is written as null, and Map
// restores it as an empty pointer under the same id.
template <class T>
ordered_json RecordMap(const std::map<int32_t, std::shared_ptr<T>>& records, std::string_view valueClass) {
    ordered_json out = Dictionary(valueClass);
    for (const auto& [id, r] : records) out[std::to_string(id)] = Record(r);
    return out;
}

// Writes the ids as a plain array in ascending order, so two equal sets give the same text
// whatever order they were filled in.
ordered_json IdSet(const std::set<int32_t>& ids) {
    ordered_json out = ordered_json::array();
    for (int32_t id : ids) out.push_back(id);
    return out;
}

ordered_json TextList(const std::vector<std::string>& texts) {
    ordered_json out = ordered_json::array();
    for (const auto& t : texts) out.push_back(t);
    return out;
}

// Enums are stored as their numbers, for example SteerControlMethod::Gyro as 2. Renumbering an
// enumerator therefore changes what existing saves mean.
template <class E>
int32_t Number(E value) {
    return static_cast<int32_t>(value);
}

// Short name for the shared float writer, so that how a single float appears in the text is
// settled in one place. Lists of floats go through TypedJson::FloatList instead.
const auto F = TypedJson::Float;

template <>
ordered_json Write(const HSBColor& c) {
    ordered_json o = Object("HSBColor");
    // The comma operator runs these from left to right, so the keys are added in the order h, s,
    // b, a.
    o["h"] = F(c.h), o["s"] = F(c.s), o["b"] = F(c.b), o["a"] = F(c.a);
    return o;
}

// ChannelA is held by value, so it is written with Write and not Record. It can't be null here,
// and the matching Read refuses a null for it.
template <>
ordered_json Write(const ColorProfile& c) {
    ordered_json o = Object("ColorProfile");
    o["Finish"] = Number(c.Finish);
    o["ChannelA"] = Write(c.ChannelA);
    return o;
}

// The tyre, skin and alloy internals have the same single member and differ in their "$type"
// alone. A missing ColorProfile is written as null and comes back as missing. On the reading side
// ReadPaint serves all three.
template <>
ordered_json Write(const TireProfileInternal& i) {
    ordered_json o = Object("TireProfileInternal");
    o["ColorProfile"] = Record(i.ColorProfile);
    return o;
}

template <>
ordered_json Write(const SkinProfileInternal& i) {
    ordered_json o = Object("SkinProfileInternal");
    o["ColorProfile"] = Record(i.ColorProfile);
    return o;
}

template <>
ordered_json Write(const AlloyProfileInternal& i) {
    ordered_json o = Object("AlloyProfileInternal");
    o["ColorProfile"] = Record(i.ColorProfile);
    return o;
}

template <>
ordered_json Write(const EngineProfile& p) {
    ordered_json o = Object("EngineProfile");
    o["TargetEngineFactoryID"] = p.TargetEngineFactoryID;
    o["_fUpgradeLevel"] = F(p._fUpgradeLevel);
    o["_bIsEngineBlown"] = p._bIsEngineBlown;
    return o;
}

// Internals is nested as an object of its own. Should it be empty, the null written here doesn't
// come back as an empty pointer, since the matching Read asks for KeepDefault.
template <>
ordered_json Write(const TireProfile& p) {
    ordered_json o = Object("TireProfile");
    o["TargetTireFactoryID"] = p.TargetTireFactoryID;
    o["_fTireWear"] = F(p._fTireWear);
    o["Internals"] = Record(p.Internals);
    return o;
}

template <>
ordered_json Write(const SkinProfile& p) {
    ordered_json o = Object("SkinProfile");
    o["TargetSkinFactoryID"] = p.TargetSkinFactoryID;
    o["burnValue"] = F(p.burnValue);
    o["Internals"] = Record(p.Internals);
    return o;
}

template <>
ordered_json Write(const AlloyProfile& p) {
    ordered_json o = Object("AlloyProfile");
    o["TargetAlloyFactoryID"] = p.TargetAlloyFactoryID;
    o["Internals"] = Record(p.Internals);
    return o;
}

// RevLimiter and ManualTransmission are flags and are written as they are; the other members are
// floats and go through F. The Read for this class has to use the same split between Bool and
// Float.
template <>
ordered_json Write(const CarProfileTuneData& t) {
    ordered_json o = Object("CarProfileTuneData");
    o["SuspensionHeight"] = F(t.SuspensionHeight);
    o["SuspensionFeel"] = F(t.SuspensionFeel);
    o["Camber"] = F(t.Camber);
    o["BrakeTorque"] = F(t.BrakeTorque);
    o["RevLimiter"] = t.RevLimiter;
    o["DifLock"] = F(t.DifLock);
    o["FrontTyrePressure"] = F(t.FrontTyrePressure);
    o["RearTyrePressure"] = F(t.RearTyrePressure);
    o["FrontWeightPercentage"] = F(t.FrontWeightPercentage);
    o["UpWeightPercentage"] = F(t.UpWeightPercentage);
    o["GearRatio"] = F(t.GearRatio);
    o["Tubbing"] = F(t.Tubbing);
    o["ManualTransmission"] = t.ManualTransmission;
    return o;
}

// Gives the "$type" name for an action. Plain breaks out of the switch to the last return, so
// there is no default label and a compiler can warn when a new kind isn't handled. The names must
// be among those Make<ActionDescription> passes to Expect.
const char* ActionClass(ActionDescriptionKind kind) {
    switch (kind) {
    case ActionDescriptionKind::CarItem: return "CarItemActionDescription";
    case ActionDescriptionKind::Load: return "LoadActionDescription";
    case ActionDescriptionKind::Plain: break;
    }
    return "ActionDescription";
}

template <>
ordered_json Write(const ActionDescription& a) {
    ordered_json o = Object(ActionClass(a.Kind()));
    o["_actActionType"] = Number(a._actActionType);
    // The class name comes from Kind() while the extra member is chosen by the real type, so the
    // two must agree in each subclass. A LoadActionDescription gives "$type", "_actActionType" and
    // "_iPriority"; a plain action stops after the first two.
    if (const auto* car = dynamic_cast<const CarItemActionDescription*>(&a)) o["TargetCarID"] = car->TargetCarID;
    if (const auto* load = dynamic_cast<const LoadActionDescription*>(&a)) o["_iPriority"] = load->_iPriority;
    return o;
}

// Gives the "$type" name for a work item, with Tire reached through the last return. Unlike an
// action, a work item can't be read back without this name, so a new kind needs a name here, an
// entry in the Expect list of Make<WorkItem> and a case there.
const char* WorkClass(WorkItemKind kind) {
    switch (kind) {
    case WorkItemKind::Alloy: return "AlloyPurchaseWorkItem";
    case WorkItemKind::Car: return "CarPurchaseWorkItem";
    case WorkItemKind::Engine: return "EnginePurchaseWorkItem";
    case WorkItemKind::Skin: return "SkinPurchaseWorkItem";
    case WorkItemKind::Tire: break;
    }
    return "TireWorkItem";
}

// Writes the members shared by all work items first, then those of the one subclass. The reader
// takes them in the opposite order, which does no harm because it finds values by name and not by
// position.
template <>
ordered_json Write(const WorkItem& w) {
    ordered_json o = Object(WorkClass(w.Kind()));
    o["CarID"] = w.CarID;
    o["_wkcWorkCatagory"] = Number(w._wkcWorkCatagory);
    o["_adcWorkAction"] = Record(w._adcWorkAction);
    o["_strWorkItemName"] = w._strWorkItemName;
    o["_bStopsCarUse"] = w._bStopsCarUse;
    o["_bStopsAdditionalWork"] = w._bStopsAdditionalWork;
    o["_dtmTimeOfEnd"] = TypedJson::Date(w._dtmTimeOfEnd);
    o["_dtmTimeOfStart"] = TypedJson::Date(w._dtmTimeOfStart);
    o["_bCanBeExpedited"] = w._bCanBeExpedited;
    o["_bHideWorkItem"] = w._bHideWorkItem;
    o["_fMaxCostToExpedite"] = F(w._fMaxCostToExpedite);
    o["_fWorkCost"] = F(w._fWorkCost);
    o["_fWorkRewardPointsCost"] = F(w._fWorkRewardPointsCost);
    // One branch at most runs. The key "SelectedProfile" is used by alloys, skins and tyres for
    // different record types, so the reader must know the class before it can read that member.
    if (const auto* a = dynamic_cast<const AlloyPurchaseWorkItem*>(&w)) {
        o["_strAlloyMeshName"] = TypedJson::Text(a->_strAlloyMeshName);
        o["SelectedProfile"] = Record(a->SelectedProfile);
        o["PreviousProfile"] = Record(a->PreviousProfile);
        o["ApplyFront"] = a->ApplyFront;
        o["ApplyBack"] = a->ApplyBack;
    } else if (const auto* c = dynamic_cast<const CarPurchaseWorkItem*>(&w)) {
        // A car can hold work items and a car purchase holds a car, so this calls back into the
        // car writer. The records must form a tree: a purchase that led back to a car already
        // being written would recurse without end.
        o["_cprCarProfile"] = Record(c->_cprCarProfile);
    } else if (const auto* e = dynamic_cast<const EnginePurchaseWorkItem*>(&w)) {
        o["_strEngineName"] = e->_strEngineName;
        o["_fEngineUpgradeLevel"] = F(e->_fEngineUpgradeLevel);
    } else if (const auto* s = dynamic_cast<const SkinPurchaseWorkItem*>(&w)) {
        o["_strSkinName"] = TypedJson::Text(s->_strSkinName);
        o["SelectedProfile"] = Record(s->SelectedProfile);
        o["PreviousProfile"] = Record(s->PreviousProfile);
    } else if (const auto* t = dynamic_cast<const TireWorkItem*>(&w)) {
        o["_tprTireProfile"] = Record(t->_tprTireProfile);
        o["PreviousProfile"] = Record(t->PreviousProfile);
        o["SelectedProfile"] = Record(t->SelectedProfile);
    }
    return o;
}

// The four part maps each pass their value class by hand, since the dictionary's "$type" contains
// that name and it can't be taken from the C++ type. The string has to match the class the map
// holds.
template <>
ordered_json Write(const CarProfile& c) {
    ordered_json o = Object("CarProfile");
    o["UniqueID"] = c.UniqueID;
    o["_strGivenCarName"] = TypedJson::Text(c._strGivenCarName);
    o["_fCarReputation"] = F(c._fCarReputation);
    o["TargetCarFactoryID"] = c.TargetCarFactoryID;
    o["EquippedSkinFactoryID"] = c.EquippedSkinFactoryID;
    o["EquippedAlloyFactoryID"] = c.EquippedAlloyFactoryID;
    o["EquippedTireFactoryID"] = c.EquippedTireFactoryID;
    o["EquippedEngineFactoryID"] = c.EquippedEngineFactoryID;
    o["_witWorkItems"] = Records(c._witWorkItems);
    o["EngineProfiles"] = RecordMap(c.EngineProfiles, "EngineProfile");
    o["TireProfiles"] = RecordMap(c.TireProfiles, "TireProfile");
    o["AlloyProfiles"] = RecordMap(c.AlloyProfiles, "AlloyProfile");
    o["SkinProfiles"] = RecordMap(c.SkinProfiles, "SkinProfile");
    o["TuneData"] = Record(c.TuneData);
    o["CustomPlateID"] = c.CustomPlateID;
    o["EquippedRearAlloyFactoryID"] = c.EquippedRearAlloyFactoryID;
    return o;
}

template <>
ordered_json Write(const WorkReceipt& r) {
    ordered_json o = Object("WorkReceipt");
    o["_actActionThatWasPerformed"] = Number(r._actActionThatWasPerformed);
    o["_wktWorkCatagory"] = Number(r._wktWorkCatagory);
    o["_strCarSprite"] = TypedJson::Text(r._strCarSprite);
    o["_strItemSprite"] = TypedJson::Text(r._strItemSprite);
    return o;
}

template <>
ordered_json Write(const LastRacePrizeInfo& p) {
    ordered_json o = Object("LastRacePrizeInfo");
    o["PrizeClaimTime"] = TypedJson::Date(p.PrizeClaimTime);
    o["NumRacesLeftForPrize"] = F(p.NumRacesLeftForPrize);
    o["HasEverClaimedPrize"] = p.HasEverClaimedPrize;
    return o;
}

// The keys here begin with a small letter, unlike "PrizeClaimTime" in LastRacePrizeInfo. They are
// part of the stored format, and the Read for this class looks up the same spelling.
template <>
ordered_json Write(const LastRewardPointsInfo& p) {
    ordered_json o = Object("LastRewardPointsInfo");
    o["prizeClaimTime"] = TypedJson::Date(p.prizeClaimTime);
    o["numRewardPointsToday"] = p.numRewardPointsToday;
    o["hasClickedSurveyButton"] = p.hasClickedSurveyButton;
    return o;
}

template <>
ordered_json Write(const Voucher& v) {
    ordered_json o = Object("Voucher");
    o["DiscountPercentage"] = F(v.DiscountPercentage);
    o["Weight"] = F(v.Weight);
    o["Shop"] = Number(v.Shop);
    o["Duration"] = F(v.Duration);
    o["TimeCreated"] = TypedJson::Date(v.TimeCreated);
    return o;
}

template <>
ordered_json Write(const VoucherManager& m) {
    ordered_json o = Object("VoucherManager");
    o["Vouchers"] = Records(m.Vouchers);
    return o;
}

// Gives the "$type" name for a level data item; Plain takes the last return.
// Make<LevelSaveDataItem> has to accept the same four names.
const char* LevelItemClass(LevelSaveDataKind kind) {
    switch (kind) {
    case LevelSaveDataKind::General: return "LevelGeneralStatistics";
    case LevelSaveDataKind::Timing: return "LevelGeneralTimingStatistics";
    case LevelSaveDataKind::StarUnlock: return "LevelStarUnlockSave";
    case LevelSaveDataKind::Plain: break;
    }
    return "LevelSaveDataItem";
}

// These are separate tests, not an else chain, because LevelGeneralTimingStatistics is also a
// LevelGeneralStatistics. A timing item passes the first two and gets the shared statistics
// followed by "Top10BestTimes"; a star item passes the last test alone; a plain item is written
// with nothing but its "$type".
template <>
ordered_json Write(const LevelSaveDataItem& item) {
    ordered_json o = Object(LevelItemClass(item.Kind()));
    if (const auto* g = dynamic_cast<const LevelGeneralStatistics*>(&item)) {
        o["TopMoneyEarned"] = F(g->TopMoneyEarned);
        o["TopRepEarned"] = F(g->TopRepEarned);
        o["TotalMoneyEarned"] = F(g->TotalMoneyEarned);
        o["TotalRepEarned"] = F(g->TotalRepEarned);
        o["TimesPlayed"] = g->TimesPlayed;
        o["TimesAttempted"] = g->TimesAttempted;
        o["requiresSubmission"] = g->requiresSubmission;
        o["Top10BestScores"] = TypedJson::FloatList(g->Top10BestScores);
    }
    if (const auto* t = dynamic_cast<const LevelGeneralTimingStatistics*>(&item))
        o["Top10BestTimes"] = TypedJson::FloatList(t->Top10BestTimes);
    if (const auto* s = dynamic_cast<const LevelStarUnlockSave*>(&item)) {
        o["StarsEarned"] = s->StarsEarned;
        o["_bIsStar1Unlocked"] = s->_bIsStar1Unlocked;
        o["_bIsStar2Unlocked"] = s->_bIsStar2Unlocked;
        o["_bIsStar3Unlocked"] = s->_bIsStar3Unlocked;
    }
    return o;
}

template <>
ordered_json Write(const LevelSaveEntry& e) {
    ordered_json o = Object("LevelSaveEntry");
    o["TargetLevelFactoryID"] = e.TargetLevelFactoryID;
    o["_lsdLevelSaveData"] = Records(e._lsdLevelSaveData);
    return o;
}

template <>
ordered_json Write(const LevelSaveManager& m) {
    ordered_json o = Object("LevelSaveManager");
    o["LevelSaveEntries"] = RecordMap(m.LevelSaveEntries, "LevelSaveEntry");
    return o;
}

// Both histories are stored whole together with WriteHead and PlayerHistoryLength, so the
// tracker's position survives a save and load along with the values.
template <>
ordered_json Write(const FreestyleStatTrackerInternal& i) {
    ordered_json o = Object("FreestyleStatTrackerInternal");
    o["IsSetup"] = i.IsSetup;
    o["PlayerScoreHistory"] = TypedJson::FloatList(i.PlayerScoreHistory);
    o["PlayerWinLossHistory"] = TypedJson::FloatList(i.PlayerWinLossHistory);
    o["WriteHead"] = i.WriteHead;
    o["PlayerHistoryLength"] = i.PlayerHistoryLength;
    return o;
}

template <>
ordered_json Write(const FreestyleStatTracker& t) {
    ordered_json o = Object("FreestyleStatTracker");
    o["Internals"] = Record(t.Internals);
    return o;
}

// The four colours are separate records reached through pointers. A null written for one of them
// is read back as a default colour, because the matching Read uses KeepDefault.
template <>
ordered_json Write(const CustomPlateInfo& p) {
    ordered_json o = Object("CustomPlateInfo");
    o["ID"] = p.ID;
    o["AppliedCarID"] = p.AppliedCarID;
    o["BaseID"] = p.BaseID;
    o["IsDefault"] = p.IsDefault;
    o["PrimaryText"] = p.PrimaryText;
    o["PrimaryTextColour"] = Record(p.PrimaryTextColour);
    o["secondaryText"] = p.secondaryText;
    o["SecondaryTextColour"] = Record(p.SecondaryTextColour);
    o["SkinColour"] = Record(p.SkinColour);
    o["TrimColour"] = Record(p.TrimColour);
    o["ShapeID"] = p.ShapeID;
    return o;
}

template <>
ordered_json Write(const PlayerPlateStorage& s) {
    ordered_json o = Object("PlayerPlateStorage");
    o["m_plates"] = Records(s.m_plates);
    o["PlateSlots"] = s.PlateSlots;
    o["PlateSlotsBoughtWithCash"] = s.PlateSlotsBoughtWithCash;
    return o;
}

// The progress is stored as a number: None is 0, Local 1 and Cloud 2.
template <>
ordered_json Write(const PortInfo& p) {
    ordered_json o = Object("PortInfo");
    o["CurrentPortProgress"] = Number(p.CurrentPortProgress);
    return o;
}

// LevelSaveManger and FreestyleStatsTracker are empty until first used, so null is a normal value
// for them and means "not made yet". The key "LevelSaveManger" is spelled as the member is, and
// the reader looks for that spelling.
template <>
ordered_json Write(const ProfileSaveInternal& i) {
    ordered_json o = Object("ProfileSaveInternal");
    o["ActiveCarProfileID"] = i.ActiveCarProfileID;
    o["PlayerMoney"] = F(i.PlayerMoney);
    o["PlayerStarUnlockCount"] = i.PlayerStarUnlockCount;
    o["PlayerReputation"] = F(i.PlayerReputation);
    o["LevelSaveManger"] = Record(i.LevelSaveManger);
    o["FreestyleStatsTracker"] = Record(i.FreestyleStatsTracker);
    o["PortInfo"] = Record(i.PortInfo);
    o["Mechanic"] = i.Mechanic;
    o["PlayerRewardPoints"] = F(i.PlayerRewardPoints);
    o["CarriedCodes"] = TextList(i.CarriedCodes);
    o["LastSeenFeatureVersion"] = i.LastSeenFeatureVersion;
    return o;
}

// Writes the root object, from which the other writers are reached. A member added to ProfileSave
// needs a line here and a matching read, otherwise it falls back to its default on the next load.
template <>
ordered_json Write(const ProfileSave& s) {
    ordered_json o = Object("ProfileSave");
    // The array keeps the order of the vector, which carries meaning: the first car is the taxi.
    o["_crpCarProfile"] = Records(s._crpCarProfile);
    o["_bIsPlayerUsingTaxi"] = s._bIsPlayerUsingTaxi;
    o["_unlockedUnlocks"] = IdSet(s._unlockedUnlocks);
    o["_newUnlocks"] = IdSet(s._newUnlocks);
    o["_hasUnlockBeenDisplayed"] = IdSet(s._hasUnlockBeenDisplayed);
    o["_witWorkItems"] = Records(s._witWorkItems);
    o["_wrtWorkReceipts"] = Records(s._wrtWorkReceipts);
    o["LastRacePrizeInformation"] = Record(s.LastRacePrizeInformation);
    o["DrivingCameraIndex"] = s.DrivingCameraIndex;
    o["DrivingControlSize"] = F(s.DrivingControlSize);
    o["EnableThreeDTouch"] = s.EnableThreeDTouch;
    o["ThreeDTouchSensitivity"] = F(s.ThreeDTouchSensitivity);
    o["carControlSteerControlMethod"] = Number(s.carControlSteerControlMethod);
    o["carControlAccelControlMethod"] = Number(s.carControlAccelControlMethod);
    o["carControlSteerAssist"] = F(s.carControlSteerAssist);
    o["carControlDriftAssist"] = F(s.carControlDriftAssist);
    o["carControlGyroSensitivity"] = F(s.carControlGyroSensitivity);
    o["_fMusicVolume"] = F(s._fMusicVolume);
    o["_fEffectsVolume"] = F(s._fEffectsVolume);
    o["_fUIVolume"] = F(s._fUIVolume);
    o["FreestyleTabSelectedRaceSelect"] = s.FreestyleTabSelectedRaceSelect;
    o["FreestyleTabSelectedIntro"] = s.FreestyleTabSelectedIntro;
    o["FreestyleTabSelectedSummary"] = s.FreestyleTabSelectedSummary;
    o["ChallengeTabSelectedRaceSelect"] = s.ChallengeTabSelectedRaceSelect;
    o["ChallengeTabSelectedIntro"] = s.ChallengeTabSelectedIntro;
    o["ChallengeTabSelectedSummary"] = s.ChallengeTabSelectedSummary;
    o["_bFirstRace"] = s._bFirstRace;
    o["_bFirstTimeInGarage"] = s._bFirstTimeInGarage;
    o["_iEventCount"] = s._iEventCount;
    o["ReputationDoubler"] = s.ReputationDoubler;
    o["CreditDoubler"] = s.CreditDoubler;
    o["CarriedCount"] = s.CarriedCount;
    o["CarriedDate"] = TypedJson::Date(s.CarriedDate);
    // LastGameVersion is an optional string and so goes through Text, while plain strings such as
    // LastSeenFeatureVersion are assigned directly.
    o["LastGameVersion"] = TypedJson::Text(s.LastGameVersion);
    o["Vouchers"] = Record(s.Vouchers);
    o["Internals"] = Record(s.Internals);
    o["HasShownManualTransmissionHelp"] = s.HasShownManualTransmissionHelp;
    o["LastRewardPointsInfo"] = Record(s.LastRewardPointsInfo);
    o["HasReceivedFreeRewardPoints"] = s.HasReceivedFreeRewardPoints;
    o["seenRealLifeEventList"] = TextList(s.seenRealLifeEventList);
    o["PlayerPlates"] = Record(s.PlayerPlates);
    return o;
}

// ======================================================================= reading

// The class named by the object: exactly `expected`, or one of `allowed` (a member that holds a
// base class); index into allowed, or -1 when the object names none.
int Expect(Reader& r, const json& obj, std::initializer_list<std::string_view> allowed) {
    // Callers that hold a base class switch on the result, so the order of their list is tied to
    // their case numbers. With the list in Make<LevelSaveDataItem>, "LevelGeneralTimingStatistics"
    // gives 2. Moving a name in such a list means renumbering the cases.
    auto name = r.ClassName(obj);
    if (!name) return -1;
    int index = 0;
    for (std::string_view a : allowed) {
        if (*name == a) return index;
        ++index;
    }
    // Opened after the loop, so it covers the failure below and nothing else.
    Scope at(r, "$type");
    // Joins the accepted names for the message, with a comma before each one but the first. No
    // return follows Fail, so this function relies on Fail not coming back.
    std::string list;
    for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
    r.Fail("\"" + *name + "\" is not a class this member can hold (" + list + ")");
}

// Declared without a body, like Write: each record type read through MakePlain needs its own
// specialisation.
template <class T>
void Read(Reader& r, const json& obj, T& out);
template <>
void Read(Reader& r, const json& o, CarProfile& c); // a car purchase nests a car

// Declared here because Member, Element and Map call it, while its general body comes after the
// specialisations for actions, work items and level data items. Those three hold base classes, so
// the object to create depends on "$type".
template <class T>
std::shared_ptr<T> Make(Reader& r, const json& v);

// A plain record: the member's own class or none.
template <class T>
std::shared_ptr<T> MakePlain(Reader& r, const json& v) {
    // The record starts with its class defaults and Read changes just what the JSON mentions. A
    // stored "Internals" without "PlayerMoney", for example, gives 0 for it, so saves that lack a
    // newer member can still be read.
    auto out = std::make_shared<T>();
    Read(r, v, *out);
    return out;
}

// A member holding a record: absent keeps the default; null gives none, or keeps the default
// record for members the game always expects to be there.
enum class Null { None, KeepDefault };

template <class T>
void Member(Reader& r, const json& obj, std::string_view name, std::shared_ptr<T>& out, Null onNull = Null::None) {
    // An absent key ends the call before anything is touched. This is a different case from a null
    // value, which is dealt with below.
    const json* v = Reader::Member(obj, name);
    if (!v) return;
    Scope at(r, std::string(name));
    if (v->is_null()) {
        // With KeepDefault a record that is already there is left alone, and a new one is made
        // just when the pointer is empty, so the caller ends up with a record either way. With
        // None the pointer is cleared, even if the class had set up a default.
        if (onNull == Null::None) out.reset();
        else if (!out) out = std::make_shared<T>();
        return;
    }
    // The record is replaced, not merged: members the JSON leaves out take the defaults of a new
    // T, not the values of the record held before.
    out = Make<T>(r, *v);
}

template <class T>
std::shared_ptr<T> Element(Reader& r, const json& array, size_t i) {
    // The scope names the position in the list, such as "[2]", and lasts until the element has
    // been read, so that it encloses the scopes opened by the element's own members.
    Scope at(r, "[" + std::to_string(i) + "]");
    const json& v = array[i];
    // A list may not hold empty pointers, so code walking a loaded list doesn't meet one from
    // here. Maps differ: they accept a null value.
    if (v.is_null()) r.Fail("a list of records holds a null entry");
    return Make<T>(r, v);
}

template <class T>
void List(Reader& r, const json& obj, std::string_view name, std::vector<std::shared_ptr<T>>& out) {
    const json* v = Reader::Member(obj, name);
    if (!v) return;
    Scope at(r, std::string(name));
    // Cleared after the check for an absent key but before the value is looked at. An absent key
    // keeps the current list, while a null gives an empty one.
    out.clear();
    if (const json* array = r.ArrayOrNull(*v))
        for (size_t i = 0; i < array->size(); ++i) out.push_back(Element<T>(r, *array, i));
}

template <class T>
void Map(Reader& r, const json& obj, std::string_view name, std::map<int32_t, std::shared_ptr<T>>& out) {
    const json* v = Reader::Member(obj, name);
    if (!v) return;
    Scope at(r, std::string(name));
    // The same rule as in List: an absent key keeps the map as it was, a null empties it, and an
    // object replaces the contents in full.
    out.clear();
    if (v->is_null()) return;
    r.ClassName(*v); // an object; its "$type" names the dictionary and builds nothing
    for (auto it = v->begin(); it != v->end(); ++it) {
        // The type name shares the object with the entries. Without this skip it would reach the
        // integer check below and fail the whole load.
        if (it.key() == "$type") continue;
        Scope key(r, it.key());
        int32_t id = 0;
        const auto& k = it.key();
        // from_chars stops at the first character that doesn't fit, so the end pointer is checked
        // as well as the error code. "12" gives 12; "12a" stops after two characters and is
        // refused; an empty key or one too large for int32_t gives an error code. Negative numbers
        // are accepted, a leading plus or space is not.
        auto parsed = std::from_chars(k.data(), k.data() + k.size(), id);
        if (parsed.ec != std::errc() || parsed.ptr != k.data() + k.size()) r.Fail("a key that is not an integer");
        // A null value stays in the map as an empty pointer, so a key being present doesn't prove
        // there is a record behind it. Two spellings of one number, such as "1" and "01", land on
        // the same id and the later one replaces the earlier.
        out[id] = it->is_null() ? nullptr : Make<T>(r, *it);
    }
}

void IdSet(Reader& r, const json& obj, std::string_view name, std::set<int32_t>& out) {
    std::vector<int32_t> ids;
    // Without this check an absent key would leave ids empty and the assignment below would wipe
    // the set the caller already had.
    if (!Reader::Member(obj, name)) return;
    r.IntList(obj, name, ids);
    // Building a set sorts the ids and drops repeats: [3, 1, 3] becomes {1, 3}.
    out = std::set<int32_t>(ids.begin(), ids.end());
}

template <>
void Read(Reader& r, const json& o, HSBColor& c) {
    // Reads of a single class ignore what Expect returns, because a wrong name has already failed
    // inside it. An object with no "$type" at all is accepted and read as this class.
    Expect(r, o, {"HSBColor"});
    r.Float(o, "h", c.h), r.Float(o, "s", c.s), r.Float(o, "b", c.b), r.Float(o, "a", c.a);
}

template <>
void Read(Reader& r, const json& o, ColorProfile& c) {
    Expect(r, o, {"ColorProfile"});
    r.Enum(o, "Finish", c.Finish, kMaxFinish);
    // ChannelA isn't a pointer, so there is no "none" to store for a null and the load fails
    // instead. An absent key keeps the default colour. The nested Read fills the existing value in
    // place, so a component that is left out keeps what it had.
    if (const json* v = Reader::Member(o, "ChannelA")) {
        Scope at(r, "ChannelA");
        if (v->is_null()) r.Fail("a colour value cannot be null");
        Read(r, *v, c.ChannelA);
    }
}

// Shared body for the three internals records that hold just a ColorProfile. The class name is
// passed in because it is the one thing that differs in the JSON. A null ColorProfile is kept as
// none.
template <class Internal>
void ReadPaint(Reader& r, const json& o, Internal& i, std::string_view cls) {
    Expect(r, o, {cls});
    Member(r, o, "ColorProfile", i.ColorProfile);
}

template <>
void Read(Reader& r, const json& o, TireProfileInternal& i) { ReadPaint(r, o, i, "TireProfileInternal"); }
template <>
void Read(Reader& r, const json& o, SkinProfileInternal& i) { ReadPaint(r, o, i, "SkinProfileInternal"); }
template <>
void Read(Reader& r, const json& o, AlloyProfileInternal& i) { ReadPaint(r, o, i, "AlloyProfileInternal"); }

template <>
void Read(Reader& r, const json& o, EngineProfile& p) {
    Expect(r, o, {"EngineProfile"});
    r.Int(o, "TargetEngineFactoryID", p.TargetEngineFactoryID);
    r.Float(o, "_fUpgradeLevel", p._fUpgradeLevel);
    r.Bool(o, "_bIsEngineBlown", p._bIsEngineBlown);
}

template <>
void Read(Reader& r, const json& o, TireProfile& p) {
    Expect(r, o, {"TireProfile"});
    r.Int(o, "TargetTireFactoryID", p.TargetTireFactoryID);
    r.Float(o, "_fTireWear", p._fTireWear);
    // KeepDefault means a null here doesn't leave the tyre without Internals. The ColorProfile one
    // level further down may still be none.
    Member(r, o, "Internals", p.Internals, Null::KeepDefault);
}

template <>
void Read(Reader& r, const json& o, SkinProfile& p) {
    Expect(r, o, {"SkinProfile"});
    r.Int(o, "TargetSkinFactoryID", p.TargetSkinFactoryID);
    r.Float(o, "burnValue", p.burnValue);
    Member(r, o, "Internals", p.Internals, Null::KeepDefault);
}

template <>
void Read(Reader& r, const json& o, AlloyProfile& p) {
    Expect(r, o, {"AlloyProfile"});
    r.Int(o, "TargetAlloyFactoryID", p.TargetAlloyFactoryID);
    Member(r, o, "Internals", p.Internals, Null::KeepDefault);
}

// The settings are independent of each other: one missing from the JSON keeps the value a new
// CarProfileTuneData starts with, and the rest are still read.
template <>
void Read(Reader& r, const json& o, CarProfileTuneData& t) {
    Expect(r, o, {"CarProfileTuneData"});
    r.Float(o, "SuspensionHeight", t.SuspensionHeight);
    r.Float(o, "SuspensionFeel", t.SuspensionFeel);
    r.Float(o, "Camber", t.Camber);
    r.Float(o, "BrakeTorque", t.BrakeTorque);
    r.Bool(o, "RevLimiter", t.RevLimiter);
    r.Float(o, "DifLock", t.DifLock);
    r.Float(o, "FrontTyrePressure", t.FrontTyrePressure);
    r.Float(o, "RearTyrePressure", t.RearTyrePressure);
    r.Float(o, "FrontWeightPercentage", t.FrontWeightPercentage);
    r.Float(o, "UpWeightPercentage", t.UpWeightPercentage);
    r.Float(o, "GearRatio", t.GearRatio);
    r.Float(o, "Tubbing", t.Tubbing);
    r.Bool(o, "ManualTransmission", t.ManualTransmission);
}

template <>
std::shared_ptr<ActionDescription> Make(Reader& r, const json& o) {
    std::shared_ptr<ActionDescription> a;
    // The case numbers are positions in this list: 1 is the car item and 2 the load action. The
    // default branch takes both 0 and -1, so an action without a "$type" becomes a plain
    // ActionDescription.
    switch (Expect(r, o, {"ActionDescription", "CarItemActionDescription", "LoadActionDescription"})) {
    case 1: {
        auto car = std::make_shared<CarItemActionDescription>();
        r.Int(o, "TargetCarID", car->TargetCarID);
        a = car;
        break;
    }
    case 2: {
        auto load = std::make_shared<LoadActionDescription>();
        r.Int(o, "_iPriority", load->_iPriority);
        a = load;
        break;
    }
    default: a = std::make_shared<ActionDescription>();
    }
    // Read once after the switch, since the member belongs to the base class and applies whichever
    // object was made.
    r.Enum(o, "_actActionType", a->_actActionType, kMaxActionType);
    return a;
}

// Finds the class first, makes that object and reads its own members, then reads the shared
// members through the base pointer. The result is handed back as a WorkItem but keeps its real
// type, which Write and GetWorkItemsOfType depend on.
template <>
std::shared_ptr<WorkItem> Make(Reader& r, const json& o) {
    std::shared_ptr<WorkItem> w;
    const int kind = Expect(r, o, {"AlloyPurchaseWorkItem", "CarPurchaseWorkItem", "EnginePurchaseWorkItem",
                                   "SkinPurchaseWorkItem", "TireWorkItem"});
    // The cases follow the list above, so "SkinPurchaseWorkItem", fourth in it, is case 3.
    // Inserting a name in the middle shifts the cases after it; adding one at the end doesn't.
    switch (kind) {
    case 0: {
        auto a = std::make_shared<AlloyPurchaseWorkItem>();
        r.Text(o, "_strAlloyMeshName", a->_strAlloyMeshName);
        Member(r, o, "SelectedProfile", a->SelectedProfile);
        Member(r, o, "PreviousProfile", a->PreviousProfile);
        r.Bool(o, "ApplyFront", a->ApplyFront);
        r.Bool(o, "ApplyBack", a->ApplyBack);
        w = a;
        break;
    }
    case 1: {
        auto c = std::make_shared<CarPurchaseWorkItem>();
        // Reads a whole car inside the work item, including that car's own work items, so this can
        // come back to the present function as deep as the text nests.
        Member(r, o, "_cprCarProfile", c->_cprCarProfile);
        w = c;
        break;
    }
    case 2: {
        auto e = std::make_shared<EnginePurchaseWorkItem>();
        r.Text(o, "_strEngineName", e->_strEngineName);
        r.Float(o, "_fEngineUpgradeLevel", e->_fEngineUpgradeLevel);
        w = e;
        break;
    }
    case 3: {
        auto s = std::make_shared<SkinPurchaseWorkItem>();
        r.Text(o, "_strSkinName", s->_strSkinName);
        Member(r, o, "SelectedProfile", s->SelectedProfile);
        Member(r, o, "PreviousProfile", s->PreviousProfile);
        w = s;
        break;
    }
    case 4: {
        auto t = std::make_shared<TireWorkItem>();
        Member(r, o, "_tprTireProfile", t->_tprTireProfile);
        Member(r, o, "PreviousProfile", t->PreviousProfile);
        Member(r, o, "SelectedProfile", t->SelectedProfile);
        w = t;
        break;
    }
    // Reached when "$type" is absent, since an unknown name has already failed in Expect. There is
    // no plain work item to fall back on, and going on would use the empty pointer w just below.
    default: r.Fail("a work item must name its class in \"$type\"");
    }
    r.Int(o, "CarID", w->CarID);
    r.Enum(o, "_wkcWorkCatagory", w->_wkcWorkCatagory, kMaxWorkCategory);
    Member(r, o, "_adcWorkAction", w->_adcWorkAction);
    r.Text(o, "_strWorkItemName", w->_strWorkItemName);
    r.Bool(o, "_bStopsCarUse", w->_bStopsCarUse);
    r.Bool(o, "_bStopsAdditionalWork", w->_bStopsAdditionalWork);
    r.Date(o, "_dtmTimeOfEnd", w->_dtmTimeOfEnd);
    r.Date(o, "_dtmTimeOfStart", w->_dtmTimeOfStart);
    r.Bool(o, "_bCanBeExpedited", w->_bCanBeExpedited);
    r.Bool(o, "_bHideWorkItem", w->_bHideWorkItem);
    r.Float(o, "_fMaxCostToExpedite", w->_fMaxCostToExpedite);
    r.Float(o, "_fWorkCost", w->_fWorkCost);
    r.Float(o, "_fWorkRewardPointsCost", w->_fWorkRewardPointsCost);
    return w;
}

// Fills a car that starts with its class defaults. The work items and part maps are replaced when
// their key is present, while the equipped ids are read as plain numbers and aren't compared here
// with the keys of those maps.
template <>
void Read(Reader& r, const json& o, CarProfile& c) {
    Expect(r, o, {"CarProfile"});
    r.Int(o, "UniqueID", c.UniqueID);
    r.Text(o, "_strGivenCarName", c._strGivenCarName);
    r.Float(o, "_fCarReputation", c._fCarReputation);
    r.Int(o, "TargetCarFactoryID", c.TargetCarFactoryID);
    r.Int(o, "EquippedSkinFactoryID", c.EquippedSkinFactoryID);
    r.Int(o, "EquippedAlloyFactoryID", c.EquippedAlloyFactoryID);
    r.Int(o, "EquippedTireFactoryID", c.EquippedTireFactoryID);
    r.Int(o, "EquippedEngineFactoryID", c.EquippedEngineFactoryID);
    List(r, o, "_witWorkItems", c._witWorkItems);
    Map(r, o, "EngineProfiles", c.EngineProfiles);
    Map(r, o, "TireProfiles", c.TireProfiles);
    Map(r, o, "AlloyProfiles", c.AlloyProfiles);
    Map(r, o, "SkinProfiles", c.SkinProfiles);
    // No KeepDefault is given, so a null "TuneData" leaves the car without a tune record, whereas
    // an absent key keeps whatever a new car starts with.
    Member(r, o, "TuneData", c.TuneData);
    r.Int(o, "CustomPlateID", c.CustomPlateID);
    r.Int(o, "EquippedRearAlloyFactoryID", c.EquippedRearAlloyFactoryID);
}

template <>
void Read(Reader& r, const json& o, WorkReceipt& w) {
    Expect(r, o, {"WorkReceipt"});
    // Uses the same limits as the action and work item readers, so a receipt accepts the same
    // range of types and categories as the work it records.
    r.Enum(o, "_actActionThatWasPerformed", w._actActionThatWasPerformed, kMaxActionType);
    r.Enum(o, "_wktWorkCatagory", w._wktWorkCatagory, kMaxWorkCategory);
    r.Text(o, "_strCarSprite", w._strCarSprite);
    r.Text(o, "_strItemSprite", w._strItemSprite);
}

template <>
void Read(Reader& r, const json& o, LastRacePrizeInfo& p) {
    Expect(r, o, {"LastRacePrizeInfo"});
    r.Date(o, "PrizeClaimTime", p.PrizeClaimTime);
    r.Float(o, "NumRacesLeftForPrize", p.NumRacesLeftForPrize);
    r.Bool(o, "HasEverClaimedPrize", p.HasEverClaimedPrize);
}

template <>
void Read(Reader& r, const json& o, LastRewardPointsInfo& p) {
    Expect(r, o, {"LastRewardPointsInfo"});
    r.Date(o, "prizeClaimTime", p.prizeClaimTime);
    r.Int(o, "numRewardPointsToday", p.numRewardPointsToday);
    r.Bool(o, "hasClickedSurveyButton", p.hasClickedSurveyButton);
}

template <>
void Read(Reader& r, const json& o, Voucher& v) {
    Expect(r, o, {"Voucher"});
    r.Float(o, "DiscountPercentage", v.DiscountPercentage);
    r.Float(o, "Weight", v.Weight);
    r.Enum(o, "Shop", v.Shop, kMaxGarageShop);
    r.Float(o, "Duration", v.Duration);
    r.Date(o, "TimeCreated", v.TimeCreated);
}

template <>
void Read(Reader& r, const json& o, VoucherManager& m) {
    Expect(r, o, {"VoucherManager"});
    List(r, o, "Vouchers", m.Vouchers);
}

template <>
std::shared_ptr<LevelSaveDataItem> Make(Reader& r, const json& o) {
    // The base class is itself allowed here, unlike for work items. The kinds are 0 plain, 1
    // statistics, 2 timing and 3 stars.
    const int kind = Expect(r, o, {"LevelSaveDataItem", "LevelGeneralStatistics", "LevelGeneralTimingStatistics",
                                   "LevelStarUnlockSave"});
    // Returned early because a star record has none of the statistics members read at the end.
    if (kind == 3) {
        auto s = std::make_shared<LevelStarUnlockSave>();
        r.Int(o, "StarsEarned", s->StarsEarned);
        r.Bool(o, "_bIsStar1Unlocked", s->_bIsStar1Unlocked);
        r.Bool(o, "_bIsStar2Unlocked", s->_bIsStar2Unlocked);
        r.Bool(o, "_bIsStar3Unlocked", s->_bIsStar3Unlocked);
        return s;
    }
    // Covers the plain class and an object without a "$type". Either way the result is an empty
    // item, and other members in the object aren't looked at.
    if (kind != 1 && kind != 2) return std::make_shared<LevelSaveDataItem>();
    std::shared_ptr<LevelGeneralStatistics> g;
    if (kind == 2) {
        // The times are read through t, the derived pointer, because g is a pointer to the base
        // class and can't reach Top10BestTimes. Afterwards g shares the same object.
        auto t = std::make_shared<LevelGeneralTimingStatistics>();
        r.FloatList(o, "Top10BestTimes", t->Top10BestTimes);
        g = t;
    } else {
        g = std::make_shared<LevelGeneralStatistics>();
    }
    // Fills the part that both statistics classes have in common, so it runs for kinds 1 and 2
    // alike.
    ReadStatistics(r, o, *g);
    return g;
}

template <>
void Read(Reader& r, const json& o, LevelSaveEntry& e) {
    Expect(r, o, {"LevelSaveEntry"});
    r.Int(o, "TargetLevelFactoryID", e.TargetLevelFactoryID);
    List(r, o, "_lsdLevelSaveData", e._lsdLevelSaveData);
}

template <>
void Read(Reader& r, const json& o, LevelSaveManager& m) {
    Expect(r, o, {"LevelSaveManager"});
    Map(r, o, "LevelSaveEntries", m.LevelSaveEntries);
}

template <>
void Read(Reader& r, const json& o, FreestyleStatTrackerInternal& i) {
    Expect(r, o, {"FreestyleStatTrackerInternal"});
    r.Bool(o, "IsSetup", i.IsSetup);
    r.FloatList(o, "PlayerScoreHistory", i.PlayerScoreHistory);
    r.FloatList(o, "PlayerWinLossHistory", i.PlayerWinLossHistory);
    r.Int(o, "WriteHead", i.WriteHead);
    r.Int(o, "PlayerHistoryLength", i.PlayerHistoryLength);
}

template <>
void Read(Reader& r, const json& o, FreestyleStatTracker& t) {
    Expect(r, o, {"FreestyleStatTracker"});
    // A tracker with a null "Internals" still gets a usable record instead of an empty pointer.
    Member(r, o, "Internals", t.Internals, Null::KeepDefault);
}

template <>
void Read(Reader& r, const json& o, CustomPlateInfo& p) {
    Expect(r, o, {"CustomPlateInfo"});
    r.Int(o, "ID", p.ID);
    r.Int(o, "AppliedCarID", p.AppliedCarID);
    r.Int(o, "BaseID", p.BaseID);
    r.Bool(o, "IsDefault", p.IsDefault);
    r.Text(o, "PrimaryText", p.PrimaryText);
    // The plate colours use KeepDefault, so a null gives a default colour record. The paint
    // records treat their ColorProfile differently and let it be none.
    Member(r, o, "PrimaryTextColour", p.PrimaryTextColour, Null::KeepDefault);
    r.Text(o, "secondaryText", p.secondaryText);
    Member(r, o, "SecondaryTextColour", p.SecondaryTextColour, Null::KeepDefault);
    Member(r, o, "SkinColour", p.SkinColour, Null::KeepDefault);
    Member(r, o, "TrimColour", p.TrimColour, Null::KeepDefault);
    r.Int(o, "ShapeID", p.ShapeID);
}

template <>
void Read(Reader& r, const json& o, PlayerPlateStorage& s) {
    Expect(r, o, {"PlayerPlateStorage"});
    List(r, o, "m_plates", s.m_plates);
    r.Int(o, "PlateSlots", s.PlateSlots);
    r.Int(o, "PlateSlotsBoughtWithCash", s.PlateSlotsBoughtWithCash);
}

template <>
void Read(Reader& r, const json& o, PortInfo& p) {
    Expect(r, o, {"PortInfo"});
    r.Enum(o, "CurrentPortProgress", p.CurrentPortProgress, kMaxPort);
}

template <>
void Read(Reader& r, const json& o, ProfileSaveInternal& i) {
    Expect(r, o, {"ProfileSaveInternal"});
    r.Int(o, "ActiveCarProfileID", i.ActiveCarProfileID);
    r.Float(o, "PlayerMoney", i.PlayerMoney);
    r.Int(o, "PlayerStarUnlockCount", i.PlayerStarUnlockCount);
    r.Float(o, "PlayerReputation", i.PlayerReputation);
    // Null is kept as none for these two, in line with how they are written: they are made on
    // first access. PortInfo below gets a default record instead, which starts at progress None.
    Member(r, o, "LevelSaveManger", i.LevelSaveManger);
    Member(r, o, "FreestyleStatsTracker", i.FreestyleStatsTracker);
    Member(r, o, "PortInfo", i.PortInfo, Null::KeepDefault);
    r.Bool(o, "Mechanic", i.Mechanic);
    r.Float(o, "PlayerRewardPoints", i.PlayerRewardPoints);
    r.TextList(o, "CarriedCodes", i.CarriedCodes);
    r.Text(o, "LastSeenFeatureVersion", i.LastSeenFeatureVersion);
}

// Reads the root record into the defaults that ProfileSave sets up. The sub-records read here with
// KeepDefault are the ones other members use without a check, such as GetPlayerMoney going
// straight through Internals.
template <>
void Read(Reader& r, const json& o, ProfileSave& s) {
    Expect(r, o, {"ProfileSave"});
    // The first car in the array stays first in the vector, which _crpCarProfile needs because
    // that place belongs to the taxi.
    List(r, o, "_crpCarProfile", s._crpCarProfile);
    IdSet(r, o, "_unlockedUnlocks", s._unlockedUnlocks);
    IdSet(r, o, "_newUnlocks", s._newUnlocks);
    IdSet(r, o, "_hasUnlockBeenDisplayed", s._hasUnlockBeenDisplayed);
    List(r, o, "_witWorkItems", s._witWorkItems);
    List(r, o, "_wrtWorkReceipts", s._wrtWorkReceipts);
    Member(r, o, "LastRacePrizeInformation", s.LastRacePrizeInformation, Null::KeepDefault);
    // Root members that aren't named in this function, such as the control settings and volumes,
    // are left to this shared helper. A new plain root member has to be read in one of the two
    // places.
    ReadRootMembers(r, o, s);
    Member(r, o, "Vouchers", s.Vouchers, Null::KeepDefault);
    Member(r, o, "Internals", s.Internals, Null::KeepDefault);
    r.Bool(o, "HasShownManualTransmissionHelp", s.HasShownManualTransmissionHelp);
    Member(r, o, "LastRewardPointsInfo", s.LastRewardPointsInfo, Null::KeepDefault);
    r.Bool(o, "HasReceivedFreeRewardPoints", s.HasReceivedFreeRewardPoints);
    r.TextList(o, "seenRealLifeEventList", s.seenRealLifeEventList);
    Member(r, o, "PlayerPlates", s.PlayerPlates, Null::KeepDefault);
}

// Records with subclasses are made by their own Make; the others are read into a new record.
template <class T>
std::shared_ptr<T> Make(Reader& r, const json& v) {
    return MakePlain<T>(r, v);
}

} // namespace

// Gives compact text without indentation. The strings in the profile must be valid UTF-8, because
// dump() throws on others and nothing here catches it.
std::string ProfileSaveJson::Serialize(const ProfileSave& save) { return Write(save).dump(); }

// All or nothing: returns a complete profile, or null with the reason in *error. The error pointer
// may be null, and *error isn't touched on success. The live profile isn't changed; making the
// result live is up to the caller.
std::shared_ptr<ProfileSave> ProfileSaveJson::Deserialize(std::string_view text, std::string* error) {
    std::string why;
    auto parsed = TypedJson::Parse(text, why);
    std::shared_ptr<ProfileSave> save;
    if (parsed) {
        try {
            Reader reader;
            save = std::make_shared<ProfileSave>();
            Read(reader, *parsed, *save);
        } catch (const std::exception& e) {
            why = e.what();
            // Drops the partly filled profile, so that the check below treats this like text that
            // couldn't be parsed.
            save.reset();
        }
    }
    // Both ways of failing meet here: Parse gave nothing and put its reason in why, or the catch
    // above did.
    if (!save) {
        if (error) *error = why;
        return nullptr;
    }
    // Runs once the whole tree has been read, so it sees the finished profile. It stands outside
    // the try block, so an exception from it would go to the caller and not into *error.
    save->OnDeserialized();
    return save;
}
