#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/PerEngineStatic.h"
#include "platform/ui/PointerHandler.h"

// The race screen's gesture area: short swipes (and four controller buttons) become the
// gear, slow-motion and nitro requests the car control listens for.
class UIGestures : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIGestures)
    UIGestures() = default;
    UIGestures(const UIGestures& other);
    ~UIGestures() override;

    Platform::Event<> OnDragUp;
    Platform::Event<> OnDragDown;
    Platform::Event<> OnDragLeft;
    Platform::Event<> OnDragRight;

    float dragStartTime = 0.0f;
    float dragEndTime = 0.0f;
    float verticalDragThreshold = 5.0f;
    float horizontalDragThreshold = 5.0f;
    float timeThreshold = 0.2f;
    int controllerPlayer = 0;

    // The registered gesture area, else the first found in the scene; none when there is none.
    static UIGestures* Instance();

    // A finished swipe of the given total movement that lasted `seconds`.
    void CheckSwipe(float seconds, float dx, float dy);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDragStart() override;
    void OnDragEnd() override;

private:
    static inline PerEngineStatic<struct UIGesturesInstance, UIGestures*> instance;
};
