#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Platform::UI {
class Slider;
class Sprite;
} // namespace Platform::UI

// The crowd meter: follows the crowd's average excitement and pulses once the crowd is excited
// enough to count as a move.
class UICrowdExcitement : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UICrowdExcitement)
    UICrowdExcitement() = default;
    UICrowdExcitement(const UICrowdExcitement&) = default;

    static UICrowdExcitement* Instance();

    Platform::Ref<Platform::UI::Slider> uISlider;
    Platform::Ref<Platform::UI::Sprite> foregroundSprite, iconSprite;
    float excitementPulseTime = 0.2f;
    float excitementAlpha = 0.8f;
    float excitementScale = 1.05f;
    bool pulsing = false;
    float excitement = 0.0f, excitementOld = 0.0f;
    float startingAlpha = 1.0f;
    float minSliderValue = 0.01f;
    float sliderUpdateRate = 5.0f;

    void ResetCrowdExcitement(bool instant);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
