/*
 * Swings a fork lift clip up and down by setting its position by hand. Activate starts or stops
 * the clip, and OnUpdate moves normalizedTime towards targetTime and writes it to the clip each
 * frame. While switched off the position is kept, so switching on again resumes from the same
 * height and direction.
 */
#include "ui/camera/SpecialAnimationController.h"

#include "platform/animation/ClipPlayer.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

ForkLiftAnimationController::ForkLiftAnimationController(const ForkLiftAnimationController& other)
    : SpecialAnimationController(other), forkLiftAnimation(other.forkLiftAnimation),
      maxNormalizedTime(other.maxNormalizedTime), animationSpeed(other.animationSpeed)
{
}

void ForkLiftAnimationController::Activate(bool on)
{
    isOn = on;
    Platform::ClipPlayer* player = forkLiftAnimation.Get();
    if (player == nullptr)
        return;
    if (on) {
        player->Play(kClipName);
        // The controller sets the clip's time itself every frame.
        if (Platform::ClipState* state = player->State(kClipName))
            state->speed = 0.0f;
    } else {
        player->Stop(kClipName);
    }
}

void ForkLiftAnimationController::OnCreate()
{
    normalizedTime = 0.0f;
    // The target is taken from the configured maximum here, since the copy constructor does not
    // carry it over.
    targetTime = maxNormalizedTime;
    if (!forkLiftAnimation)
        forkLiftAnimation = Platform::Ref<Platform::ClipPlayer>(GetComponent<Platform::ClipPlayer>());
}

void ForkLiftAnimationController::OnUpdate()
{
    if (isOn && normalizedTime != targetTime) {
        const float step = animationSpeed * Platform::Time::DeltaTime();
        const bool rising = targetTime > normalizedTime;
        normalizedTime += rising ? step : -step;
        // A step may overshoot, so the end value is set exactly before turning round: 0.93 plus a
        // step of 0.05 becomes 0.95, and the target becomes 0.
        if (rising ? normalizedTime >= targetTime : normalizedTime <= targetTime) {
            normalizedTime = targetTime;
            targetTime = targetTime == 0.0f ? maxNormalizedTime : 0.0f;
        }
    }
    if (Platform::ClipPlayer* player = forkLiftAnimation.Get())
        if (Platform::ClipState* state = player->State(kClipName))
            state->SetNormalizedTime(normalizedTime);
}

void ForkLiftAnimationController::RemapReferences(const Platform::CloneMap& map)
{
    forkLiftAnimation = map.Remap(forkLiftAnimation);
}
