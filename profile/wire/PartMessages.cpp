// Colours, part profiles and tune data.
#include "profile/wire/MessageCodecs.h"

namespace ProfileWire {

// Brightness and alpha are left out at 1 and the other two at 0, so a colour of 0, 0, 1, 1 writes
// no fields, while a brightness of 0 is written as field 3. PrepareForDecode does nothing for this
// type, so these omitted values must equal what the constructor sets, or an absent field reads
// back as another colour.
template <class Out>
void WriteFields(Out& out, const HSBColor& rec) {
    WriteFloatUnless(out, 1, rec.h);
    WriteFloatUnless(out, 2, rec.s);
    WriteFloatUnless(out, 3, rec.b, 1.0f);
    WriteFloatUnless(out, 4, rec.a, 1.0f);
}

// Applies one field per call, so fields may come in any order. The numbers here must match those
// in the writer above, as nothing else ties the two together.
bool ReadField(WireReader& r, const WireField& f, HSBColor& rec) {
    switch (f.number) {
    case 1: return r.ReadFloat(f, rec.h);
    case 2: return r.ReadFloat(f, rec.s);
    case 3: return r.ReadFloat(f, rec.b);
    case 4: return r.ReadFloat(f, rec.a);
    default: return r.Skip(f);
    }
}

template <class Out>
void WriteFields(Out& out, const ColorProfile& rec) {
    // The 2 is the highest value accepted: 0 is left out, 1 and 2 are written, and 3 makes the
    // writer fail with "3 is not a value of FinishType". The reader below passes the same bound,
    // so the two change together.
    WriteEnumUnless0(out, 1, rec.Finish, 2, "FinishType");
    // ChannelA is held by value, so its message is written even when every part of the colour is
    // at its omitted value.
    WriteMessage(out, 2, rec.ChannelA);
}

bool ReadField(WireReader& r, const WireField& f, ColorProfile& rec) {
    switch (f.number) {
    case 1: return r.ReadEnum(f, rec.Finish, 2, "FinishType");
    case 2: return ReadMessageInto(r, f, rec.ChannelA); // into the current colour
    default: return r.Skip(f);
    }
}

template <class Out>
void WriteFields(Out& out, const EngineProfile& rec) {
    // Written even when it is 0, unlike the two values after it, which are left out at 0 and
    // false.
    out.Int32(1, rec.TargetEngineFactoryID);
    WriteFloatUnless(out, 2, rec._fUpgradeLevel);
    WriteBoolIfSet(out, 3, rec._bIsEngineBlown);
}

bool ReadField(WireReader& r, const WireField& f, EngineProfile& rec) {
    switch (f.number) {
    case 1: return r.ReadInt32(f, rec.TargetEngineFactoryID);
    case 2: return r.ReadFloat(f, rec._fUpgradeLevel);
    case 3: return r.ReadBool(f, rec._bIsEngineBlown);
    default: return r.Skip(f);
    }
}

// The three part-colour holders share one layout.
template <class Out>
void WriteFields(Out& out, const TireProfileInternal& rec) {
    // A null colour writes nothing. A present one writes at least its ChannelA message, which
    // keeps it apart from null.
    WriteOptionalMessage(out, 1, rec.ColorProfile);
}
template <class Out>
void WriteFields(Out& out, const SkinProfileInternal& rec) {
    WriteOptionalMessage(out, 1, rec.ColorProfile);
}
template <class Out>
void WriteFields(Out& out, const AlloyProfileInternal& rec) {
    WriteOptionalMessage(out, 1, rec.ColorProfile);
}

// The shared_ptr overload of ReadMessageInto is picked here. It charges the record's size before
// making it, so a refused charge returns false and leaves the pointer null.
bool ReadField(WireReader& r, const WireField& f, TireProfileInternal& rec) {
    return f.number == 1 ? ReadMessageInto(r, f, rec.ColorProfile) : r.Skip(f);
}
bool ReadField(WireReader& r, const WireField& f, SkinProfileInternal& rec) {
    return f.number == 1 ? ReadMessageInto(r, f, rec.ColorProfile) : r.Skip(f);
}
bool ReadField(WireReader& r, const WireField& f, AlloyProfileInternal& rec) {
    return f.number == 1 ? ReadMessageInto(r, f, rec.ColorProfile) : r.Skip(f);
}

template <class Out>
void WriteFields(Out& out, const TireProfile& rec) {
    out.Int32(1, rec.TargetTireFactoryID);
    // Wear of 0 is left out, and PrepareForDecode sets the wear to 0 before any field is read, so
    // an unworn tire does not pick up the constructor's value.
    WriteFloatUnless(out, 2, rec._fTireWear);
    WriteOptionalMessage(out, 3, rec.Internals);
}

bool ReadField(WireReader& r, const WireField& f, TireProfile& rec) {
    switch (f.number) {
    case 1: return r.ReadInt32(f, rec.TargetTireFactoryID);
    case 2: return r.ReadFloat(f, rec._fTireWear);
    case 3: return ReadMessageInto(r, f, rec.Internals);
    default: return r.Skip(f);
    }
}

// Internals is field 2 here and field 3 in TireProfile.
template <class Out>
void WriteFields(Out& out, const SkinProfile& rec) {
    out.Int32(1, rec.TargetSkinFactoryID);
    WriteOptionalMessage(out, 2, rec.Internals);
    // PrepareForDecode does not reset burnValue, so leaving it out at 0 relies on the constructor
    // setting 0.
    WriteFloatUnless(out, 3, rec.burnValue);
}

bool ReadField(WireReader& r, const WireField& f, SkinProfile& rec) {
    switch (f.number) {
    case 1: return r.ReadInt32(f, rec.TargetSkinFactoryID);
    case 2: return ReadMessageInto(r, f, rec.Internals);
    case 3: return r.ReadFloat(f, rec.burnValue);
    default: return r.Skip(f);
    }
}

template <class Out>
void WriteFields(Out& out, const AlloyProfile& rec) {
    out.Int32(1, rec.TargetAlloyFactoryID);
    WriteOptionalMessage(out, 2, rec.Internals);
}

bool ReadField(WireReader& r, const WireField& f, AlloyProfile& rec) {
    switch (f.number) {
    case 1: return r.ReadInt32(f, rec.TargetAlloyFactoryID);
    case 2: return ReadMessageInto(r, f, rec.Internals);
    default: return r.Skip(f);
    }
}

// Every value is always written, so the message has a fixed size.
template <class Out>
void WriteFields(Out& out, const CarProfileTuneData& rec) {
    out.Float(1, rec.SuspensionHeight);
    out.Float(2, rec.SuspensionFeel);
    out.Float(3, rec.Camber);
    out.Float(4, rec.BrakeTorque);
    out.Bool(5, rec.RevLimiter);
    out.Float(6, rec.DifLock);
    out.Float(7, rec.FrontTyrePressure);
    out.Float(8, rec.RearTyrePressure);
    out.Float(9, rec.FrontWeightPercentage);
    out.Float(10, rec.UpWeightPercentage);
    out.Float(11, rec.GearRatio);
    out.Float(12, rec.Tubbing);
    out.Bool(13, rec.ManualTransmission);
}

// An absent field keeps the value the record already held, which in a newly made record is the
// constructor's. Fields 5 and 13 are bools among floats, so the read call must keep matching the
// type written under that number.
bool ReadField(WireReader& r, const WireField& f, CarProfileTuneData& rec) {
    switch (f.number) {
    case 1: return r.ReadFloat(f, rec.SuspensionHeight);
    case 2: return r.ReadFloat(f, rec.SuspensionFeel);
    case 3: return r.ReadFloat(f, rec.Camber);
    case 4: return r.ReadFloat(f, rec.BrakeTorque);
    case 5: return r.ReadBool(f, rec.RevLimiter);
    case 6: return r.ReadFloat(f, rec.DifLock);
    case 7: return r.ReadFloat(f, rec.FrontTyrePressure);
    case 8: return r.ReadFloat(f, rec.RearTyrePressure);
    case 9: return r.ReadFloat(f, rec.FrontWeightPercentage);
    case 10: return r.ReadFloat(f, rec.UpWeightPercentage);
    case 11: return r.ReadFloat(f, rec.GearRatio);
    case 12: return r.ReadFloat(f, rec.Tubbing);
    case 13: return r.ReadBool(f, rec.ManualTransmission);
    default: return r.Skip(f);
    }
}

// The header only declares the writer templates, so calls from other sources link against these
// instantiations. A new record type needs a line here, below its definition, or its writer is an
// unresolved symbol. The readers are plain functions and need none.
PROFILE_WIRE_INSTANTIATE(HSBColor)
PROFILE_WIRE_INSTANTIATE(ColorProfile)
PROFILE_WIRE_INSTANTIATE(EngineProfile)
PROFILE_WIRE_INSTANTIATE(TireProfileInternal)
PROFILE_WIRE_INSTANTIATE(SkinProfileInternal)
PROFILE_WIRE_INSTANTIATE(AlloyProfileInternal)
PROFILE_WIRE_INSTANTIATE(TireProfile)
PROFILE_WIRE_INSTANTIATE(SkinProfile)
PROFILE_WIRE_INSTANTIATE(AlloyProfile)
PROFILE_WIRE_INSTANTIATE(CarProfileTuneData)

} // namespace ProfileWire
