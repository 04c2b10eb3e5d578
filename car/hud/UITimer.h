#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Platform::UI {
class Label;
}

// The race clock's label: redrawn when the race timer's time changed, at most every
// updateInterval seconds.
class UITimer : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UITimer)
    UITimer() = default;
    UITimer(const UITimer&) = default;

    Platform::Ref<Platform::UI::Label> label;
    float currentTime = 0.0f;
    bool enable = true;
    float updateInterval = 0.1f;
    float lastUpdateTime = 0.0f;

    void OnCreate() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
