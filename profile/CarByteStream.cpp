// The car byte stream and the plate byte record: one car, or one plate, as head-to-head creation
// data and replay headers carry them.
#include <cmath>
#include <stdexcept>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/IOExtensions.h"
#include "platform/engine/Log.h"
#include "platform/math/Scalar.h"
#include "profile/CarProfile.h"
#include "profile/PlayerPlateStorage.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileServices.h"

using Platform::Log;

namespace {

// The failure of one read or write, with the reason for the log.
struct StreamFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns the empty optional of a short read into a StreamFault, so the readers can run straight
// through and handle failure in one catch. The text in what ends up in the log.
template <class T>
T Need(std::optional<T> value, const char* what) {
    if (!value) throw StreamFault(std::string("the stream ends inside ") + what);
    return *value;
}

// Clamps first, so 1.2 gives 255 and the cast cannot overflow. Halves round to even: 0.5 * 255 =
// 127.5 becomes 128.
uint8_t ChannelByte(float channel) { return static_cast<uint8_t>(Platform::RoundHalfEven(Platform::Clamp01(channel) * 255.0f)); }

// Writes three bytes, red, green and blue, from ChannelA alone. The finish is not included;
// callers that need it write it as a separate int32 straight after.
void WriteColour(BinaryWriter& w, const ColorProfile& colour) {
    float r = 0, g = 0, b = 0;
    colour.ChannelA.ToRGB(r, g, b);
    w.WriteByte(ChannelByte(r));
    w.WriteByte(ChannelByte(g));
    w.WriteByte(ChannelByte(b));
}

ColorProfile ReadColour(BinaryReader& r, const char* what) {
    // One statement per channel fixes the read order, which function arguments would not
    // guarantee. A byte of 128 comes back as about 0.502, so a colour survives the trip only to
    // the nearest 1/255.
    const float red = Need(r.ReadByte(), what) / 255.0f;
    const float green = Need(r.ReadByte(), what) / 255.0f;
    const float blue = Need(r.ReadByte(), what) / 255.0f;
    ColorProfile colour;
    colour.ChannelA = HSBColor::FromRGB(red, green, blue, 1.0f);
    return colour;
}

FinishType ReadFinish(BinaryReader& r, const char* what) {
    const int32_t finish = Need(r.ReadInt32(), what);
    // Checked before the cast so that a number from the stream outside 0 to 2 never becomes a
    // FinishType.
    if (finish < 0 || finish > 2) throw StreamFault(std::string("finish ") + std::to_string(finish) + " in " + what);
    return static_cast<FinishType>(finish);
}

// Passes a colour through or throws when it is null, so callers can dereference the result
// directly.
std::shared_ptr<ColorProfile> Colour(std::shared_ptr<ColorProfile> colour, const char* what) {
    if (!colour) throw StreamFault(std::string("no colour for ") + what);
    return colour;
}

// A length-prefixed record: the length must be within the bytes left and the record's limit.
std::span<const uint8_t> ReadRecord(BinaryReader& r, size_t maximum, const char* what) {
    const int32_t length = Need(r.ReadInt32(), what);
    // Must precede the casts below: as a size_t, -1 would turn into a huge number. A length of 40
    // with 12 bytes left then fails as a stream that ends early, and a length that fits is still
    // held to the record's maximum.
    if (length < 0) throw StreamFault(std::string("negative length of ") + what);
    if (static_cast<size_t>(length) > r.Remaining()) throw StreamFault(std::string("the stream ends inside ") + what);
    if (static_cast<size_t>(length) > maximum)
        throw StreamFault(std::string(what) + " of " + std::to_string(length) + " bytes is over " + std::to_string(maximum));
    return Need(r.ReadBytes(static_cast<size_t>(length)), what);
}

} // namespace

// Writes the sections in exactly the order GetCarProfileFromStream reads them; there are no tags,
// so a change here needs the same change there. Any missing part throws, and the half-written
// buffer is dropped in favour of nullopt. The call is not purely a read: it may fill in the car's
// rear rim id.
std::optional<std::vector<uint8_t>> CarProfile::GetByteStreamProfile() {
    Log::Info("[CarProfile]serializing car");
    try {
        BinaryWriter w;
        if (!IOExtensions::WriteStringCompressed(w, _strGivenCarName.value_or("")))
            throw StreamFault("the given name cannot be written");
        w.WriteSingle(_fCarReputation);
        // The reader takes these five ids by position: car, skin, front rim, tyre, engine.
        for (int32_t id : {TargetCarFactoryID, EquippedSkinFactoryID, EquippedAlloyFactoryID, EquippedTireFactoryID,
                           EquippedEngineFactoryID})
            w.WriteInt32(id);
        auto tyre = GetActiveTireProfile();
        if (!tyre) throw StreamFault("the fitted tyre is not owned");
        // The tyre colour carries no finish, unlike the rims and the skin.
        WriteColour(w, *Colour(tyre->GetColorProfile(), "the tyre"));

        // Two cases end in the same fault below: no entry for the id, and an entry holding a null
        // pointer.
        auto front = AlloyProfiles.count(EquippedAlloyFactoryID) ? AlloyProfiles.at(EquippedAlloyFactoryID) : nullptr;
        if (!front) throw StreamFault("the front rim is not owned");
        auto frontColour = Colour(front->GetColorProfile(), "the front rim");
        WriteColour(w, *frontColour);
        w.WriteInt32(static_cast<int32_t>(frontColour->Finish));
        // An unset rear rim takes the front rim's id, and this is stored on the car as well as in
        // the stream. With front 12 and no rear, both are 12 from here on and the rear colour
        // comes from the same profile.
        if (EquippedRearAlloyFactoryID == IntIDs::NULL_ID) EquippedRearAlloyFactoryID = EquippedAlloyFactoryID;
        w.WriteInt32(EquippedRearAlloyFactoryID);
        auto rear = AlloyProfiles.count(EquippedRearAlloyFactoryID) ? AlloyProfiles.at(EquippedRearAlloyFactoryID) : nullptr;
        if (!rear) throw StreamFault("the rear rim is not owned");
        auto rearColour = Colour(rear->GetColorProfile(), "the rear rim");
        WriteColour(w, *rearColour);
        w.WriteInt32(static_cast<int32_t>(rearColour->Finish));

        if (!TuneData) throw StreamFault("the car has no tune data");
        const std::vector<uint8_t> tune = TuneData->Serialize();
        // The size prefix lets ReadRecord cut out the record and check it before parsing it.
        w.WriteInt32(static_cast<int32_t>(tune.size()));
        w.WriteBytes(tune);

        const auto& live = ProfileSave::Live();
        // The plate is looked up by CustomPlateID in the live save, not on the car. No save, no
        // plate storage, an unknown id or a plate lacking a colour all end in the fault below.
        auto plate = live && live->PlayerPlates ? live->PlayerPlates->GetPlate(CustomPlateID) : nullptr;
        auto plateBytes = plate ? plate->Serialize() : std::nullopt;
        if (!plateBytes) throw StreamFault("the plate cannot be written");
        w.WriteInt32(static_cast<int32_t>(plateBytes->size()));
        w.WriteBytes(*plateBytes);

        std::shared_ptr<ColorProfile> skinColour;
        // A multiplayer skin takes precedence over the fitted one. If it has no Internals the
        // colour stays null and Colour throws; there is no fall back to the owned skin.
        if (MultiplayerSkinProfile) skinColour = MultiplayerSkinProfile->Internals ? MultiplayerSkinProfile->Internals->ColorProfile : nullptr;
        else if (auto skin = SkinProfiles.count(EquippedSkinFactoryID) ? SkinProfiles.at(EquippedSkinFactoryID) : nullptr)
            skinColour = skin->GetColorProfile();
        else throw StreamFault("the fitted skin is not owned");
        skinColour = Colour(skinColour, "the skin");
        WriteColour(w, *skinColour);
        w.WriteInt32(static_cast<int32_t>(skinColour->Finish));
        w.WriteSingle(GetBurnValue());

        auto engine = EngineProfiles.count(EquippedEngineFactoryID) ? EngineProfiles.at(EquippedEngineFactoryID) : nullptr;
        if (!engine) throw StreamFault("the fitted engine is not owned");
        // Upgrade level and tyre wear close the stream, in this order.
        w.WriteSingle(engine->_fUpgradeLevel);
        w.WriteSingle(tyre->_fTireWear);
        Log::Info("[CarProfile] serialise success");
        return w.Take();
    } catch (const StreamFault& fault) {
        Log::Error(std::string("[CarProfile] error serializing the car ") + fault.what());
        return std::nullopt;
    }
}

// Rebuilds a car from the stream. The name, reputation and five ids are required; each later
// section is read only if bytes remain, so a shorter stream may stop at a section boundary, while
// one that stops inside a section throws. On a fault the result is one of the player's own cars,
// or null if there is none, so a non-null result does not prove that the bytes were good. The same
// pointer goes to out when given.
std::shared_ptr<CarProfile> CarProfile::GetCarProfileFromStream(std::span<const uint8_t> bytes, std::shared_ptr<CarProfile>* out) {
    const std::string input = bytes.empty() ? std::string() : std::string("bytes");
    Log::Info("[CarProfile] getting a car from profile " + input);
    // Declared outside the try so that the catch can still look for a car with this chassis.
    int32_t chassis = IntIDs::NULL_ID;
    std::shared_ptr<CarProfile> car;
    try {
        if (bytes.empty()) throw StreamFault("no bytes");
        const ProfileCatalogue& cat = ProfileServices::Catalogue();
        BinaryReader r(bytes);
        car = std::make_shared<CarProfile>();
        car->_strGivenCarName = Need(IOExtensions::ReadStringCompressed(r), "the name");
        car->_fCarReputation = Need(r.ReadSingle(), "the head");
        // A fault before this point leaves chassis at NULL_ID, which rules out the match by
        // chassis below.
        chassis = car->TargetCarFactoryID = Need(r.ReadInt32(), "the head");
        car->EquippedSkinFactoryID = Need(r.ReadInt32(), "the head");
        car->EquippedAlloyFactoryID = Need(r.ReadInt32(), "the head");
        car->EquippedTireFactoryID = Need(r.ReadInt32(), "the head");
        car->EquippedEngineFactoryID = Need(r.ReadInt32(), "the head");

        auto tyre = std::make_shared<TireProfile>();
        tyre->TargetTireFactoryID = car->EquippedTireFactoryID;
        if (!r.AtEnd()) tyre->SetColorProfile(std::make_shared<ColorProfile>(ReadColour(r, "the tyre colour")), true);
        // The profile is added even when the stream held no tyre colour. The map shares the
        // pointer, so the wear set near the end reaches the car too.
        car->TireProfiles[tyre->TargetTireFactoryID] = tyre;

        // AddSkin takes a name, so the id has to be known to the catalogue; an unknown one fails
        // the whole car.
        auto skinName = cat.IdToName(FactoryType::Skin, car->EquippedSkinFactoryID);
        if (!skinName) throw StreamFault("skin id " + std::to_string(car->EquippedSkinFactoryID) + " is not in the skin factory");
        car->AddSkin(*skinName);

        std::shared_ptr<ColorProfile> frontColour, rearColour;
        if (!r.AtEnd()) {
            frontColour = std::make_shared<ColorProfile>(ReadColour(r, "the rims"));
            frontColour->Finish = ReadFinish(r, "the rims");
            car->EquippedRearAlloyFactoryID = Need(r.ReadInt32(), "the rims");
            rearColour = std::make_shared<ColorProfile>(ReadColour(r, "the rims"));
            rearColour->Finish = ReadFinish(r, "the rims");
        } else {
            // A stream without rim data gives a car with no separate rear rim, and the front rim
            // takes its colour from the catalogue.
            car->EquippedRearAlloyFactoryID = IntIDs::NULL_ID;
            auto rimName = cat.IdToName(FactoryType::Alloy, car->EquippedAlloyFactoryID);
            const auto* rim = rimName ? cat.Alloy(*rimName) : nullptr;
            if (!rim) throw StreamFault("rim id " + std::to_string(car->EquippedAlloyFactoryID) + " is not in the tyre factory");
            // Cloned so that later changes to this car's rim leave the catalogue's default alone.
            frontColour = rim->DefaultColorProfile ? rim->DefaultColorProfile->Clone() : std::make_shared<ColorProfile>();
        }
        auto frontRim = std::make_shared<AlloyProfile>();
        frontRim->TargetAlloyFactoryID = car->EquippedAlloyFactoryID;
        frontRim->Internals->ColorProfile = frontColour;
        car->AlloyProfiles[frontRim->TargetAlloyFactoryID] = frontRim;
        // The map is keyed by rim id, so when front and rear ids are equal this entry replaces the
        // front one, and the rear colour and finish stand for both.
        if (car->EquippedRearAlloyFactoryID != IntIDs::NULL_ID) {
            auto rearRim = std::make_shared<AlloyProfile>();
            rearRim->TargetAlloyFactoryID = car->EquippedRearAlloyFactoryID;
            rearRim->Internals->ColorProfile = rearColour;
            car->AlloyProfiles[rearRim->TargetAlloyFactoryID] = rearRim;
        }

        Log::Info("[CarProfile] before the tune data");
        if (!r.AtEnd()) car->TuneData = CarProfileTuneData::Deserialize(ReadRecord(r, kMaxStreamTuneRecord, "the tune data"));
        Log::Info("[CarProfile] post the tune data");
        // CustomPlateInfo::Deserialize catches its own faults and returns null, so a plate with
        // bad contents leaves the override empty and the car is still read. A bad length is thrown
        // by ReadRecord and fails the car.
        if (!r.AtEnd()) car->m_overridePlate = CustomPlateInfo::Deserialize(ReadRecord(r, kMaxStreamPlateRecord, "the plate"));
        if (!r.AtEnd()) {
            // The colour goes to MultiplayerSkinProfile, which GetByteStreamProfile prefers, so
            // writing this car again keeps the streamed skin.
            auto colour = std::make_shared<ColorProfile>(ReadColour(r, "the skin"));
            colour->Finish = ReadFinish(r, "the skin");
            auto skin = std::make_shared<SkinProfile>();
            skin->Internals->ColorProfile = colour;
            skin->burnValue = Need(r.ReadSingle(), "the skin");
            car->MultiplayerSkinProfile = skin;
        }
        auto engine = std::make_shared<EngineProfile>();
        engine->TargetEngineFactoryID = car->EquippedEngineFactoryID;
        if (!r.AtEnd()) engine->_fUpgradeLevel = Need(r.ReadSingle(), "the engine level");
        if (!r.AtEnd()) {
            car->EngineProfiles[engine->TargetEngineFactoryID] = engine;
            // The tyre id is checked against the catalogue only when tyre wear follows.
            if (!cat.IdToName(FactoryType::Tire, car->EquippedTireFactoryID))
                throw StreamFault("tyre id " + std::to_string(car->EquippedTireFactoryID) + " is not in the tyre factory");
            const float wear = Need(r.ReadSingle(), "the tyre wear");
            // A peer's NaN is no wear reading; the tyre stays new.
            tyre->_fTireWear = std::isnan(wear) ? 1.0f : Platform::Clamp01(wear);
        }
    } catch (const StreamFault& fault) {
        Log::Error("[CarProfile] CarProfile Dereialized failed (" + input + "): " + fault.what());
        // Drops the partly built car, so no caller sees one with only some sections filled.
        car = nullptr;
        if (const auto& live = ProfileSave::Live()) {
            // Looks first for an owned car of the same chassis, then takes the active car. The
            // match is the save's own object, not a copy, so changing the result changes the
            // player's car.
            for (const auto& own : live->_crpCarProfile)
                if (own && own->TargetCarFactoryID == chassis && chassis != IntIDs::NULL_ID) {
                    car = own;
                    break;
                }
            if (!car) car = live->ActiveCarProfile();
        }
    }
    if (out) *out = car;
    return car;
}

// Fixed order: both ids, both texts, the two text colours, the shape, then the skin and trim
// colours. Returns nullopt if any of the four colours is missing, which GetByteStreamProfile
// treats as a failure of the whole car.
std::optional<std::vector<uint8_t>> CustomPlateInfo::Serialize() const {
    BinaryWriter w;
    w.WriteInt32(ID);
    w.WriteInt32(BaseID);
    w.WriteString(PrimaryText);
    w.WriteString(secondaryText);
    for (const auto* colour : {&PrimaryTextColour, &SecondaryTextColour}) {
        if (!*colour) return std::nullopt;
        WriteColour(w, **colour);
    }
    w.WriteInt32(ShapeID);
    for (const auto* colour : {&SkinColour, &TrimColour}) {
        if (!*colour) return std::nullopt;
        WriteColour(w, **colour);
    }
    return w.Take();
}

// Mirrors Serialize field by field. A record that ends early is logged and gives null instead of a
// partly filled plate; bytes after the trim colour are ignored.
std::shared_ptr<CustomPlateInfo> CustomPlateInfo::Deserialize(std::span<const uint8_t> bytes) {
    try {
        BinaryReader r(bytes);
        auto plate = std::make_shared<CustomPlateInfo>();
        plate->ID = Need(r.ReadInt32(), "the plate");
        plate->BaseID = Need(r.ReadInt32(), "the plate");
        plate->PrimaryText = Need(r.ReadString(), "the plate's first text");
        plate->secondaryText = Need(r.ReadString(), "the plate's second text");
        plate->PrimaryTextColour = std::make_shared<ColorProfile>(ReadColour(r, "the plate"));
        plate->SecondaryTextColour = std::make_shared<ColorProfile>(ReadColour(r, "the plate"));
        plate->ShapeID = Need(r.ReadInt32(), "the plate");
        plate->SkinColour = std::make_shared<ColorProfile>(ReadColour(r, "the plate"));
        plate->TrimColour = std::make_shared<ColorProfile>(ReadColour(r, "the plate"));
        return plate;
    } catch (const StreamFault& fault) {
        Log::Error(std::string("[CustomPlateInfo] deserialize failed with ") + fault.what());
        return nullptr;
    }
}
