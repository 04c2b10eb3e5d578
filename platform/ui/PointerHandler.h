#pragma once

#include "platform/math/Vec2.h"

namespace Platform {
class SceneObject;
}

namespace Platform::UI {

// Pointer notifications from the event camera. A component that wants them derives from
// this beside Component; the camera calls every active and enabled handler on the target
// object, in component order.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual void OnPress(bool pressed) { (void)pressed; }
    // A release over the pressed object that stayed within the click threshold.
    virtual void OnClick() {}
    virtual void OnDoubleClick() {}
    virtual void OnHover(bool over) { (void)over; }
    virtual void OnSelect(bool selected) { (void)selected; }
    virtual void OnDragStart() {}
    // Delta in screen pixels since the last frame.
    virtual void OnDrag(Vec2 delta) { (void)delta; }
    virtual void OnDragOver(SceneObject* dragged) { (void)dragged; }
    virtual void OnDragOut(SceneObject* dragged) { (void)dragged; }
    virtual void OnDragEnd() {}
    virtual void OnDrop(SceneObject* dragged) { (void)dragged; }
    virtual void OnScroll(float delta) { (void)delta; }
};

} // namespace Platform::UI
