#pragma once

#include <memory>
#include <string>

#include "catalogue/UnlockableItems.h"
#include "catalogue/store/PaintableItem.h"

// One wheel rim, fitted in the rim store to the active car's front wheels, rear wheels or both.
class AlloyGamePlayItem : public UnlockablePurchaseableItem, public IPaintableItem {
public:
    std::shared_ptr<AlloyProfile> _alpAlloyProfile;
    float RepaintCostOverride = 0;          // timed repaint price when above 0
    float RepaintCostImmediateOverride = 0; // instant repaint price when above 0

    AlloyGamePlayItem() {
        _bStopsCarUse = true;
        _bCanBeExpedited = true;
    }

    std::string AlloyName() const;
    float GetItemCost(ActionDescription::ActionType action) const override;
    bool ApplyAction(const ActionDescription& description) override;
    bool CreateAlloyWorkItem(int32_t targetCarID, float cost, float expediteCost, float minutes,
                             const std::string& alloyName, const std::shared_ptr<ColorProfile>& selected,
                             const ActionDescription& action, bool front, bool back);
    void TestAlloy(const ActionDescription& description);
    void PreloadItem(const ActionDescription& description);
    // Sets an unset rear rim id of the active car to its front rim's id first.
    bool IsItemActive() const override;
    // A rim that costs nothing, needs no level and belongs to the active car counts as owned.
    bool IsItemOwned() const override;
    std::shared_ptr<ColorProfile> GetColorProfile(int32_t carID) const override;
    bool IsPaintable() const override;
    std::shared_ptr<ColorProfile> DefaultColorProfile() const;
};
