#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Platform {
class ClipPlayer;
}

// Plays the default clip each time it is enabled; can hide its object once the clip is over.
class UIPlayAnimationOnEnable : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIPlayAnimationOnEnable)
    UIPlayAnimationOnEnable() = default;
    UIPlayAnimationOnEnable(const UIPlayAnimationOnEnable&) = default;

    Platform::Ref<Platform::ClipPlayer> animation; // own object's when unset
    bool disableOnFinish = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
