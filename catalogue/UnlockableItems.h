#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ScaledAnimationCurve.h"
#include "core/editor/IUniqueIDGenerator.h"
#include "platform/math/Color.h"
#include "ui/colours/UIColorType.h"
#include "core/gameplay/GameMode.h"
#include "profile/ActionDescription.h"
#include "profile/PartProfiles.h"
#include "profile/WorkCategory.h"

class CarProfile;
class WorkItem;
class ResourceNode;
struct LevelMetaData;

// A stored reference to a car chassis by name.
struct CarList {
    std::string _strSelectedCar;
    // The chassis names the catalogue knows, in the content's order.
    static std::vector<std::string> s_strCarNames();
};

// A car's engine, as catalogue data names it.
struct CarEngineList {
    CarList _crlCarList;
    std::string _strEngineName;
};

// A car's paint skin, as catalogue data names it.
struct CarSkinList {
    CarList crlTargetCar;
    std::string strCarSkin;
};

// One catalogue entry: identity, unlock rule and icon. The unlock state lives in the live
// profile's three id sets.
class UnlockableItemBase : public IUniqueIDGenerator {
public:
    enum class UnlockType : int32_t { CAR_LEVEL = 0, PLAYER_LEVEL = 1, ACHIEVEMENT = 2, STAR_COUNT = 3 };

    std::string UnlockName; // the entry's object name
    bool _bIsCarSpecific = false;
    CarList _crlTargetCar;
    std::string _strUnlockSpriteName;
    UnlockType _ultUnlockType = UnlockType::PLAYER_LEVEL;
    int32_t _iUnlockRepLevel = 0;
    std::string _strLockIcon;
    UIColorType _uctColorType = UIColorType::Undefined;
    int32_t PersistantID = -1;
    std::string NameWhenIDWasGenerated;
    // Countdown to the next timed check, and the edge flag of the unlock event (not saved).
    float _fTimeUntilNextUpdate = 0.0f;
    bool _bOldUnlockState = false;
    ScaledAnimationCurve _sacUpdateRate{1.0f, 1.0f};
    bool ActiveInTree = true; // the entry's object is active (per-kind lists skip it otherwise)

    virtual ~UnlockableItemBase() = default;

    bool ValidateID() override { return false; }
    void SetNewID(int32_t id) override;
    int32_t CurrentID() const override { return PersistantID; }
    virtual std::string GetUnlockName() const { return UnlockName; }
    std::string GetUnlockIconSpriteName() const;
    std::string GetLockSpriteName() const { return _strLockIcon; }
    std::string GetUnlockDescription() const { return std::to_string(_iUnlockRepLevel); }
    // The colour manager's colour of the entry's colour type; opaque white without a manager.
    Platform::Color GetUnlockDescriptionColour() const;

    // The unlock rule now: unlocks the entry and gives true whenever the rule holds.
    virtual bool PerformUnlockCheck();
    // One timed step: the frame's duration off the countdown; checks when it falls below 0.
    virtual bool UpdateUnlock(float frameSeconds);
    virtual void OnUnlock();
    virtual void ReLock() {}
    virtual float UnlockProgress() const;
    virtual float TimeUntilNextCheck() const;
    virtual bool IsRecentUnlock() const { return IsNewUnlock(); }
    virtual bool IsItemRelevant(std::string_view chassisName) const;
    virtual void MarkAsOldUnlock() { SetNewUnlock(false); }

    // Membership of the live profile's sets; false without one.
    bool IsUnlocked() const;
    void SetUnlocked(bool value);
    bool IsNewUnlock() const;
    void SetNewUnlock(bool value);
    bool HasBeenDisplayed() const;
    void SetHasBeenDisplayed(bool value);
};

// The description text of one store action of a priced entry.
struct StoreActionDescription {
    ActionDescription::ActionType _actActionType = ActionDescription::ActionType::BUY;
    std::string _strActionDescription;
};

// A priced entry: money and reward-point prices, work minutes and work flags.
class UnlockablePurchaseableItem : public UnlockableItemBase {
public:
    float _fItemPurchaseCost = 0;
    float _fItemPurchaseImmediatelyCost = 0;
    float _fItemRewardPointsCost = 0;
    float _fItemEquipCost = 0;
    float _fItemEquipImmediatelyCost = 0;
    float _fItemPurchaseTime = 0;
    float _fItemEquipTime = 0;
    bool _bIsVisibleInAStore = true;
    WorkCategory _wkcWorkCatagory = WorkCategory::ALL;
    bool _bStopsCarUse = true;
    bool _bCanBeExpedited = true;
    bool _bHideWorkItem = false;
    int32_t PercentDiscount = 0;
    std::vector<StoreActionDescription> _iadStoreActionDescription;

    virtual float GetItemCost(ActionDescription::ActionType action) const;
    virtual float GetItemRewardPointsCost() const { return _fItemRewardPointsCost; }
    // Minutes, rounded half to even.
    virtual float GetActionTime(ActionDescription::ActionType action) const;
    // Copies the category and work flags, and the active car's id while the item has none.
    void SetWorkItemBaseValues(WorkItem& item) const;

    bool IsItemRelevant(std::string_view chassisName) const override;
    virtual bool IsActionUnlocked(ActionDescription::ActionType action) const;
    virtual bool IsItemAvailable(ActionDescription::ActionType action) const;
    // Money against the cost less the shop voucher's discount.
    virtual bool CanPlayerAffordAction(ActionDescription::ActionType action) const;
    virtual bool CanPlayerAffordRewardPointsAction() const;
    // The store kinds (garage) fill these in; the base answers are fixed.
    virtual bool IsItemOwned() const;
    virtual bool IsItemActive() const;
    virtual bool IsPaintable() const { return false; }
    virtual bool ApplyAction(const ActionDescription& description);
    // Tests the action (TRY always passes), then applies it.
    bool PerformAction(const ActionDescription& description);
    bool ShowSaleIndicator() const { return PercentDiscount != 0 && !IsItemOwned(); }
    virtual int StoreOrder() const { return 0; }

    // Work of this entry on a car (a negative id: the active car), found by the work name.
    virtual std::shared_ptr<WorkItem> GetWorkItem(int32_t carID, ActionDescription::ActionType action) const;
    // True when the work exists and is finished.
    virtual bool IsWorkInAction(int32_t carID, ActionDescription::ActionType action) const;
    virtual float WorkProgress(int32_t carID, ActionDescription::ActionType action) const;
    virtual std::string GetWorkName(ActionDescription::ActionType) const { return GetUnlockName(); }
    // The first description of the action's type; "" when none.
    virtual std::string GetWorkDescription(ActionDescription::ActionType action) const;
    virtual std::string GetCarSpriteName() const { return _strUnlockSpriteName; }
    virtual void PreloadItem(const ActionDescription& description);
    virtual bool ApplyPurchase(int32_t carID);
    virtual bool TestPurchase(int32_t carID);
    virtual std::string GetItemReceiptName() const { return GetUnlockName(); }
};

// The unlock of one race level; scene, mode and arena category come from the level's metadata.
class LevelUnlockBase : public UnlockableItemBase {
public:
    std::string _lvlLevelList;
    std::string _strTargetScene;
    GameMode _gmoGameMode = GameMode::DEFAULT;
    WorkCategory _wrkWorkCategory = WorkCategory::DEFAULT;

    // The level's metadata, asked of the level factory until found; its node, or none.
    LevelMetaData* TargetLevelMetaData();
    ResourceNode* TargetLevelMetaDataObject();
    std::string TargetScene();
    GameMode TargetGameMode();
    void SetTargetGameMode(GameMode mode) { _gmoGameMode = mode; }
    WorkCategory TargetWorkCategory();
    static WorkCategory ConvertSceneNameToWorkCategory(std::string_view sceneName);
};
