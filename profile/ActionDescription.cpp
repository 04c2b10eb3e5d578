/*
 * Compares store actions by kind, type and the subclass's own field, and tells which types are
 * immediate.
 */
#include "profile/ActionDescription.h"

bool ActionDescription::Equals(const ActionDescription& other) const {
    return Kind() == other.Kind() && _actActionType == other._actActionType;
}

bool CarItemActionDescription::Equals(const ActionDescription& other) const {
    // The base check must come first: it compares Kind, so the static_cast runs only when other is
    // a car item too. A Load action stops there.
    return ActionDescription::Equals(other) &&
           TargetCarID == static_cast<const CarItemActionDescription&>(other).TargetCarID;
}

bool LoadActionDescription::Equals(const ActionDescription& other) const {
    return ActionDescription::Equals(other) && _iPriority == static_cast<const LoadActionDescription&>(other)._iPriority;
}

bool IsImmediateAction(ActionDescription::ActionType type) {
    using T = ActionDescription::ActionType;
    return type == T::BUY_IMMEDIATELY || type == T::EQUIP_IMMEDIATELY || type == T::UPGRADE_IMMEDIATELY ||
           type == T::REPAIR_IMMEDIATELY || type == T::REPAINT_IMMEDIATELY;
}
