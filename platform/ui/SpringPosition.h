#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/math/Vec3.h"

namespace Platform::UI {

// Springs its object's position (local, or world) to a target the way SpringPanel does, on
// unscaled time unless told otherwise; disables itself on arrival and raises onFinished.
class SpringPosition : public Component {
public:
    PLATFORM_CLONEABLE(SpringPosition)
    SpringPosition() = default;
    SpringPosition(const SpringPosition& other)
        : Component(other), target(other.target), strength(other.strength), worldSpace(other.worldSpace),
          ignoreTimeScale(other.ignoreTimeScale) {}

    Vec3 target;
    float strength = 10.0f;
    bool worldSpace = false;
    bool ignoreTimeScale = true;
    Event<> onFinished;

    static SpringPosition* Begin(SceneObject& object, const Vec3& position, float strength);
    void OnUpdate() override;
};

} // namespace Platform::UI
