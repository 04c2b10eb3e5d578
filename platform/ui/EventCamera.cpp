/*
 * Each frame the first enabled camera reads the touches, then the mouse if no touch was handled,
 * and takes every pointer through Press, Move and Release. These steps raycast against the click
 * boxes, keep the result in the pointer's entry and notify the handlers of the objects found. The
 * cameras share one State per engine, so a box seen by another enabled camera can be hit although
 * only the first one dispatches. While handlers run, State points at the pointer in progress;
 * OnDisable relies on this to keep that entry alive and mark it blocked, and Release then
 * withholds the click.
 */
#include "platform/ui/EventCamera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Widget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace Platform::UI {
namespace {

// Shared by all event cameras of one engine. The touches sit in a std::map because its entries
// stay in place when others are added or erased, and the dispatch code holds a reference to one
// across handler calls.
struct State {
    std::vector<EventCamera*> created;
    std::vector<EventCamera*> cameras;
    EventCamera* current = nullptr;
    std::map<int, PointerTouch> touches;
    // Points into touches, or into OnDisable's local list while that delivers its releases; null
    // between dispatches.
    const PointerTouch* processing = nullptr;
    Ref<SceneObject> hovered;
    Ref<SceneObject> mouseHover;
    Ref<SceneObject> selected;
    Ref<SceneObject> lastClicked;
    Ref<SceneObject> fallThrough;
    double lastClickTime = -1e9;
    Event<SceneObject*, bool> anyPress;
    Event<SceneObject*> anyClick;
    Event<SceneObject*, Vec2> anyDrag;
    Event<SceneObject*, bool> anyHover;
};

// Pointer state belongs to one game client.
State& S() { return PerEngine<State>(); }

// Depth of the object for hit ordering: its own widget, else the deepest one below it.
int WidgetDepth(SceneObject& object)
{
    if (Widget* w = object.GetComponent<Widget>()) return w->Depth();
    // The lowest int means that no widget was found, so negative depths still count: children at
    // -5 and -2 give -2, and an object without widgets gives 0.
    int best = std::numeric_limits<int>::min();
    for (Widget* w : object.GetComponentsInChildren<Widget>()) best = std::max(best, w->Depth());
    return best == std::numeric_limits<int>::min() ? 0 : best;
}

struct Hit {
    SceneObject* object = nullptr;
    int panelDepth = 0;
    int widgetDepth = 0;
    std::size_t order = 0;
};

// Finds the topmost box that one camera sees at a screen point. The pointer's ray is cut with the
// plane of each box, and the point must lie in the box and also in its panel, if it has one.
SceneObject* RaycastThrough(EventCamera& eventCamera, const Vec2& screen)
{
    Vec3 origin(screen.x, screen.y, 0.0f);
    Vec3 direction(0.0f, 0.0f, 1.0f);
    if (Camera* cam = eventCamera.Object().GetComponent<Camera>()) {
        CameraRay ray = cam->ScreenPointToRay(Vec3(screen.x, screen.y, 0.0f));
        origin = ray.origin;
        direction = ray.direction;
    }
    std::optional<Hit> best;
    const auto& boxes = BoxCollider2D::Live();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        BoxCollider2D* box = boxes[i];
        SceneObject& object = box->Object();
        // The mask holds one bit per layer: an object on layer 5 needs bit 1 << 5, which is 32.
        if (!box->IsActiveAndEnabled() || !(eventCamera.eventReceiverMask & (1 << object.Layer()))) continue;
        // Where the pointer's ray meets the box's plane.
        const Transform& t = object.GetTransform();
        Vec3 normal = t.Forward();
        float along = Vec3::Dot(direction, normal);
        Vec3 point = origin;
        // Distance to the plane divided by the ray's slope against its normal: from z 0 along (0,
        // 0, 1), a box at z 5 facing the same way gives 5 / 1, so the point is 5 units on. A ray
        // almost parallel to the plane keeps its origin, since the division would blow up.
        if (std::fabs(along) > 1e-6f) point = origin + direction * (Vec3::Dot(t.Position() - origin, normal) / along);
        if (!box->ContainsWorldPoint(point)) continue;
        Panel* panel = Panel::Find(object);
        if (panel && !panel->ContainsWorldPoint(point)) continue;
        Hit hit{&object, panel ? panel->Depth() : 0, WidgetDepth(object), i};
        // Panel depth outranks widget depth: panel 2 with widget 0 beats panel 1 with widget 50.
        // On a full tie the box later in the live list wins.
        auto above = [](const Hit& a, const Hit& b) {
            if (a.panelDepth != b.panelDepth) return a.panelDepth > b.panelDepth;
            if (a.widgetDepth != b.widgetDepth) return a.widgetDepth > b.widgetDepth;
            return a.order > b.order;
        };
        if (!best || above(hit, *best)) best = hit;
    }
    return best ? best->object : nullptr;
}

// The new selection is stored before either side is told, so handlers that ask for the selected
// object already see the new one. Selecting the same object again sends nothing, and null clears
// the selection.
void Select(SceneObject* object)
{
    State& s = S();
    SceneObject* old = s.selected.Get();
    if (old == object) return;
    s.selected = Ref<SceneObject>(object);
    if (old) EventCamera::Notify(old, [](PointerHandler& h) { h.OnSelect(false); });
    if (object) EventCamera::Notify(object, [](PointerHandler& h) { h.OnSelect(true); });
}

} // namespace

// Copies the settings only. A copy joins the shared lists through its own OnCreate and OnEnable.
EventCamera::EventCamera(const EventCamera& other)
    : Component(other), eventReceiverMask(other.eventReceiverMask), useMouse(other.useMouse),
      useTouch(other.useTouch), allowMultiTouch(other.allowMultiTouch),
      mouseDragThreshold(other.mouseDragThreshold), mouseClickThreshold(other.mouseClickThreshold),
      touchDragThreshold(other.touchDragThreshold), touchClickThreshold(other.touchClickThreshold),
      doubleClickTime(other.doubleClickTime)
{
}

const std::vector<EventCamera*>& EventCamera::List() { return S().cameras; }
EventCamera* EventCamera::First() { return S().cameras.empty() ? nullptr : S().cameras.front(); }
EventCamera* EventCamera::Current() { return S().current; }
EventCamera* EventCamera::Main() { return S().created.empty() ? nullptr : S().created.front(); }

void EventCamera::OnCreate() { S().created.push_back(this); }
void EventCamera::OnDestroy() { std::erase(S().created, this); }
const PointerTouch* EventCamera::CurrentTouch() { return S().processing; }
// -100 means that no pointer is being processed; 0 could not say so, being a valid finger id.
int EventCamera::CurrentTouchId() { return S().processing ? S().processing->id : -100; }

// The result points into the shared map, so it must not be kept past the pointer's release.
const PointerTouch* EventCamera::GetTouch(int id)
{
    auto it = S().touches.find(id);
    return it == S().touches.end() ? nullptr : &it->second;
}

int EventCamera::ActivePointerCount() { return static_cast<int>(S().touches.size()); }

bool EventCamera::IsDragging()
{
    for (const auto& [id, t] : S().touches)
        if (t.dragStarted) return true;
    return false;
}

SceneObject* EventCamera::HoveredObject() { return S().hovered.Get(); }
SceneObject* EventCamera::SelectedObject() { return S().selected.Get(); }
void EventCamera::SetSelectedObject(SceneObject* object) { Select(object); }

Event<SceneObject*, bool>& EventCamera::OnAnyPress() { return S().anyPress; }
Event<SceneObject*>& EventCamera::OnAnyClick() { return S().anyClick; }
Event<SceneObject*, Vec2>& EventCamera::OnAnyDrag() { return S().anyDrag; }
Event<SceneObject*, bool>& EventCamera::OnAnyHover() { return S().anyHover; }

void EventCamera::Notify(SceneObject* target, const std::function<void(PointerHandler&)>& fn)
{
    if (!target || target->IsDestroyed() || !target->ActiveInHierarchy()) return;
    auto components = target->Components(); // handlers may add or remove components
    for (const auto& c : components) {
        // Checked right before each call, because an earlier handler in this loop may have
        // destroyed or disabled the component.
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get())) fn(*h);
    }
}

SceneObject* EventCamera::Raycast(const Vec2& screenPoint)
{
    // Cameras drawn last (highest depth) are on top.
    std::vector<EventCamera*> order = S().cameras;
    // Sorts a copy, since the order of the shared list decides which camera is First. Equal depths
    // keep the order of enabling, and an object without a Camera counts as depth 0.
    std::stable_sort(order.begin(), order.end(), [](EventCamera* a, EventCamera* b) {
        Camera* ca = a->Object().GetComponent<Camera>();
        Camera* cb = b->Object().GetComponent<Camera>();
        return (ca ? ca->depth : 0.0f) > (cb ? cb->depth : 0.0f);
    });
    // The first camera with a hit ends the search, so panel and widget depths are compared only
    // within one camera.
    for (EventCamera* c : order)
        if (SceneObject* hit = RaycastThrough(*c, screenPoint)) return hit;
    return nullptr;
}

void EventCamera::OnEnable()
{
    auto& list = S().cameras;
    // Added at the back and at most once: a camera that is switched off and on again goes behind
    // the others and may no longer be First.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void EventCamera::OnDisable()
{
    State& s = S();
    std::erase(s.cameras, this);
    // While another camera is enabled, held pointers stay in the map and the new First carries
    // them on.
    if (!s.cameras.empty()) return;
    // No camera left to deliver the releases: let go of every press now, without clicks. The
    // pointer whose handler blocked input stays where it is and finishes its own release (the
    // dispatch loop still holds it), only without a click.
    std::vector<PointerTouch> touches;
    for (auto it = s.touches.begin(); it != s.touches.end();) {
        if (&it->second == s.processing) {
            it->second.blocked = true;
            ++it;
            continue;
        }
        // Moved out before any handler runs, so handlers can't disturb this loop and pointer
        // queries no longer count these presses.
        touches.push_back(std::move(it->second));
        it = s.touches.erase(it);
    }
    const PointerTouch* processing = s.processing;
    for (auto& t : touches) {
        // Each release is delivered with its own pointer as the current touch. The former value is
        // put back afterwards, because this call may come from a handler inside a running
        // dispatch.
        s.processing = &t;
        if (t.dragStarted) Notify(t.dragged.Get(), [](PointerHandler& h) { h.OnDragEnd(); });
        if (SceneObject* p = t.pressed.Get()) {
            Notify(p, [](PointerHandler& h) { h.OnPress(false); });
            s.anyPress.Raise(p, false);
        }
        s.processing = processing;
    }
    // The hover ends too, or the object would stay highlighted while input is blocked. With
    // mouseHover cleared, the same object gets a new OnHover(true) once a camera is enabled again.
    if (SceneObject* h = s.mouseHover.Get()) {
        Notify(h, [](PointerHandler& handler) { handler.OnHover(false); });
        s.anyHover.Raise(h, false);
    }
    s.mouseHover.Reset();
    s.hovered.Reset();
}

void EventCamera::SetFallThrough(SceneObject* receiver)
{
    S().fallThrough = Ref<SceneObject>(receiver);
}

SceneObject* EventCamera::FallThrough()
{
    return S().fallThrough.Get();
}

// Sends no releases or hover ends. The camera lists and the subscribers of the any-events stay as
// they are.
void EventCamera::ResetState()
{
    State& s = S();
    s.touches.clear();
    s.processing = nullptr;
    s.hovered.Reset();
    s.mouseHover.Reset();
    s.selected.Reset();
    s.lastClicked.Reset();
    s.fallThrough.Reset();
    s.lastClickTime = -1e9;
}

namespace {

// What a pointer is over: the topmost click box, else the fall-through receiver.
SceneObject* Under(const Vec2& position)
{
    SceneObject* hit = EventCamera::Raycast(position);
    return hit ? hit : S().fallThrough.Get();
}

// Selection changes before OnPress is sent, so a press handler finds its object already selected.
// A press over nothing, with no fall-through receiver, clears the selection.
void Press(PointerTouch& t)
{
    State& s = S();
    t.current = Ref<SceneObject>(Under(t.position));
    // From here on pressed stays fixed for the whole gesture, while current follows the pointer.
    t.pressed = t.current;
    t.dragStarted = false;
    t.totalDelta = Vec2::Zero();
    t.pressTime = Time::UnscaledTime();
    s.hovered = t.current;
    SceneObject* p = t.pressed.Get();
    Select(p);
    if (p) {
        EventCamera::Notify(p, [](PointerHandler& h) { h.OnPress(true); });
        S().anyPress.Raise(p, true);
    }
}

// Refreshes what lies under the pointer, then reports leaving and entering, the drag start and the
// drag itself, in that order. Drag notifications go to the pressed object even after the pointer
// has left it.
void Move(PointerTouch& t, float dragThreshold)
{
    State& s = S();
    SceneObject* before = t.current.Get();
    t.current = Ref<SceneObject>(Under(t.position));
    s.hovered = t.current;
    SceneObject* pressed = t.pressed.Get();
    // A press that began over nothing never turns into a drag, whatever it moves across later.
    if (!pressed) return;
    // Leaving or entering an object while the press is held.
    SceneObject* now = t.current.Get();
    if (now != before) {
        if (before) EventCamera::Notify(before, [pressed](PointerHandler& h) { h.OnDragOut(pressed); });
        if (now) EventCamera::Notify(now, [pressed](PointerHandler& h) { h.OnDragOver(pressed); });
    }
    // totalDelta is the net displacement, not the path length: 5 pixels right and 5 back add up to
    // zero. The length must exceed the threshold, so with 4 a move of exactly 4 is no drag yet.
    if (!t.dragStarted && t.totalDelta.Magnitude() > dragThreshold) {
        t.dragStarted = true;
        t.dragged = t.pressed;
        EventCamera::Notify(pressed, [](PointerHandler& h) { h.OnDragStart(); });
    }
    if (!t.dragStarted) return;
    SceneObject* dragged = t.dragged.Get();
    // The first OnDrag follows OnDragStart in the same frame and carries that frame's delta alone.
    // With a threshold of 4, two moves of 3 pixels start the drag on the second and report 3, not
    // 6. A pointer at rest sends no OnDrag.
    if (t.delta.SqrMagnitude() > 0.0f && dragged) {
        Vec2 d = t.delta;
        EventCamera::Notify(dragged, [d](PointerHandler& h) { h.OnDrag(d); });
        s.anyDrag.Raise(dragged, d);
    }
}

// Ends a gesture in a fixed order: drop on the object underneath, end of drag, end of press, then
// click and perhaps double click. A negative threshold rules out the click, since no length is
// below it.
void Release(PointerTouch& t, float clickThreshold)
{
    State& s = S();
    t.current = Ref<SceneObject>(Under(t.position));
    s.hovered = t.current;
    SceneObject* pressed = t.pressed.Get();
    SceneObject* current = t.current.Get();
    if (t.dragStarted) {
        SceneObject* dragged = t.dragged.Get();
        // An object that is let go over itself gets no OnDrop.
        if (current && current != dragged) EventCamera::Notify(current, [dragged](PointerHandler& h) { h.OnDrop(dragged); });
        EventCamera::Notify(dragged, [](PointerHandler& h) { h.OnDragEnd(); });
    }
    if (pressed) {
        EventCamera::Notify(pressed, [](PointerHandler& h) { h.OnPress(false); });
        s.anyPress.Raise(pressed, false);
    }
    // The press may have destroyed or moved things: ask again what is under the pointer.
    pressed = t.pressed.Get();
    current = t.current.Get();
    // Drag and click don't exclude each other: with the mouse defaults of 4 and 10, a release 7
    // pixels away on the same object ends a drag and still clicks. At exactly 10 there is no
    // click.
    if (pressed && current == pressed && !t.blocked && t.totalDelta.Magnitude() < clickThreshold) {
        double now = Time::UnscaledTime();
        EventCamera::Notify(pressed, [](PointerHandler& h) { h.OnClick(); });
        s.anyClick.Raise(pressed);
        EventCamera* cam = EventCamera::First();
        // The click handlers may have disabled the last camera, so First can be null here.
        float window = cam ? cam->doubleClickTime : 0.25f;
        // With a window of 0.25, clicks on one object at 1.0, 1.2 and 1.3 s give one double click,
        // at 1.2. That clears the record, so the third click starts a new pair. OnClick is sent
        // for all three.
        if (s.lastClicked.Get() == pressed && now - s.lastClickTime < window) {
            EventCamera::Notify(pressed, [](PointerHandler& h) { h.OnDoubleClick(); });
            s.lastClicked.Reset();
        } else {
            s.lastClicked = Ref<SceneObject>(pressed);
            s.lastClickTime = now;
        }
    }
}

} // namespace

void EventCamera::OnUpdate()
{
    State& s = S();
    // One camera alone advances the shared pointers; otherwise they would be processed once per
    // enabled camera.
    if (First() != this) return;
    EventCamera* previous = s.current;
    s.current = this;

    bool touched = false;
    if (useTouch) {
        const std::vector<Touch> touches = Input::Touches();
        for (const Touch& touch : touches) {
            // With multi-touch off, a new finger other than 0 is ignored while any pointer is
            // held, mouse buttons included, as they share the map.
            if (!allowMultiTouch && touch.fingerId != 0 && s.touches.count(touch.fingerId) == 0 &&
                touch.phase == TouchPhase::Began && !s.touches.empty())
                continue;
            touched = true;
            if (touch.phase == TouchPhase::Began) {
                PointerTouch& t = s.touches[touch.fingerId];
                // A blank entry, so nothing from an earlier press with this id carries over.
                t = PointerTouch{};
                t.id = touch.fingerId;
                t.position = touch.position;
                s.processing = &t;
                Press(t);
                s.processing = nullptr;
                continue;
            }
            auto it = s.touches.find(touch.fingerId);
            if (it == s.touches.end()) continue; // began while input was blocked
            PointerTouch& t = it->second;
            // Must be taken before position is overwritten below.
            t.delta = touch.position - t.position;
            t.position = touch.position;
            t.totalDelta += t.delta;
            s.processing = &t;
            if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
                if (touch.phase == TouchPhase::Ended) Release(t, touchClickThreshold);
                else Release(t, -1.0f); // a cancelled touch never clicks
                // Cleared before the erase, because it points at the entry being removed.
                s.processing = nullptr;
                s.touches.erase(it);
            } else {
                Move(t, touchDragThreshold);
                s.processing = nullptr;
            }
        }
    }

    // A frame with a handled touch skips buttons, hover and wheel. A held button keeps its last
    // position, so its next delta covers the gap.
    if (useMouse && !touched) {
        Vec3 m = Input::MousePosition();
        Vec2 mouse(m.x, m.y);
        // Hover follows the mouse while no button is held.
        bool held = s.touches.count(-1) || s.touches.count(-2) || s.touches.count(-3);
        if (!held) {
            // Raycast rather than Under: the fall-through receiver gets presses and drags but no
            // hover.
            SceneObject* now = Raycast(mouse);
            SceneObject* old = s.mouseHover.Get();
            if (now != old) {
                if (old) {
                    Notify(old, [](PointerHandler& h) { h.OnHover(false); });
                    s.anyHover.Raise(old, false);
                }
                s.mouseHover = Ref<SceneObject>(now);
                if (now) {
                    Notify(now, [](PointerHandler& h) { h.OnHover(true); });
                    s.anyHover.Raise(now, true);
                }
            }
            s.hovered = s.mouseHover;
        }
        for (int button = 0; button < 3; ++button) {
            // Buttons 0, 1 and 2 become ids -1, -2 and -3.
            int id = -1 - button;
            if (Input::GetMouseButtonDown(button)) {
                PointerTouch& t = s.touches[id];
                t = PointerTouch{};
                t.id = id;
                t.position = mouse;
                s.processing = &t;
                Press(t);
                s.processing = nullptr;
            } else if (auto it = s.touches.find(id); it != s.touches.end()) {
                PointerTouch& t = it->second;
                t.delta = mouse - t.position;
                t.position = mouse;
                t.totalDelta += t.delta;
                s.processing = &t;
                // A button that is simply no longer down is released too, so a button-up missed in
                // a skipped frame can't leave the press held.
                if (Input::GetMouseButtonUp(button) || !Input::GetMouseButton(button)) {
                    Release(t, mouseClickThreshold);
                    s.processing = nullptr;
                    s.touches.erase(id);
                } else {
                    Move(t, mouseDragThreshold);
                    s.processing = nullptr;
                }
            }
        }
        Vec2 wheel = Input::MouseScrollDelta();
        // With no button in play, hovered comes from the plain raycast, so a wheel turn over no
        // box reaches nobody. After Press, Move or Release it may be the fall-through receiver.
        if (wheel.y != 0.0f)
            if (SceneObject* h = s.hovered.Get()) Notify(h, [w = wheel.y](PointerHandler& handler) { handler.OnScroll(w); });
    }
    s.current = previous;
}

} // namespace Platform::UI
