#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec2.h"

#include <functional>
#include <vector>

namespace Platform {
class SceneObject;
}

namespace Platform::UI {

class PointerHandler;

// One pointer the event camera follows: a finger, or a mouse button (ids -1, -2, -3).
struct PointerTouch {
    int id = 0;
    Vec2 position;
    Vec2 delta;      // this frame
    Vec2 totalDelta; // since the press
    Ref<SceneObject> pressed;
    Ref<SceneObject> current; // under the pointer now
    Ref<SceneObject> dragged;
    bool dragStarted = false;
    // Input was blocked while this pointer's own handlers ran: it finishes without a click.
    bool blocked = false;
    double pressTime = 0.0;
};

// Turns the frame's touches and mouse into press, release, click, drag and hover notifications
// for the object under each pointer. Sits on a UI camera's object (with a Camera there, screen
// points map through it; without one, a screen pixel is a world unit). Disabling the component
// blocks all UI input: nothing is dispatched, and presses held at that moment are released
// without a click.
class EventCamera : public Component {
public:
    PLATFORM_CLONEABLE(EventCamera)
    EventCamera() = default;
    EventCamera(const EventCamera& other);

    int eventReceiverMask = ~0; // layers whose click boxes this camera sees
    bool useMouse = true;
    bool useTouch = true;
    bool allowMultiTouch = true;
    // A press becomes a drag past the drag threshold; a release is a click only while the
    // total movement stays under the click threshold (pixels).
    float mouseDragThreshold = 4.0f;
    float mouseClickThreshold = 10.0f;
    float touchDragThreshold = 40.0f;
    float touchClickThreshold = 40.0f;
    float doubleClickTime = 0.25f; // unscaled seconds

    int ExecutionOrder() const override { return -1000; }
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // Enabled event cameras, in the order they were enabled; the first one processes input.
    static const std::vector<EventCamera*>& List();
    static EventCamera* First();
    // The camera dispatching now, else null.
    static EventCamera* Current();
    // The UI camera: the first event camera created that still exists, switched on or off (so
    // code that switched it off can find it again).
    static EventCamera* Main();

    // The object with the topmost click box under a screen point, through every enabled event
    // camera; null when nothing is there.
    static SceneObject* Raycast(const Vec2& screenPoint);

    // The pointer being processed while a notification runs ("a touch is being processed").
    static const PointerTouch* CurrentTouch();
    static int CurrentTouchId();
    static bool IsProcessingTouch() { return CurrentTouch() != nullptr; }
    // Pointers held now (by id).
    static const PointerTouch* GetTouch(int id);
    static int ActivePointerCount();
    static bool IsDragging();

    // Under the pointer: the mouse when hovering, the pointer being processed during a touch.
    static SceneObject* HoveredObject();
    static SceneObject* SelectedObject();
    static void SetSelectedObject(SceneObject* object);

    // Every notification also goes to these, after the object's own handlers.
    static Event<SceneObject*, bool>& OnAnyPress();
    static Event<SceneObject*>& OnAnyClick();
    static Event<SceneObject*, Vec2>& OnAnyDrag();
    static Event<SceneObject*, bool>& OnAnyHover();

    // Calls fn on every active and enabled pointer handler of the object, in component order.
    static void Notify(SceneObject* target, const std::function<void(PointerHandler&)>& fn);

    // Receives the presses, drags and releases over no click box (the garage's orbit camera);
    // none by default.
    static void SetFallThrough(SceneObject* receiver);
    static SceneObject* FallThrough();

    // Forgets every pointer, hover, selection and the fall-through receiver (tests).
    static void ResetState();
};

} // namespace Platform::UI
