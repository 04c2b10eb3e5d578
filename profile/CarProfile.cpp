/*
 * Keeps one car's fitted part ids beside maps of the parts it owns, and works out the car's
 * statistics from the shared catalogue. Name setters turn a name into a factory id and getters
 * turn it back. Fitting and owning are separate steps: setting a fitted name adds no record, so
 * code that fits a new part must also add it, as SetDefaultTaxiValues does. Upgrade level, blown
 * state, tyre wear and burn live in the owned records, while base figures come from the catalogue
 * through Lookup and FittedRubber. Changes to the work list are reported to WorkManager.
 */
#include "profile/CarProfile.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/math/Scalar.h"
#include "profile/PlayerPlateStorage.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileServices.h"
#include "profile/RecordEquality.h"
#include "profile/WorkItem.h"
#include "profile/WorkManager.h"

using Platform::Log;

namespace {

constexpr const char* kTag = "[CarProfile] ";
constexpr const char* kRetreads = "01_ReTread";

const ProfileCatalogue& Cat() { return ProfileServices::Catalogue(); }

void Error(const std::string& text) { Log::Error(kTag + text); }

std::optional<std::string> NameOf(FactoryType factory, int32_t id) { return Cat().IdToName(factory, id); }

// Writes id only after the name resolves, so a failed setter keeps the part that was fitted
// before. The what argument is just the word used in the log line.
bool SetId(FactoryType factory, std::string_view name, int32_t& id, const char* what) {
    if (auto found = Cat().NameToId(factory, name)) {
        id = *found;
        return true;
    }
    Error(std::string("unknown ") + what + " name: " + std::string(name));
    return false;
}

// The lookup for reads by name: an unknown name is logged here, so callers only need to handle
// nullopt and do not log it again.
std::optional<int32_t> IdOf(FactoryType factory, std::string_view name, const char* what) {
    auto id = Cat().NameToId(factory, name);
    if (!id) Error(std::string("unknown ") + what + " name: " + std::string(name));
    return id;
}

float Lerp01(float a, float b, float c) { return a + c * (b - a); }

// Returns a shared pointer to the stored record, not a copy of the record. Edits through it
// therefore change the car, and it stays valid after the map entry is erased. A missing id gives
// null and is not logged.
template <class M>
typename M::mapped_type Find(const M& map, int32_t id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

} // namespace

// ---- Creation and copies ----

std::shared_ptr<CarProfile> CarProfile::CreateDefault() {
    auto car = Cat().StarterCarSetup();
    // The catalogue may have no such setup; null is then passed on to the caller, who has to check
    // for it.
    if (car) car->UniqueID = 1;
    return car;
}

std::shared_ptr<CarProfile> CarProfile::CreateTaxi() {
    auto car = Cat().TaxiCarSetup();
    if (car) car->UniqueID = 0;
    return car;
}

// Overwrites the fitted ids in place and adds a matching owned record for each part. Other parts
// already in the maps stay there, and so do reputation, work and tune data.
void CarProfile::SetDefaultTaxiValues(CarProfile& profile) {
    profile.UniqueID = 0;
    profile.Set_strCarChassisName("15_Taxi");
    profile.Set_strCarChassisSkin("15_Taxi_01_Stock");
    // The skin must be owned as well as fitted, or GetBurnValue and SetSkinBurnValue find no
    // record for it.
    profile.AddSkin("15_Taxi_01_Stock");
    profile.Set_strCarAlloyMesh("Alloy_41");
    profile.Set_strCarRearAlloyMesh("Alloy_41");
    profile.AddAlloy(std::make_shared<AlloyProfile>("Alloy_41"));
    profile.Set_strEngineName("15_Taxi_Engine_V8");
    profile.AddEngineProfile("15_Taxi_Engine_V8", 1.0f, false);
    auto tyre = std::make_shared<TireProfile>();
    tyre->Set_strTireName(kRetreads);
    tyre->_fTireWear = 1.0f;
    // Fitting by name and adding the record below must lead to the same id, otherwise
    // GetActiveTireProfile returns null and IsAvailableForUse refuses the car.
    profile.Set_strActiveTire(kRetreads);
    profile.AddTyreProfile(tyre);
}

// The copy constructor copies only the pointers, so at first both cars share their records. The
// maps and the work list are then emptied and refilled with clones, so that wear or damage on one
// car cannot reach the other. Null entries are dropped on the way. The override plate and the
// multiplayer skin are not cloned and stay shared with the source.
std::shared_ptr<CarProfile> CarProfile::Clone() const {
    auto copy = std::make_shared<CarProfile>(*this);
    copy->EngineProfiles.clear();
    copy->TireProfiles.clear();
    copy->AlloyProfiles.clear();
    copy->SkinProfiles.clear();
    for (auto& [id, tyre] : TireProfiles)
        if (tyre) copy->TireProfiles[id] = tyre->Clone();
    for (auto& [id, engine] : EngineProfiles)
        if (engine) copy->EngineProfiles[id] = engine->Clone();
    for (auto& [id, alloy] : AlloyProfiles)
        if (alloy) copy->AlloyProfiles[id] = alloy->Clone();
    // A skin whose name comes back empty is left out of the copy.
    for (auto& [id, skin] : SkinProfiles)
        if (skin && !skin->_strSkinName().empty()) copy->SkinProfiles[id] = skin->Clone();
    copy->_witWorkItems.clear();
    for (auto& item : _witWorkItems)
        if (item) copy->_witWorkItems.push_back(item->Clone());
    // Without this the two cars would share one tune record. When there is none, the copied
    // pointer is already null.
    if (TuneData) copy->TuneData = TuneData->Clone();
    return copy;
}

// ---- Names ----

std::optional<std::string> CarProfile::_strCarChassisName() const { return NameOf(FactoryType::Car, TargetCarFactoryID); }
bool CarProfile::Set_strCarChassisName(std::string_view name) {
    return SetId(FactoryType::Car, name, TargetCarFactoryID, "chassis");
}
std::optional<std::string> CarProfile::_strCarChassisSkin() const {
    return NameOf(FactoryType::Skin, EquippedSkinFactoryID);
}
bool CarProfile::Set_strCarChassisSkin(std::string_view name) {
    return SetId(FactoryType::Skin, name, EquippedSkinFactoryID, "skin");
}
// Rim names resolve through the tyre factory, so rims and tyres draw their ids from the same name
// table. The separate AlloyProfiles and TireProfiles maps keep the two kinds of record apart.
std::optional<std::string> CarProfile::_strCarAlloyMesh() const { return NameOf(FactoryType::Tire, EquippedAlloyFactoryID); }
bool CarProfile::Set_strCarAlloyMesh(std::string_view name) {
    return SetId(FactoryType::Tire, name, EquippedAlloyFactoryID, "rim");
}
std::optional<std::string> CarProfile::_strCarRearAlloyMesh() const {
    return NameOf(FactoryType::Tire, EquippedRearAlloyFactoryID);
}
bool CarProfile::Set_strCarRearAlloyMesh(std::string_view name) {
    return SetId(FactoryType::Tire, name, EquippedRearAlloyFactoryID, "rim");
}
std::optional<std::string> CarProfile::_strActiveTire() const { return NameOf(FactoryType::Tire, EquippedTireFactoryID); }
bool CarProfile::Set_strActiveTire(std::string_view name) {
    return SetId(FactoryType::Tire, name, EquippedTireFactoryID, "tyre");
}
std::optional<std::string> CarProfile::_strEngineName() const {
    return NameOf(FactoryType::Engine, EquippedEngineFactoryID);
}
bool CarProfile::Set_strEngineName(std::string_view name) {
    return SetId(FactoryType::Engine, name, EquippedEngineFactoryID, "engine");
}

// An unknown chassis id gives nullopt, which never equals the text, so such a car is not a taxi.
bool CarProfile::IsTaxi() const { return _strCarChassisName() == "15_Taxi"; }

// ---- Engines ----

void CarProfile::AddEngineProfile(std::shared_ptr<EngineProfile> profile) {
    if (!profile) {
        Error("Tried to add null engine profile to car");
        return;
    }
    // std::move is only a cast here, so the key is read before the assignment empties the pointer.
    // An engine already stored under the same id is replaced, along with its upgrade level and
    // blown state.
    EngineProfiles[profile->TargetEngineFactoryID] = std::move(profile);
}

void CarProfile::AddEngineProfile(std::string_view engineName, float upgradeLevel, bool blown) {
    auto profile = std::make_shared<EngineProfile>();
    profile->_fUpgradeLevel = upgradeLevel;
    profile->_bIsEngineBlown = blown;
    // The record gets its map key from the name, so with an unknown name nothing is added.
    if (!profile->Set_strEngineName(engineName)) return;
    AddEngineProfile(std::move(profile));
}

std::shared_ptr<EngineProfile> CarProfile::GetEngineProfile(std::string_view engineName) const {
    // An empty name goes straight to the fitted id without asking the catalogue. A null result can
    // mean an unknown name, which is logged, or an engine the car does not own, which is not.
    if (engineName.empty()) return Find(EngineProfiles, EquippedEngineFactoryID);
    auto id = IdOf(FactoryType::Engine, engineName, "engine");
    return id ? Find(EngineProfiles, *id) : nullptr;
}

bool CarProfile::DoesPlayerOwnEngine(std::string_view engineName) const {
    // Refused here because GetEngineProfile would take an empty name as the fitted engine and
    // answer for that one instead.
    if (engineName.empty()) {
        Error("target engine is null");
        return false;
    }
    return GetEngineProfile(engineName) != nullptr;
}

bool CarProfile::RemoveEngineProfile(const std::shared_ptr<EngineProfile>& profile) {
    if (!profile) {
        Error("target profile is null unable to remove it");
        return false;
    }
    // Erases by factory id, not by pointer, so a clone of the record removes the car's own entry
    // too. The fitted id is left alone: after removing the fitted engine, GetEngineProfile gives
    // null until another is fitted or added under that id.
    return EngineProfiles.erase(profile->TargetEngineFactoryID) > 0;
}

// False also covers an engine the car does not own; use DoesPlayerOwnEngine to tell the two apart.
bool CarProfile::IsEngineBlown(std::string_view engineName) const {
    auto profile = GetEngineProfile(engineName);
    return profile && profile->_bIsEngineBlown;
}

void CarProfile::SetEngineBlownState(std::string_view engineName, bool blown) {
    auto profile = GetEngineProfile(engineName);
    if (!profile) {
        Error("target engine profile is null unable to set blown state");
        return;
    }
    profile->_bIsEngineBlown = blown;
}

// An engine that is not owned counts as level 0, so the statistics still work from the catalogue's
// figures for the fitted engine at its lowest level.
float CarProfile::GetEngineUpgradeLevel(std::string_view engineName) const {
    auto profile = GetEngineProfile(engineName);
    return profile ? profile->_fUpgradeLevel : 0.0f;
}

// Stores the level as given. The torque and horsepower getters clamp it when they read it.
void CarProfile::SetEngineUpgradeLevel(float level, std::string_view engineName) {
    auto profile = GetEngineProfile(engineName);
    if (!profile) {
        Log::Warning(std::string(kTag) + "requested engine does not exist on this car unable to get correct upgrade level");
        return;
    }
    profile->_fUpgradeLevel = level;
}

// Adds one upgrade step to the current level and caps the sum: level 0.5 with a step of 0.25 gives
// 0.75, and 0.9 with the same step gives 1.0. A result of 0 means there is no answer: the engine
// is not owned, there is no tracker, or the catalogue has no engine item under that name.
float CarProfile::GetEngineNextUpgradeLevel(std::string_view engineName) const {
    auto profile = GetEngineProfile(engineName);
    if (!profile || !Cat().HasTracker()) return 0.0f;
    // Unlocks are looked up by name, so an empty argument must first become the fitted engine's
    // name.
    auto name = engineName.empty() ? _strEngineName() : std::optional<std::string>(std::string(engineName));
    if (!name) return 0.0f;
    auto item = Cat().GetUnlock(*name);
    if (!item || !item->IsEngineItem) return 0.0f;
    return Platform::Clamp01(profile->_fUpgradeLevel + item->UpgradeStepSize);
}

// ---- Tyres ----

bool CarProfile::AddTyreProfile(std::shared_ptr<TireProfile> profile) {
    if (!profile) {
        Error("passed tyre profile is null unable to add it to the list of tyre profiles on this car");
        return false;
    }
    // A tyre already held under this id is replaced, so the car has at most one record per tyre
    // type.
    TireProfiles[profile->TargetTireFactoryID] = std::move(profile);
    return true;
}

std::shared_ptr<TireProfile> CarProfile::GetTyreProfile(std::string_view tyreName) const {
    if (tyreName.empty()) return GetActiveTireProfile();
    auto id = IdOf(FactoryType::Tire, tyreName, "tyre");
    return id ? Find(TireProfiles, *id) : nullptr;
}

bool CarProfile::HasTyreProfile(std::string_view tyreName) const { return GetTyreProfile(tyreName) != nullptr; }

std::shared_ptr<TireProfile> CarProfile::GetActiveTireProfile() const { return Find(TireProfiles, EquippedTireFactoryID); }

// Removing the fitted tyre puts re-treads on at once, so the fitted id does not point at an erased
// record. Removing any other tyre leaves the fitted one alone. If the re-treads themselves are
// fitted, the effect is a fresh set with wear 1.
void CarProfile::RemoveTyreProfile(std::string_view tyreName) {
    int32_t id = EquippedTireFactoryID;
    if (!tyreName.empty()) {
        auto found = IdOf(FactoryType::Tire, tyreName, "tyre");
        if (!found) return;
        id = *found;
    }
    // Compared by id, so naming the fitted tyre explicitly has the same effect as passing an empty
    // name.
    const bool wasFitted = id == EquippedTireFactoryID;
    TireProfiles.erase(id);
    if (wasFitted) EquipPlayerWithReTreads();
}

void CarProfile::EquipPlayerWithReTreads() {
    auto tyre = std::make_shared<TireProfile>();
    // Leaves before anything on the car has changed if the catalogue does not know the re-treads.
    if (!tyre->Set_strTireName(kRetreads)) return;
    tyre->_fTireWear = 1.0f;
    // Must come before the move below, which empties the pointer. A re-tread record the car
    // already has is replaced, so its old wear is lost.
    EquippedTireFactoryID = tyre->TargetTireFactoryID;
    AddTyreProfile(std::move(tyre));
}

// Returns 0 both for a tyre stored at 0 and for a missing record; only the second case is logged.
float CarProfile::GetTireWear() const {
    auto tyre = GetActiveTireProfile();
    if (!tyre) {
        Error("the fitted tyre is not owned by the car");
        return 0.0f;
    }
    return tyre->_fTireWear;
}

void CarProfile::SetTireWear(float wear, std::string_view tyreName) {
    // NaN compares false with everything, so the clamp below cannot be relied on to catch it. The
    // old wear is kept.
    if (std::isnan(wear)) {
        Error("tyre wear was nan, ignored");
        return;
    }
    auto tyre = GetTyreProfile(tyreName);
    if (!tyre) {
        Error("the tyre to wear is not owned by the car");
        return;
    }
    // A wear of 1.3 is stored as 1.0 and one of -0.2 as 0.
    tyre->_fTireWear = Platform::Clamp01(wear);
}

// ---- Rims and skins ----

void CarProfile::AddAlloy(std::shared_ptr<AlloyProfile> profile) {
    if (!profile) {
        Error("Tried to add null alloy profile to car");
        return;
    }
    AlloyProfiles[profile->TargetAlloyFactoryID] = std::move(profile);
}

std::shared_ptr<AlloyProfile> CarProfile::GetAlloyProfile(std::string_view alloyName) const {
    // Asks the catalogue directly so that a miss is not logged; granting free parts uses this
    // method as a plain test of ownership.
    auto id = Cat().NameToId(FactoryType::Tire, alloyName);
    return id ? Find(AlloyProfiles, *id) : nullptr;
}

// Builds a new record each time, so adding a skin the car already owns replaces the old one, burn
// value included.
void CarProfile::AddSkin(std::string_view skinName) {
    auto skin = std::make_shared<SkinProfile>();
    if (!skin->Set_strSkinName(skinName)) return;
    SkinProfiles[skin->TargetSkinFactoryID] = std::move(skin);
}

bool CarProfile::HasSkin(std::string_view skinName) const {
    if (skinName.empty()) return false;
    // Logs an unknown name, unlike GetSkinProfile, which returns null quietly.
    auto id = IdOf(FactoryType::Skin, skinName, "skin");
    return id && SkinProfiles.count(*id) > 0;
}

std::shared_ptr<SkinProfile> CarProfile::GetSkinProfile(std::string_view skinName) const {
    if (skinName.empty()) return nullptr;
    auto id = Cat().NameToId(FactoryType::Skin, skinName);
    return id ? Find(SkinProfiles, *id) : nullptr;
}

bool CarProfile::RemoveSkin(std::string_view) {
    Error("Code not setup");
    return false;
}

float CarProfile::GetBurnValue() const {
    // While a multiplayer skin is set, its value is the answer and the owned skins are not
    // consulted.
    if (MultiplayerSkinProfile) return MultiplayerSkinProfile->burnValue;
    auto skin = Find(SkinProfiles, EquippedSkinFactoryID);
    return skin ? skin->burnValue : 0.0f;
}

void CarProfile::SetSkinBurnValue(float value) {
    auto skin = Find(SkinProfiles, EquippedSkinFactoryID);
    if (!skin) {
        Error("the fitted skin is not owned by the car");
        return;
    }
    skin->burnValue = value;
}

// ---- Work ----

void CarProfile::AddWorkItem(std::shared_ptr<WorkItem> item) {
    if (!item) {
        Error(" null work item passed unable to add it to the work item list");
        return;
    }
    // Takes the car's id as it is now, so UniqueID has to be set before work is added; a later
    // change does not reach items already in the list.
    item->CarID = UniqueID;
    _witWorkItems.push_back(std::move(item));
    WorkManager::MarkWorkChanged();
}

bool CarProfile::RemoveWorkItem(const std::shared_ptr<WorkItem>& item) {
    if (!item) {
        Error("Passed null work item target");
        return false;
    }
    // Matches by pointer, so an equal item taken from a cloned car is not found. WorkManager is
    // told only when something was really removed.
    auto it = std::find(_witWorkItems.begin(), _witWorkItems.end(), item);
    if (it == _witWorkItems.end()) return false;
    _witWorkItems.erase(it);
    WorkManager::MarkWorkChanged();
    return true;
}

std::shared_ptr<WorkItem> CarProfile::FindWorkItem(std::string_view name) const {
    // With two items of the same name, the one added first is returned.
    for (auto& item : _witWorkItems)
        if (item && item->_strWorkItemName == name) return item;
    return nullptr;
}

// The car needs a fitted engine that is owned and not blown, a fitted tyre that is owned, and no
// work item that stops its use. A missing engine or tyre is logged as an error in the profile,
// while a blown engine or blocking work is an ordinary state and gives false quietly.
bool CarProfile::IsAvailableForUse() const {
    auto engine = GetEngineProfile();
    if (!engine) {
        Error("no active engine profiel currently selected");
        return false;
    }
    if (engine->_bIsEngineBlown) return false;
    if (!GetActiveTireProfile()) {
        Error("Car Profile has no tires set");
        return false;
    }
    for (auto& item : _witWorkItems)
        if (item && item->_bStopsCarUse) return false;
    return true;
}

// ---- Reputation and tuning ----

void CarProfile::AddRepToCar(float amount) {
    // A single NaN or infinity would stay in the running total through every later addition.
    // Negative amounts are accepted and lower the reputation.
    if (!std::isfinite(amount)) {
        Error("car reputation was not a finite number, ignored");
        return;
    }
    _fCarReputation += amount;
}

void CarProfile::SetCarRep(float value) {
    if (!std::isfinite(value)) {
        Error("car reputation was not a finite number, ignored");
        return;
    }
    _fCarReputation = value;
}

// Keeps its own copy, so later edits to the caller's data do not change the car. Code that kept a
// copy of the earlier shared pointer still holds the old record.
void CarProfile::SetTuneData(const CarProfileTuneData& data) { TuneData = data.Clone(); }

// ---- Statistics ----

namespace {

// Catalogue rows for the fitted chassis and engine, borrowed and not owned. A null row means the
// factory is absent, the id has no name, or the catalogue has no row for that name. The flags
// record only whether each factory exists.
struct Fitted {
    const ProfileCatalogue::ChassisData* chassis = nullptr;
    const ProfileCatalogue::EngineData* engine = nullptr;
    bool carFactory = false, engineFactory = false, tyreFactory = false, skinFactory = false;
};

Fitted Lookup(const CarProfile& car) {
    const auto& cat = Cat();
    Fitted f;
    f.carFactory = cat.HasFactory(FactoryType::Car);
    f.engineFactory = cat.HasFactory(FactoryType::Engine);
    f.tyreFactory = cat.HasFactory(FactoryType::Tire);
    f.skinFactory = cat.HasFactory(FactoryType::Skin);
    if (f.carFactory)
        if (auto name = car._strCarChassisName()) f.chassis = cat.Chassis(*name);
    if (f.engineFactory)
        if (auto name = car._strEngineName()) f.engine = cat.Engine(*name);
    return f;
}

// Goes by the fitted id alone, so grip, smoke and wear rate do not depend on the car owning the
// tyre. Each of those getters turns null into 0.
const ProfileCatalogue::RubberData* FittedRubber(const CarProfile& car) {
    if (!Cat().HasFactory(FactoryType::Tire)) return nullptr;
    auto name = car._strActiveTire();
    return name ? Cat().Rubber(*name) : nullptr;
}

// Calling an empty std::function throws, so an engine row without a curve counts as 0.
float Curve(const std::function<float(float)>& curve, float t) { return curve ? curve(t) : 0.0f; }

} // namespace

// Adds up whatever can be found and skips the rest. A chassis of 1000, an engine of 200 at its
// present level, a rim of 10 and a skin of 5 give 1215.
float CarProfile::GetCarWeight() const {
    const Fitted f = Lookup(*this);
    const float u = GetEngineUpgradeLevel();
    float weight = f.chassis ? f.chassis->_fChassisWeight : 0.0f;
    if (f.engine) weight += Curve(f.engine->EngineWeightAt, u);
    // The front rim's figure is added once as it stands; the rear rim does not enter the sum.
    if (f.tyreFactory)
        if (auto name = _strCarAlloyMesh())
            if (auto* alloy = Cat().Alloy(*name)) weight += alloy->_fAlloyWeight;
    if (f.skinFactory)
        if (auto name = _strCarChassisSkin())
            if (auto* skin = Cat().Skin(*name)) weight += skin->SkinWeight;
    return weight;
}

float CarProfile::GetMinCarWeight(bool allEngines) const {
    const Fitted f = Lookup(*this);
    // With allEngines the answer is the chassis row's own minimum, or 0 without a row. If there is
    // no car factory the line below is used instead, and only the engine part can then contribute.
    // That sum leaves out rims and skin.
    if (f.carFactory && allEngines) return f.chassis ? f.chassis->_fCarMinWeight : 0.0f;
    return (f.chassis ? f.chassis->_fChassisWeight : 0.0f) + (f.engine ? f.engine->EngineWeightMin : 0.0f);
}

float CarProfile::GetCarTorque() const {
    const Fitted f = Lookup(*this);
    if (!f.engine) return 0.0f;
    // The level is stored unclamped, and a value above 1 would carry the result past the high
    // figure. Torque of 200 to 600 at level 0.5 gives 400.
    const float c = Platform::Clamp01(GetEngineUpgradeLevel());
    return Lerp01(f.engine->_fLowPerfMaxTorque, f.engine->_fHighPerfMaxTorque, c);
}

float CarProfile::GetCarMaxTorque(bool allEngines) const {
    const Fitted f = Lookup(*this);
    if (allEngines && f.chassis) {
        // A NaN in the chassis row is logged and then falls through to the fitted engine's own
        // maximum, so it does not reach the caller.
        if (!std::isnan(f.chassis->_fCarMaxTorque)) return f.chassis->_fCarMaxTorque;
        Error("nan value passed as car max torque");
    }
    return f.engine ? f.engine->_fHighPerfMaxTorque : 0.0f;
}

float CarProfile::GetCarHorsePower() const {
    const Fitted f = Lookup(*this);
    if (!f.engine) return 0.0f;
    const float c = Platform::Clamp01(GetEngineUpgradeLevel());
    // Revs and torque are both taken at the same level before they are multiplied. Revs of 4000 to
    // 6000 and torque of 200 to 400 at level 0.5 give 5000 * 300 / 5252, about 285.6.
    return Lerp01(f.engine->_fLowPerfMaxRev, f.engine->_fHighPerfMaxRev, c) *
           Lerp01(f.engine->_fLowPerfMaxTorque, f.engine->_fHighPerfMaxTorque, c) / 5252.0f;
}

float CarProfile::GetCarMaxHorsePower() const {
    const Fitted f = Lookup(*this);
    // The same formula at the high end of both ranges, so it matches GetCarHorsePower at level 1
    // apart from rounding.
    return f.engine ? f.engine->_fHighPerfMaxRev * f.engine->_fHighPerfMaxTorque / 5252.0f : 0.0f;
}

float CarProfile::GetCarCooling() const {
    const Fitted f = Lookup(*this);
    return f.engine ? Curve(f.engine->EngineHeatLossAt, GetEngineUpgradeLevel()) : 0.0f;
}

float CarProfile::GetCarMaxCooling(bool allEngines) const {
    const Fitted f = Lookup(*this);
    if (allEngines) return f.chassis ? f.chassis->_fCarMaxCooling : 0.0f;
    // Reads the curve at its upgraded end, whatever level the fitted engine has now.
    return f.engine ? Curve(f.engine->EngineHeatLossAt, 1.0f) : 0.0f;
}

float CarProfile::GetTireGrip() const {
    auto* rubber = FittedRubber(*this);
    return rubber ? rubber->_fTireFrictionStatistic : 0.0f;
}

float CarProfile::GetTireSmoke() const {
    auto* rubber = FittedRubber(*this);
    return rubber ? rubber->_fTireSmokeRate : 0.0f;
}

float CarProfile::GetTireWearRate() const {
    auto* rubber = FittedRubber(*this);
    return rubber ? rubber->_fTireWearRate : 0.0f;
}

// Sums the reputation of chassis, engine, rims, tyre, skin and plate, skipping what cannot be
// found. It is not const because it may fill in the rear rim id.
float CarProfile::GetCarRepBonus() {
    const Fitted f = Lookup(*this);
    float bonus = f.chassis ? f.chassis->_fRep : 0.0f;
    if (f.engine) bonus += f.engine->_fRep;
    if (f.tyreFactory) {
        // Makes the meaning of an unset rear rim explicit before the names are read. The change
        // stays on the profile.
        if (EquippedRearAlloyFactoryID == IntIDs::NULL_ID) EquippedRearAlloyFactoryID = EquippedAlloyFactoryID;
        const auto front = _strCarAlloyMesh();
        const auto rear = _strCarRearAlloyMesh();
        if (front)
            if (auto* alloy = Cat().Alloy(*front)) bonus += alloy->RepBonus;
        // A matching pair counts once: a front rim worth 5 with the same rim behind adds 5, while
        // a different rear rim worth 3 makes it 8. A rear rim still counts when the front one has
        // no name.
        if (rear && rear != front)
            if (auto* alloy = Cat().Alloy(*rear)) bonus += alloy->RepBonus;
        if (auto* rubber = FittedRubber(*this)) bonus += rubber->_fRep;
    }
    // Only skins marked as car asset skins add reputation; others are left out of the sum.
    if (f.skinFactory)
        if (auto name = _strCarChassisSkin())
            if (auto* skin = Cat().Skin(*name); skin && skin->IsCarAssetSkin) bonus += skin->_fRep;
    // A plate carried by the car itself wins. Otherwise CustomPlateID is looked up in the live
    // profile's storage, so for a car from another player that id would be read against the wrong
    // set of plates.
    if (m_overridePlate) bonus += m_overridePlate->GetRepBonus();
    else if (auto& live = ProfileSave::Live(); live && live->PlayerPlates)
        if (auto plate = live->PlayerPlates->GetPlate(CustomPlateID)) bonus += plate->GetRepBonus();
    return bonus;
}

float CarProfile::GetMaxRepBonus() const {
    const Fitted f = Lookup(*this);
    return f.chassis ? f.chassis->_fCarMaxRep : 0.0f;
}

// ---- Free parts ----

void CarProfile::GrantAllZeroCostZeroRepAndEquippedProfiles() {
    const auto& cat = Cat();
    if (!cat.HasTracker()) {
        Log::Warning(std::string(kTag) + "UnlockableItemTracker is null.");
        return;
    }
    // Read once for both loops. Without a chassis name no item counts as free, though parts that
    // are fitted can still be granted.
    const auto chassis = _strCarChassisName();
    // Free means unlocked at reputation 0, with both prices at or below zero, and made for this
    // chassis.
    auto isFree = [&](const ProfileCatalogue::FreePartItem& item) {
        return item.UnlockRepLevel == 0 && item.BuyImmediatelyCost <= 0.0f && item.BuyCost <= 0.0f &&
               chassis && item.TargetCar == *chassis;
    };
    auto grantLog = [](const std::string& objectName, const char* kind) {
        Log::Info(std::string(kTag) + "GRANTING THE CAR ITEM: " + objectName +
                  " BECAUSE IT WAS FREE AND UNLOCKED AT 0. YOU NEED TO INCLUDE THIS ITEM IN THE LIST OF THE CARS "
                  "STARTING " + kind);
    };
    for (const auto& item : cat.AlloyUnlocks()) {
        // Parts already owned are skipped so that their records are not overwritten. A second
        // unlock for a part granted earlier in the loop is skipped in the same way.
        if (!item.AlloyTemplate || GetAlloyProfile(item.PartName)) continue;
        // A fitted rim is granted whatever it costs, because the car must own what it wears.
        if (item.AlloyTemplate->TargetAlloyFactoryID == EquippedAlloyFactoryID || isFree(item)) {
            grantLog(item.ObjectName, "ALLOYS");
            // Cloned so that the car's record is separate from the catalogue's template.
            AddAlloy(item.AlloyTemplate->Clone());
        }
    }
    for (const auto& item : cat.SkinUnlocks()) {
        if (item.PartName.empty() || GetSkinProfile(item.PartName)) continue;
        const auto id = cat.NameToId(FactoryType::Skin, item.PartName);
        // The id is tested before use because an unknown name gives nullopt; such an item can
        // still pass as free, and AddSkin then adds nothing.
        if ((id && *id == EquippedSkinFactoryID) || isFree(item)) {
            grantLog(item.ObjectName, "SKINS");
            AddSkin(item.PartName);
        }
    }
}

bool operator==(const CarProfile& a, const CarProfile& b) {
    // UniqueID takes part, so the same setup under another id is a different car. Reputation is
    // compared exactly, with no tolerance. GetCarRepBonus can fill in the rear rim id on one car,
    // after which it no longer equals a copy made before the call.
    return a.UniqueID == b.UniqueID && a._strGivenCarName == b._strGivenCarName &&
           a._fCarReputation == b._fCarReputation && a.TargetCarFactoryID == b.TargetCarFactoryID &&
           a.EquippedSkinFactoryID == b.EquippedSkinFactoryID && a.EquippedAlloyFactoryID == b.EquippedAlloyFactoryID &&
           a.EquippedTireFactoryID == b.EquippedTireFactoryID &&
           a.EquippedEngineFactoryID == b.EquippedEngineFactoryID && SameRecords(a._witWorkItems, b._witWorkItems) &&
           SameRecords(a.EngineProfiles, b.EngineProfiles) && SameRecords(a.TireProfiles, b.TireProfiles) &&
           SameRecords(a.AlloyProfiles, b.AlloyProfiles) && SameRecords(a.SkinProfiles, b.SkinProfiles) &&
           SameRecord(a.TuneData, b.TuneData) && a.CustomPlateID == b.CustomPlateID &&
           a.EquippedRearAlloyFactoryID == b.EquippedRearAlloyFactoryID;
}
