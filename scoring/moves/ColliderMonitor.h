#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

#include <cstdint>

namespace Platform {
class Collider;
}

enum class ColliderState : int32_t { Null = 0, Colliding = 1 };

// Turns the contacts or trigger entries of one layer on its object into a state and five
// events, so that other components never handle contacts themselves. It counts nothing: with
// two partners the first end reads Null until the other's next stay sets it again.
class ColliderMonitor : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ColliderMonitor)
    ColliderMonitor() = default;
    ColliderMonitor(const ColliderMonitor&) = default;

    ColliderState colliderState = ColliderState::Null;
    Platform::Ref<Platform::Collider> collidingWith;
    // The single layer reacted to: the other object's layer bit must equal it exactly.
    std::uint32_t layerMask = 0;
    bool colliderIsTrigger = false;
    bool enable = true; // cleared when the object lacks what its mode needs

    Platform::Event<> collisionEnter;
    Platform::Event<> collisionStay;
    Platform::Event<> collisionExit;
    Platform::Event<> triggerEnter;
    Platform::Event<> triggerExit;

    bool Matches(const Platform::SceneObject* other) const;

    void OnCreate() override;
    void OnContactEnter(const Platform::Contact& contact) override;
    void OnContactStay(const Platform::Contact& contact) override;
    void OnContactExit(const Platform::Contact& contact) override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider& other) override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void Touch(Platform::Collider* other);
    void Clear();
};
