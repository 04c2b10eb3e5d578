/*
 * Turns the virtual pointer calls that an object receives into events that outside code can
 * subscribe to. Get supplies the component, and each override passes its argument straight on to
 * the matching event, so listeners run inside the pointer call itself. No state is kept between
 * calls.
 */
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/PointerHandler.h"

namespace Platform::UI {

// Pointer notifications of its object as events, for code that listens without being a
// component there: PointerEvents::Get(object).onClick.Subscribe(...).
class PointerEvents : public Component, public PointerHandler {
public:
    PLATFORM_CLONEABLE(PointerEvents)
    PointerEvents() = default;
    // Copies only the Component base. The events are left out of the initialiser list and so start
    // fresh: a clone does not call the listeners subscribed to the original, and code that wants
    // to hear the clone must subscribe to it separately.
    PointerEvents(const PointerEvents& other) : Component(other) {}

    Event<bool> onPress;
    Event<> onClick;
    Event<> onDoubleClick;
    Event<bool> onHover;
    Event<bool> onSelect;
    Event<> onDragStart;
    Event<Vec2> onDrag;
    Event<SceneObject*> onDragOver;
    Event<SceneObject*> onDragOut;
    Event<> onDragEnd;
    Event<SceneObject*> onDrop;
    Event<float> onScroll;

    // The object's PointerEvents, added when missing.
    static PointerEvents& Get(SceneObject& object);

    void OnPress(bool pressed) override { onPress.Raise(pressed); }
    void OnClick() override { onClick.Raise(); }
    void OnDoubleClick() override { onDoubleClick.Raise(); }
    void OnHover(bool over) override { onHover.Raise(over); }
    void OnSelect(bool selected) override { onSelect.Raise(selected); }
    void OnDragStart() override { onDragStart.Raise(); }
    void OnDrag(Vec2 delta) override { onDrag.Raise(delta); }
    void OnDragOver(SceneObject* dragged) override { onDragOver.Raise(dragged); }
    void OnDragOut(SceneObject* dragged) override { onDragOut.Raise(dragged); }
    void OnDragEnd() override { onDragEnd.Raise(); }
    void OnDrop(SceneObject* dragged) override { onDrop.Raise(dragged); }
    void OnScroll(float delta) override { onScroll.Raise(delta); }
};

} // namespace Platform::UI
