#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/PointerHandler.h"

// Flips between two objects: the shown one squashes flat, then the other grows in. Each
// shown object takes clicks only once it is fully shown.
class UITweenToggle : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UITweenToggle)
    UITweenToggle() = default;
    UITweenToggle(const UITweenToggle& other)
        : Component(other), ObjectA(other.ObjectA), ObjectB(other.ObjectB), Duration(other.Duration),
          FlipFlop(other.FlipFlop)
    {
    }

    Platform::Ref<Platform::SceneObject> ObjectA;
    Platform::Ref<Platform::SceneObject> ObjectB;
    float Duration = 0.2f; // each half, real seconds
    bool FlipFlop = false;  // false: A is shown
    bool TransitionInProgress = false;

    // Does nothing while a flip runs.
    void Toggle();

    // A flip cut short (the panel closed) ends in its final look, so later toggles work.
    void OnDisable() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine Flip();
    Platform::RoutineHandle m_flip;
    Platform::Ref<Platform::SceneObject> m_hiding;
    Platform::Ref<Platform::SceneObject> m_showing;
};

// On a release over its own object, flips its toggle.
class UIToggleTweenOnClick : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIToggleTweenOnClick)
    UIToggleTweenOnClick() = default;
    UIToggleTweenOnClick(const UIToggleTweenOnClick&) = default;

    Platform::Ref<UITweenToggle> TweenToggle;

    void OnPress(bool pressed) override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
