#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class UISnapToTarget;
namespace Platform {
class SceneObject;
}

// Changes to the state named by the item a scroll list centres (its UIStateHolder).
class UIChangeStateOnSnapToTarget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIChangeStateOnSnapToTarget)
    UIChangeStateOnSnapToTarget() = default;
    UIChangeStateOnSnapToTarget(const UIChangeStateOnSnapToTarget& other)
        : Component(other), enable(other.enable)
    {
    }

    bool enable = true;
    Platform::Ref<UISnapToTarget> uISnapToTarget; // on the same object, taken at creation

    void SetState(Platform::SceneObject* item);

    void OnCreate() override;
};
