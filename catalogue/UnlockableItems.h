#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

    virtual ~UnlockableItemBase() = default;

    void SetNewID(int32_t id);
    virtual int32_t CurrentID() const { return PersistantID; }
    virtual std::string GetUnlockName() const { return UnlockName; }
    std::string GetUnlockIconSpriteName() const;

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
};

class CarGamePlayItem : public UnlockablePurchaseableItem {
public:
    std::shared_ptr<CarProfile> _cprCarProfile;
    std::vector<std::shared_ptr<EngineProfile>> StartingEngines;
    std::vector<std::shared_ptr<AlloyProfile>> StartingAlloys;
    std::vector<std::shared_ptr<TireProfile>> StartingTires;
    std::vector<std::shared_ptr<SkinProfile>> StartingSkins;
    bool IsStarterCar = false;
    bool IsDriverCar = false;
    bool IsSurveyCar = false;

    // A new profile of the car as bought, with its starting parts and the free parts.
    std::shared_ptr<CarProfile> GetSetupCarProfileForItem() const;
};

class EngineGamePlayItem : public UnlockablePurchaseableItem {
public:
    std::string _strEngineName;
    int32_t _iUpgradeLevels = 4;

    float UpgradeStepSize() const;
};

class SkinGamePlayItem : public UnlockablePurchaseableItem {
public:
    struct CarSkinList {
        CarList crlTargetCar;
        std::string strCarSkin;
    } _cslTargetCarSkin;

    const std::string& SkinName() const { return _cslTargetCarSkin.strCarSkin; }
};

class AlloyGamePlayItem : public UnlockablePurchaseableItem {
public:
    std::shared_ptr<AlloyProfile> _alpAlloyProfile;
    float RepaintCostOverride = 0;
    float RepaintCostImmediateOverride = 0;
};

class CarTyreUnlock : public UnlockablePurchaseableItem {
public:
    struct TireList {
        std::string _strTireName;
    } _trlTargetTire;
    bool _bTaxiTire = false;
};
