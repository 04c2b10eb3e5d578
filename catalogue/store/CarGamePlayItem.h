#pragma once

#include <memory>
#include <vector>

#include "catalogue/UnlockableItems.h"

class CarProfile;

// One car for sale: bought as timed work on the player, equipped, tried on the garage display,
// and preloaded while the store scrolls past it.
class CarGamePlayItem : public UnlockablePurchaseableItem {
public:
    std::shared_ptr<CarProfile> _cprCarProfile; // UniqueID none: a catalogue copy
    std::vector<std::shared_ptr<EngineProfile>> StartingEngines;
    std::vector<std::shared_ptr<AlloyProfile>> StartingAlloys;
    std::vector<std::shared_ptr<TireProfile>> StartingTires;
    std::vector<std::shared_ptr<SkinProfile>> StartingSkins;
    bool IsStarterCar = false;
    bool IsDriverCar = false;
    bool IsSurveyCar = false;

    CarGamePlayItem() {
        _bStopsCarUse = true;
        _bCanBeExpedited = true;
    }

    // A new profile of the car as bought, with its starting parts and the free parts.
    std::shared_ptr<CarProfile> GetSetupCarProfileForItem() const;

    bool ApplyAction(const ActionDescription& description) override;
    // Makes and starts the purchase on the player's work list; false when nothing was started.
    bool CreateCarBuyWorkItem(float cost, float rewardPointsCost, float expediteCost, float minutes,
                              const ActionDescription& action, const std::shared_ptr<CarProfile>& car);
    bool EquipCar();
    bool DoesPlayerOwnCar() const;
    bool IsCarEquiped() const;
    bool ShowTempCarInGarage();
    bool ShowPlayersCarInGarage();
    void PreloadItem(const ActionDescription& description);

    bool IsItemOwned() const override { return DoesPlayerOwnCar(); }
    bool IsItemActive() const override { return IsCarEquiped(); }
    int StoreOrder() const override { return IsDriverCar ? 2 : UnlockablePurchaseableItem::StoreOrder(); }

    // The car purchase of this chassis in progress, whatever car and action are asked about.
    std::shared_ptr<WorkItem> GetWorkItem(int32_t carID, ActionDescription::ActionType action) const;
    bool IsWorkInAction(int32_t carID, ActionDescription::ActionType action) const;
    float WorkProgress(int32_t carID, ActionDescription::ActionType action) const;

private:
    std::string ChassisName() const;
};
