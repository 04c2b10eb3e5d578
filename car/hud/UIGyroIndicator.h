#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Platform::UI {
class Slider;
}

// Moves a slider with the tilt steering: full left shows 1, full right 0.
class UIGyroIndicator : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIGyroIndicator)
    UIGyroIndicator() = default;
    UIGyroIndicator(const UIGyroIndicator&) = default;

    Platform::Ref<Platform::UI::Slider> uISlider;
    float changeRate = 5.0f;
    float valueOld = 0.5f;

    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
