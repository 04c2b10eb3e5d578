#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "catalogue/UnlockableItems.h"
#include "catalogue/store/PaintableItem.h"

// One tyre rubber, sold in the tyre store. Tyres wear; a paintable tyre's colour is its smoke's,
// and the colour last bought instantly is kept per car in the stored settings.
class CarTyreUnlock : public UnlockablePurchaseableItem, public IPaintableItem {
public:
    struct TireList {
        std::string _strTireName;
    } _trlTargetTire;
    bool _bTaxiTire = false;
    std::string StoreLocalizedDescription;

    static constexpr float kOwnedWear = 0.01f; // owned above this wear; equippable above 0

    CarTyreUnlock() {
        _bStopsCarUse = true;
        _bCanBeExpedited = true;
    }

    const std::string& TyreName() const { return _trlTargetTire._strTireName; }

    bool ApplyAction(const ActionDescription& description) override;
    bool CreateTireWorkItem(float cost, float expediteCost, float minutes, const ActionDescription& action);
    bool TestPurchase(int32_t carID);
    void PreloadItem(const ActionDescription& description);

    bool IsItemOwned() const override { return DoesPlayerOwnTire(); }
    bool IsItemActive() const override { return IsTireEquiped(); }
    bool DoesPlayerOwnTire() const;
    bool IsTireEquiped() const;
    // Open for purchase or for equip; either way the action's own price must be affordable.
    bool IsItemAvailable(ActionDescription::ActionType action) const override;
    bool IsItemAvailableForPurchase() const;
    bool IsItemAvailableForEqup() const;
    float GetTireWear() const;
    bool IsItemRelevant(std::string_view chassisName) const override;
    bool ApplyPurchase(int32_t carID);
    bool EquipPurchase(int32_t carID);

    std::shared_ptr<ColorProfile> GetColorProfile(int32_t carID) const override;
    bool IsPaintable() const override;
    // The stored colour of that car and tyre, else the rubber's default.
    std::shared_ptr<ColorProfile> DefaultColorProfile(int32_t carID) const;
    // The stored colour's key: the car's chassis name followed by the tyre name.
    std::string GetColorProfileStringIdentifier(int32_t carID) const;

    // The stored form of a colour: {"Finish": n, "ChannelA": {"h", "s", "b", "a"}}.
    static std::string ColourToJson(const ColorProfile& colour);
    // None (logged) for text that is not such an object.
    static std::shared_ptr<ColorProfile> ColourFromJson(std::string_view text);

private:
    bool IsAvailableForPurchaseAt(ActionDescription::ActionType action) const;
};
