#include "catalogue/UnlockableItems.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/math/Scalar.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "profile/WorkItem.h"

using Type = ActionDescription::ActionType;

namespace {

bool InSet(const std::set<int32_t> ProfileSave::*set, int32_t id) {
    const auto& live = ProfileSave::Live();
    return live && ((*live).*set).count(id) > 0;
}

void SetIn(std::set<int32_t> ProfileSave::*set, int32_t id, bool value) {
    const auto& live = ProfileSave::Live();
    if (!live) return;
    if (value) ((*live).*set).insert(id);
    else ((*live).*set).erase(id);
}

} // namespace

void UnlockableItemBase::SetNewID(int32_t id) {
    NameWhenIDWasGenerated = UnlockName;
    PersistantID = id;
}

std::string UnlockableItemBase::GetUnlockIconSpriteName() const {
    return _strUnlockSpriteName.empty() ? std::string("Stats_RP_Icon") : _strUnlockSpriteName;
}

bool UnlockableItemBase::IsUnlocked() const { return InSet(&ProfileSave::_unlockedUnlocks, PersistantID); }
void UnlockableItemBase::SetUnlocked(bool value) { SetIn(&ProfileSave::_unlockedUnlocks, PersistantID, value); }
bool UnlockableItemBase::IsNewUnlock() const { return InSet(&ProfileSave::_newUnlocks, PersistantID); }
void UnlockableItemBase::SetNewUnlock(bool value) { SetIn(&ProfileSave::_newUnlocks, PersistantID, value); }
bool UnlockableItemBase::HasBeenDisplayed() const { return InSet(&ProfileSave::_hasUnlockBeenDisplayed, PersistantID); }
void UnlockableItemBase::SetHasBeenDisplayed(bool value) {
    SetIn(&ProfileSave::_hasUnlockBeenDisplayed, PersistantID, value);
}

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
    if (item.CarID < 0)
        if (const auto& live = ProfileSave::Live()) item.CarID = live->GetActiveCarID();
}

std::shared_ptr<CarProfile> CarGamePlayItem::GetSetupCarProfileForItem() const {
    if (!_cprCarProfile) {
        Platform::Log::Error("[CarGamePlayItem] car profile not set up: " + UnlockName);
        return nullptr;
    }
    auto car = _cprCarProfile->Clone();
    for (const auto& engine : StartingEngines)
        if (engine) car->AddEngineProfile(engine->Clone());
    for (const auto& alloy : StartingAlloys)
        if (alloy) car->AddAlloy(alloy->Clone());
    for (const auto& tyre : StartingTires)
        if (tyre) car->AddTyreProfile(tyre->Clone());
    for (const auto& skin : StartingSkins)
        if (skin) car->AddSkin(skin->_strSkinName());
    car->GrantAllZeroCostZeroRepAndEquippedProfiles();
    return car;
}

float EngineGamePlayItem::UpgradeStepSize() const {
    // No steps means a single step to the top.
    return _iUpgradeLevels > 0 ? 1.0f / static_cast<float>(_iUpgradeLevels) : 1.0f;
}
