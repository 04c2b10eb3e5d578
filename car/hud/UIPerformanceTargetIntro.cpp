/*
 * Writes one target row of the intro. Each Setup overload formats its own kind of target, a plain
 * number or a time, and then shares SetRewards for the money and reputation. Every label is
 * checked before use, so a row may lack some of them.
 */
#include "car/hud/UIPerformanceTargetIntro.h"

#include <string>

#include "core/HelperMethods.h"
#include "core/TextFormat.h"
#include "core/gameplay/PerformanceTarget.h"
#include "platform/engine/CloneMap.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "ui/colours/UIColorManager.h"
#include "ui/colours/UIColorLibrary.h"

using namespace Platform;

void UIPerformanceTargetIntro::RemapReferences(const CloneMap& map)
{
    UIWidget = map.Remap(UIWidget);
    TargetUISprite = map.Remap(TargetUISprite);
    targetUILabel = map.Remap(targetUILabel);
    moneyUILabel = map.Remap(moneyUILabel);
    reputationUILabel = map.Remap(reputationUILabel);
    opponentUILabel = map.Remap(opponentUILabel);
}

void UIPerformanceTargetIntro::Setup(const PerformanceTargetScore& performanceTarget, float reputation, float money)
{
    if (UI::Sprite* sprite = TargetUISprite.Get()) sprite->SetSpriteName(performanceTarget.targetSpriteName);
    if (UI::Label* opponent = opponentUILabel.Get()) opponent->SetText(performanceTarget.targetName);
    if (UI::Label* target = targetUILabel.Get()) target->SetText(TextFormat::FloatText(performanceTarget.Target));
    SetRewards(performanceTarget, reputation, money);
}

// Leaves the sprite and the opponent label untouched, so they keep whatever they held before.
void UIPerformanceTargetIntro::Setup(const PerformanceTargetTime& performanceTarget, float reputation, float money)
{
    if (UI::Label* target = targetUILabel.Get()) target->SetText(HelperMethods::SecondsToString(performanceTarget.Target));
    SetRewards(performanceTarget, reputation, money);
}

void UIPerformanceTargetIntro::SetRewards(const PerformanceTarget& performanceTarget, float reputation, float money)
{
    // The default of a fresh UIColorLibrary steps in when the colour manager gives no faded alpha.
    const std::string faded = UIColorManager::FadedAlphaHex().value_or(UIColorLibrary().defaultFadedAlphaHex);
    // The tag closes right after the sign, so the fading does not extend to the amount. Because 0
    // means that no amount was given, a total of exactly 0 cannot be shown for a target with a
    // reward of its own.
    if (UI::Label* label = moneyUILabel.Get())
        label->SetText("[" + faded + "]¢[-]" + HelperMethods::FloatToCurrency(money == 0.0f ? performanceTarget.MoneyReward : money));
    if (UI::Label* label = reputationUILabel.Get())
        label->SetText("[" + faded + "]RP[-]" +
                       HelperMethods::FloatToCurrency(reputation == 0.0f ? performanceTarget.ReputationReward : reputation));
}
