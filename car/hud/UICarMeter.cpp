/*
 * Turns a gauge's needle to a value and runs a repeating warning sound and its fade as two
 * routines. The source's volume links them: FadeSound changes it, and WarningSound ends when it
 * reads exactly 0. Two flags keep a second copy of either routine from starting. Stopping the
 * routines from outside skips the lines that clear those flags, so SetCar and ResetWarnings clear
 * them by hand.
 */
#include "car/hud/UICarMeter.h"

#include <algorithm>

#include "car/hud/HudLinks.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/WidgetTweens.h"
#include "vehicle/Car.h"

using namespace Platform;

void UICarMeter::RemapReferences(const CloneMap& map)
{
    m_car = map.Remap(m_car);
    warningSound = map.Remap(warningSound);
    needleTransform = map.Remap(needleTransform);
    for (UIWarning& warning : warnings) warning.uIWidget = map.Remap(warning.uIWidget);
}

void UICarMeter::OnCreate()
{
    // The needle's rest pose. UpdateNeedle turns from it each time, so repeated calls don't add
    // up.
    if (SceneObject* needle = needleTransform.Get()) localRotationOld = needle->GetTransform().LocalRotation();
}

void UICarMeter::SetCar(Ruvex::Car* car)
{
    m_car = Ref<Ruvex::Car>(car);
    StopAllRoutines();
    isPlayingWarningSound = isFadingWarningSound = false;
}

void UICarMeter::OnUpdate()
{
    if (m_car && HudLinks::InRaceState()) UpdateWarning();
}

void UICarMeter::UpdateNeedle(float value)
{
    // With maxAngle 180 and direction 1, a value of 0.5 gives 90 degrees; direction -1 gives -90.
    // The value isn't clamped, so 1.2 turns the needle to 216.
    angle = maxAngle * static_cast<float>(needleDirection) * value;
    if (SceneObject* needle = needleTransform.Get()) needle->GetTransform().SetLocalRotation(localRotationOld * Quat::AngleAxis(angle, localRotateAxis));
}

void UICarMeter::PlayWarningSound()
{
    if (isPlayingWarningSound) return;
    warningSoundRoutine = StartRoutine(WarningSound());
}

Routine UICarMeter::WarningSound()
{
    AudioSource* sound = warningSound.Get();
    if (!sound || !sound->clip) co_return;
    isPlayingWarningSound = true;
    // An earlier fade may have left the volume at 0, which would end the loop before its first
    // sound.
    sound->volume = warningSoundVolume;
    for (;;) {
        // Fetched again after each wait, because the source may have been destroyed meanwhile.
        sound = warningSound.Get();
        if (!sound || sound->volume == 0.0f) {
            isPlayingWarningSound = false;
            co_return;
        }
        sound->Play();
        co_await Wait::Seconds(warningSoundInterval);
    }
}

void UICarMeter::FadeWarningSound(float targetVolume, float duration)
{
    AudioSource* sound = warningSound.Get();
    if (!sound || sound->volume == 0.0f || isFadingWarningSound) return;
    fadeWarningSoundRoutine = StartRoutine(FadeSound(targetVolume, duration));
}

Routine UICarMeter::FadeSound(float targetVolume, float duration)
{
    Log::Info("Started fading out engine heat warning sound.");
    isFadingWarningSound = true;
    const double end = Time::Time() + duration;
    const float start = warningSound ? warningSound.Get()->volume : 0.0f;
    for (;;) {
        AudioSource* sound = warningSound.Get();
        // Tested before each step, so a fade to 0 stops the source on the frame after it reaches
        // 0. With another target the loop holds that volume until the warning routine ends.
        if (!sound || sound->volume == 0.0f || !warningSoundRoutine.IsRunning()) {
            if (sound) sound->Stop();
            isFadingWarningSound = false;
            co_return;
        }
        // Share of the fade completed: with duration 2 and 1.5 seconds left, t is 1 - 0.75 = 0.25,
        // so a fade from 1 to 0 stands at 0.75. A duration of 0 jumps to the target without
        // dividing.
        const float t = duration > 0.0f ? std::clamp(1.0f - static_cast<float>(end - Time::Time()) / duration, 0.0f, 1.0f) : 1.0f;
        sound->volume = start + (targetVolume - start) * t;
        co_await Wait::NextFrame();
    }
}

void UICarMeter::ToggleWarningSprites(std::vector<UIWarning>& list, bool show)
{
    for (UIWarning& warning : list) {
        UI::Widget* widget = warning.uIWidget.Get();
        if (!widget) continue;
        UI::AlphaTween* tween = UI::AlphaTween::Begin(widget->Object(), warning.interval, show ? warning.onAlpha : warning.offAlpha);
        if (!tween) continue;
        tween->method = warning.tweenMethod;
        tween->ignoreTimeScale = false;
        // Showing blinks back and forth until changed; hiding runs once to offAlpha and rests
        // there.
        tween->style = show ? UI::TweenStyle::PingPong : UI::TweenStyle::Once;
    }
}

void UICarMeter::StopWarningSound()
{
    if (AudioSource* sound = warningSound.Get()) sound->Stop();
}

void UICarMeter::ResetWarnings()
{
    StopAllRoutines();
    warningSoundRoutine = fadeWarningSoundRoutine = {};
    isPlayingWarningSound = isFadingWarningSound = false;
    for (UIWarning& warning : warnings) {
        UI::Widget* widget = warning.uIWidget.Get();
        if (!widget) continue;
        // A tween still running would overwrite the alpha set next.
        if (auto* tween = widget->Object().GetComponent<UI::AlphaTween>()) tween->SetEnabled(false);
        widget->SetAlpha(warning.offAlpha);
        StopWarningSound();
    }
    if (std::optional<CarCondition> condition = HudLinks::FocusedCarCondition()) UpdateNeedle(condition->startingEngineHeat);
    isWarning = false;
}
