/*
 * Declares a skin as both a purchasable item and a paintable one, so store code can buy it and ask
 * for its colour through either interface. The skin's name, held in one field, is the key for its
 * lookups.
 */
#pragma once

#include <memory>
#include <string>

#include "catalogue/UnlockableItems.h"
#include "catalogue/store/PaintableItem.h"

// One paint skin of one car, sold in the paint store with the colour of its picker.
class SkinGamePlayItem : public UnlockablePurchaseableItem, public IPaintableItem {
public:
    CarSkinList _cslTargetCarSkin;

    SkinGamePlayItem() {
        _bStopsCarUse = true;
        _bCanBeExpedited = true;
    }

    // Returns a reference into the field above, so it must not outlive the item.
    const std::string& SkinName() const { return _cslTargetCarSkin.strCarSkin; }

    bool ApplyAction(const ActionDescription& description) override;
    bool CreateSkinWorkItem(float cost, float expediteCost, float minutes, const ActionDescription& action,
                            const std::string& skinName, const std::shared_ptr<ColorProfile>& colour);
    bool TestSkin(const ActionDescription& description);
    void PreloadItem(const ActionDescription& description);
    bool IsItemActive() const override;
    bool IsItemOwned() const override;
    std::shared_ptr<ColorProfile> GetColorProfile(int32_t carID) const override;
    bool IsPaintable() const override;
    std::shared_ptr<ColorProfile> DefaultColorProfile() const;
};
