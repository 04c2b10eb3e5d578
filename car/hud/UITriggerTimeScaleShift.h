#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Rect.h"
#include "platform/ui/PointerHandler.h"

namespace Platform::UI {
class TextureWidget;
}

enum class TimeScaleShiftSpeed : int { Slow = 0, Fast = 1 };

// The time-shift button's texture: scrolls, and shows stronger, the further a running shift
// takes the time scale from 1.
class UITriggerTimeScaleShift : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UITriggerTimeScaleShift)
    UITriggerTimeScaleShift() = default;
    UITriggerTimeScaleShift(const UITriggerTimeScaleShift&) = default;

    TimeScaleShiftSpeed timeScaleShiftSpeed = TimeScaleShiftSpeed::Slow;
    Platform::Ref<Platform::UI::TextureWidget> uITexture;
    bool animatingTexture = false;
    float textureSpeed = 1.0f;
    Platform::Rect textureUVOffset;
    float range = 0.5f;

    void OnPress(bool pressed) override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine AnimateTexture();
};
