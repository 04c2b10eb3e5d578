#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Vec3.h"
#include "platform/ui/PointerHandler.h"

namespace Platform::UI {
class Slider;
class Widget;
} // namespace Platform::UI

// On the steering slider: turns the steering-wheel picture with the slider while it is held,
// and eases it back to straight once let go.
class UISteerSprite : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UISteerSprite)
    UISteerSprite() = default;
    UISteerSprite(const UISteerSprite&) = default;

    Platform::Ref<Platform::UI::Slider> uISlider;
    Platform::Ref<Platform::UI::Widget> uISprite;
    float rotationRange = 90.0f;
    float rotationTarget = 0.0f, rotationTargetOld = 0.0f;
    Platform::Vec3 rotation;
    bool updatingSprite = false;
    float rate = 10.0f;

    void OnPress(bool pressed) override;
    void OnDragOver(Platform::SceneObject* dragged) override;
    void OnDragOut(Platform::SceneObject* dragged) override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void StartFollowing();
    Platform::Routine Follow();
    Platform::RoutineHandle m_follow;
};
