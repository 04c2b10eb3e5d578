#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Named colours of the UI. The member names are the keys of the colour library; the numbers
// are kept because scene data stores them, so they do not follow declaration order.
enum class UIColorType : int32_t {
    // general
    Undefined = 0,
    Reputation = 1,
    ReputationSoft = 2,
    ReputationCar = 3,
    ReputationCarSoft = 4,
    Money = 5,
    MoneySoft = 6,
    Score = 7,
    ScoreBanked = 8,
    Crowd = 9,
    TimeColor = 10,
    Star = 11,
    Watch = 12,
    Confirm = 49,
    Cancel = 50,
    Warning = 51,
    Neutral = 52,
    Discount = 54,
    CutOff = 55,
    Drivers = 56,
    // button
    ButtonText = 13,
    Button = 14,
    ButtonConfirm = 15,
    ButtonCancel = 16,
    ButtonDisabled = 48,
    ButtonGarage = 17,
    // bar
    BarEquipped = 18,
    BarSelected = 19,
    BarDifference = 20,
    BarBackground = 21,
    BarText = 22,
    // panel
    PanelBackground = 23,
    PanelMidground = 24,
    PanelForeground = 25,
    PanelText = 26,
    PanelTextSolid = 53,
    PanelTextSoft = 27,
    PanelTitleText = 28,
    PanelTitleBackground = 29,
    PanelIcon = 30,
    Blackout = 31,
    // game
    GameInfoText = 32,
    PowerUp = 45,
    Nitro = 46,
    SlowMotion = 47,
    // store
    Own = 33,
    Equipped = 34,
    ItemBackgroundUnOwned = 35,
    ItemBackgroundOwned = 36,
    ItemBackgroundEquipped = 37,
    ItemBackgroundLocked = 38,
    ItemCostText = 39,
    ItemCostTextBackground = 40,
    Progress = 41,
    Focus = 42,
    NotificationText = 43,
    NotificationBackground = 44,
};

// Every member, in ascending numeric order.
std::span<const UIColorType> AllUIColorTypes();

// The member name; a value without a member gives its decimal digits.
std::string ToString(UIColorType type);

// The first member, in ascending order, whose name is exactly `name`; Undefined when none.
UIColorType FindUIColorTypeByName(std::string_view name);
