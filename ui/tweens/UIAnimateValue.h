#pragma once

#include "platform/animation/AnimatedProperty.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

namespace Platform::UI {
class Label;
}

// A money label counted up by a clip: the clip drives `Time` from 0 to 1 ("Time" property) and
// the label shows that share of the target value.
class UIAnimateValue : public Platform::Component, public Platform::AnimatedProperty {
public:
    PLATFORM_CLONEABLE(UIAnimateValue)
    UIAnimateValue() = default;
    UIAnimateValue(const UIAnimateValue&) = default;

    std::string Prefix = "[b1b1b1]\xc2\xa2[-]";
    float Time = 0.0f;
    float Multiplier = 1.0f;
    float TargetValue = 0.0f;
    float _timeOld = 0.0f;
    float _multiplierOld = 1.0f;
    Platform::Ref<Platform::UI::Label> Label;

    // "Time", "Multiplier" and "TargetValue".
    bool SetAnimatedFloat(std::string_view property, float value) override;

    void OnEnable() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
