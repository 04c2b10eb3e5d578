/*
 * Runs the power-up bar: its width follows a smoothed copy of meterValue, and each whole level
 * passed lights a glint. StartPowerUp recolours the bar and starts the effects, and
 * ResetPowerUpMeter takes them back, at once or by draining. The drain is shared work: the Drain
 * routine raises isResetting and waits, while OnUpdate lowers meterValueSmooth until the routine
 * can finish. Colours come from Initialize, which should therefore have run before a power-up
 * starts.
 */
#include "car/hud/UIPowerUpMeter.h"

#include <algorithm>
#include <cmath>

#include "car/control/CarLinks.h"
#include "car/hud/HudSingleton.h"
#include "core/HelperMethods.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TransformTweens.h"
#include "platform/ui/WidgetTweens.h"
#include "ui/colours/UIColorManager.h"
#include "ui/numbers/UIWidgetShake.h"

using namespace Platform;

namespace {

HudSingleton<UIPowerUpMeter> g_instance;

void Eased(UI::Tween* tween)
{
    if (tween) tween->method = UI::TweenMethod::EaseInOut;
}

} // namespace

UIPowerUpMeter* UIPowerUpMeter::Instance() { return g_instance.Get(); }

void UIPowerUpMeter::OnCreate() { g_instance.SetIfNone(this); }

void UIPowerUpMeter::OnDestroy() { g_instance.Clear(this); }

void UIPowerUpMeter::OnStart() { Initialize(); }

void UIPowerUpMeter::RemapReferences(const CloneMap& map)
{
    meterSprite = map.Remap(meterSprite);
    meterReflectionSprite = map.Remap(meterReflectionSprite);
    meterBubblesSprite = map.Remap(meterBubblesSprite);
    meterPulseUITexture = map.Remap(meterPulseUITexture);
    uIWidgetShake = map.Remap(uIWidgetShake);
    flameUIWidget = map.Remap(flameUIWidget);
    for (Ref<UI::Sprite>& glint : meterLevelGlint) glint = map.Remap(glint);
    tweenPunch = map.Remap(tweenPunch);
    noNitroSprite = map.Remap(noNitroSprite);
}

void UIPowerUpMeter::Initialize()
{
    if (UIColorManager* colours = UIColorManager::Instance()) {
        powerUpColor = colours->GetColor(powerUpUIColorType);
        nitroColor = colours->GetColor(nitroUIColorType);
        slowMotionUpColor = colours->GetColor(slowMotionUIColorType);
    }
    // A tournament's rules may forbid nitros.
    const std::optional<CarTournamentRules> rules = CarLinks::tournamentRules ? CarLinks::tournamentRules() : std::nullopt;
    // Nitro is allowed unless rules exist and forbid it; an unset link or an empty result permits
    // it.
    canUseNitro = !(rules && rules->noNitros);
    if (noNitroSprite) noNitroSprite.Get()->SetActive(!canUseNitro);
}

// The duration goes to the nitro shake alone. The colour and the other effects have no timer here
// and last until the meter is reset.
void UIPowerUpMeter::StartPowerUp(PowerUp powerUp, float duration)
{
    UI::Sprite* bar = meterSprite.Get();
    if (powerUp == PowerUp::SlowMotion) {
        if (bar) Eased(UI::ColorTween::Begin(bar->Object(), colorTweenDuration, slowMotionUpColor));
        if (UI::Sprite* bubbles = meterBubblesSprite.Get()) {
            // FinishReset switches the bubbles object off, so it must be active again before its
            // fade-in begins.
            bubbles->Object().SetActive(true);
            Eased(UI::AlphaTween::Begin(bubbles->Object(), effectTweenDuration, 1.0f));
        }
    } else if (powerUp == PowerUp::Nitro) {
        if (bar) Eased(UI::ColorTween::Begin(bar->Object(), colorTweenDuration, nitroColor));
        if (UI::Widget* flames = flameUIWidget.Get()) {
            Eased(UI::AlphaTween::Begin(flames->Object(), effectTweenDuration, 1.0f));
            // Put back to the minimum first, so the flames grow from narrow and not from the width
            // an earlier power-up left.
            flames->SetWidth(flameMinWidth);
            Eased(UI::WidthTween::Begin(*flames, effectTweenDuration, flameMaxWidth));
        }
        if (UIWidgetShake* shake = uIWidgetShake.Get()) shake->Shake(duration);
    }
    if (UI::ScaleTween* punch = tweenPunch.Get()) {
        punch->method = UI::TweenMethod::EaseInOut;
        // Rewound so that a power-up started during an earlier punch plays it from the start. The
        // punch runs for any power-up, not just the two handled above.
        punch->ResetToBeginning();
        punch->PlayForward();
    }
}

void UIPowerUpMeter::ResetPowerUpMeter(bool instant)
{
    // The value and level drop at once, but the smoothed value keeps its height so that the bar
    // can drain visibly.
    meterValue = 0.0f;
    meterLevel = 0;
    for (Ref<UI::Sprite>& glint : meterLevelGlint)
        if (glint) glint.Get()->Object().SetActive(false);
    if (UI::Widget* flames = flameUIWidget.Get()) {
        if (instant) {
            flames->SetAlpha(0.0f);
            flames->SetWidth(flameMinWidth);
        } else {
            Eased(UI::AlphaTween::Begin(flames->Object(), effectTweenDuration, 0.0f));
            Eased(UI::WidthTween::Begin(*flames, effectTweenDuration, flameMinWidth));
        }
    }
    // Draining needs OnUpdate to run, so a component that is switched off is reset on the spot
    // even if instant is false.
    if (!instant && IsActiveAndEnabled()) {
        StartRoutine(Drain());
        return;
    }
    meterValueSmooth = 0.0f;
    FinishReset();
}

// Lowers nothing itself: OnUpdate moves meterValueSmooth down while isResetting is set, and this
// routine waits for it to reach 0 or less.
Routine UIPowerUpMeter::Drain()
{
    isResetting = true;
    while (meterValueSmooth > 0.0f) co_await Wait::NextFrame();
    FinishReset();
    isResetting = false;
}

void UIPowerUpMeter::FinishReset()
{
    // The sprites are not resized here; the next OnUpdate works out the width again from the
    // smoothed value and applies it.
    width = meterMinSize;
    widthInt = static_cast<int>(RoundHalfEven(width));
    if (UI::Sprite* bar = meterSprite.Get()) {
        // The tween is disabled before the colour is set, or one still running would overwrite it.
        // The bubbles' alpha below needs the same order.
        if (auto* tween = bar->Object().GetComponent<UI::ColorTween>()) tween->SetEnabled(false);
        bar->SetColor(powerUpColor);
    }
    if (UI::Sprite* bubbles = meterBubblesSprite.Get()) {
        if (auto* tween = bubbles->Object().GetComponent<UI::AlphaTween>()) tween->SetEnabled(false);
        bubbles->SetAlpha(0.0f);
        bubbles->Object().SetActive(false);
    }
    if (UIWidgetShake* shake = uIWidgetShake.Get()) shake->Reset();
}

void UIPowerUpMeter::OnUpdate()
{
    UI::Sprite* bar = meterSprite.Get();
    if (!bar) return;
    meterValue = std::clamp(meterValue, 0.0f, meterValueMax);
    // Aiming slightly past the goal makes the easing arrive. For a meterValue of 2 it heads for
    // 2.05 and the clamp below stops it at exactly 2; a drain heads for -0.05 and so passes 0,
    // where an aim of 0 would only creep closer.
    const float target = isResetting ? -0.05f : meterValue + 0.05f;
    meterValueSmooth += (target - meterValueSmooth) * std::clamp(widthChangeRate * Time::DeltaTime(), 0.0f, 1.0f);
    // Not applied during a reset: meterValue is already 0 then, and the clamp would empty the bar
    // in one frame.
    if (!isResetting) meterValueSmooth = std::clamp(meterValueSmooth, 0.0f, meterValue);
    // A maximum of 0 gives a share of 0 and avoids the division.
    const float share = meterValueMax > 0.0f ? meterValueSmooth / meterValueMax : 0.0f;
    width = HelperMethods::Remap(valueRemap.Evaluate(share), 0.0f, 1.0f, meterMinSize, meterMaxSize);
    widthInt = static_cast<int>(RoundHalfEven(width));
    // Compared after rounding, so the sprites are resized only when the whole-number width
    // changes.
    if (widthInt != bar->Width()) {
        bar->SetWidth(widthInt);
        if (UI::Sprite* reflection = meterReflectionSprite.Get()) reflection->SetWidth(widthInt);
        if (UI::Sprite* bubbles = meterBubblesSprite.Get()) bubbles->SetWidth(widthInt + meterBubblesWidthOffset);
        if (UI::Widget* pulse = meterPulseUITexture.Get()) pulse->SetWidth(widthInt + meterPulseWidthOffset);
    }
    // During a drain meterLevel is already 0 while the smoothed value is still high, so going on
    // would light the glints again.
    if (isResetting) return;
    const int full = static_cast<int>(RoundHalfEven(meterValueMax));
    const bool passedLevel = std::floor(meterValueSmooth) > static_cast<float>(meterLevel);
    const bool atTop = meterValueSmooth == std::trunc(meterValueMax);
    // Rises by one level a frame at most: at a smoothed value of 2.3 and level 0, the first glint
    // lights now and the second on the next frame. The check against full ends the count at the
    // top.
    if ((passedLevel || atTop) && meterLevel != full) {
        // Levels beyond the last glint still count, just without a light.
        if (meterLevel < static_cast<int>(meterLevelGlint.size()))
            if (UI::Sprite* glint = meterLevelGlint[static_cast<std::size_t>(meterLevel)].Get()) glint->Object().SetActive(true);
        ++meterLevel;
    }
}
