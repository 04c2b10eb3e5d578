/*
 * Filters button input by the object under the pointer and by the time since the last allowed
 * action.
 */
#include "core/statechange/TapGuard.h"

#include "platform/engine/Component.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventCamera.h"

bool TapGuard::Allow()
{
    const double now = Platform::Time::UnscaledTime();
    const Platform::UI::EventCamera* camera = Platform::UI::EventCamera::First();
    const double window = camera ? camera->doubleClickTime : 0.25;
    // A refusal leaves m_last alone: with 0.25, after one allowed at 1.0, 1.2 is refused and 1.3
    // allowed.
    if (m_hasLast && now - m_last < window)
        return false;
    m_last = now;
    m_hasLast = true;
    return true;
}

bool ReleasedOverSelf(const Platform::Component& component, bool pressed)
{
    return !pressed && Platform::UI::EventCamera::HoveredObject() == &component.Object();
}
