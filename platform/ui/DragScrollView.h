#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace Platform::UI {

class ScrollView;

// On an item of a scroll view: presses, drags and wheel turns on the item move the view.
class DragScrollView : public Component, public PointerHandler {
public:
    PLATFORM_CLONEABLE(DragScrollView)
    DragScrollView() = default;
    DragScrollView(const DragScrollView& other) : Component(other), scrollView(other.scrollView) {}

    // Found among the parents when none is set.
    Ref<ScrollView> scrollView;

    ScrollView* Target();

    void RemapReferences(const CloneMap& map) override;
    void OnPress(bool pressed) override;
    void OnDrag(Vec2 delta) override;
    void OnScroll(float delta) override;
};

} // namespace Platform::UI
