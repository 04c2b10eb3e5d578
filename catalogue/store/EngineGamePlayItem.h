#pragma once

#include <string>
#include <vector>

#include "catalogue/UnlockableItems.h"
#include "core/ScaledAnimationCurve.h"

// A catalogue item upgraded in steps, as the store screens ask about it.
class IUpgradableItem {
public:
    virtual ~IUpgradableItem() = default;
    virtual bool HasHitMaxUpgradeLevel(int32_t carID, const std::string& engineName) const = 0;
    virtual float NextUpgradeLevel(int32_t carID, const std::string& engineName) const = 0;
    virtual float CurrentUpgradeLevel(int32_t carID, const std::string& engineName) const = 0;
    virtual int GetUpgradeLevelCount() const = 0;
};

// One engine for the active car: bought, equipped, upgraded in steps and repaired after a blow-out,
// each as timed work on the car, paid in money alone.
class EngineGamePlayItem : public UnlockablePurchaseableItem, public IUpgradableItem {
public:
    std::vector<std::string> _strUpgradeLevelDescription; // index: steps already done
    std::string _strEngineName;
    float _fRepairCost = 0;
    float _fRepairImmediatelyCost = 0;
    float _fRepairTime = 0; // minutes
    ScaledAnimationCurve _sacUpgradeCost;            // money over the current level 0..1
    ScaledAnimationCurve _sacUpgradeImmediatelyCost; // money over the current level
    float _fCostRoundingValue = 100;
    ScaledAnimationCurve _sacUpgradeTime; // minutes over the current level
    int32_t _iUpgradeLevels = 4;

    EngineGamePlayItem() {
        _bStopsCarUse = true;
        _bCanBeExpedited = true;
    }

    float GetItemCost(ActionDescription::ActionType action) const override;
    float GetActionTime(ActionDescription::ActionType action) const override;
    bool IsItemAvailable(ActionDescription::ActionType action) const override;
    std::string GetWorkDescription(ActionDescription::ActionType action) const;
    bool IsItemOwned() const override;
    bool IsItemActive() const override;
    bool ApplyAction(const ActionDescription& description) override;

    // Levels clamped to 0..1; an empty name means this item's engine, a negative id the active car.
    float CurrentUpgradeLevel(int32_t carID, const std::string& engineName) const override;
    float NextUpgradeLevel(int32_t carID, const std::string& engineName) const override;
    bool HasHitMaxUpgradeLevel(int32_t carID, const std::string& engineName) const override;
    int GetUpgradeLevelCount() const override { return _iUpgradeLevels; }
    float UpgradeStepSize() const;
    // Steps already done on the active car, truncated.
    int GetUpgradeNumber() const;
    bool IsItemBroken(int32_t carID) const;

    // Makes and starts the work on the target car; false when nothing was started.
    bool CreateEngineWorkItem(float cost, float expediteCost, float minutes, const ActionDescription& action,
                              const std::string& engineName, float upgradeLevel);
    // Shows the engine on the garage car without buying it.
    void TestEngine(int32_t targetCarID);
    void PreloadItem(const ActionDescription& description);

private:
    // R(x): x rounded half to even to a multiple of the rounding value.
    float RoundCost(float cost) const;
};
