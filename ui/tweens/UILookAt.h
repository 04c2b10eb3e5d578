#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Vec3.h"

// Keeps its object facing a fixed world direction, after everything else has moved.
class UILookAt : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UILookAt)
    UILookAt() = default;
    UILookAt(const UILookAt&) = default;

    Platform::Vec3 lookDirection{0.0f, 0.0f, 1.0f};

    void OnLateUpdate() override;
};

// Keeps its object turned toward the main camera, upright.
class Billboard : public Platform::Component {
public:
    PLATFORM_CLONEABLE(Billboard)
    Billboard() = default;
    Billboard(const Billboard&) = default;

    void OnLateUpdate() override;
};
