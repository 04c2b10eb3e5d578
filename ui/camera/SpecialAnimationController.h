#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Platform {
class ClipPlayer;
}

// A garage animation that scenes switch on and off.
class SpecialAnimationController : public Platform::Component {
public:
    virtual void Activate(bool isOn) = 0;

protected:
    SpecialAnimationController() = default;
    SpecialAnimationController(const SpecialAnimationController& other) : Platform::Component(other) {}
};

// Raises and lowers the fork lift: while on, its clip "Up" swings between 0 and 0.95 of its
// length at half a length per second; switched off, it stays where it is.
class ForkLiftAnimationController : public SpecialAnimationController {
public:
    PLATFORM_CLONEABLE(ForkLiftAnimationController)
    ForkLiftAnimationController() = default;
    ForkLiftAnimationController(const ForkLiftAnimationController& other);

    static constexpr const char* kClipName = "Up";

    Platform::Ref<Platform::ClipPlayer> forkLiftAnimation;
    float maxNormalizedTime = 0.95f;
    float animationSpeed = 0.5f;
    float normalizedTime = 0.0f;
    float targetTime = 0.95f;
    bool isOn = false;

    void Activate(bool on) override;
    void OnCreate() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
