/*
 * Combines the enabled groups on an object and its ancestors by walking up the parents.
 */
#include "platform/ui/canvas/CanvasGroup.h"

#include "platform/engine/SceneObject.h"

namespace Platform::UI {

float CanvasGroup::GroupAlpha(const SceneObject& object)
{
    // Alphas multiply, so 0.5 inside 0.5 gives 0.25; with no enabled group the result stays 1.
    float a = 1.0f;
    for (const SceneObject* o = &object; o; o = o->ParentObject())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled()) a *= g->alpha;
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const SceneObject& object)
{
    for (const SceneObject* o = &object; o; o = o->ParentObject())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->interactable) return false;
    return true;
}

} // namespace Platform::UI
