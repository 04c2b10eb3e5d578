#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace Ruvex {

class Car;

// Steps every enabled car once per physics step: body states and wheel rays into the kit,
// one world step, the impulses back to the rigid bodies. Each frame it moves the wheels.
// One simulator is registered at a time; the enabled cars stay listed when a simulator is
// destroyed, and the next one to register goes on stepping them.
class Simulator : public Platform::Component {
public:
    Simulator() = default;
    Simulator(const Simulator& other) : Platform::Component(other) {}
    ~Simulator() override;
    PLATFORM_CLONEABLE(Simulator)

    // Before the game's car forces and everything else of the physics step.
    int ExecutionOrder() const override { return -1000; }

    // The registered simulator: an existing one found in the scenes, else a new hidden object
    // "RuvexSimulator" kept across loads. Null once the application quits.
    static Simulator* instance();
    static bool IsRegistered();
    static void AddCar(Car* car);
    static void RemoveCar(Car* car);
    static const std::vector<Platform::Ref<Car>>& Cars();

    // Stored and reported; the kit steps on the main thread.
    static int numThreads();
    static void numThreads(int value);
    static bool useMultiThreading();
    static void useMultiThreading(bool value);

    void OnCreate() override;
    void OnDestroy() override;
    void OnPhysicsStep() override;
    void OnUpdate() override;
    void OnQuit() override;

    // One physics step of dt for the listed cars.
    void Step(float dt);

private:
    static bool Quitting();
    static void Register(Simulator* simulator);
};

} // namespace Ruvex
