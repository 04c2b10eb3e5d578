/*
 * Follows the crowd's average excitement smoothly, shows it on a slider scaled to the car's move
 * threshold, and pulses the foreground and icon while it is at or above that threshold. The
 * pulsing flag makes the tweens start only when the threshold is crossed, not on every frame. A
 * frame without a slider, a crowd reading or a threshold leaves the meter as it is.
 */
#include "car/hud/UICrowdExcitement.h"

#include <algorithm>

#include "car/hud/HudLinks.h"
#include "car/hud/HudSingleton.h"
#include "core/HelperMethods.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TransformTweens.h"
#include "platform/ui/WidgetTweens.h"

using namespace Platform;

namespace {

HudSingleton<UICrowdExcitement> g_instance;

// Gives both tweens the same easing and timing: back and forth while excited, a single run when
// settling. Accepts null, so the result of Begin can be passed straight in.
void Pulse(UI::Tween* tween, float duration, bool pingPong)
{
    if (!tween) return;
    tween->duration = duration;
    tween->method = UI::TweenMethod::EaseInOut;
    tween->style = pingPong ? UI::TweenStyle::PingPong : UI::TweenStyle::Once;
    tween->ignoreTimeScale = false;
}

} // namespace

UICrowdExcitement* UICrowdExcitement::Instance() { return g_instance.Get(); }

void UICrowdExcitement::OnCreate()
{
    g_instance.Set(this);
    // The resting alpha, to which both the reset and the end of a pulse return.
    if (UI::Sprite* foreground = foregroundSprite.Get()) startingAlpha = foreground->Alpha();
}

void UICrowdExcitement::OnDestroy() { g_instance.Clear(this); }

void UICrowdExcitement::RemapReferences(const CloneMap& map)
{
    uISlider = map.Remap(uISlider);
    foregroundSprite = map.Remap(foregroundSprite);
    iconSprite = map.Remap(iconSprite);
}

void UICrowdExcitement::ResetCrowdExcitement(bool)
{
    excitement = 0.0f;
    pulsing = false;
    if (UI::Slider* slider = uISlider.Get()) slider->SetValue(minSliderValue);
    if (UI::Sprite* foreground = foregroundSprite.Get()) {
        // Disabled before the alpha is set, since a running pulse would overwrite it; the icon's
        // scale below is handled the same way.
        if (auto* tween = foreground->Object().GetComponent<UI::AlphaTween>()) tween->SetEnabled(false);
        foreground->SetAlpha(startingAlpha);
    }
    if (UI::Sprite* icon = iconSprite.Get()) {
        if (auto* tween = icon->Object().GetComponent<UI::ScaleTween>()) tween->SetEnabled(false);
        icon->GetTransform().SetLocalScale({1, 1, 1});
    }
}

void UICrowdExcitement::OnUpdate()
{
    float average = 0.0f, threshold = 0.0f;
    UI::Slider* slider = uISlider.Get();
    if (!slider || !HudLinks::crowdExcitement || !HudLinks::crowdExcitement(average) || !HudLinks::crowdExcitementThreshold ||
        !HudLinks::crowdExcitementThreshold(threshold))
        return;
    // Moves a share of the remaining gap each frame: at rate 5 and a 0.02 second frame the share
    // is 0.1, so from 0 towards 10 it goes to 1, then 1.9. The clamp prevents overshoot on frames
    // longer than 0.2 seconds.
    excitement += (average - excitement) * std::clamp(sliderUpdateRate * Time::DeltaTime(), 0.0f, 1.0f);
    // The input range ends at the threshold, so the slider's full end matches the point where
    // pulsing starts.
    if (excitement != excitementOld) slider->SetValue(HelperMethods::Remap(excitement, 0.0f, threshold, minSliderValue, 1.0f, true));
    if (excitement >= threshold && !pulsing) {
        pulsing = true;
        if (UI::Sprite* foreground = foregroundSprite.Get()) {
            // Starts the pulse from the resting alpha even if an earlier settling tween was cut
            // short.
            foreground->SetAlpha(startingAlpha);
            Pulse(UI::AlphaTween::Begin(foreground->Object(), excitementPulseTime, excitementAlpha), excitementPulseTime, true);
        }
        if (UI::Sprite* icon = iconSprite.Get())
            Pulse(UI::ScaleTween::Begin(icon->Object(), excitementPulseTime, {excitementScale, excitementScale, excitementScale}),
                  excitementPulseTime, true);
    } else if (excitement < threshold && pulsing) {
        // Clearing the flag lets the next crossing start a new pulse.
        pulsing = false;
        if (UI::Sprite* foreground = foregroundSprite.Get())
            Pulse(UI::AlphaTween::Begin(foreground->Object(), excitementPulseTime, startingAlpha), excitementPulseTime, false);
        if (UI::Sprite* icon = iconSprite.Get())
            Pulse(UI::ScaleTween::Begin(icon->Object(), excitementPulseTime, {1, 1, 1}), excitementPulseTime, false);
    }
    excitementOld = excitement;
}
