#pragma once

#include <memory>

#include "platform/engine/PhysicsStepper.h"

namespace Platform {

class Engine;

namespace PhysicsInternal {
class World;
}

// The engine's physics: one Bullet world stepped once per fixed step by the player loop.
// Created and attached to Engine::Current() the first time a body or collider enters a
// world or a query runs.
class PhysicsWorld final : public PhysicsStepper {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current engine's world, attached on first use. Without a current engine, a
    // process-wide world (logged once).
    static PhysicsWorld& Current();
    // The engine's world, attached on first use.
    static PhysicsWorld& For(Engine& engine);

    // One integration of exactly dt, then contact and trigger callbacks.
    void Step(float dt) override;

    PhysicsInternal::World& Internal() { return *m_world; }
    const std::shared_ptr<PhysicsInternal::World>& Shared() const { return m_world; }

private:
    std::shared_ptr<PhysicsInternal::World> m_world;
};

} // namespace Platform
