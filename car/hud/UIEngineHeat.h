#pragma once

#include "car/hud/UICarMeter.h"

// The engine-heat gauge: the needle follows the followed car's engine heat and the warning
// blinks and sounds from its warning heat on.
class UIEngineHeat : public UICarMeter {
public:
    PLATFORM_CLONEABLE(UIEngineHeat)
    UIEngineHeat() = default;
    UIEngineHeat(const UIEngineHeat&) = default;

    static UIEngineHeat* Instance();

    void UpdateWarning() override;
    void OnCreate() override;
    void OnDestroy() override;
};
