// The owned car with its part maps.
#include "profile/wire/MessageCodecs.h"

namespace ProfileWire {

// The field numbers are the stored format: each must keep its meaning and match its case in
// ReadField, or saves already written would load into the wrong members. A new member needs a
// fresh number in both functions, as 16 shows for the rear alloy, which sits apart from the front
// one at 6.
template <class Out>
void WriteFields(Out& out, const CarProfile& rec) {
    out.Int32(1, rec.UniqueID);
    WriteOptionalString(out, 2, rec._strGivenCarName);
    WriteFloatUnless(out, 3, rec._fCarReputation);
    out.Int32(4, rec.TargetCarFactoryID);
    out.Int32(5, rec.EquippedSkinFactoryID);
    out.Int32(6, rec.EquippedAlloyFactoryID);
    out.Int32(7, rec.EquippedTireFactoryID);
    out.Int32(8, rec.EquippedEngineFactoryID);
    WriteRepeatedMessage(out, 9, rec._witWorkItems, "CarProfile._witWorkItems");
    WriteMap(out, 10, rec.EngineProfiles);
    WriteMap(out, 11, rec.TireProfiles);
    WriteMap(out, 12, rec.AlloyProfiles);
    WriteMap(out, 13, rec.SkinProfiles);
    WriteOptionalMessage(out, 14, rec.TuneData);
    WriteInt32Unless0(out, 15, rec.CustomPlateID);
    out.Int32(16, rec.EquippedRearAlloyFactoryID);
}

bool ReadField(WireReader& r, const WireField& f, CarProfile& rec) {
    switch (f.number) {
    case 1: return r.ReadInt32(f, rec.UniqueID);
    case 2: return ReadOptionalString(r, f, rec._strGivenCarName);
    case 3: return r.ReadFloat(f, rec._fCarReputation);
    case 4: return r.ReadInt32(f, rec.TargetCarFactoryID);
    case 5: return r.ReadInt32(f, rec.EquippedSkinFactoryID);
    case 6: return r.ReadInt32(f, rec.EquippedAlloyFactoryID);
    case 7: return r.ReadInt32(f, rec.EquippedTireFactoryID);
    case 8: return r.ReadInt32(f, rec.EquippedEngineFactoryID);
    // A repeated message arrives as one field per element, so this case runs once for each work
    // item. The map cases below likewise take one entry per call.
    case 9: return ReadAppend(r, f, rec._witWorkItems);
    case 10: return ReadMapEntry(r, f, rec.EngineProfiles, "EngineProfiles");
    case 11: return ReadMapEntry(r, f, rec.TireProfiles, "TireProfiles");
    case 12: return ReadMapEntry(r, f, rec.AlloyProfiles, "AlloyProfiles");
    case 13: return ReadMapEntry(r, f, rec.SkinProfiles, "SkinProfiles");
    case 14: return ReadMessageInto(r, f, rec.TuneData);
    case 15: return r.ReadInt32(f, rec.CustomPlateID);
    case 16: return r.ReadInt32(f, rec.EquippedRearAlloyFactoryID);
    // An unknown number is passed over so the rest of the car still loads; its content is not in
    // rec, so the next write leaves it out.
    default: return r.Skip(f);
    }
}

PROFILE_WIRE_INSTANTIATE(CarProfile)

} // namespace ProfileWire
