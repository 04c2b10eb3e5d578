/*
 * Turns a quick finished drag, or one of four controller buttons, into one of four direction
 * events. OnDragStart and OnDragEnd stamp real time, and OnDragEnd passes the duration and the
 * touch's total movement to CheckSwipe, which picks the event. OnUpdate raises the same events
 * straight from button presses, so listeners cannot tell the two sources apart.
 */
#include "car/control/UIGestures.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/ControllerInput.h"
#include "platform/ui/EventCamera.h"

#include <cmath>

UIGestures::UIGestures(const UIGestures& other)
    : Component(other), verticalDragThreshold(other.verticalDragThreshold),
      horizontalDragThreshold(other.horizontalDragThreshold), timeThreshold(other.timeThreshold),
      controllerPlayer(other.controllerPlayer)
{
}

UIGestures::~UIGestures()
{
    // A later OnCreate may have registered another area; that registration must survive this one's
    // end.
    if (instance == this) instance = nullptr;
}

UIGestures* UIGestures::Instance()
{
    if (!instance) instance = Platform::SceneObject::FindObjectOfType<UIGestures>(false);
    return instance;
}

void UIGestures::OnCreate() { instance = this; }

void UIGestures::OnDragStart() { dragStartTime = static_cast<float>(Platform::Time::RealtimeSinceStartup()); }

void UIGestures::OnDragEnd()
{
    dragEndTime = static_cast<float>(Platform::Time::RealtimeSinceStartup());
    const Platform::UI::PointerTouch* touch = Platform::UI::EventCamera::CurrentTouch();
    if (!touch) return;
    CheckSwipe(dragEndTime - dragStartTime, touch->totalDelta.x, touch->totalDelta.y);
}

// The larger axis wins and a tie counts as vertical. Horizontal movement is held against
// verticalDragThreshold, vertical movement against horizontalDragThreshold. With the default
// limits, 0.1 s with dx -12 and dy 4 raises OnDragLeft.
void UIGestures::CheckSwipe(float seconds, float dx, float dy)
{
    if (seconds > timeThreshold) return;
    if (std::fabs(dx) > std::fabs(dy)) {
        if (dx < -verticalDragThreshold)
            OnDragLeft.Raise();
        else if (dx > verticalDragThreshold)
            OnDragRight.Raise();
    } else {
        if (dy > horizontalDragThreshold)
            OnDragUp.Raise();
        else if (dy < -horizontalDragThreshold)
            OnDragDown.Raise();
    }
}

void UIGestures::OnUpdate()
{
    using Platform::ControllerInput;
    if (ControllerInput::GetButtonDown(controllerPlayer, "Nitro")) OnDragRight.Raise();
    if (ControllerInput::GetButtonDown(controllerPlayer, "SlowMo")) OnDragLeft.Raise();
    if (ControllerInput::GetButtonDown(controllerPlayer, "GearUp")) OnDragUp.Raise();
    if (ControllerInput::GetButtonDown(controllerPlayer, "GearDown")) OnDragDown.Raise();
}
