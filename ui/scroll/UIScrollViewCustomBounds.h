#pragma once

#include "platform/engine/Ref.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Widget.h"

// A scroll view whose content moves within the rectangle of another widget (BoundOverride),
// taken in the scroll view's space, in place of the bounds of its own content. Without the
// widget it is a plain scroll view.
class UIScrollViewCustomBounds : public Platform::UI::ScrollView {
public:
    PLATFORM_CLONEABLE(UIScrollViewCustomBounds)
    UIScrollViewCustomBounds() = default;
    UIScrollViewCustomBounds(const UIScrollViewCustomBounds&) = default;

    Platform::Ref<Platform::UI::Widget> BoundOverride;

    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    Platform::Bounds CalculateContentBounds() override;
};
