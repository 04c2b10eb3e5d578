#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ScaledAnimationCurve.h"
#include "core/gameplay/GameMode.h"
#include "profile/ActionDescription.h"
#include "profile/PartProfiles.h"
#include "profile/WorkCategory.h"

class CarProfile;
class WorkItem;

// A stored reference to a car chassis by name.
struct CarList {
    std::string _strSelectedCar;
};

// One catalogue entry: identity, unlock rule and icon. The unlock state lives in the live
// profile's three id sets.
class UnlockableItemBase {
public:
    enum class UnlockType : int32_t { CAR_LEVEL = 0, PLAYER_LEVEL = 1, ACHIEVEMENT = 2, STAR_COUNT = 3 };

    std::string UnlockName; // the entry's object name
    bool _bIsCarSpecific = false;
    CarList _crlTargetCar;
    std::string _strUnlockSpriteName;
    UnlockType _ultUnlockType = UnlockType::PLAYER_LEVEL;
    int32_t _iUnlockRepLevel = 0;
    std::string _strLockIcon;
    int32_t PersistantID = -1;
    std::string NameWhenIDWasGenerated;
    // Countdown to the next timed check, and the edge flag of the unlock event (not saved).
    float _fTimeUntilNextUpdate = 0.0f;
    bool _bOldUnlockState = false;
    ScaledAnimationCurve _sacUpdateRate{1.0f, 1.0f};
    bool ActiveInTree = true; // the entry's object is active (per-kind lists skip it otherwise)

    virtual ~UnlockableItemBase() = default;

    void SetNewID(int32_t id);
    virtual int32_t CurrentID() const { return PersistantID; }
    virtual std::string GetUnlockName() const { return UnlockName; }
    std::string GetUnlockIconSpriteName() const;
    std::string GetLockSpriteName() const { return _strLockIcon; }
    std::string GetUnlockDescription() const { return std::to_string(_iUnlockRepLevel); }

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
};

// The unlock of one race level; scene, mode and arena category come from the level's metadata.
class LevelUnlockBase : public UnlockableItemBase {
public:
    std::string _lvlLevelList;
    std::string _strTargetScene;
    GameMode _gmoGameMode = GameMode::DEFAULT;
    WorkCategory _wrkWorkCategory = WorkCategory::DEFAULT;

    std::string TargetScene();
    GameMode TargetGameMode();
    void SetTargetGameMode(GameMode mode) { _gmoGameMode = mode; }
    WorkCategory TargetWorkCategory();
    static WorkCategory ConvertSceneNameToWorkCategory(std::string_view sceneName);
};
