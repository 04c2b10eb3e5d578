/*
 * Describes the parts fitted to a car (engine, tyres, skin, rims) by catalogue id and gives them
 * names and colours. Names are translated through the catalogue on each call, and setting an
 * unknown name keeps the old id. A part's colour is its own if it has one, otherwise the catalogue
 * default, which is copied into the part when the player may paint it. Reading a colour can
 * therefore change the part, and the tyre and skin setters use that to find out whether painting
 * is allowed.
 */
#include "profile/PartProfiles.h"

#include "platform/engine/Log.h"
#include "profile/ProfileServices.h"
#include "profile/RecordEquality.h"

using Platform::Log;

namespace {

const ProfileCatalogue& Cat() { return ProfileServices::Catalogue(); }

// Writes the id only when the name is found, so a failed call leaves the part as it was. The last
// argument is used just for the log text.
bool SetByName(FactoryType factory, std::string_view name, int32_t& id, const char* what) {
    if (auto found = Cat().NameToId(factory, name)) {
        id = *found;
        return true;
    }
    Log::Error(std::string("[PartProfiles] unknown ") + what + " name: " + std::string(name));
    return false;
}

// Null means the part has no colour of its own, and the copy must keep that state.
std::shared_ptr<ColorProfile> CloneOrNull(const std::shared_ptr<ColorProfile>& colour) {
    return colour ? colour->Clone() : nullptr;
}

// Own colour, else the asset's default (copied in as the own colour when the player may paint it).
template <class Internal>
std::shared_ptr<ColorProfile> ColourOf(Internal& internals, const ProfileCatalogue::PaintData* asset,
                                       const char* what) {
    // Comes first, so a part with its own colour needs no catalogue asset at all.
    if (internals.ColorProfile) return internals.ColorProfile;
    // An asset that could not be resolved is logged and gives null, so callers of the colour
    // getters must expect null.
    if (!asset) {
        Log::Error(std::string("[PartProfiles] no catalogue asset for the colour of this ") + what);
        return nullptr;
    }
    if (asset->UserDefinableColor && asset->DefaultColorProfile) {
        // A clone, because handing out the catalogue's object would let painting one part change
        // the default for the others.
        internals.ColorProfile = asset->DefaultColorProfile->Clone();
        return internals.ColorProfile;
    }
    // This is the catalogue's own object, not a copy, so callers should treat it as read-only. It
    // is null if the asset has no default colour.
    return asset->DefaultColorProfile;
}

} // namespace

// ---- EngineProfile ----

EngineProfile::EngineProfile(std::string_view engineName, float upgradeLevel, bool blown)
    : _fUpgradeLevel(upgradeLevel), _bIsEngineBlown(blown) {
    // A constructor cannot return the failure: with an unknown name the id keeps its initial value
    // and only the log tells.
    Set_strEngineName(engineName);
}

// Gives no value for an id the factory does not list, unlike the skin and rim versions, which
// return an empty string.
std::optional<std::string> EngineProfile::_strEngineName() const {
    return Cat().IdToName(FactoryType::Engine, TargetEngineFactoryID);
}

bool EngineProfile::Set_strEngineName(std::string_view name) {
    return SetByName(FactoryType::Engine, name, TargetEngineFactoryID, "engine");
}

std::shared_ptr<EngineProfile> EngineProfile::Clone() const {
    // The id is copied as it is: an engine the factory no longer lists keeps its entry.
    auto copy = std::make_shared<EngineProfile>();
    copy->TargetEngineFactoryID = TargetEngineFactoryID;
    copy->_fUpgradeLevel = _fUpgradeLevel;
    copy->_bIsEngineBlown = _bIsEngineBlown;
    return copy;
}

// ---- TireProfile ----

bool operator==(const TireProfileInternal& a, const TireProfileInternal& b) {
    return SameRecord(a.ColorProfile, b.ColorProfile);
}

std::optional<std::string> TireProfile::_strTireName() const {
    return Cat().IdToName(FactoryType::Tire, TargetTireFactoryID);
}

bool TireProfile::Set_strTireName(std::string_view name) {
    return SetByName(FactoryType::Tire, name, TargetTireFactoryID, "tyre");
}

// May write despite being a getter: it creates a missing Internals and, for a paintable tyre,
// stores a copy of the default as the tyre's own colour.
std::shared_ptr<ColorProfile> TireProfile::GetColorProfile() {
    if (!Internals) Internals = std::make_shared<TireProfileInternal>();
    const auto name = _strTireName();
    return ColourOf(*Internals, name ? Cat().Rubber(*name) : nullptr, "tyre");
}

void TireProfile::SetColorProfile(std::shared_ptr<ColorProfile> colour, bool skipCheck) {
    if (!Internals) Internals = std::make_shared<TireProfileInternal>();
    // Only a paintable tyre carries its own colour after the lookup.
    if (skipCheck || (GetColorProfile() && Internals->ColorProfile)) Internals->ColorProfile = std::move(colour);
}

std::shared_ptr<TireProfile> TireProfile::Clone() const {
    auto copy = std::make_shared<TireProfile>();
    copy->TargetTireFactoryID = TargetTireFactoryID;
    copy->_fTireWear = _fTireWear;
    // The colour is cloned, not shared, so repainting the copy leaves this tyre unchanged. The new
    // tyre's Internals is written through directly and so must exist from construction.
    if (Internals) copy->Internals->ColorProfile = CloneOrNull(Internals->ColorProfile);
    return copy;
}

bool operator==(const TireProfile& a, const TireProfile& b) {
    return a.TargetTireFactoryID == b.TargetTireFactoryID && a._fTireWear == b._fTireWear &&
           SameRecord(a.Internals, b.Internals);
}

// ---- SkinProfile ----

bool operator==(const SkinProfileInternal& a, const SkinProfileInternal& b) {
    return SameRecord(a.ColorProfile, b.ColorProfile);
}

std::string SkinProfile::_strSkinName() const {
    if (auto name = Cat().IdToName(FactoryType::Skin, TargetSkinFactoryID)) return *name;
    // An unknown id is logged on every call, so avoid calling this where a missing skin is
    // expected.
    Log::Error("[SkinProfile] Couldn't find skin with id " + std::to_string(TargetSkinFactoryID));
    return {};
}

bool SkinProfile::Set_strSkinName(std::string_view name) {
    return SetByName(FactoryType::Skin, name, TargetSkinFactoryID, "skin");
}

std::shared_ptr<ColorProfile> SkinProfile::GetColorProfile() {
    if (!Internals) Internals = std::make_shared<SkinProfileInternal>();
    // Returns before the name lookup, so a painted skin whose id is no longer listed keeps its
    // colour and logs no error.
    if (Internals->ColorProfile) return Internals->ColorProfile;
    const std::string name = _strSkinName();
    const auto* asset = name.empty() ? nullptr : Cat().Skin(name);
    // A skin that is not a car asset skin is treated as having no asset: ColourOf then logs an
    // error and returns null.
    if (asset && !asset->IsCarAssetSkin) asset = nullptr;
    return ColourOf(*Internals, asset, "skin");
}

// Has no way to skip the check: if the lookup leaves the skin without its own colour, the new
// colour is dropped without any result to tell the caller.
void SkinProfile::SetColorProfile(std::shared_ptr<ColorProfile> colour) {
    if (!Internals) Internals = std::make_shared<SkinProfileInternal>();
    if (GetColorProfile() && Internals->ColorProfile) Internals->ColorProfile = std::move(colour);
}

std::shared_ptr<SkinProfile> SkinProfile::Clone() const {
    auto copy = std::make_shared<SkinProfile>();
    copy->TargetSkinFactoryID = TargetSkinFactoryID;
    if (Internals) copy->Internals->ColorProfile = CloneOrNull(Internals->ColorProfile);
    return copy;
}

bool operator==(const SkinProfile& a, const SkinProfile& b) {
    return a.TargetSkinFactoryID == b.TargetSkinFactoryID && a.burnValue == b.burnValue &&
           SameRecord(a.Internals, b.Internals);
}

// ---- AlloyProfile ----

bool operator==(const AlloyProfileInternal& a, const AlloyProfileInternal& b) {
    return SameRecord(a.ColorProfile, b.ColorProfile);
}

// An unknown name is logged and leaves the id at its initial value.
AlloyProfile::AlloyProfile(std::string_view alloyName) { Set_strAlloyName(alloyName); }

std::string AlloyProfile::_strAlloyName() const {
    return Cat().IdToName(FactoryType::Tire, TargetAlloyFactoryID).value_or(std::string());
}

bool AlloyProfile::Set_strAlloyName(std::string_view name) {
    return SetByName(FactoryType::Tire, name, TargetAlloyFactoryID, "rim");
}

std::shared_ptr<ColorProfile> AlloyProfile::GetColorProfile() {
    if (!Internals) Internals = std::make_shared<AlloyProfileInternal>();
    if (Internals->ColorProfile) return Internals->ColorProfile;
    const std::string name = _strAlloyName();
    // An unresolved name passes no asset on, so ColourOf logs it and returns null.
    return ColourOf(*Internals, name.empty() ? nullptr : Cat().Alloy(name), "rim");
}

// Unlike tyres and skins, a rim takes any colour without asking whether it is paintable. Null
// clears the own colour, so the next read uses the catalogue default.
void AlloyProfile::SetColorProfile(std::shared_ptr<ColorProfile> colour) {
    if (!Internals) Internals = std::make_shared<AlloyProfileInternal>();
    Internals->ColorProfile = std::move(colour);
}

std::shared_ptr<AlloyProfile> AlloyProfile::Clone() const {
    auto copy = std::make_shared<AlloyProfile>();
    copy->TargetAlloyFactoryID = TargetAlloyFactoryID;
    // A rim without its own colour gives a copy without one, which will look up the default for
    // itself.
    if (Internals) copy->Internals->ColorProfile = CloneOrNull(Internals->ColorProfile);
    return copy;
}

bool operator==(const AlloyProfile& a, const AlloyProfile& b) {
    return a.TargetAlloyFactoryID == b.TargetAlloyFactoryID && SameRecord(a.Internals, b.Internals);
}
