/*
 * Converts the pointer position into a value along the background widget and passes it to
 * SetValue, which clamps, snaps, redraws and notifies. Press and drag both read the current
 * touch's absolute position, so errors do not build up over a drag.
 */
#include "platform/ui/Slider.h"

#include "platform/engine/SceneObject.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/Widget.h"

namespace Platform::UI {

void Slider::SetFromScreenPoint(const Vec2& screen)
{
    Widget* back = Object().GetComponent<Widget>();
    // Without a widget there is no extent to measure against, so the value stays as it is.
    if (!back) return;
    Vec3 world(screen.x, screen.y, 0.0f);
    if (EventCamera* ec = EventCamera::First())
        if (Camera* cam = ec->Object().GetComponent<Camera>()) world = cam->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0.0f));
    Vec3 local = GetTransform().InverseTransformPoint(world);
    auto corners = back->LocalCorners();
    float v = 0.0f;
    switch (fillDirection) {
    // Reversed directions swap the ends: on a bar from -100 to 100, a pointer at 50 gives 0.75
    // left to right and 0.25 right to left.
    case FillDirection::LeftToRight: v = InverseLerp(corners[0].x, corners[2].x, local.x); break;
    case FillDirection::RightToLeft: v = InverseLerp(corners[2].x, corners[0].x, local.x); break;
    case FillDirection::BottomToTop: v = InverseLerp(corners[0].y, corners[2].y, local.y); break;
    case FillDirection::TopToBottom: v = InverseLerp(corners[2].y, corners[0].y, local.y); break;
    }
    SetValue(v);
}

void Slider::OnPress(bool pressed)
{
    if (!pressed) {
        // Raised on any release, even after a press without a drag.
        onDragFinished.Raise();
        return;
    }
    if (const PointerTouch* t = EventCamera::CurrentTouch()) SetFromScreenPoint(t->position);
}

void Slider::OnDrag(Vec2)
{
    if (const PointerTouch* t = EventCamera::CurrentTouch()) SetFromScreenPoint(t->position);
}

void Slider::OnDragEnd() {}

} // namespace Platform::UI
