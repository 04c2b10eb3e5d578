#pragma once

#include <vector>

#include "car/hud/UICarMeter.h"

namespace Platform::UI {
class Sprite;
}

// The tyre gauge: the needle follows the tyre heat, a bar the remaining tread; the wear
// warning stays on for the rest of the race once the tyres are worn, the heat warning shows
// while a tyre burns.
class UITyreWear : public UICarMeter {
public:
    PLATFORM_CLONEABLE(UITyreWear)
    UITyreWear() = default;
    UITyreWear(const UITyreWear&) = default;

    static UITyreWear* Instance();

    Platform::Ref<Platform::UI::Sprite> tyreWearSprite;
    std::vector<UIWarning> heatWarnings;
    bool isHeatWarning = false;

    void UpdateWarning() override;
    void ResetWarnings() override;
    void OnCreate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
