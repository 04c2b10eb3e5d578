/*
 * Decides when catalogue entries unlock, what actions on priced entries cost and whether the
 * player may take them, and which scene, mode and category a level entry has. Unlock state is not
 * held in the entry: it is membership of PersistantID in three sets of the live profile.
 * UpdateUnlock runs a countdown into PerformUnlockCheck, which compares a level or star count with
 * _iUnlockRepLevel and calls OnUnlock to write the sets. PerformAction asks IsItemAvailable about
 * ownership, unlock state and prices, then hands over to the virtual ApplyAction. Level entries
 * ask the level factory on demand and keep what they find.
 */
#include "catalogue/UnlockableItems.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/math/Scalar.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "profile/WorkItem.h"
#include "catalogue/CatalogueHooks.h"
#include "catalogue/Factories.h"
#include "catalogue/LevelFactory.h"
#include "catalogue/store/PaintableItem.h"
#include "profile/ProfileServices.h"
#include "profile/Voucher.h"
#include "profile/WorkCategory.h"
#include "ui/colours/UIColorManager.h"

using Type = ActionDescription::ActionType;

namespace {

// The set is chosen by member pointer, so one test serves all three flags. Without a live profile
// the answer is false, the same as for an id that is not in the set.
bool InSet(const std::set<int32_t> ProfileSave::*set, int32_t id) {
    const auto& live = ProfileSave::Live();
    return live && ((*live).*set).count(id) > 0;
}

// Setting a flag twice or clearing one that is not set changes nothing. Without a live profile the
// change is dropped, not kept for later.
void SetIn(std::set<int32_t> ProfileSave::*set, int32_t id, bool value) {
    const auto& live = ProfileSave::Live();
    if (!live) return;
    if (value) ((*live).*set).insert(id);
    else ((*live).*set).erase(id);
}

} // namespace

// The id is the key into the profile's sets and nothing is moved here: after a new id the entry
// reads the flags filed under that id. The name is stored beside it so that a later rename shows
// as a difference between the two.
void UnlockableItemBase::SetNewID(int32_t id) {
    NameWhenIDWasGenerated = UnlockName;
    PersistantID = id;
}

std::string UnlockableItemBase::GetUnlockIconSpriteName() const {
    return _strUnlockSpriteName.empty() ? std::string("Stats_RP_Icon") : _strUnlockSpriteName;
}

Platform::Color UnlockableItemBase::GetUnlockDescriptionColour() const {
    UIColorManager* manager = UIColorManager::Instance();
    return manager ? manager->GetColor(_uctColorType) : Platform::Color(1, 1, 1, 1);
}

// Entries with the same PersistantID share these flags, so ids must be unique for entries to
// unlock separately.
bool UnlockableItemBase::IsUnlocked() const { return InSet(&ProfileSave::_unlockedUnlocks, PersistantID); }
void UnlockableItemBase::SetUnlocked(bool value) { SetIn(&ProfileSave::_unlockedUnlocks, PersistantID, value); }
bool UnlockableItemBase::IsNewUnlock() const { return InSet(&ProfileSave::_newUnlocks, PersistantID); }
void UnlockableItemBase::SetNewUnlock(bool value) { SetIn(&ProfileSave::_newUnlocks, PersistantID, value); }
bool UnlockableItemBase::HasBeenDisplayed() const { return InSet(&ProfileSave::_hasUnlockBeenDisplayed, PersistantID); }
void UnlockableItemBase::SetHasBeenDisplayed(bool value) {
    SetIn(&ProfileSave::_hasUnlockBeenDisplayed, PersistantID, value);
}

// Repainting costs the same as buying. TRY has no price and would log an error here, which is why
// IsItemAvailable answers it before any cost is asked for.
float UnlockablePurchaseableItem::GetItemCost(Type action) const {
    switch (action) {
    case Type::BUY:
    case Type::REPAINT: return _fItemPurchaseCost;
    case Type::BUY_IMMEDIATELY:
    case Type::REPAINT_IMMEDIATELY: return _fItemPurchaseImmediatelyCost;
    case Type::EQUIP: return _fItemEquipCost;
    case Type::EQUIP_IMMEDIATELY: return _fItemEquipImmediatelyCost;
    default: Platform::Log::Error("[UnlockablePurchaseableItem] unpriced Action"); return 0;
    }
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The immediate actions take no
// time.
float UnlockablePurchaseableItem::GetActionTime(Type action) const {
    switch (action) {
    case Type::BUY:
    case Type::REPAINT: return Platform::RoundHalfEven(_fItemPurchaseTime);
    case Type::EQUIP: return Platform::RoundHalfEven(_fItemEquipTime);
    case Type::BUY_IMMEDIATELY:
    case Type::REPAINT_IMMEDIATELY:
    case Type::EQUIP_IMMEDIATELY: return 0;
    default: Platform::Log::Error("[UnlockablePurchaseableItem] unpriced Action"); return 0;
    }
}

void UnlockablePurchaseableItem::SetWorkItemBaseValues(WorkItem& item) const {
    item._wkcWorkCatagory = _wkcWorkCatagory;
    item._bStopsCarUse = _bStopsCarUse;
    item._bCanBeExpedited = _bCanBeExpedited;
    item._bHideWorkItem = _bHideWorkItem;
    // A car id already set on the work item is kept. Without a live profile the id stays negative.
    if (item.CarID < 0)
        if (const auto& live = ProfileSave::Live()) item.CarID = live->GetActiveCarID();
}

// ---- Unlock rules ----

namespace {

// The largest float. Taking a frame's duration from it rounds back to the same value, so a
// countdown set to it does not run down.
constexpr float kNeverAgain = 3.4028235e38f;

// No value means the level cannot be known yet, which differs from level 0: a rule asking for
// level 0 holds at 0 but not while the hook or the profile is absent.
std::optional<int> PlayerLevel() {
    const auto& hook = ProfileServices::Hooks().repLevelFromRep;
    const auto& live = ProfileSave::Live();
    if (!hook || !live) return std::nullopt;
    return hook(live->GetPlayerRep());
}

// Also without a value when the profile has no car of this chassis, so a car-level entry stays
// locked until there is one.
std::optional<int> CarLevel(const std::string& chassis) {
    const auto& hook = CatalogueHooks::Get().carRepLevel;
    const auto& live = ProfileSave::Live();
    if (!hook || !live) return std::nullopt;
    auto car = live->GetCarByType(chassis);
    if (!car) return std::nullopt;
    return hook(*car);
}

} // namespace

CatalogueHooks& CatalogueHooks::Get() {
    // Built on the first call and shared by all callers. The readers above test their hook before
    // calling it, so a hook that is not set leaves the level unknown.
    static CatalogueHooks hooks;
    return hooks;
}

bool UnlockableItemBase::PerformUnlockCheck() {
    const auto& live = ProfileSave::Live();
    if (!live) return false;
    std::optional<int> quantity;
    switch (_ultUnlockType) {
    case UnlockType::CAR_LEVEL: quantity = CarLevel(_crlTargetCar._strSelectedCar); break;
    case UnlockType::PLAYER_LEVEL: quantity = PlayerLevel(); break;
    case UnlockType::STAR_COUNT: quantity = live->GetTotalUnlockedStars(); break;
    // No quantity is read for achievements, so this check does not unlock them.
    case UnlockType::ACHIEVEMENT: break;
    }
    // Reaching the level exactly is enough: with a requirement of 5, level 4 fails and level 5
    // passes.
    if (!quantity || *quantity < _iUnlockRepLevel) return false;
    // Called each time the rule holds, also for an entry unlocked long ago. The true result
    // therefore means that the rule holds, not that the entry has just unlocked.
    OnUnlock();
    return true;
}

void UnlockableItemBase::OnUnlock() {
    // Without this exit every later check would flag the entry as new and undisplayed again,
    // undoing MarkAsOldUnlock.
    if (IsUnlocked()) return;
    SetHasBeenDisplayed(false);
    SetNewUnlock(true);
    SetUnlocked(true);
}

float UnlockableItemBase::UnlockProgress() const {
    const auto& live = ProfileSave::Live();
    if (!live) return 0.0f;
    std::optional<int> quantity;
    switch (_ultUnlockType) {
    case UnlockType::CAR_LEVEL: quantity = CarLevel(_crlTargetCar._strSelectedCar); break;
    case UnlockType::PLAYER_LEVEL: quantity = PlayerLevel(); break;
    case UnlockType::STAR_COUNT: quantity = live->GetTotalUnlockedStars(); break;
    case UnlockType::ACHIEVEMENT: return 0.0f;
    }
    if (!quantity) return 0.0f;
    // Level 3 of 4 gives 0.75, and 6 of 4 gives 1.5, which is clamped to 1. The division is done
    // in floats because integers would give 0 for 3 of 4.
    const float ratio = static_cast<float>(*quantity) / static_cast<float>(_iUnlockRepLevel);
    // 0 / 0 has no ratio: an entry that asks for nothing is all the way there.
    if (std::isnan(ratio)) return 1.0f;
    return Platform::Clamp01(ratio);
}

float UnlockableItemBase::TimeUntilNextCheck() const {
    // Progress is the input of the rate curve, so the wait can vary with how near the entry is to
    // unlocking.
    return IsUnlocked() ? kNeverAgain : _sacUpdateRate.Evaluate(UnlockProgress());
}

bool UnlockableItemBase::UpdateUnlock(float frameSeconds) {
    _fTimeUntilNextUpdate -= frameSeconds;
    // The countdown starts at 0, so the first frame with a positive duration checks at once. A
    // countdown of exactly 0 still waits.
    if (!(_fTimeUntilNextUpdate < 0.0f)) return false;
    const bool result = PerformUnlockCheck();
    // Must follow the check, so that an entry unlocked just now gets the endless wait. The value
    // is replaced, not added to, so any overshoot is dropped.
    _fTimeUntilNextUpdate = TimeUntilNextCheck();
    return result;
}

bool UnlockableItemBase::IsItemRelevant(std::string_view chassisName) const {
    if (!_bIsCarSpecific) return true;
    std::string chassis(chassisName);
    if (chassis.empty()) {
        const auto& live = ProfileSave::Live();
        // An empty chassis name stands for the active car, which the id -1 asks for.
        auto car = live ? live->GetCar(-1) : nullptr;
        if (!car) return false;
        chassis = car->_strCarChassisName().value_or("");
    }
    return chassis == _crlTargetCar._strSelectedCar;
}

// ---- Priced entries ----

bool UnlockablePurchaseableItem::IsItemRelevant(std::string_view chassisName) const {
    // An entry hidden from the stores is irrelevant to every chassis, even when it is not
    // car-specific.
    return _bIsVisibleInAStore && UnlockableItemBase::IsItemRelevant(chassisName);
}

bool UnlockablePurchaseableItem::IsActionUnlocked(Type action) const {
    switch (action) {
    case Type::TRY: return true;
    case Type::BUY:
    case Type::BUY_IMMEDIATELY: return IsUnlocked();
    default: break;
    }
    // From here on the action needs an owned entry; whether it is unlocked no longer matters.
    if (!IsItemOwned()) return false;
    const int value = static_cast<int>(action);
    if (value >= 2 && value <= 7) return true;
    // Every part kind offers a repaint; whether a colour is chosen is the part's own matter
    // (a tyre that takes no colour is repainted as a fresh tyre at the buy price).
    if (action == Type::REPAINT || action == Type::REPAINT_IMMEDIATELY)
        return dynamic_cast<const IPaintableItem*>(this) != nullptr;
    return false;
}

bool UnlockablePurchaseableItem::IsItemAvailable(Type action) const {
    if (action == Type::TRY) {
        Platform::Log::Info("[UnlockablePurchaseableItem] trying item");
        return true;
    }
    const int value = static_cast<int>(action);
    // Owned entries skip the unlock test but not the price: equipping, repainting or upgrading
    // what the player owns must be paid for like a purchase.
    // Reward points are charged only by purchases.
    if (IsItemOwned())
        return CanPlayerAffordAction(action) &&
               (value > 1 || CanPlayerAffordRewardPointsAction());
    // For an entry not owned both prices count for every action, and actions numbered 0 to 3 need
    // the unlock as well.
    return CanPlayerAffordAction(action) && CanPlayerAffordRewardPointsAction() &&
           (value < 0 || value > 3 || IsUnlocked());
}

bool UnlockablePurchaseableItem::CanPlayerAffordAction(Type action) const {
    const auto& live = ProfileSave::Live();
    if (!live) {
        Platform::Log::Error("[UnlockablePurchaseableItem] Player Profile Manager Not Set Up!");
        return false;
    }
    // The voucher is looked up by the shop of this entry's work category, so one for another shop
    // gives no discount here.
    auto voucher = live->Vouchers ? live->Vouchers->GetVoucherForShop(ShopForCategory(_wkcWorkCatagory)) : nullptr;
    const float discount = voucher ? voucher->DiscountPercentage : 0.0f;
    // The discount is used as a fraction: 0.25 off a cost of 1000 asks for 750, and having exactly
    // 750 is enough.
    return live->GetPlayerMoney() >= GetItemCost(action) * (1.0f - discount);
}

bool UnlockablePurchaseableItem::CanPlayerAffordRewardPointsAction() const {
    const auto& live = ProfileSave::Live();
    if (!live) {
        Platform::Log::Error("[UnlockablePurchaseableItem] Player Profile Manager Not Set Up!");
        return false;
    }
    return live->GetPlayerRewardPoints() >= GetItemRewardPointsCost();
}

// With this fixed answer, IsActionUnlocked can pass nothing but trying and buying, so a kind that
// can be owned has to override it.
bool UnlockablePurchaseableItem::IsItemOwned() const {
    Platform::Log::Error("[UnlockablePurchaseableItem] code not set up in this store for this item " + UnlockName);
    return false;
}

bool UnlockablePurchaseableItem::IsItemActive() const {
    Platform::Log::Error("[UnlockablePurchaseableItem] code not set up in this store for this item " + UnlockName);
    return false;
}

bool UnlockablePurchaseableItem::ApplyAction(const ActionDescription& description) {
    Platform::Log::Info("[UnlockablePurchaseableItem] APPLY ACTION");
    Platform::Log::Error("[UnlockablePurchaseableItem] code not created unable to perform action " +
                         std::to_string(static_cast<int>(description._actActionType)));
    return false;
}

bool UnlockablePurchaseableItem::PerformAction(const ActionDescription& description) {
    const Type action = description._actActionType;
    // TRY skips the availability test here too, so an override of IsItemAvailable cannot refuse
    // it.
    if (action == Type::TRY || IsItemAvailable(action)) {
        if (ApplyAction(description)) return true;
        Platform::Log::Error("[UnlockablePurchaseableItem] Error occured when applying player save");
        return false;
    }
    Platform::Log::Error("[UnlockablePurchaseableItem] tried to " + std::to_string(static_cast<int>(action)) +
                         " a locked item");
    return false;
}

std::shared_ptr<WorkItem> UnlockablePurchaseableItem::GetWorkItem(int32_t carID, Type action) const {
    const auto& live = ProfileSave::Live();
    auto car = live ? live->GetCar(carID) : nullptr;
    if (!car) {
        Platform::Log::Error("[UnlockablePurchaseableItem] target car does not exist ");
        return nullptr;
    }
    // The work name is the key. The base GetWorkName ignores the action, so unless a kind
    // overrides it, every action finds the same work item.
    return car->FindWorkItem(GetWorkName(action));
}

bool UnlockablePurchaseableItem::IsWorkInAction(int32_t carID, Type action) const {
    auto work = GetWorkItem(carID, action);
    return work && work->IsWorkFinished();
}

float UnlockablePurchaseableItem::WorkProgress(int32_t carID, Type action) const {
    auto work = GetWorkItem(carID, action);
    // 0 also stands for no such work or no such car; GetWorkItem tells these apart from work that
    // has made no progress.
    return work ? work->GetProgress() : 0.0f;
}

std::string UnlockablePurchaseableItem::GetWorkDescription(Type action) const {
    for (const auto& d : _iadStoreActionDescription)
        if (d._actActionType == action) return d._strActionDescription;
    return {};
}

void UnlockablePurchaseableItem::PreloadItem(const ActionDescription&) {
    Platform::Log::Error("[UnlockablePurchaseableItem] Code has not been created");
}

bool UnlockablePurchaseableItem::ApplyPurchase(int32_t) {
    Platform::Log::Error("[UnlockablePurchaseableItem] Item Purchase Code Not Implemented");
    return true;
}

bool UnlockablePurchaseableItem::TestPurchase(int32_t) {
    Platform::Log::Error("[UnlockablePurchaseableItem] Code not set up");
    return false;
}

// ---- Level unlocks ----

LevelMetaData* LevelUnlockBase::TargetLevelMetaData() {
    return _lvlLevelList.empty() ? nullptr : LevelFactory::GetLevelMetaData(_lvlLevelList);
}

ResourceNode* LevelUnlockBase::TargetLevelMetaDataObject() {
    LevelFactory* factory = LevelFactory::Instance();
    return factory && TargetLevelMetaData() ? factory->GetResourceMetaDataObject(_lvlLevelList) : nullptr;
}

std::string LevelUnlockBase::TargetScene() {
    // A scene set in the data or found earlier wins. While the factory or the metadata is absent
    // nothing is stored, so a later call tries again.
    if (!_strTargetScene.empty()) return _strTargetScene;
    if (_lvlLevelList.empty() || !LevelFactory::Instance()) return {};
    if (auto* meta = LevelFactory::GetLevelMetaData(_lvlLevelList)) _strTargetScene = meta->_sclTargetScene;
    return _strTargetScene;
}

GameMode LevelUnlockBase::TargetGameMode() {
    // DEFAULT doubles as "not known yet", so a level whose own mode is DEFAULT is looked up on
    // each call.
    if (_gmoGameMode != GameMode::DEFAULT) return _gmoGameMode;
    if (_lvlLevelList.empty() || !LevelFactory::Instance()) return GameMode::DEFAULT;
    if (auto* meta = LevelFactory::GetLevelMetaData(_lvlLevelList)) _gmoGameMode = meta->_gmdGameMode;
    return _gmoGameMode;
}

WorkCategory LevelUnlockBase::TargetWorkCategory() {
    if (_wrkWorkCategory != WorkCategory::DEFAULT) return _wrkWorkCategory;
    if (_lvlLevelList.empty() || !LevelFactory::Instance()) return WorkCategory::DEFAULT;
    if (auto* meta = LevelFactory::GetLevelMetaData(_lvlLevelList))
        _wrkWorkCategory = ConvertSceneNameToWorkCategory(meta->_sclTargetScene);
    return _wrkWorkCategory;
}

WorkCategory LevelUnlockBase::ConvertSceneNameToWorkCategory(std::string_view sceneName) {
    // Names must match exactly, including case. Any other scene gives DEFAULT, which
    // TargetWorkCategory treats as unknown and looks up again.
    if (sceneName == "ConcreteRiver") return WorkCategory::CONCRETE_RIVER;
    if (sceneName == "ShippingYard") return WorkCategory::SHIPPING_YARD;
    if (sceneName == "Rurozazizi") return WorkCategory::STADIUM;
    return WorkCategory::DEFAULT;
}

// Gives a new list on each call, empty while there is no car factory.
std::vector<std::string> CarList::s_strCarNames() {
    std::vector<std::string> names;
    // The chassis names sort by their two-digit number, which is the catalogue's order.
    if (const CarFactory* cars = CarFactory::CarFactoryInstance())
        for (const auto& [name, chassis] : cars->Parts) names.push_back(name);
    return names;
}
