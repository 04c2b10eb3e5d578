/*
 * Turns one RewardInfo into the texts and icon of a statistics row. SetProperties writes the
 * labels that are set, skipping missing ones, and takes the measure from InfoText, which picks
 * time, distance or count by move type. When a row is copied, RemapReferences points the copy at
 * its own labels and icons instead of the template's.
 */
#include "ui/alerts/UIAlertRewardInfo.h"

#include "core/CustomExtensions.h"
#include "core/TextFormat.h"
#include "platform/engine/CloneMap.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "ui/alerts/UIAlertSpriteManager.h"

using namespace Platform;

std::string UIAlertRewardInfo::InfoText(const RewardInfo& info)
{
    // Null when info is not a RewardInfoComplex; the timed and distance moves then show a measure
    // of 0.
    const auto* complex = dynamic_cast<const RewardInfoComplex*>(&info);
    auto measure = [](float value, const char* unitKey) {
        return TextFormat::FloatText(CustomExtensions::CustomExtensions::Truncate(value, 1)) + " " +
               UI::Localization::Get(unitKey);
    };
    switch (info.rewardType) {
    case RewardType::Vevozer:
    case RewardType::Crabbing:
    case RewardType::Crowd:
    case RewardType::SlowMo:
    case RewardType::Nitro:
    case RewardType::TyreFlames:
        return measure(complex ? complex->duration : 0.0f, "Units_Time_Seconds");
    case RewardType::Drift:
    case RewardType::PathFollow:
        return measure(complex ? complex->distance : 0.0f, "Units_Distance_Metres");
    case RewardType::TyreBlowout:
        // The count is doubled for this move: 3 shows as "x 6".
        return "x " + std::to_string(info.count * 2);
    case RewardType::RideBonus:
        return {};
    default:
        return "x " + std::to_string(info.count);
    }
}

bool UIAlertRewardInfo::SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, const RewardInfo& info)
{
    StoreRequest(anchor, behaviour);
    if (label) label->SetText(info.name);
    if (infoLabel) infoLabel->SetText(InfoText(info));
    if (reputationLabel) reputationLabel->SetText(std::to_string(info.reputation));
    if (scoreLabel) scoreLabel->SetText(std::to_string(static_cast<long long>(RoundHalfEven(info.score))));
    // This only switches an icon on, so it relies on a fresh copy whose icons are all inactive; a
    // second move type would show beside the first.
    if (uIAlertSpriteManager) uIAlertSpriteManager->SetMoveSprite(info.rewardType);
    return true;
}

void UIAlertRewardInfo::RemapReferences(const CloneMap& map)
{
    UIAlert::RemapReferences(map);
    reputationLabel = map.Remap(reputationLabel);
    scoreLabel = map.Remap(scoreLabel);
    infoLabel = map.Remap(infoLabel);
    uIAlertSpriteManager = map.Remap(uIAlertSpriteManager);
}
