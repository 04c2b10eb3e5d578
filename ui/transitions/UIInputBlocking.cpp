/*
 * Decides whether the UI camera's input component is enabled, from the transitions' block count
 * and the click blocker. Apply recomputes the state from both sources each time instead of
 * toggling it, and remembers the camera it turns off in a per-engine reference.
 */
#include "ui/transitions/UIInputBlocking.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/EventCamera.h"
#include "ui/transitions/ClickBlocker.h"
#include "ui/transitions/UITransition.h"

namespace {

Platform::Ref<Platform::UI::EventCamera>& SwitchedOff()
{
    return Platform::PerEngineValue<UIInputBlocking, Platform::Ref<Platform::UI::EventCamera>>();
}

} // namespace

Platform::UI::EventCamera* UIInputBlocking::CurrentUICamera()
{
    if (Platform::UI::EventCamera* first = Platform::UI::EventCamera::First())
        return first;
    if (Platform::UI::EventCamera* off = SwitchedOff().Get(); off != nullptr && off->Object().ActiveInHierarchy())
        return off;
    return Platform::SceneObject::FindObjectOfType<Platform::UI::EventCamera>();
}

bool UIInputBlocking::IsBlocked()
{
    if (UITransition::s_iObjectsBlockingInteractionCount > 0)
        return true;
    const ClickBlocker* clicks = ClickBlocker::Instance();
    return clicks != nullptr && clicks->Blocked();
}

bool UIInputBlocking::Apply()
{
    Platform::UI::EventCamera* camera = CurrentUICamera();
    if (camera == nullptr)
        return false;
    const bool blocked = IsBlocked();
    // A disabled camera is no longer found as the first enabled one. Remembering it lets the next
    // Apply turn the same camera back on, as long as its object is active.
    if (blocked)
        SwitchedOff() = Platform::Ref<Platform::UI::EventCamera>(camera);
    camera->SetEnabled(!blocked);
    return true;
}

bool UIInputBlocking::ForceOff()
{
    Platform::UI::EventCamera* camera = CurrentUICamera();
    if (camera == nullptr)
        return false;
    SwitchedOff() = Platform::Ref<Platform::UI::EventCamera>(camera);
    camera->SetEnabled(false);
    return true;
}
