#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/Event.h"
#include "profile/ActionDescription.h"
#include "profile/ColorProfile.h"
#include "profile/WorkCategory.h"

namespace Platform {
class SceneObject;
}
class BaseState;
class UnlockablePurchaseableItem;

// A store's colour picker as the catalogue items use it.
class StoreColorPicker {
public:
    virtual ~StoreColorPicker() = default;
    // The colour being edited: a new profile each frame while the picker is shown.
    virtual std::shared_ptr<ColorProfile> CurrentProfile() const = 0;
    virtual void SetProfile(const std::shared_ptr<ColorProfile>& colour) = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
};

// What the catalogue items and the garage display read of the garage stores (above the
// catalogue). The stores install these; an empty hook means that store or panel is not loaded.
struct StorePanels {
    struct WheelToggle {
        bool front = true;
        bool back = true;
    };
    // The colour picker of the paint (Paint), rim (Alloys) or tyre (Tires) store's panel.
    std::function<StoreColorPicker*(GarageShop)> picker;
    // The rim store's front and back wheel toggle.
    std::function<std::optional<WheelToggle>()> rimToggle;
    // The current state or its parent is the tyre store state.
    std::function<bool()> inTyreStore;
    // The current state is a car store state or the buy confirmation state.
    std::function<bool()> inCarStoreOrBuyConfirmation;
    // Whether running work of that category (on the car, player work and work in ALL included)
    // stops more work; defaults to the work manager's answer.
    std::function<bool(WorkCategory)> isWorkBlocked;

    // The store state's selection event (`_evtOnStoreItemSelection`): raised when a shop is
    // chosen, before the garage's shown car is updated.
    Platform::Event<const UnlockablePurchaseableItem*> onStoreItemSelection;
    // The car stores' item-action event: an item of the car or driver car store acted.
    Platform::Event<const UnlockablePurchaseableItem*, ActionDescription::ActionType> onCarStoreItemAction;
    // Scrolls the store selection so that the entry sits at its snap target, instantly.
    std::function<void(Platform::SceneObject* entry)> snapStoreSelectionTo;
    // Tells the race-select state which state to return to; empty without race selection.
    std::function<void(BaseState*)> setRaceSelectReturnState;

    StoreColorPicker* Picker(GarageShop shop) const { return picker ? picker(shop) : nullptr; }
    std::optional<WheelToggle> RimToggle() const { return rimToggle ? rimToggle() : std::nullopt; }
    bool InTyreStore() const { return inTyreStore && inTyreStore(); }

    static StorePanels& Get();
};
