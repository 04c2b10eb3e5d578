/*
 * Translates between UI colours and their names in both directions through one compile-time table.
 * The table is positional: the entry at index n holds the colour numbered n, so a name is read by
 * index, while the reverse lookup scans the names in order. The list of all colours is derived
 * from the same table, so a new colour needs its entry at its numeric place and a larger array
 * size.
 */
#include "ui/colours/UIColorType.h"

#include <array>
#include <utility>

namespace {

using Entry = std::pair<UIColorType, std::string_view>;

// Ascending by value.
constexpr std::array<Entry, 57> kNames{{
    {UIColorType::Undefined, "Undefined"},
    {UIColorType::Reputation, "Reputation"},
    {UIColorType::ReputationSoft, "ReputationSoft"},
    {UIColorType::ReputationCar, "ReputationCar"},
    {UIColorType::ReputationCarSoft, "ReputationCarSoft"},
    {UIColorType::Money, "Money"},
    {UIColorType::MoneySoft, "MoneySoft"},
    {UIColorType::Score, "Score"},
    {UIColorType::ScoreBanked, "ScoreBanked"},
    {UIColorType::Crowd, "Crowd"},
    {UIColorType::TimeColor, "TimeColor"},
    {UIColorType::Star, "Star"},
    {UIColorType::Watch, "Watch"},
    {UIColorType::ButtonText, "ButtonText"},
    {UIColorType::Button, "Button"},
    {UIColorType::ButtonConfirm, "ButtonConfirm"},
    {UIColorType::ButtonCancel, "ButtonCancel"},
    {UIColorType::ButtonGarage, "ButtonGarage"},
    {UIColorType::BarEquipped, "BarEquipped"},
    {UIColorType::BarSelected, "BarSelected"},
    {UIColorType::BarDifference, "BarDifference"},
    {UIColorType::BarBackground, "BarBackground"},
    {UIColorType::BarText, "BarText"},
    {UIColorType::PanelBackground, "PanelBackground"},
    {UIColorType::PanelMidground, "PanelMidground"},
    {UIColorType::PanelForeground, "PanelForeground"},
    {UIColorType::PanelText, "PanelText"},
    {UIColorType::PanelTextSoft, "PanelTextSoft"},
    {UIColorType::PanelTitleText, "PanelTitleText"},
    {UIColorType::PanelTitleBackground, "PanelTitleBackground"},
    {UIColorType::PanelIcon, "PanelIcon"},
    {UIColorType::Blackout, "Blackout"},
    {UIColorType::GameInfoText, "GameInfoText"},
    {UIColorType::Own, "Own"},
    {UIColorType::Equipped, "Equipped"},
    {UIColorType::ItemBackgroundUnOwned, "ItemBackgroundUnOwned"},
    {UIColorType::ItemBackgroundOwned, "ItemBackgroundOwned"},
    {UIColorType::ItemBackgroundEquipped, "ItemBackgroundEquipped"},
    {UIColorType::ItemBackgroundLocked, "ItemBackgroundLocked"},
    {UIColorType::ItemCostText, "ItemCostText"},
    {UIColorType::ItemCostTextBackground, "ItemCostTextBackground"},
    {UIColorType::Progress, "Progress"},
    {UIColorType::Focus, "Focus"},
    {UIColorType::NotificationText, "NotificationText"},
    {UIColorType::NotificationBackground, "NotificationBackground"},
    {UIColorType::PowerUp, "PowerUp"},
    {UIColorType::Nitro, "Nitro"},
    {UIColorType::SlowMotion, "SlowMotion"},
    {UIColorType::ButtonDisabled, "ButtonDisabled"},
    {UIColorType::Confirm, "Confirm"},
    {UIColorType::Cancel, "Cancel"},
    {UIColorType::Warning, "Warning"},
    {UIColorType::Neutral, "Neutral"},
    {UIColorType::PanelTextSolid, "PanelTextSolid"},
    {UIColorType::Discount, "Discount"},
    {UIColorType::CutOff, "CutOff"},
    {UIColorType::Drivers, "Drivers"},
}};

// Copies the colour out of each pair, so the value list cannot drift from the name table in length
// or order.
constexpr std::array<UIColorType, kNames.size()> MakeValues()
{
    std::array<UIColorType, kNames.size()> values{};
    for (std::size_t i = 0; i < kNames.size(); ++i)
        values[i] = kNames[i].first;
    return values;
}

// Has static storage, so the span that AllUIColorTypes hands out stays valid for the whole run.
constexpr std::array<UIColorType, kNames.size()> kValues = MakeValues();

} // namespace

std::span<const UIColorType> AllUIColorTypes() { return kValues; }

std::string ToString(UIColorType type)
{
    // A negative number wraps to a huge unsigned index, so the one upper bound below rejects it
    // too: -1 gives "-1", and 57, one past Drivers, gives "57".
    const auto index = static_cast<std::size_t>(static_cast<int32_t>(type));
    // The second test catches an entry out of its numeric place: digits are returned then, not
    // another colour's name.
    if (index < kNames.size() && kNames[index].first == type)
        return std::string(kNames[index].second);
    return std::to_string(static_cast<int32_t>(type));
}

UIColorType FindUIColorTypeByName(std::string_view name)
{
    // Compares whole names with their case: "Money" is found, "money" is not. "Undefined" is in
    // the table too, so its result looks the same as that of an unknown name.
    for (const Entry& e : kNames)
        if (e.second == name)
            return e.first;
    return UIColorType::Undefined;
}
