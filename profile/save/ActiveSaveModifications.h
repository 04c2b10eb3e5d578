#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "profile/ActionDescription.h"

// The catalogue items that grants can name, as the catalogue tracker answers for them. The
// catalogue sits above the profile and registers its implementation.
class UnlockGiftCatalogue {
public:
    enum class ItemKind { Missing, Car, Level, Other };
    struct Item {
        ItemKind kind = ItemKind::Missing;
        std::string name;        // the item's name
        std::string chassisName; // cars: the chassis of the item's car profile
    };

    virtual ~UnlockGiftCatalogue() = default;
    virtual Item Find(std::string_view unlockName) const = 0;
    // A car-purchase work item of the car, with no money, reward-point or expedite cost and
    // no work time, for the given action type.
    virtual void CreateCarBuyWorkItem(std::string_view unlockName, ActionDescription::ActionType type) = 0;
    virtual void MarkLevelUnlocked(std::string_view unlockName) = 0;
};

// Grants applied to the live profile (prizes, gifts, purchases).
class ActiveSaveModifications {
public:
    static void AddCredits(int credits);
    static void AddRewardPoints(int rewardPoints);
    // To the player and once to the active car, then the reputation widgets refresh.
    static void AddRep(float rep);
    static void AddUnlocks(const std::vector<std::string>& unlocks, ActionDescription::ActionType unlockActionType);
    // Sets the doublers asked for; never clears them.
    static void AddDoublers(bool repDoubler, bool creditDoubler);
    static void AddMechanic();
    static void AddPlateSlot();

    // Not owned; null means no active unlock tracker.
    static void SetUnlockCatalogue(UnlockGiftCatalogue* catalogue);
};
