/*
 * Encodes profile records to Protocol Buffers bytes and decodes them again, on top of the per-type
 * WriteFields and ReadField functions. Serialize and Deserialize handle the whole profile by way
 * of the message templates, which pick a strategy through CodecOf. Most records are read straight
 * into an object made beforehand, whereas those with subclasses go through ReadMessageInto, which
 * creates the object once the bytes reveal its class. Writer and reader are local to each call,
 * and their errors come back in the result.
 */
#include "profile/wire/GameDataSerializer.h"

#include "profile/wire/MessageCodecs.h"

using namespace ProfileWire;

namespace {

// Runs body against a new writer and looks at the error state once at the end, so the field
// writers need not report failure themselves. On failure bytes stays empty and a half-written
// message is not passed on.
template <class Body>
EncodeResult Encode(const WireLimits& limits, Body&& body) {
    EncodeResult result;
    WireWriter writer(limits);
    body(writer);
    if (!writer.Ok())
        result.error = writer.Error();
    else
        result.bytes = writer.Bytes();
    return result;
}

template <class T>
DecodeResult<T> Failed(const WireReader& reader) {
    DecodeResult<T> result;
    // DecodeResult shows failure by its missing value; the fallback text makes sure there is a
    // reason too when the reader recorded none.
    result.error = reader.Error().empty() ? "decode failed" : reader.Error();
    result.built = reader.BuiltBytes();
    return result;
}

// A message on its own reads like the root: up to the end of the bytes.
template <class T>
struct Single {
    static EncodeResult Write(const WireLimits& limits, const T& rec) {
        return Encode(limits, [&](auto& out) { WriteFields(out, rec); });
    }
    static DecodeResult<T> Read(const WireLimits& limits, std::span<const uint8_t> bytes) {
        WireReader reader(bytes.data(), bytes.size(), limits);
        auto rec = MakeForDecode<T>();
        // The reader can already be in error after construction, so Ok is tested before any field
        // is read. A failure part-way drops rec with whatever it had received.
        if (!reader.Ok() || !reader.ReadRoot(NameOf(*rec), [&](const WireField& f) { return ReadField(reader, f, *rec); }))
            return Failed<T>(reader);
        return {std::move(rec), {}, reader.BuiltBytes()};
    }
};

// Records with subclasses read their nesting fields through the framed reader, so the bytes are
// taken as the body of one length-delimited field.
template <class T>
struct Polymorphic {
    // No frame is written here: Read adds its own around the bytes, so this output can be passed
    // to it as it is.
    static EncodeResult Write(const WireLimits& limits, const T& rec) {
        return Encode(limits, [&](auto& out) { WriteFields(out, rec); });
    }
    static DecodeResult<T> Read(const WireLimits& limits, std::span<const uint8_t> bytes) {
        // The size is checked against the caller's limit before the copy is made, because the
        // limit used for the framed bytes below is larger.
        if (bytes.size() > limits.maxBytes) return Failed<T>(WireReader(bytes.data(), bytes.size(), limits));
        // Frame: key of field 1 as length-delimited, the length, then the bytes.
        std::vector<uint8_t> framed;
        // 11 is the most the frame can add: one key byte and up to ten bytes for a 64-bit varint
        // length.
        framed.reserve(bytes.size() + 11);
        framed.push_back(0x0A);
        uint64_t n = bytes.size();
        // The length goes out seven bits at a time, lowest first, with the top bit marking that
        // more follow. For 300 bytes it gives 0xAC, then 0x02. The loop body runs at least once,
        // so an empty message still gets its length byte of 0.
        do {
            const uint8_t low = n & 0x7f;
            n >>= 7;
            framed.push_back(n ? (low | 0x80) : low);
        } while (n);
        framed.insert(framed.end(), bytes.begin(), bytes.end());
        WireLimits framedLimits = limits;
        // Widened by the frame's maximum, so that a message of exactly the permitted size is not
        // refused because of its frame.
        framedLimits.maxBytes = limits.maxBytes + 11;
        WireReader reader(framed.data(), framed.size(), framedLimits);
        std::shared_ptr<T> rec;
        // The frame's length covers all the bytes, so there is just one field at this level and
        // its number needs no check.
        const bool read = reader.Ok() && reader.ReadRoot("", [&](const WireField& f) {
            return ReadMessageInto(reader, f, rec);
        });
        if (!read || !rec) return Failed<T>(reader);
        return {std::move(rec), {}, reader.BuiltBytes()};
    }
};

// Single is the default. A record type whose class depends on a nesting field needs a
// specialisation here, placed before the instantiations at the end.
template <class T>
struct CodecOf : Single<T> {};
template <>
struct CodecOf<WorkItem> : Polymorphic<WorkItem> {};
template <>
struct CodecOf<ActionDescription> : Polymorphic<ActionDescription> {};
template <>
struct CodecOf<LevelSaveDataItem> : Polymorphic<LevelSaveDataItem> {};

// The order is significant: GetKeyImpl returns positions in this array and has ranges and base
// positions written in as numbers. Inserting or moving a name means adjusting those as well.
constexpr std::array<std::string_view, 50> kKnownTypes = {
    "CarItemActionDescription", "LoadActionDescription", "LevelGeneralStatistics", "LevelStarUnlockSave",
    "LevelGeneralTimingStatistics", "AlloyPurchaseWorkItem", "TireWorkItem", "SkinPurchaseWorkItem",
    "EnginePurchaseWorkItem", "CarPurchaseWorkItem", "CustomPlateInfo", "PlayerPlateStorage",
    "ActionDescription", "CarProfileTuneData", "ColorProfile", "HSBColor", "LastRacePrizeInfo",
    "LastRewardPointsInfo", "FreestyleStatTrackerInternal", "FreestyleStatTracker", "LevelSaveDataItem",
    "LevelSaveEntry", "LevelSaveManager", "AlloyProfileInternal", "AlloyProfile", "CarProfile", "EngineProfile",
    "ProfileSaveInternal", "PortInfo", "ProfileSave", "SkinProfileInternal", "SkinProfile", "TireProfileInternal",
    "TireProfile", "Voucher", "VoucherManager", "WorkItem", "WorkReceipt", "ActionDescription.ActionType",
    "FinishType", "map entry of int to LevelSaveEntry", "map entry of int to EngineProfile",
    "map entry of int to TireProfile", "map entry of int to AlloyProfile", "map entry of int to SkinProfile",
    "PortInfo.PortProgress", "SteerControlMethod", "AccelControlMethod", "GarageShop", "WorkCategory",
};

} // namespace

EncodeResult GameDataSerializer::Serialize(const ProfileSave& profile) const {
    return SerializeMessage(profile);
}

DecodeResult<ProfileSave> GameDataSerializer::Deserialize(std::span<const uint8_t> bytes) const {
    auto result = DeserializeMessage<ProfileSave>(bytes);
    // Runs after all fields are in place. DeserializeMessage does not make this call on the
    // profile it returns, so callers wanting a finished profile should come through here.
    if (result.value) result.value->OnDeserialized();
    return result;
}

template <class T>
EncodeResult GameDataSerializer::SerializeMessage(const T& record) const {
    return CodecOf<T>::Write(m_limits, record);
}

template <class T>
DecodeResult<T> GameDataSerializer::DeserializeMessage(std::span<const uint8_t> bytes) const {
    return CodecOf<T>::Read(m_limits, bytes);
}

const std::array<std::string_view, 50>& GameDataSerializer::KnownTypes() { return kKnownTypes; }

int32_t GameDataSerializer::GetKeyImpl(std::string_view typeName) {
    // Positions 0 to 9 hold subclasses and are redirected to their base: "TireWorkItem" is found
    // at 6 and gives 36, the position of "WorkItem". Later names give their own position, such as
    // 25 for "CarProfile".
    for (int32_t key = 0; key < static_cast<int32_t>(kKnownTypes.size()); ++key) {
        if (kKnownTypes[key] != typeName) continue;
        if (key <= 1) return 12; // the action subclasses travel inside ActionDescription
        if (key <= 4) return 20; // level items inside LevelSaveDataItem
        if (key <= 9) return 36; // work kinds inside WorkItem
        return key;
    }
    return -1;
}

// The template bodies are visible only in this source file, so a record type without a line below
// compiles for callers but fails to link.
#define PROFILE_WIRE_SINGLE(T)                                                                            \
    template EncodeResult GameDataSerializer::SerializeMessage<T>(const T&) const;                       \
    template DecodeResult<T> GameDataSerializer::DeserializeMessage<T>(std::span<const uint8_t>) const;

PROFILE_WIRE_SINGLE(HSBColor)
PROFILE_WIRE_SINGLE(ColorProfile)
PROFILE_WIRE_SINGLE(EngineProfile)
PROFILE_WIRE_SINGLE(TireProfile)
PROFILE_WIRE_SINGLE(TireProfileInternal)
PROFILE_WIRE_SINGLE(SkinProfile)
PROFILE_WIRE_SINGLE(SkinProfileInternal)
PROFILE_WIRE_SINGLE(AlloyProfile)
PROFILE_WIRE_SINGLE(AlloyProfileInternal)
PROFILE_WIRE_SINGLE(CarProfileTuneData)
PROFILE_WIRE_SINGLE(CarProfile)
PROFILE_WIRE_SINGLE(WorkItem)
PROFILE_WIRE_SINGLE(ActionDescription)
PROFILE_WIRE_SINGLE(WorkReceipt)
PROFILE_WIRE_SINGLE(Voucher)
PROFILE_WIRE_SINGLE(VoucherManager)
PROFILE_WIRE_SINGLE(LastRacePrizeInfo)
PROFILE_WIRE_SINGLE(LastRewardPointsInfo)
PROFILE_WIRE_SINGLE(LevelSaveManager)
PROFILE_WIRE_SINGLE(LevelSaveEntry)
PROFILE_WIRE_SINGLE(LevelSaveDataItem)
PROFILE_WIRE_SINGLE(FreestyleStatTracker)
PROFILE_WIRE_SINGLE(FreestyleStatTrackerInternal)
PROFILE_WIRE_SINGLE(PortInfo)
PROFILE_WIRE_SINGLE(ProfileSaveInternal)
PROFILE_WIRE_SINGLE(CustomPlateInfo)
PROFILE_WIRE_SINGLE(PlayerPlateStorage)
PROFILE_WIRE_SINGLE(ProfileSave)
