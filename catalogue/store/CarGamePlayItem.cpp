/*
 * Sells a car and puts it on show. ApplyAction takes a store action and sends it to one of three
 * places: a purchase work item started on the player, a change of the active car in the live
 * profile, or a temporary car in the garage. The chassis name ties these together, since a car is
 * owned, equipped or being bought when the profile holds a match for it. The catalogue profile
 * must be set before a purchase, equip or display can succeed. Progress queries look at the
 * player's purchases first and then at work on one car.
 */
#include "catalogue/store/CarGamePlayItem.h"

#include "catalogue/Factories.h"
#include "catalogue/garage/GarageCarManager.h"
#include "catalogue/store/StorePreload.h"
#include "catalogue/store/StoreWork.h"
#include "platform/engine/Log.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "profile/WorkItems.h"
#include "profile/save/VelkorSaveSystem.h"
#include "ui/audio/StoreSoundManager.h"

using Platform::Log;
using Type = ActionDescription::ActionType;
using Sound = StoreSoundManager::SoundType;

namespace {
constexpr const char* kTag = "[CarGamePlayItem] ";
void Error(const std::string& text) { Log::Error(kTag + text); }
} // namespace

// Builds on a clone because the parts are added to it; adding them to the catalogue profile itself
// would pile them up there with each call. The parts are cloned too, so two cars made from this
// item share none of those objects. Null list entries are skipped, and a missing catalogue profile
// gives null.
std::shared_ptr<CarProfile> CarGamePlayItem::GetSetupCarProfileForItem() const {
    if (!_cprCarProfile) {
        Error("car profile not set up: " + UnlockName);
        return nullptr;
    }
    auto car = _cprCarProfile->Clone();
    for (const auto& engine : StartingEngines)
        if (engine) car->AddEngineProfile(engine->Clone());
    for (const auto& alloy : StartingAlloys)
        if (alloy) car->AddAlloy(alloy->Clone());
    for (const auto& tyre : StartingTires)
        if (tyre) car->AddTyreProfile(tyre->Clone());
    // Skins go in by name, unlike the other parts, so there is nothing to clone.
    for (const auto& skin : StartingSkins)
        if (skin) car->AddSkin(skin->_strSkinName());
    // Runs last, when the clone already carries its starting parts.
    car->GrantAllZeroCostZeroRepAndEquippedProfiles();
    return car;
}

// An unset catalogue profile and an unset chassis name both give an empty string, so callers that
// need to tell them apart test the profile first.
std::string CarGamePlayItem::ChassisName() const {
    return _cprCarProfile ? _cprCarProfile->_strCarChassisName().value_or(std::string()) : std::string();
}

bool CarGamePlayItem::ApplyAction(const ActionDescription& description) {
    switch (description._actActionType) {
    case Type::BUY: {
        // The instant price is passed as the cost of expediting. With a timed price of 1000 and an
        // instant price of 1500, the work costs 1000 and carries 1500 as its highest expedite
        // cost.
        const bool started = CreateCarBuyWorkItem(GetItemCost(Type::BUY), GetItemRewardPointsCost(),
                                                  GetItemCost(Type::BUY_IMMEDIATELY), GetActionTime(Type::BUY),
                                                  description, _cprCarProfile);
        if (started) StoreWork::PlaySound(static_cast<int>(Sound::CAR_PURCHASE_START_SOUND));
        return started;
    }
    case Type::BUY_IMMEDIATELY: {
        // An instant purchase takes the same route as a timed one, with no minutes to wait and
        // nothing left to expedite.
        const bool started = CreateCarBuyWorkItem(GetItemCost(Type::BUY_IMMEDIATELY), GetItemRewardPointsCost(), 0.0f,
                                                  0.0f, description, _cprCarProfile);
        if (started) StoreWork::PlaySound(static_cast<int>(Sound::CAR_PURCHASE_FINISH_SOUND));
        return started;
    }
    case Type::EQUIP:
    case Type::EQUIP_IMMEDIATELY:
        StoreWork::PlaySound(static_cast<int>(Sound::CAR_USE_SOUND));
        return EquipCar();
    // An owned car is shown from the player's own profile, with the parts it has now; a car not
    // owned is shown as it would be bought.
    case Type::TRY: return DoesPlayerOwnCar() ? ShowPlayersCarInGarage() : ShowTempCarInGarage();
    case Type::PRELOAD: PreloadItem(description); return true;
    default: return UnlockablePurchaseableItem::ApplyAction(description);
    }
}

// Fills in the whole work item before handing it over, so each early return leaves the player's
// work list as it was. The caller plays its sound only on true.
bool CarGamePlayItem::CreateCarBuyWorkItem(float cost, float rewardPointsCost, float expediteCost, float minutes,
                                           const ActionDescription& action, const std::shared_ptr<CarProfile>& car) {
    if (!car) {
        Error("Tried to purchase null car");
        return false;
    }
    auto work = std::make_shared<CarPurchaseWorkItem>();
    work->_wkcWorkCatagory = _wkcWorkCatagory;
    work->_cprCarProfile = car;
    work->_fMaxCostToExpedite = expediteCost;
    work->_fWorkCost = cost;
    work->_fWorkRewardPointsCost = rewardPointsCost;
    work->_strWorkItemName = GetUnlockName();
    work->_adcWorkAction = StoreWork::Keep(action);
    if (!work->SetWorkTimeFromNow(minutes)) return false;
    SetWorkItemBaseValues(*work);
    return StoreWork::StartOnPlayer(work);
}

bool CarGamePlayItem::EquipCar() {
    if (!_cprCarProfile) {
        Error("car profiel not set up, target car to swap to is unknown");
        return false;
    }
    const auto& profile = ProfileSave::Live();
    auto owned = profile ? profile->GetCarByType(ChassisName()) : nullptr;
    if (!owned) {
        Error("Player does not own car of this type");
        return false;
    }
    // The active id is changed before the save, so that the save includes the new choice. The id
    // is that of the player's own car; the catalogue copy has none.
    profile->SetActiveCarID(owned->UniqueID);
    VelkorSaveSystem::QuickSafeSave();
    return true;
}

bool CarGamePlayItem::DoesPlayerOwnCar() const {
    if (!_cprCarProfile) {
        Error("car profiel not set up, target car to swap to is unknown");
        return false;
    }
    const auto& profile = ProfileSave::Live();
    return profile && profile->GetCarByType(ChassisName()) != nullptr;
}

bool CarGamePlayItem::IsCarEquiped() const {
    if (!_cprCarProfile) {
        Error("The car profile for this unlock is not set up");
        return false;
    }
    const auto& profile = ProfileSave::Live();
    // Passing -1 asks for the active car, as the message below shows.
    auto active = profile ? profile->GetCar(-1) : nullptr;
    if (!active) {
        Error("no current active car profile ");
        return false;
    }
    return active->_strCarChassisName() == _cprCarProfile->_strCarChassisName();
}

bool CarGamePlayItem::ShowPlayersCarInGarage() {
    if (!GarageCarManager::IsGarageCarManagerSetup()) {
        Error("garage car manager is not set up unable to spawn temp copy of this car");
        return false;
    }
    const auto& profile = ProfileSave::Live();
    auto owned = profile ? profile->GetCarByType(ChassisName()) : nullptr;
    if (!owned) {
        Error("Player does not apear to have the target car " + ChassisName());
        return false;
    }
    GarageCarManager::Instance()->AddTempCar(owned);
    return true;
}

bool CarGamePlayItem::ShowTempCarInGarage() {
    if (!GarageCarManager::IsGarageCarManagerSetup()) {
        Error("garage car manager is not set up unable to spawn temp copy of this car");
        return false;
    }
    // The garage gets a freshly built profile, so changes made to the displayed car do not reach
    // the catalogue copy.
    auto copy = GetSetupCarProfileForItem();
    if (!copy) return false;
    GarageCarManager::Instance()->AddTempCar(copy);
    return true;
}

void CarGamePlayItem::PreloadItem(const ActionDescription& description) {
    const int32_t priority = StoreWork::Priority(description);
    const auto& profile = ProfileSave::Live();
    auto car = profile ? profile->GetCarByType(ChassisName()) : nullptr;
    // The owned car comes first because TRY would show that one; the catalogue profile stands in
    // when the player has no such car.
    if (!car) car = _cprCarProfile;
    if (!car) return;
    StorePreload::Car(car->_strCarChassisName().value_or(""), priority);
    StorePreload::Skin(car->_strCarChassisSkin().value_or(""), priority);
    StorePreload::Tyre(car->_strCarAlloyMesh().value_or(""), priority);
    StorePreload::Tyre(car->_strActiveTire().value_or(""), priority);
    StorePreload::Tyre(car->_strCarRearAlloyMesh().value_or(""), priority);
    // The engine is queued at a fixed priority of 0, whatever priority the action gives the other
    // parts.
    StorePreload::Engine(car->_strEngineName().value_or(""), 0);
}

std::shared_ptr<WorkItem> CarGamePlayItem::GetWorkItem(int32_t carID, Type action) const {
    const auto& profile = ProfileSave::Live();
    if (!profile) return nullptr;
    const std::string chassis = ChassisName();
    // A car being bought is not yet among the player's cars, so its purchase is looked up by
    // chassis on the player and no car id can narrow the search.
    for (const auto& work : profile->GetWorkItemsOfType<CarPurchaseWorkItem>())
        if (work->IsPurchaseForCar(chassis)) return work;
    (void)carID;
    (void)action;
    return nullptr;
}

bool CarGamePlayItem::IsWorkInAction(int32_t carID, Type action) const {
    // A running purchase answers true for every action, even EQUIP. Only without one does the
    // named car's own work count, and then its action must match.
    if (GetWorkItem(carID, action)) return true;
    const auto& profile = ProfileSave::Live();
    auto car = profile ? profile->GetCar(carID) : nullptr;
    auto work = car ? car->FindWorkItem(GetUnlockName()) : nullptr;
    return work && work->ActionType() == action;
}

// Follows the same order as IsWorkInAction, so the two agree on which work is meant. With no
// matching work the result is 0, which work that has just begun may also report.
float CarGamePlayItem::WorkProgress(int32_t carID, Type action) const {
    if (auto work = GetWorkItem(carID, action)) return work->GetProgress();
    const auto& profile = ProfileSave::Live();
    auto car = profile ? profile->GetCar(carID) : nullptr;
    auto work = car ? car->FindWorkItem(GetUnlockName()) : nullptr;
    return work && work->ActionType() == action ? work->GetProgress() : 0.0f;
}
