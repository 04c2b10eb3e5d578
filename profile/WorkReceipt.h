/*
 * Plain value record that FinishItem keeps in the save for work the player waited for; either
 * sprite may be absent, and equality compares every member.
 */
#pragma once

#include <optional>
#include <string>

#include "profile/ActionDescription.h"
#include "profile/WorkCategory.h"

// What finished work left for the garage to show.
class WorkReceipt {
public:
    ActionDescription::ActionType _actActionThatWasPerformed = ActionDescription::ActionType::BUY;
    WorkCategory _wktWorkCatagory = WorkCategory::ALL;
    std::optional<std::string> _strCarSprite;
    std::optional<std::string> _strItemSprite;

    friend bool operator==(const WorkReceipt&, const WorkReceipt&) = default;
};
