/*
 * Runs a repeating routine that switches a frame animation on, first after initialDelay and then
 * once per interval. Enabling the animation rewinds it to its first frame through
 * SpriteFrameAnimation's OnEnable.
 */
#include "ui/tweens/UISpriteAnimationTrigger.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "ui/tweens/SpriteFrameAnimation.h"

using namespace Platform;

void UISpriteAnimationTrigger::OnCreate()
{
    if (!uISpriteAnimation) uISpriteAnimation = Ref<SpriteFrameAnimation>(GetComponent<SpriteFrameAnimation>());
    SpriteFrameAnimation* animation = uISpriteAnimation.Get();
    if (!animation) {
        Log::Warning("[UISpriteAnimationTrigger] No sprite animation found on '" + Object().Name() + "'.", &Object());
        SetEnabled(false);
        return;
    }
    // Keeps the animation off during the delay; a negative delay also switches it off, but Repeat
    // then enables it without waiting.
    if (initialDelay != 0.0f) animation->SetEnabled(false);
    StartRoutine(Repeat());
}

void UISpriteAnimationTrigger::Trigger()
{
    SpriteFrameAnimation* animation = uISpriteAnimation.Get();
    // An animation that is already on keeps its current frame.
    if (animation && !animation->Enabled()) animation->SetEnabled(true);
}

Routine UISpriteAnimationTrigger::Repeat()
{
    if (initialDelay > 0.0f) co_await Wait::Seconds(initialDelay);
    while (true) {
        Trigger();
        co_await Wait::Seconds(interval);
    }
}

void UISpriteAnimationTrigger::RemapReferences(const CloneMap& map)
{
    uISpriteAnimation = map.Remap(uISpriteAnimation);
}
