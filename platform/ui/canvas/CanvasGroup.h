#pragma once

#include "platform/engine/Component.h"

namespace Platform::UI {

// The engine's second, simpler UI: a group whose alpha and interactable flag cover every
// element below it.
class CanvasGroup : public Component {
public:
    PLATFORM_CLONEABLE(CanvasGroup)
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Alpha and interactable through every group at or above an object.
    static float GroupAlpha(const SceneObject& object);
    static bool GroupsAllowInteraction(const SceneObject& object);
};

} // namespace Platform::UI
