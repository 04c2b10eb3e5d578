#pragma once

// Writers and readers of the profile's messages, one set per record type. Writers emit the
// fields of a message (the caller frames it); a field reader applies one field to a record and
// skips numbers it does not know. Only the codec's own sources include this header.

#include <memory>
#include <type_traits>
#include <typeinfo>

#include "profile/PlayerProfile.h"
#include "profile/wire/WireDate.h"
#include "profile/wire/WireReader.h"
#include "profile/wire/WireWriter.h"

namespace ProfileWire {

#define PROFILE_WIRE_MESSAGE(T, NAME)                                                                    \
    inline const char* NameOf(const T&) { return NAME; }                                              \
    template <class Out>                                                                              \
    void WriteFields(Out& out, const T& rec);                                                         \
    bool ReadField(WireReader& r, const WireField& f, T& rec);

PROFILE_WIRE_MESSAGE(HSBColor, "HSBColor")
PROFILE_WIRE_MESSAGE(ColorProfile, "ColorProfile")
PROFILE_WIRE_MESSAGE(EngineProfile, "EngineProfile")
PROFILE_WIRE_MESSAGE(TireProfile, "TireProfile")
PROFILE_WIRE_MESSAGE(TireProfileInternal, "TireProfileInternal")
PROFILE_WIRE_MESSAGE(SkinProfile, "SkinProfile")
PROFILE_WIRE_MESSAGE(SkinProfileInternal, "SkinProfileInternal")
PROFILE_WIRE_MESSAGE(AlloyProfile, "AlloyProfile")
PROFILE_WIRE_MESSAGE(AlloyProfileInternal, "AlloyProfileInternal")
PROFILE_WIRE_MESSAGE(CarProfileTuneData, "CarProfileTuneData")
PROFILE_WIRE_MESSAGE(CarProfile, "CarProfile")
PROFILE_WIRE_MESSAGE(WorkReceipt, "WorkReceipt")
PROFILE_WIRE_MESSAGE(Voucher, "Voucher")
PROFILE_WIRE_MESSAGE(VoucherManager, "VoucherManager")
PROFILE_WIRE_MESSAGE(LastRacePrizeInfo, "LastRacePrizeInfo")
PROFILE_WIRE_MESSAGE(LastRewardPointsInfo, "LastRewardPointsInfo")
PROFILE_WIRE_MESSAGE(LevelSaveManager, "LevelSaveManager")
PROFILE_WIRE_MESSAGE(LevelSaveEntry, "LevelSaveEntry")
PROFILE_WIRE_MESSAGE(FreestyleStatTracker, "FreestyleStatTracker")
PROFILE_WIRE_MESSAGE(FreestyleStatTrackerInternal, "FreestyleStatTrackerInternal")
PROFILE_WIRE_MESSAGE(PortInfo, "PortInfo")
PROFILE_WIRE_MESSAGE(ProfileSaveInternal, "ProfileSaveInternal")
PROFILE_WIRE_MESSAGE(CustomPlateInfo, "CustomPlateInfo")
PROFILE_WIRE_MESSAGE(PlayerPlateStorage, "PlayerPlateStorage")
PROFILE_WIRE_MESSAGE(ProfileSave, "ProfileSave")

#undef PROFILE_WIRE_MESSAGE

// Records with subclasses: the writer starts with the nesting field of the record's class; the
// reader makes the record of the class its first nesting field names.
inline const char* NameOf(const WorkItem&) { return "WorkItem"; }
inline const char* NameOf(const ActionDescription&) { return "ActionDescription"; }
inline const char* NameOf(const LevelSaveDataItem&) { return "LevelSaveDataItem"; }
template <class Out>
void WriteFields(Out& out, const WorkItem& rec);
template <class Out>
void WriteFields(Out& out, const ActionDescription& rec);
template <class Out>
void WriteFields(Out& out, const LevelSaveDataItem& rec);
bool ReadMessageInto(WireReader& r, const WireField& f, std::shared_ptr<WorkItem>& rec);
bool ReadMessageInto(WireReader& r, const WireField& f, std::shared_ptr<ActionDescription>& rec);
bool ReadMessageInto(WireReader& r, const WireField& f, std::shared_ptr<LevelSaveDataItem>& rec);

// A record that a decode makes starts from its constructor, with every scalar that has an
// omitted value set to it, so that an absent field always reads as its omitted value.
inline void PrepareForDecode(HSBColor&) {}
inline void PrepareForDecode(ColorProfile&) {}
inline void PrepareForDecode(EngineProfile&) {}
inline void PrepareForDecode(TireProfile& rec) { rec._fTireWear = 0.0f; }
inline void PrepareForDecode(TireProfileInternal&) {}
inline void PrepareForDecode(SkinProfile&) {}
inline void PrepareForDecode(SkinProfileInternal&) {}
inline void PrepareForDecode(AlloyProfile&) {}
inline void PrepareForDecode(AlloyProfileInternal&) {}
inline void PrepareForDecode(CarProfileTuneData&) {}
inline void PrepareForDecode(CarProfile&) {}
inline void PrepareForDecode(WorkReceipt&) {}
inline void PrepareForDecode(Voucher& rec) { rec.DiscountPercentage = 0.0f; }
inline void PrepareForDecode(VoucherManager&) {}
inline void PrepareForDecode(LastRacePrizeInfo&) {}
inline void PrepareForDecode(LastRewardPointsInfo&) {}
inline void PrepareForDecode(LevelSaveManager&) {}
inline void PrepareForDecode(LevelSaveEntry&) {}
inline void PrepareForDecode(FreestyleStatTrackerInternal& rec) { rec.PlayerHistoryLength = 0; }
inline void PrepareForDecode(FreestyleStatTracker& rec) {
    if (rec.Internals) PrepareForDecode(*rec.Internals);
}
inline void PrepareForDecode(PortInfo&) {}
inline void PrepareForDecode(ProfileSaveInternal&) {}
inline void PrepareForDecode(CustomPlateInfo& rec) {
    rec.AppliedCarID = 0;
    rec.BaseID = 0;
    rec.ShapeID = 0;
}
inline void PrepareForDecode(PlayerPlateStorage&) {}
void PrepareForDecode(ProfileSave& rec);

template <class T>
std::shared_ptr<T> MakeForDecode() {
    auto rec = std::make_shared<T>();
    PrepareForDecode(*rec);
    return rec;
}

// ---- what a decode builds (WireLimits) ----

// The estimate charged for one record: the object with its shared control block.
template <class T>
inline constexpr size_t kRecordBytes = sizeof(T) + 32;
// A node of a set or map, or a slot of a list (its growth included).
inline constexpr size_t kNodeBytes = 64;

// The kind a repeated record counts as.
template <class T>
constexpr Built BuiltAs() {
    if constexpr (std::is_same_v<T, CarProfile>) return Built::Car;
    else if constexpr (std::is_same_v<T, EngineProfile> || std::is_same_v<T, TireProfile> ||
                       std::is_same_v<T, AlloyProfile> || std::is_same_v<T, SkinProfile>)
        return Built::Part;
    else if constexpr (std::is_same_v<T, WorkItem>) return Built::WorkItem;
    else if constexpr (std::is_same_v<T, WorkReceipt>) return Built::Receipt;
    else if constexpr (std::is_same_v<T, LevelSaveEntry> || std::is_same_v<T, LevelSaveDataItem>)
        return Built::Statistic;
    else return Built::Entry;
}

// A record made for the decode, its bytes charged first; none over the budget.
template <class Made, class Held>
bool MakeCharged(WireReader& r, std::shared_ptr<Held>& rec) {
    if (!r.Charge(kRecordBytes<Made>)) return false;
    rec = std::make_shared<Made>();
    return true;
}

// The record as class T, or none: an exact class match costs one comparison, anything else
// takes the full cast.
template <class T, class Base>
const T* As(const Base* rec) {
    if (rec && typeid(*rec) == typeid(T)) return static_cast<const T*>(rec);
    return dynamic_cast<const T*>(rec);
}
template <class T, class Base>
T* As(Base* rec) {
    if (rec && typeid(*rec) == typeid(T)) return static_cast<T*>(rec);
    return dynamic_cast<T*>(rec);
}

// ---- shared writing helpers ----

template <class Out, class T>
void WriteMessage(Out& out, uint32_t field, const T& rec) {
    out.Message(field, NameOf(rec), [&] { WriteFields(out, rec); });
}

template <class Out, class T>
void WriteOptionalMessage(Out& out, uint32_t field, const std::shared_ptr<T>& rec) {
    if (rec) WriteMessage(out, field, *rec);
}

// One field per element; a missing element cannot be written.
template <class Out, class T>
void WriteRepeatedMessage(Out& out, uint32_t field, const std::vector<std::shared_ptr<T>>& list,
                          const char* member) {
    for (const auto& rec : list) {
        if (!rec) {
            out.Fail(std::string("a null entry in ") + member + " cannot be written");
            return;
        }
        WriteMessage(out, field, *rec);
    }
}

// One entry message per pair: the key always, the value when there is one.
template <class Out, class T>
void WriteMap(Out& out, uint32_t field, const std::map<int32_t, std::shared_ptr<T>>& map) {
    for (const auto& entry : map) {
        out.Message(field, "MapEntry", [&] {
            out.Int32(1, entry.first);
            WriteOptionalMessage(out, 2, entry.second);
        });
    }
}

template <class Out>
void WriteFloats(Out& out, uint32_t field, const std::vector<float>& list) {
    for (float v : list) out.Float(field, v);
}

template <class Out>
void WriteDate(Out& out, uint32_t field, DateTime date) {
    const WireDate w = ToWireDate(date);
    out.Message(field, "DateTime", [&] {
        if (w.value != 0) out.SInt64(1, w.value);
        if (w.scale != DateScale::Days) out.Int32(2, static_cast<int32_t>(w.scale));
    });
}

// Scalars left out at their omitted value; -0.0 counts as 0.0 and a NaN is written.
template <class Out>
void WriteFloatUnless(Out& out, uint32_t field, float v, float omitted = 0.0f) {
    if (v != omitted) out.Float(field, v);
}
template <class Out>
void WriteInt32Unless0(Out& out, uint32_t field, int32_t v) {
    if (v != 0) out.Int32(field, v);
}
template <class Out>
void WriteBoolIfSet(Out& out, uint32_t field, bool v) {
    if (v) out.Bool(field, true);
}
template <class Out, class E>
void WriteEnumUnless0(Out& out, uint32_t field, E v, int32_t max, const char* enumName) {
    const auto n = static_cast<int32_t>(v);
    if (n < 0 || n > max) {
        out.Fail(std::to_string(n) + " is not a value of " + enumName);
        return;
    }
    if (n != 0) out.Int32(field, n);
}
template <class Out>
void WriteOptionalString(Out& out, uint32_t field, const std::optional<std::string>& s) {
    if (s) out.String(field, *s);
}

// ---- shared reading helpers ----

template <class T>
bool ReadMessageInto(WireReader& r, const WireField& f, T& rec) {
    return r.ReadMessage(f, NameOf(rec), [&](const WireField& g) { return ReadField(r, g, rec); });
}

// Into the member's record, made when there is none; a repeat merges into the same record.
template <class T>
bool ReadMessageInto(WireReader& r, const WireField& f, std::shared_ptr<T>& member) {
    if (!member) {
        if (!r.Charge(kRecordBytes<T>)) return false;
        member = MakeForDecode<T>();
    }
    return ReadMessageInto(r, f, *member);
}

template <class T>
bool ReadAppend(WireReader& r, const WireField& f, std::vector<std::shared_ptr<T>>& list) {
    if (!r.Build(BuiltAs<T>(), 1, kNodeBytes)) return false;
    std::shared_ptr<T> rec;
    if (!ReadMessageInto(r, f, rec)) return false;
    list.push_back(std::move(rec));
    return true;
}

template <class T>
bool ReadMapEntry(WireReader& r, const WireField& f, std::map<int32_t, std::shared_ptr<T>>& map,
                  const char* member) {
    if (!r.Build(BuiltAs<T>(), 1, kNodeBytes)) return false;
    int32_t key = 0;
    std::shared_ptr<T> value;
    const bool read = r.ReadMessage(f, "MapEntry", [&](const WireField& g) {
        switch (g.number) {
        case 1: return r.ReadInt32(g, key);
        case 2: return ReadMessageInto(r, g, value);
        default: return r.Skip(g);
        }
    });
    if (!read) return false;
    if (!map.emplace(key, std::move(value)).second)
        return r.Fail("key " + std::to_string(key) + " repeats in " + member);
    return true;
}

inline bool ReadOptionalString(WireReader& r, const WireField& f, std::optional<std::string>& s) {
    if (!s) s.emplace();
    return r.ReadString(f, *s);
}

inline bool ReadStringList(WireReader& r, const WireField& f, std::vector<std::string>& list) {
    if (!r.Build(Built::Entry, 1, kNodeBytes)) return false;
    list.emplace_back();
    return r.ReadString(f, list.back());
}

// Each source defines its writers as templates and instantiates them for the writer.
#define PROFILE_WIRE_INSTANTIATE(T) template void WriteFields<WireWriter>(WireWriter&, const T&);

} // namespace ProfileWire
