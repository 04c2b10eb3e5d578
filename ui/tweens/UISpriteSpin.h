#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"

namespace Platform {
class Rigidbody;
class Transform;
} // namespace Platform

// Turns its object at so many turns per second about each axis: each frame, or each physics
// step through the rigid body when the object has one. With `sync` the angle follows the clock
// instead of adding up, so several spinners stay in step.
class UISpriteSpin : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UISpriteSpin)
    UISpriteSpin() = default;
    UISpriteSpin(const UISpriteSpin& other)
        : Component(other), rotationsPerSecond(other.rotationsPerSecond), ignoreTimeScale(other.ignoreTimeScale),
          sync(other.sync)
    {
    }

    Platform::Vec3 rotationsPerSecond{0.0f, 0.0f, -1.0f};
    bool ignoreTimeScale = false;
    bool sync = false;
    Platform::Ref<Platform::Rigidbody> m_rigidbody;
    Platform::Transform* m_transform = nullptr;

    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
};
