#pragma once

#include "platform/engine/Component.h"

#include <vector>

namespace Platform::UI {

enum class RootScaling { Flexible, Constrained };

// The top of a UI tree: scales its object so that `ActiveHeight()` units fill the height of a
// UI camera of orthographic size 1. Flexible: the screen's height in pixels (within the
// minimum and maximum); Constrained: the manual height.
class Root : public Component {
public:
    PLATFORM_CLONEABLE(Root)
    Root() = default;
    Root(const Root& other);

    RootScaling scaling = RootScaling::Constrained;
    int manualHeight = 720;
    int minimumHeight = 320;
    int maximumHeight = 1536;
    bool adjustScale = true;

    int ActiveHeight() const;
    // Units per screen pixel at the active height.
    float PixelSizeAdjustment() const;

    static const std::vector<Root*>& List();

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void UpdateScale();
};

} // namespace Platform::UI
