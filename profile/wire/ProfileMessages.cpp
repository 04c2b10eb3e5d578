// The root record, its inner economy record and the licence plates.
#include "profile/wire/MessageCodecs.h"

namespace ProfileWire {
namespace {

// A std::set iterates in ascending order, so equal sets give the same fields in the same order. An
// empty set writes nothing.
template <class Out>
void WriteSet(Out& out, uint32_t field, const std::set<int32_t>& set) {
    for (int32_t v : set) out.Int32(field, v);
}

// Passes on every element in list order, empty strings and duplicates included, because
// ReadStringList adds one element per field and the order of the fields is the only record of
// position.
template <class Out>
void WriteStrings(Out& out, uint32_t field, const std::vector<std::string>& list) {
    for (const auto& s : list) out.String(field, s);
}

// Each value is counted against the decode limits before it is inserted, so the set cannot grow
// past them. A repeated value is accepted but counted again: 5, 5, 7 costs three entries and
// leaves two in the set. This differs from ReadMapEntry, where a repeated key is an error.
bool ReadSet(WireReader& r, const WireField& f, std::set<int32_t>& set) {
    return r.ReadRepeatedInt32(f, [&](int32_t v) {
        if (!r.Build(Built::Entry, 1, kNodeBytes)) return false;
        set.insert(v);
        return true;
    });
}

} // namespace

// Resets the scalars that the writer leaves out at 0 or false, so that their absence does not read
// as the constructor's value. For example, a false _bFirstRace writes no field 27, and the decoded
// record keeps the false set here. It has to run before the first ReadField, since later it would
// wipe decoded values. A new scalar with an omitted value belongs here if the constructor sets it
// to anything else.
void PrepareForDecode(ProfileSave& rec) {
    rec.DrivingControlSize = 0.0f;
    rec.FreestyleTabSelectedRaceSelect = 0;
    rec.FreestyleTabSelectedIntro = 0;
    rec.FreestyleTabSelectedSummary = 0;
    rec.ChallengeTabSelectedRaceSelect = 0;
    rec.ChallengeTabSelectedIntro = 0;
    rec.ChallengeTabSelectedSummary = 0;
    rec._bFirstRace = false;
    rec._bFirstTimeInGarage = false;
}

template <class Out>
void WriteFields(Out& out, const PortInfo& rec) {
    // Progress 0 is left out, 1 and 2 are written, and anything else fails the write. ReadField
    // below repeats the bound and the name used in the error.
    WriteEnumUnless0(out, 1, rec.CurrentPortProgress, 2, "PortInfo.PortProgress");
}

bool ReadField(WireReader& r, const WireField& f, PortInfo& rec) {
    return f.number == 1 ? r.ReadEnum(f, rec.CurrentPortProgress, 2, "PortInfo.PortProgress") : r.Skip(f);
}

template <class Out>
void WriteFields(Out& out, const ProfileSaveInternal& rec) {
    // PrepareForDecode resets nothing in this record, so each scalar left out at 0 or false here
    // depends on the constructor giving it that same value.
    WriteInt32Unless0(out, 1, rec.ActiveCarProfileID);
    WriteFloatUnless(out, 2, rec.PlayerMoney);
    WriteInt32Unless0(out, 3, rec.PlayerStarUnlockCount);
    WriteFloatUnless(out, 4, rec.PlayerReputation);
    WriteOptionalMessage(out, 5, rec.LevelSaveManger);
    WriteOptionalMessage(out, 6, rec.FreestyleStatsTracker);
    WriteOptionalMessage(out, 7, rec.PortInfo);
    WriteBoolIfSet(out, 8, rec.Mechanic);
    WriteFloatUnless(out, 9, rec.PlayerRewardPoints);
    WriteStrings(out, 10, rec.CarriedCodes);
    // Passed to the writer without a condition, even when empty. Compare LastGameVersion in
    // ProfileSave, an optional that is skipped when unset.
    out.String(11, rec.LastSeenFeatureVersion);
}

bool ReadField(WireReader& r, const WireField& f, ProfileSaveInternal& rec) {
    switch (f.number) {
    case 1: return r.ReadInt32(f, rec.ActiveCarProfileID);
    case 2: return r.ReadFloat(f, rec.PlayerMoney);
    case 3: return r.ReadInt32(f, rec.PlayerStarUnlockCount);
    case 4: return r.ReadFloat(f, rec.PlayerReputation);
    case 5: return ReadMessageInto(r, f, rec.LevelSaveManger);
    case 6: return ReadMessageInto(r, f, rec.FreestyleStatsTracker);
    case 7: return ReadMessageInto(r, f, rec.PortInfo);
    case 8: return r.ReadBool(f, rec.Mechanic);
    case 9: return r.ReadFloat(f, rec.PlayerRewardPoints);
    // Every field 10 appends one string and nothing clears the list first, so a decode gives back
    // the written list only if it starts from an empty one.
    case 10: return ReadStringList(r, f, rec.CarriedCodes);
    case 11: return r.ReadString(f, rec.LastSeenFeatureVersion);
    default: return r.Skip(f);
    }
}

template <class Out>
void WriteFields(Out& out, const CustomPlateInfo& rec) {
    WriteInt32Unless0(out, 1, rec.ID);
    // AppliedCarID, BaseID and ShapeID are left out at 0, and PrepareForDecode sets them to 0
    // before a decode. ID is also left out at 0 but is not reset there, so it relies on the
    // constructor.
    WriteInt32Unless0(out, 2, rec.AppliedCarID);
    WriteInt32Unless0(out, 3, rec.BaseID);
    WriteBoolIfSet(out, 4, rec.IsDefault);
    out.String(5, rec.PrimaryText);
    // The four colours are separate optional messages, so a null one is skipped without affecting
    // the others.
    WriteOptionalMessage(out, 6, rec.PrimaryTextColour);
    out.String(7, rec.secondaryText);
    WriteOptionalMessage(out, 8, rec.SecondaryTextColour);
    WriteOptionalMessage(out, 9, rec.SkinColour);
    WriteOptionalMessage(out, 10, rec.TrimColour);
    WriteInt32Unless0(out, 11, rec.ShapeID);
}

bool ReadField(WireReader& r, const WireField& f, CustomPlateInfo& rec) {
    switch (f.number) {
    case 1: return r.ReadInt32(f, rec.ID);
    case 2: return r.ReadInt32(f, rec.AppliedCarID);
    case 3: return r.ReadInt32(f, rec.BaseID);
    case 4: return r.ReadBool(f, rec.IsDefault);
    case 5: return r.ReadString(f, rec.PrimaryText);
    case 6: return ReadMessageInto(r, f, rec.PrimaryTextColour);
    case 7: return r.ReadString(f, rec.secondaryText);
    case 8: return ReadMessageInto(r, f, rec.SecondaryTextColour);
    case 9: return ReadMessageInto(r, f, rec.SkinColour);
    case 10: return ReadMessageInto(r, f, rec.TrimColour);
    case 11: return r.ReadInt32(f, rec.ShapeID);
    default: return r.Skip(f);
    }
}

template <class Out>
void WriteFields(Out& out, const PlayerPlateStorage& rec) {
    // Plates are stored by order alone, with no index. A null entry therefore fails the write,
    // because skipping it would move the later plates up by one.
    WriteRepeatedMessage(out, 1, rec.m_plates, "PlayerPlateStorage.m_plates");
    WriteInt32Unless0(out, 2, rec.PlateSlots);
    WriteInt32Unless0(out, 3, rec.PlateSlotsBoughtWithCash);
}

bool ReadField(WireReader& r, const WireField& f, PlayerPlateStorage& rec) {
    switch (f.number) {
    // Each field 1 makes a new plate, where a repeated single-record field would merge into the
    // existing one. The plate joins the list only after its whole message has been read, so a
    // failed read leaves no partial plate behind.
    case 1: return ReadAppend(r, f, rec.m_plates);
    case 2: return r.ReadInt32(f, rec.PlateSlots);
    case 3: return r.ReadInt32(f, rec.PlateSlotsBoughtWithCash);
    default: return r.Skip(f);
    }
}

template <class Out>
void WriteFields(Out& out, const ProfileSave& rec) {
    // The list order is the order of the fields, and a null car fails the write with the member
    // name given here.
    WriteRepeatedMessage(out, 1, rec._crpCarProfile, "ProfileSave._crpCarProfile");
    WriteBoolIfSet(out, 2, rec._bIsPlayerUsingTaxi);
    WriteSet(out, 3, rec._unlockedUnlocks);
    WriteSet(out, 4, rec._newUnlocks);
    WriteSet(out, 5, rec._hasUnlockBeenDisplayed);
    // Work items can be of a subclass. The WorkItem writer starts with the nesting field of the
    // record's class, which the reader needs to make the right one.
    WriteRepeatedMessage(out, 6, rec._witWorkItems, "ProfileSave._witWorkItems");
    WriteRepeatedMessage(out, 7, rec._wrtWorkReceipts, "ProfileSave._wrtWorkReceipts");
    WriteOptionalMessage(out, 8, rec.LastRacePrizeInformation);
    WriteInt32Unless0(out, 9, rec.DrivingCameraIndex);
    WriteFloatUnless(out, 10, rec.DrivingControlSize);
    WriteBoolIfSet(out, 11, rec.EnableThreeDTouch);
    WriteFloatUnless(out, 12, rec.ThreeDTouchSensitivity);
    // The two control enums have different upper bounds, 3 for steering and 2 for acceleration.
    // Each must equal the bound in its ReadEnum call below, or a value that can be written would
    // be refused on reading.
    WriteEnumUnless0(out, 13, rec.carControlSteerControlMethod, 3, "SteerControlMethod");
    WriteEnumUnless0(out, 14, rec.carControlAccelControlMethod, 2, "AccelControlMethod");
    WriteFloatUnless(out, 15, rec.carControlSteerAssist);
    WriteFloatUnless(out, 16, rec.carControlDriftAssist);
    WriteFloatUnless(out, 17, rec.carControlGyroSensitivity);
    WriteFloatUnless(out, 18, rec._fMusicVolume);
    WriteFloatUnless(out, 19, rec._fEffectsVolume);
    WriteFloatUnless(out, 20, rec._fUIVolume);
    WriteInt32Unless0(out, 21, rec.FreestyleTabSelectedRaceSelect);
    WriteInt32Unless0(out, 22, rec.FreestyleTabSelectedIntro);
    WriteInt32Unless0(out, 23, rec.FreestyleTabSelectedSummary);
    WriteInt32Unless0(out, 24, rec.ChallengeTabSelectedRaceSelect);
    WriteInt32Unless0(out, 25, rec.ChallengeTabSelectedIntro);
    WriteInt32Unless0(out, 26, rec.ChallengeTabSelectedSummary);
    WriteBoolIfSet(out, 27, rec._bFirstRace);
    WriteBoolIfSet(out, 28, rec._bFirstTimeInGarage);
    WriteInt32Unless0(out, 29, rec._iEventCount);
    WriteBoolIfSet(out, 30, rec.ReputationDoubler);
    WriteBoolIfSet(out, 31, rec.CreditDoubler);
    WriteInt32Unless0(out, 32, rec.CarriedCount);
    // The date message is always written. Only its contents are left out at their defaults, so a
    // wire value of 0 on the Days scale gives a message with no fields.
    WriteDate(out, 33, rec.CarriedDate);
    // Unset and empty are different states: an unset version writes no field, while an empty one
    // is passed on, and the reader sets the optional as soon as it meets field 34.
    WriteOptionalString(out, 34, rec.LastGameVersion);
    WriteOptionalMessage(out, 35, rec.Vouchers);
    WriteOptionalMessage(out, 36, rec.Internals);
    WriteBoolIfSet(out, 37, rec.HasShownManualTransmissionHelp);
    WriteOptionalMessage(out, 38, rec.LastRewardPointsInfo);
    WriteBoolIfSet(out, 39, rec.HasReceivedFreeRewardPoints);
    WriteStrings(out, 40, rec.seenRealLifeEventList);
    WriteOptionalMessage(out, 41, rec.PlayerPlates);
}

bool ReadField(WireReader& r, const WireField& f, ProfileSave& rec) {
    switch (f.number) {
    // Cars count as Built::Car, work items as Built::WorkItem and receipts as Built::Receipt, so
    // each of these lists is counted under its own kind.
    case 1: return ReadAppend(r, f, rec._crpCarProfile);
    case 2: return r.ReadBool(f, rec._bIsPlayerUsingTaxi);
    case 3: return ReadSet(r, f, rec._unlockedUnlocks);
    case 4: return ReadSet(r, f, rec._newUnlocks);
    case 5: return ReadSet(r, f, rec._hasUnlockBeenDisplayed);
    // The list holds shared_ptr<WorkItem>, so ReadAppend ends up in the non-template
    // ReadMessageInto for that type, which chooses the class from the first nesting field.
    case 6: return ReadAppend(r, f, rec._witWorkItems);
    case 7: return ReadAppend(r, f, rec._wrtWorkReceipts);
    case 8: return ReadMessageInto(r, f, rec.LastRacePrizeInformation);
    case 9: return r.ReadInt32(f, rec.DrivingCameraIndex);
    case 10: return r.ReadFloat(f, rec.DrivingControlSize);
    case 11: return r.ReadBool(f, rec.EnableThreeDTouch);
    case 12: return r.ReadFloat(f, rec.ThreeDTouchSensitivity);
    case 13: return r.ReadEnum(f, rec.carControlSteerControlMethod, 3, "SteerControlMethod");
    case 14: return r.ReadEnum(f, rec.carControlAccelControlMethod, 2, "AccelControlMethod");
    case 15: return r.ReadFloat(f, rec.carControlSteerAssist);
    case 16: return r.ReadFloat(f, rec.carControlDriftAssist);
    case 17: return r.ReadFloat(f, rec.carControlGyroSensitivity);
    case 18: return r.ReadFloat(f, rec._fMusicVolume);
    case 19: return r.ReadFloat(f, rec._fEffectsVolume);
    case 20: return r.ReadFloat(f, rec._fUIVolume);
    case 21: return r.ReadInt32(f, rec.FreestyleTabSelectedRaceSelect);
    case 22: return r.ReadInt32(f, rec.FreestyleTabSelectedIntro);
    case 23: return r.ReadInt32(f, rec.FreestyleTabSelectedSummary);
    case 24: return r.ReadInt32(f, rec.ChallengeTabSelectedRaceSelect);
    case 25: return r.ReadInt32(f, rec.ChallengeTabSelectedIntro);
    case 26: return r.ReadInt32(f, rec.ChallengeTabSelectedSummary);
    case 27: return r.ReadBool(f, rec._bFirstRace);
    case 28: return r.ReadBool(f, rec._bFirstTimeInGarage);
    case 29: return r.ReadInt32(f, rec._iEventCount);
    case 30: return r.ReadBool(f, rec.ReputationDoubler);
    case 31: return r.ReadBool(f, rec.CreditDoubler);
    case 32: return r.ReadInt32(f, rec.CarriedCount);
    case 33: return r.ReadDate(f, rec.CarriedDate);
    case 34: return ReadOptionalString(r, f, rec.LastGameVersion);
    case 35: return ReadMessageInto(r, f, rec.Vouchers);
    // Nested records are made when their field first arrives, if the constructor left them null.
    // Code using a decoded profile cannot take a present Internals for granted.
    case 36: return ReadMessageInto(r, f, rec.Internals);
    case 37: return r.ReadBool(f, rec.HasShownManualTransmissionHelp);
    case 38: return ReadMessageInto(r, f, rec.LastRewardPointsInfo);
    case 39: return r.ReadBool(f, rec.HasReceivedFreeRewardPoints);
    case 40: return ReadStringList(r, f, rec.seenRealLifeEventList);
    case 41: return ReadMessageInto(r, f, rec.PlayerPlates);
    default: return r.Skip(f);
    }
}

// The ProfileSave writer also calls writers that the header only declares, such as the one for
// CarProfile. Those calls are resolved at link time by the same kind of instantiation in the
// source that defines them.
PROFILE_WIRE_INSTANTIATE(PortInfo)
PROFILE_WIRE_INSTANTIATE(ProfileSaveInternal)
PROFILE_WIRE_INSTANTIATE(CustomPlateInfo)
PROFILE_WIRE_INSTANTIATE(PlayerPlateStorage)
PROFILE_WIRE_INSTANTIATE(ProfileSave)

} // namespace ProfileWire
