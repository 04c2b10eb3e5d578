/*
 * Applies finished garage work to the player's profile, with one class for each kind of work. A
 * FinishWork takes the live profile and, for part work, the target car, checks its main inputs,
 * and only then adds or fits the part; a failed check is logged and ends the work. Engine work
 * pays its price back when the car, the action or the engine does not fit, and a car purchase does
 * so when the catalogue lacks the car. Equals calls the base comparison first, whose Kind check
 * makes the downcast valid.
 */
#include "profile/WorkItems.h"

#include "platform/engine/Log.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileServices.h"
#include "profile/RecordEquality.h"

using Platform::Log;
using Type = ActionDescription::ActionType;

namespace {

constexpr const char* kTag = "[WorkItem] ";

void Error(const std::string& text) { Log::Error(kTag + text); }

bool IsBuy(Type type) { return type == Type::BUY || type == Type::BUY_IMMEDIATELY; }

// The car of rim and paint work; a negative id is refused before the lookup.
std::shared_ptr<CarProfile> PartWorkCar(int32_t carID) {
    const auto& profile = ProfileSave::Live();
    if (!profile) {
        Error("save instance is null unable to apply save");
        return nullptr;
    }
    // CarID starts at -1, so an item that was never given a car stops here.
    if (carID < 0) {
        Error("passed car id string is empty unable to apply purchase");
        return nullptr;
    }
    auto car = profile->GetCar(carID);
    if (!car) Error("Car profile was null unable to apply purchase");
    return car;
}

} // namespace

// ---- Rims ----

void AlloyPurchaseWorkItem::FinishWork() {
    auto car = PartWorkCar(CarID);
    if (!car) return;
    if (!_strAlloyMeshName) {
        Error("rim work without a rim name");
        return;
    }
    const std::string& name = *_strAlloyMeshName;
    // The rim is fitted whatever the action is; only a buy also adds it to the car's rims.
    if (ApplyFront) car->Set_strCarAlloyMesh(name);
    if (ApplyBack) car->Set_strCarRearAlloyMesh(name);
    // Without the pointer test, work that has no action would pass as BUY and add a rim.
    if (_adcWorkAction && IsBuy(ActionType())) car->AddAlloy(std::make_shared<AlloyProfile>(name));
    // Colouring follows AddAlloy so that a rim bought just now can be found. The lookup uses the
    // name the car reports for each axle, and a rim that is not found is left out.
    if (SelectedProfile) {
        if (ApplyFront)
            if (auto front = car->_strCarAlloyMesh())
                if (auto rim = car->GetAlloyProfile(*front)) rim->SetColorProfile(SelectedProfile);
        if (ApplyBack)
            if (auto rear = car->_strCarRearAlloyMesh())
                if (auto rim = car->GetAlloyProfile(*rear)) rim->SetColorProfile(SelectedProfile);
    }
}

std::shared_ptr<WorkItem> AlloyPurchaseWorkItem::Clone() const { return std::make_shared<AlloyPurchaseWorkItem>(*this); }

bool AlloyPurchaseWorkItem::Equals(const WorkItem& other) const {
    if (!WorkItem::Equals(other)) return false;
    const auto& o = static_cast<const AlloyPurchaseWorkItem&>(other);
    return _strAlloyMeshName == o._strAlloyMeshName && SameRecord(SelectedProfile, o.SelectedProfile) &&
           SameRecord(PreviousProfile, o.PreviousProfile) && ApplyFront == o.ApplyFront && ApplyBack == o.ApplyBack;
}

// ---- Cars ----

void CarPurchaseWorkItem::FinishWork() {
    const auto& profile = ProfileSave::Live();
    if (!profile) {
        Error("save instance is null unable to apply save");
        return;
    }
    // The stored profile only has to be present. The car that is delivered comes from the
    // catalogue, looked up by the work item's name.
    if (!_cprCarProfile) {
        Error("passed car profiel is empty unable to apply purchase");
        return;
    }
    const auto& catalogue = ProfileServices::Catalogue();
    auto setup = catalogue.CarSetupForItem(_strWorkItemName);
    if (!setup) {
        // Without the catalogue car the purchase cannot be delivered; the money goes back.
        Error("no catalogue car named " + _strWorkItemName + ", refunding monies");
        RefundFull();
        return;
    }
    // The player gets a clone, so the reputation added below goes to that car and not to the
    // catalogue's setup.
    auto car = setup->Clone();
    // Tyres the car arrives with are marked as unlocked, by inserting the ID of each catalogue
    // tyre the car has.
    for (const auto& tyre : catalogue.TyreUnlocks())
        if (!tyre.TyreName.empty() && car->GetTyreProfile(tyre.TyreName)) profile->_unlockedUnlocks.insert(tyre.PersistantID);
    profile->AddCarToPlayer(car);
    const bool gift = ActionType() == Type::VOUCHER_GIFT;
    // Equal stamps mean the work took no time, and such a car becomes the active one at once. A
    // gift never replaces the active car.
    if (_dtmTimeOfEnd == _dtmTimeOfStart && !gift) profile->SetActiveCarID(car->UniqueID);
    if (gift) {
        // A gifted car gets its reputation in one of three ways: a fixed large amount without the
        // hook, the hook's figure for its chassis, or none with a warning when the chassis or the
        // figure is absent. The car is kept in each case.
        const auto& maxRep = ProfileServices::Hooks().carMaxRep;
        if (!maxRep) {
            car->AddRepToCar(1e8f);
        } else if (auto chassis = car->_strCarChassisName(); auto top = chassis ? maxRep(*chassis) : std::nullopt) {
            car->AddRepToCar(*top);
        } else {
            Log::Warning(std::string(kTag) + "no reputation map for the gifted car");
        }
    }
}

std::shared_ptr<WorkItem> CarPurchaseWorkItem::Clone() const { return std::make_shared<CarPurchaseWorkItem>(*this); }

bool CarPurchaseWorkItem::Equals(const WorkItem& other) const {
    return WorkItem::Equals(other) &&
           SameRecord(_cprCarProfile, static_cast<const CarPurchaseWorkItem&>(other)._cprCarProfile);
}

bool CarPurchaseWorkItem::IsPurchaseForCar(std::string_view chassisName) const {
    // A car without a chassis name matches no text, not even an empty one.
    return _cprCarProfile && _cprCarProfile->_strCarChassisName() == chassisName;
}

// ---- Engines ----

void EnginePurchaseWorkItem::FinishWork() {
    const auto& profile = ProfileSave::Live();
    if (!profile) {
        Error("save instance is null unable to apply save");
        return;
    }
    auto car = profile->GetCar(CarID);
    if (!car) {
        Error("unable to find target car, refunding monies");
        RefundFull();
        return;
    }
    // ActionType would turn a missing action into BUY and hand out an engine, so it is caught
    // before the switch.
    if (!_adcWorkAction) {
        Error("Work action not passed unable to apply correct work");
        RefundFull();
        return;
    }
    switch (const Type type = ActionType()) {
    case Type::EQUIP:
    case Type::EQUIP_IMMEDIATELY:
    case Type::UPGRADE:
    case Type::UPGRADE_IMMEDIATELY:
    case Type::REPAIR:
    case Type::REPAIR_IMMEDIATELY: {
        // These actions need an engine the car already has. An empty name counts as not owned and
        // is not looked up.
        auto engine = _strEngineName.empty() ? nullptr : car->GetEngineProfile(_strEngineName);
        if (!engine) {
            Error("Player does not own engine");
            RefundFull();
            return;
        }
        // Equipping, upgrading and repairing all clear the blown state and fit the engine.
        engine->_bIsEngineBlown = false;
        // The level is replaced, not added to: work for level 2 on an engine at level 1 leaves it
        // at 2.
        if (type == Type::UPGRADE || type == Type::UPGRADE_IMMEDIATELY) engine->_fUpgradeLevel = _fEngineUpgradeLevel;
        car->Set_strEngineName(_strEngineName);
        break;
    }
    case Type::BUY:
    case Type::BUY_IMMEDIATELY:
        // A second purchase of the same engine returns the money and leaves the fitted engine as
        // it was.
        if (!_strEngineName.empty() && car->GetEngineProfile(_strEngineName)) {
            Error("Player already owns engine");
            RefundFull();
            return;
        }
        car->AddEngineProfile(_strEngineName, 0.0f, false);
        car->Set_strEngineName(_strEngineName);
        break;
    default: break;
    }
}

std::shared_ptr<WorkItem> EnginePurchaseWorkItem::Clone() const { return std::make_shared<EnginePurchaseWorkItem>(*this); }

bool EnginePurchaseWorkItem::Equals(const WorkItem& other) const {
    if (!WorkItem::Equals(other)) return false;
    const auto& o = static_cast<const EnginePurchaseWorkItem&>(other);
    return _strEngineName == o._strEngineName && _fEngineUpgradeLevel == o._fEngineUpgradeLevel;
}

// ---- Paint ----

void SkinPurchaseWorkItem::FinishWork() {
    auto car = PartWorkCar(CarID);
    if (!car) return;
    if (!_strSkinName) {
        Error("paint work without a skin name");
        return;
    }
    // Done before the action test, so work without an action still changes the skin but adds none
    // and leaves colours alone.
    car->Set_strCarChassisSkin(*_strSkinName);
    if (!_adcWorkAction) return;
    if (IsBuy(ActionType())) car->AddSkin(*_strSkinName);
    // Must follow AddSkin, or a newly bought skin would not be found for colouring.
    if (SelectedProfile)
        if (auto skin = car->GetSkinProfile(*_strSkinName)) skin->SetColorProfile(SelectedProfile);
}

std::shared_ptr<WorkItem> SkinPurchaseWorkItem::Clone() const { return std::make_shared<SkinPurchaseWorkItem>(*this); }

bool SkinPurchaseWorkItem::Equals(const WorkItem& other) const {
    if (!WorkItem::Equals(other)) return false;
    const auto& o = static_cast<const SkinPurchaseWorkItem&>(other);
    return _strSkinName == o._strSkinName && SameRecord(SelectedProfile, o.SelectedProfile) &&
           SameRecord(PreviousProfile, o.PreviousProfile);
}

// ---- Tyres ----

void TireWorkItem::FinishWork() {
    const auto& profile = ProfileSave::Live();
    if (!profile) {
        Error("save instance is null unable to apply save");
        return;
    }
    const std::string tyreName =
        _tprTireProfile ? _tprTireProfile->_strTireName().value_or(std::string()) : std::string();
    // tyreName is worked out above with an empty fallback, so this message can be built even
    // without a tyre profile.
    if (CarID < 0) {
        Error("Target work item car id is null unable to apply tire purchase " + tyreName);
        return;
    }
    auto car = profile->GetCar(CarID);
    if (!car) {
        Error("passed car profiel is empty unable to apply purchase");
        return;
    }
    if (!_adcWorkAction) {
        Error("passed action description is null unable to perform action ");
        return;
    }
    // One test covers both a missing tyre profile and a profile without a name.
    if (!_tprTireProfile || tyreName.empty()) {
        Error("tyre work without a known tyre");
        return;
    }
    switch (ActionType()) {
    case Type::EQUIP:
    case Type::EQUIP_IMMEDIATELY: car->Set_strActiveTire(tyreName); break;
    case Type::BUY:
    case Type::BUY_IMMEDIATELY:
    case Type::REPAINT:
    case Type::REPAINT_IMMEDIATELY:
        // Buying and repainting both fit the tyre and hand the car its profile, while equipping
        // only switches the active name.
        car->Set_strActiveTire(tyreName);
        car->AddTyreProfile(_tprTireProfile);
        break;
    default: break;
    }
    // Runs after the switch for all actions, so a tyre added above can be coloured too. A tyre the
    // car does not have is skipped.
    if (SelectedProfile)
        if (auto tyre = car->GetTyreProfile(tyreName)) tyre->SetColorProfile(SelectedProfile);
}

std::shared_ptr<WorkItem> TireWorkItem::Clone() const { return std::make_shared<TireWorkItem>(*this); }

bool TireWorkItem::Equals(const WorkItem& other) const {
    if (!WorkItem::Equals(other)) return false;
    const auto& o = static_cast<const TireWorkItem&>(other);
    return SameRecord(_tprTireProfile, o._tprTireProfile) && SameRecord(PreviousProfile, o.PreviousProfile) &&
           SameRecord(SelectedProfile, o.SelectedProfile);
}
