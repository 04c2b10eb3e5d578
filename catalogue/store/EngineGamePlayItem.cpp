/*
 * Prices, times and starts work on one engine: buying, equipping, upgrading and repairing. Upgrade
 * levels run from 0 to 1 and are read from the car's profile, so the level there drives the cost
 * curves, the next step and the garage preview. ApplyAction gathers price, expedite price,
 * minutes, level and sound for an action, then CreateEngineWorkItem starts the work on the car. A
 * blown engine adds repair cost and time to the other jobs. Car id -1 stands for the active car.
 */
#include "catalogue/store/EngineGamePlayItem.h"

#include <cmath>

#include "catalogue/garage/GarageCarManager.h"
#include "catalogue/store/StorePreload.h"
#include "catalogue/store/StoreWork.h"
#include "platform/engine/Log.h"
#include "platform/math/Scalar.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "profile/WorkItems.h"
#include "ui/audio/StoreSoundManager.h"

using Platform::Log;
using Type = ActionDescription::ActionType;
using Sound = StoreSoundManager::SoundType;

namespace {

constexpr const char* kTag = "[EngineGamePlayItem] ";
void Error(const std::string& text) { Log::Error(kTag + text); }

std::shared_ptr<CarProfile> ActiveProfile() {
    const auto& profile = ProfileSave::Live();
    auto car = profile ? profile->ActiveCarProfile() : nullptr;
    if (!car) Error("Error occured getting the active cars profile");
    return car;
}

// The table is indexed by the numeric value of the action, so its order must match the enum. A new
// action needs an entry here and a higher bound below; values outside the table read as VIEW.
const char* ActionName(Type action) {
    static const char* const kNames[] = {"BUY",    "BUY_IMMEDIATELY", "EQUIP", "EQUIP_IMMEDIATELY", "UPGRADE",
                                   "UPGRADE_IMMEDIATELY", "REPAIR", "REPAIR_IMMEDIATELY", "SELL", "TRY",
                                   "PRELOAD", "REPAINT", "REPAINT_IMMEDIATELY", "VOUCHER_GIFT"};
    const int value = static_cast<int>(action);
    return value >= 0 && value < 14 ? kNames[value] : "VIEW";
}

} // namespace

// Four levels give steps of 0.25.
float EngineGamePlayItem::UpgradeStepSize() const {
    // No steps means a single step to the top.
    return _iUpgradeLevels > 0 ? 1.0f / static_cast<float>(_iUpgradeLevels) : 1.0f;
}

float EngineGamePlayItem::RoundCost(float cost) const {
    // Written as a negated test so that a rounding value that is not a number also leaves the cost
    // as it is, along with 0 and negatives. Otherwise the cost goes to the nearest multiple: 1234
    // with a rounding value of 50 is 24.68 steps, so 25 steps and 1250.
    if (!(_fCostRoundingValue > 0.0f)) return cost;
    return Platform::RoundHalfEven(cost / _fCostRoundingValue) * _fCostRoundingValue;
}

// An empty engine name means this item's engine. A missing car reads as level 0, the same as an
// engine without upgrades, and the clamp keeps the curves and step arithmetic within 0 to 1.
float EngineGamePlayItem::CurrentUpgradeLevel(int32_t carID, const std::string& engineName) const {
    const auto& profile = ProfileSave::Live();
    auto car = profile ? profile->GetCar(carID) : nullptr;
    if (!car) {
        Error("sellected car does not exist");
        return 0.0f;
    }
    return Platform::Clamp01(car->GetEngineUpgradeLevel(engineName.empty() ? _strEngineName : engineName));
}

// With four levels, 0.5 leads to 0.75, and a level of 0.9 stops at 1 instead of passing it.
float EngineGamePlayItem::NextUpgradeLevel(int32_t carID, const std::string& engineName) const {
    return Platform::Clamp01(CurrentUpgradeLevel(carID, engineName) + UpgradeStepSize());
}

bool EngineGamePlayItem::HasHitMaxUpgradeLevel(int32_t carID, const std::string& engineName) const {
    return CurrentUpgradeLevel(carID, engineName) >= 1.0f;
}

// Counts the steps already taken on the active car: 0.5 with steps of 0.25 is 2.
int EngineGamePlayItem::GetUpgradeNumber() const {
    return static_cast<int>(CurrentUpgradeLevel(-1, "") / UpgradeStepSize());
}

// Timed buying and equipping add the timed repair price, the instant forms the instant one. A
// purchase at 1000 with a timed repair of 200 costs 1200 when the engine is blown. Without an
// active car the result is 0.
float EngineGamePlayItem::GetItemCost(Type action) const {
    auto car = ActiveProfile();
    if (!car) return 0.0f;
    const bool blown = car->IsEngineBlown(_strEngineName);
    const float level = CurrentUpgradeLevel(-1, "");
    const float repair = blown ? _fRepairCost : 0.0f;
    const float repairNow = blown ? _fRepairImmediatelyCost : 0.0f;
    switch (action) {
    case Type::BUY: return _fItemPurchaseCost + repair;
    case Type::BUY_IMMEDIATELY: return _fItemPurchaseImmediatelyCost + repairNow;
    case Type::EQUIP: return _fItemEquipCost + repair;
    case Type::EQUIP_IMMEDIATELY: return _fItemEquipImmediatelyCost + repairNow;
    // Both upgrade forms add the instant repair price on a blown engine.
    case Type::UPGRADE: return RoundCost(_sacUpgradeCost.Evaluate(level) + repairNow);
    case Type::UPGRADE_IMMEDIATELY: return RoundCost(_sacUpgradeImmediatelyCost.Evaluate(level) + repairNow);
    case Type::REPAIR: return blown ? _fRepairCost : 0.0f;
    case Type::REPAIR_IMMEDIATELY: return blown ? _fRepairImmediatelyCost : 0.0f;
    default: return UnlockablePurchaseableItem::GetItemCost(action);
    }
}

// Repair time is added before rounding to a whole number, so fractions of both parts count
// together: 1.25 plus 3.5 is 4.75 and gives 5. Instant forms take no time, even on a blown engine.
float EngineGamePlayItem::GetActionTime(Type action) const {
    auto car = ActiveProfile();
    if (!car) return 0.0f;
    const bool blown = car->IsEngineBlown(_strEngineName);
    const float repair = blown ? _fRepairTime : 0.0f;
    switch (action) {
    case Type::BUY: return Platform::RoundHalfEven(_fItemPurchaseTime + repair);
    case Type::EQUIP: return Platform::RoundHalfEven(_fItemEquipTime + repair);
    case Type::UPGRADE: return Platform::RoundHalfEven(_sacUpgradeTime.Evaluate(CurrentUpgradeLevel(-1, "")) + repair);
    case Type::REPAIR: return Platform::RoundHalfEven(repair);
    case Type::BUY_IMMEDIATELY:
    case Type::EQUIP_IMMEDIATELY:
    case Type::UPGRADE_IMMEDIATELY:
    case Type::REPAIR_IMMEDIATELY: return 0.0f;
    default: return UnlockablePurchaseableItem::GetActionTime(action);
    }
}

// Applies the ownership rules first and leaves the rest to the base class, so passing the switch
// is not yet a yes. Buying needs an engine not owned, upgrading an owned one below the top level.
bool EngineGamePlayItem::IsItemAvailable(Type action) const {
    switch (action) {
    case Type::BUY:
    case Type::BUY_IMMEDIATELY:
        if (IsItemOwned()) return false;
        break;
    case Type::UPGRADE:
    case Type::UPGRADE_IMMEDIATELY:
        if (!IsItemOwned() || CurrentUpgradeLevel(-1, "") >= 1.0f) return false;
        break;
    case Type::EQUIP:
    case Type::EQUIP_IMMEDIATELY:
    case Type::REPAIR:
    case Type::REPAIR_IMMEDIATELY:
        if (!IsItemOwned()) return false;
        break;
    default: break;
    }
    return UnlockablePurchaseableItem::IsItemAvailable(action);
}

std::string EngineGamePlayItem::GetWorkDescription(Type action) const {
    if (action == Type::UPGRADE || action == Type::UPGRADE_IMMEDIATELY) {
        const int index = GetUpgradeNumber();
        // The number of steps taken picks the text for the next one. A fully upgraded engine with
        // four levels gives 4, past the end of a list of four, and falls back to the action's
        // name.
        if (index >= 0 && index < static_cast<int>(_strUpgradeLevelDescription.size()))
            return _strUpgradeLevelDescription[index];
    }
    return ActionName(action);
}

bool EngineGamePlayItem::IsItemOwned() const {
    const auto& profile = ProfileSave::Live();
    auto car = profile ? profile->GetCar(-1) : nullptr;
    if (!car) {
        Error("target car profile is not on this player save");
        return false;
    }
    return car->DoesPlayerOwnEngine(_strEngineName);
}

bool EngineGamePlayItem::IsItemActive() const {
    const auto& profile = ProfileSave::Live();
    if (!profile) return false;
    auto car = profile->GetCar(-1);
    if (!car) {
        Error("no active car profile unable to check if engine is active ");
        return false;
    }
    return car->_strEngineName() == _strEngineName;
}

bool EngineGamePlayItem::IsItemBroken(int32_t carID) const {
    const auto& profile = ProfileSave::Live();
    auto car = profile ? profile->GetCar(carID) : nullptr;
    if (!car) {
        Error("Error occured getting the active cars profile");
        return false;
    }
    return car->IsEngineBlown(_strEngineName);
}

bool EngineGamePlayItem::ApplyAction(const ActionDescription& description) {
    const Type action = description._actActionType;
    const int32_t target = StoreWork::TargetCarID(description);
    struct Row {
        float cost, expedite, minutes, level;
        Sound sound;
    };
    // Filled as a whole by each case that starts work, so the single call below serves them all.
    Row row{};
    switch (action) {
    case Type::BUY:
        // Level 0 is passed for buying and equipping, since neither job sets out to raise the
        // engine's level.
        row = {GetItemCost(Type::BUY), GetItemCost(Type::BUY_IMMEDIATELY), GetActionTime(Type::BUY), 0.0f,
               Sound::ENGINE_PURCHASE_START_SOUND};
        break;
    case Type::BUY_IMMEDIATELY:
        row = {GetItemCost(Type::BUY_IMMEDIATELY), 0.0f, 0.0f, 0.0f, Sound::ENGINE_PURCHASE_FINISH_SOUND};
        break;
    case Type::EQUIP:
        row = {GetItemCost(Type::EQUIP), GetItemCost(Type::EQUIP_IMMEDIATELY), GetActionTime(Type::EQUIP), 0.0f,
               Sound::ENGINE_EQUIP_START};
        break;
    case Type::EQUIP_IMMEDIATELY:
        row = {GetItemCost(Type::EQUIP_IMMEDIATELY), 0.0f, 0.0f, 0.0f, Sound::ENGINE_EQUIP_FINISH};
        break;
    case Type::UPGRADE:
        row = {GetItemCost(Type::UPGRADE), GetItemCost(Type::UPGRADE_IMMEDIATELY), GetActionTime(Type::UPGRADE),
               NextUpgradeLevel(target, ""), Sound::ENGINE_UPGRADE_START_SOUND};
        break;
    case Type::UPGRADE_IMMEDIATELY:
        row = {GetItemCost(Type::UPGRADE_IMMEDIATELY), 0.0f, 0.0f, NextUpgradeLevel(target, ""),
               Sound::ENGINE_UPGRADE_FINISH_SOUND};
        break;
    case Type::REPAIR:
        row = {GetItemCost(Type::REPAIR), GetItemCost(Type::REPAIR_IMMEDIATELY), GetActionTime(Type::REPAIR),
               CurrentUpgradeLevel(target, ""), Sound::ENGINE_REPAIR_START};
        break;
    case Type::REPAIR_IMMEDIATELY:
        // GetActionTime gives 0 for this action, the same as the plain zeros in the other instant
        // rows.
        row = {GetItemCost(Type::REPAIR_IMMEDIATELY), 0.0f, GetActionTime(Type::REPAIR_IMMEDIATELY),
               CurrentUpgradeLevel(target, ""), Sound::ENGINE_REPAIR_FINISH};
        break;
    case Type::TRY: TestEngine(-1); return true;
    case Type::PRELOAD: PreloadItem(description); return true;
    default: return UnlockablePurchaseableItem::ApplyAction(description);
    }
    // The sound waits for the work to start; a refusal is silent.
    if (!CreateEngineWorkItem(row.cost, row.expedite, row.minutes, description, _strEngineName, row.level)) return false;
    StoreWork::PlaySound(static_cast<int>(row.sound));
    return true;
}

bool EngineGamePlayItem::CreateEngineWorkItem(float cost, float expediteCost, float minutes,
                                              const ActionDescription& action, const std::string& engineName,
                                              float upgradeLevel) {
    if (engineName.empty()) {
        Error("no engine name set unable to create engine work");
        return false;
    }
    auto work = std::make_shared<EnginePurchaseWorkItem>();
    work->_strEngineName = engineName;
    work->_fEngineUpgradeLevel = upgradeLevel;
    work->_fMaxCostToExpedite = expediteCost;
    work->_fWorkCost = cost;
    work->_strWorkItemName = GetUnlockName();
    work->_adcWorkAction = StoreWork::Keep(action);
    if (!work->SetWorkTimeFromNow(minutes)) return false;
    SetWorkItemBaseValues(*work);
    // Set after the base values, so the action's car has the last word, and before the lookup
    // below, which finds the car through this id. Other kinds of action leave the id as it already
    // stands.
    if (action.Kind() == ActionDescriptionKind::CarItem) work->CarID = StoreWork::TargetCarID(action);
    const auto& profile = ProfileSave::Live();
    auto car = profile ? profile->GetCar(work->CarID) : nullptr;
    if (!car) {
        Error("Target work car is null unable to apply work");
        return false;
    }
    return StoreWork::StartOnCar(*car, work);
}

// Changes only what the garage displays. An engine not owned is shown at level 0; with four
// levels, an owned engine at 0.5 is shown at 0.5 if another is fitted and at 0.75 if it is the
// fitted one.
void EngineGamePlayItem::TestEngine(int32_t targetCarID) {
    if (!GarageCarManager::IsGarageCarManagerSetup()) {
        Error("target car is not set up unable to apply test engine ");
        return;
    }
    const auto& profile = ProfileSave::Live();
    auto car = profile ? profile->GetCar(-1) : nullptr;
    float level = 0.0f;
    if (car && car->DoesPlayerOwnEngine(_strEngineName)) {
        // An owned engine shows as it is; the fitted one shows its next step.
        if (car->_strEngineName() != _strEngineName) level = car->GetEngineUpgradeLevel(_strEngineName);
        else level = NextUpgradeLevel(-1, "");
    }
    GarageCarManager::Instance()->SetEngineMods(_strEngineName, level, targetCarID);
}

// Only the engine's name and the action's priority matter here; the upgrade level plays no part in
// loading.
void EngineGamePlayItem::PreloadItem(const ActionDescription& description) {
    StorePreload::Engine(_strEngineName, StoreWork::Priority(description));
}
