/*
 * Drives the needle from the followed car's engine heat and turns the warning on or off as the
 * heat crosses the car's own threshold. isWarning remembers the side last seen, so sprites and
 * sound change on a crossing and not on every call.
 */
#include "car/hud/UIEngineHeat.h"

#include <algorithm>

#include "car/hud/HudLinks.h"
#include "car/hud/HudSingleton.h"

namespace {
HudSingleton<UIEngineHeat> g_instance;
}

UIEngineHeat* UIEngineHeat::Instance() { return g_instance.Get(); }

void UIEngineHeat::OnCreate()
{
    g_instance.Set(this);
    UICarMeter::OnCreate();
}

void UIEngineHeat::OnDestroy() { g_instance.Clear(this); }

void UIEngineHeat::UpdateWarning()
{
    const std::optional<CarCondition> condition = HudLinks::FocusedCarCondition();
    if (!condition) return;
    const float heat = condition->engineHeat;
    UpdateNeedle(std::clamp(heat, 0.0f, 1.0f));
    // The unclamped heat is compared, and without warning sprites the flag stays false, so no
    // sound starts either.
    if (heat >= condition->engineWarningHeat && !isWarning && !warnings.empty()) {
        isWarning = true;
        ToggleWarningSprites(warnings, true);
        PlayWarningSound();
    } else if (heat < condition->engineWarningHeat && isWarning) {
        isWarning = false;
        ToggleWarningSprites(warnings, false);
        // A sound already playing finishes; no repeat follows.
        if (warningSoundRoutine) warningSoundRoutine.Stop();
        isPlayingWarningSound = false;
    }
}
