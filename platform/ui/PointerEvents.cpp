/*
 * Finds the component or adds it, so repeated calls on one object reach the same events.
 */
#include "platform/ui/PointerEvents.h"

#include "platform/engine/SceneObject.h"

namespace Platform::UI {

PointerEvents& PointerEvents::Get(SceneObject& object)
{
    if (PointerEvents* e = object.GetComponent<PointerEvents>()) return *e;
    return *object.AddComponent<PointerEvents>();
}

} // namespace Platform::UI
