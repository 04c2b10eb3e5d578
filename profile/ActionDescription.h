/*
 * Models a store action as a type number, with subclasses that add a target car or a priority.
 * Equality goes through the virtual Equals, which uses Kind to tell the classes apart before any
 * downcast.
 */
#pragma once

#include <cstdint>
#include <memory>

enum class ActionDescriptionKind { Plain, CarItem, Load };

// The store action a work item performs.
class ActionDescription {
public:
    // The numbers are explicit because values are read and written back, so existing ones must not
    // be renumbered.
    enum class ActionType : int32_t {
        BUY = 0,
        BUY_IMMEDIATELY = 1,
        EQUIP = 2,
        EQUIP_IMMEDIATELY = 3,
        UPGRADE = 4,
        UPGRADE_IMMEDIATELY = 5,
        REPAIR = 6,
        REPAIR_IMMEDIATELY = 7,
        SELL = 8,
        TRY = 9,
        PRELOAD = 10,
        REPAINT = 11,
        REPAINT_IMMEDIATELY = 12,
        VOUCHER_GIFT = 13,
        // 14 and 15 are reserved: read and written back unchanged.
        VIEW = 16,
        // One past the highest value, not an action.
        COUNT = 17,
    };

    ActionType _actActionType = ActionType::BUY;

    ActionDescription() = default;
    explicit ActionDescription(ActionType type) : _actActionType(type) {}
    virtual ~ActionDescription() = default;

    // A subclass that adds fields needs its own kind; without one it would compare as Plain, and
    // casts based on Kind would be wrong.
    virtual ActionDescriptionKind Kind() const { return ActionDescriptionKind::Plain; }
    virtual bool Equals(const ActionDescription& other) const;
    // Dispatches on a's class; the Kind check makes mixed classes unequal either way round.
    friend bool operator==(const ActionDescription& a, const ActionDescription& b) { return a.Equals(b); }
};

class CarItemActionDescription : public ActionDescription {
public:
    int32_t TargetCarID = -1;

    CarItemActionDescription() = default;
    CarItemActionDescription(ActionType type, int32_t targetCarID)
        : ActionDescription(type), TargetCarID(targetCarID) {}

    ActionDescriptionKind Kind() const override { return ActionDescriptionKind::CarItem; }
    bool Equals(const ActionDescription& other) const override;
};

class LoadActionDescription : public ActionDescription {
public:
    int32_t _iPriority = 0;

    ActionDescriptionKind Kind() const override { return ActionDescriptionKind::Load; }
    bool Equals(const ActionDescription& other) const override;
};

// True for the instant forms (1, 3, 5, 7, 12).
bool IsImmediateAction(ActionDescription::ActionType type);
