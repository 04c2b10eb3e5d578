#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"

namespace Platform::UI {
class ScrollView;
}

struct ScrollViewHelper {
    // How far the content's lowest edge lies above the window's lower edge, in whole units;
    // 0 without a panel.
    static int DistanceBetweenContentBtmToScrollViewBtm(Platform::UI::ScrollView& scrollView);
};

// Measures, each frame, how far its object lies from its scroll view's panel (a debug aid).
class ScrollViewScale : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ScrollViewScale)
    ScrollViewScale() = default;
    ScrollViewScale(const ScrollViewScale&) = default;

    Platform::Ref<Platform::UI::ScrollView> _scrScrollView; // from the parents when unset
    Platform::Vec3 _vecDebugDistance;

    float Measure();

    void OnUpdate() override { Measure(); }
    void RemapReferences(const Platform::CloneMap& map) override;
};
