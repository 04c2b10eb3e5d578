#include "car/hud/UITyreWear.h"

#include "car/hud/HudLinks.h"
#include "car/hud/HudSingleton.h"
#include "platform/engine/CloneMap.h"
#include "platform/ui/Sprite.h"

namespace {
HudSingleton<UITyreWear> g_instance;
}

UITyreWear* UITyreWear::Instance() { return g_instance.Get(); }

void UITyreWear::OnCreate()
{
    g_instance.Set(this);
    UICarMeter::OnCreate();
    ResetWarnings();
}

void UITyreWear::OnDestroy() { g_instance.Clear(this); }

void UITyreWear::RemapReferences(const Platform::CloneMap& map)
{
    UICarMeter::RemapReferences(map);
    tyreWearSprite = map.Remap(tyreWearSprite);
    for (UIWarning& warning : heatWarnings) warning.uIWidget = map.Remap(warning.uIWidget);
}

void UITyreWear::UpdateWarning()
{
    const std::optional<CarCondition> condition = HudLinks::FocusedCarCondition();
    if (!condition) return;
    UpdateNeedle(condition->tyreHeat);
    if (Platform::UI::Sprite* tread = tyreWearSprite.Get()) tread->SetFillAmount(1.0f - condition->tyreWear);
    if (condition->tyreWear >= condition->tyreWarningWear && !isWarning) {
        isWarning = true;
        ToggleWarningSprites(warnings, true);
        PlayWarningSound();
    }
    if (condition->isTyreOnFire && !isHeatWarning) {
        isHeatWarning = true;
        ToggleWarningSprites(heatWarnings, true);
    } else if (!condition->isTyreOnFire && isHeatWarning) {
        isHeatWarning = false;
        ToggleWarningSprites(heatWarnings, false);
    }
}

void UITyreWear::ResetWarnings()
{
    StopAllRoutines();
    warningSoundRoutine = fadeWarningSoundRoutine = {};
    isPlayingWarningSound = isFadingWarningSound = false;
    for (UIWarning& warning : warnings)
        if (Platform::UI::Widget* widget = warning.uIWidget.Get()) {
            widget->SetAlpha(warning.offAlpha);
            StopWarningSound();
        }
    isWarning = isHeatWarning = false;
    ToggleWarningSprites(heatWarnings, false);
    ToggleWarningSprites(warnings, false);
}
