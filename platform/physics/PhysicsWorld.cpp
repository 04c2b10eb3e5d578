#include "platform/physics/PhysicsWorld.h"

#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/bullet/World.h"

namespace Platform {

PhysicsWorld::PhysicsWorld() : m_world(std::make_shared<PhysicsInternal::World>()) {}

PhysicsWorld::~PhysicsWorld() = default;

namespace {

// Every query comes through here: for a final class an exact type check is a dynamic_cast
// that costs a compare.
PhysicsWorld* Attached(Engine& engine) {
    PhysicsStepper* stepper = engine.GetPhysicsStepper();
    if (stepper != nullptr && typeid(*stepper) == typeid(PhysicsWorld))
        return static_cast<PhysicsWorld*>(stepper);
    return nullptr;
}

} // namespace

PhysicsWorld& PhysicsWorld::For(Engine& engine) {
    if (PhysicsWorld* world = Attached(engine))
        return *world;
    if (engine.GetPhysicsStepper() != nullptr)
        Log::Warning("[Physics] The engine's physics stepper is replaced by the physics world");
    auto world = std::make_unique<PhysicsWorld>();
    world->Internal().SetEngine(&engine);
    PhysicsWorld& ref = *world;
    engine.SetPhysicsStepper(std::move(world));
    return ref;
}

PhysicsWorld& PhysicsWorld::Current() {
    if (Engine* engine = Engine::Current()) {
        if (PhysicsWorld* world = Attached(*engine))
            return *world;
        return For(*engine);
    }
    // Kept for the whole process: static destruction order must not matter.
    static PhysicsWorld* loose = [] {
        Log::Warning("[Physics] No engine runs: physics calls use a world of their own");
        return new PhysicsWorld();
    }();
    return *loose;
}

void PhysicsWorld::Step(float dt) { m_world->Step(dt); }

} // namespace Platform
