/*
 * Declares a pointer-driven component whose public fields set the normal and pressed looks that
 * its handlers tween between.
 */
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "platform/ui/PointerHandler.h"

#include <vector>

// Press feedback for several sprites at once: each swells and tints while pressed or dragged over.
class UITweenMultiple : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UITweenMultiple)
    UITweenMultiple() = default;
    UITweenMultiple(const UITweenMultiple&) = default;

    std::vector<Platform::Ref<Platform::SceneObject>> sprites;
    // Used for the way in and the way back, for scale and colour alike.
    float tweenDuration = 0.05f;
    // When off, TweenAll leaves the sprites' scale alone.
    bool enableScale = true;
    Platform::Vec3 normalScale = Platform::Vec3::One();
    // Equal to normalScale by default, so a press shows no change in size until one of them is
    // set.
    Platform::Vec3 pressedScale = Platform::Vec3::One();
    bool enableColor = true;
    Platform::Color normalColor = Platform::Color::White();
    Platform::Color pressedColor = Platform::Color::White();

    void OnPress(bool pressed) override;
    void OnDragOver(Platform::SceneObject* dragged) override;
    void OnDragOut(Platform::SceneObject* dragged) override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void TweenAll(bool pressed);
};
