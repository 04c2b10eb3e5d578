#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

class SpriteFrameAnimation;

// Restarts a sprite's frame animation every `interval` seconds, first after `initialDelay`.
class UISpriteAnimationTrigger : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UISpriteAnimationTrigger)
    UISpriteAnimationTrigger() = default;
    UISpriteAnimationTrigger(const UISpriteAnimationTrigger&) = default;

    Platform::Ref<SpriteFrameAnimation> uISpriteAnimation; // own object's when unset
    float interval = 1.0f;
    float initialDelay = 0.0f;

    // Enables the animation when it is off.
    void Trigger();

    void OnCreate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine Repeat();
};
