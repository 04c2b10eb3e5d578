/*
 * Keeps a list of cars and one registered simulator per engine, and drives those cars through the
 * physics step and the frame update. The state lives outside the component, so the list does not
 * depend on which simulator is alive. Simulators other than the registered one ignore the step,
 * update and quit callbacks.
 */
#include "vehicle/Simulator.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "vehicle/Car.h"
#include "vehicle/VehicleWorld.h"

#include <algorithm>

namespace Ruvex {

namespace {

// Each engine steps its own cars with its own simulator.
struct SimulatorState {
    Platform::Ref<Simulator> instance;
    std::vector<Platform::Ref<Car>> cars;
};

SimulatorState& State() { return Platform::PerEngine<SimulatorState>(); }

void PruneDeadCars()
{
    // Drops references whose car is gone, for instance one destroyed without RemoveCar, and keeps
    // the others in order.
    std::vector<Platform::Ref<Car>>& cars = State().cars;
    cars.erase(std::remove_if(cars.begin(), cars.end(), [](const Platform::Ref<Car>& c) { return !c; }), cars.end());
}

} // namespace

Simulator::~Simulator() = default;

bool Simulator::Quitting()
{
    // After the quit notice joining and leaving do nothing for the rest of the run.
    const Platform::Engine* engine = Platform::Engine::Current();
    // Having no current engine counts as quitting, so AddCar and RemoveCar return before they
    // touch the per-engine state.
    return !engine || engine->IsQuitting();
}

void Simulator::Register(Simulator* simulator)
{
    State().instance = simulator;
    PruneDeadCars();
    if (!State().cars.empty())
        Platform::Log::Warning("[Simulator] Registered again; stepping the " + std::to_string(State().cars.size()) +
                               " enabled cars on");
}

bool Simulator::IsRegistered() { return static_cast<bool>(State().instance); }

Simulator* Simulator::instance()
{
    SimulatorState& state = State();
    if (state.instance) return state.instance.Get();
    // Comes after the registered case: quitting stops the search and the creation, but a simulator
    // still registered is returned.
    if (Quitting()) return nullptr;
    if (Simulator* found = Platform::SceneObject::FindObjectOfType<Simulator>(false)) {
        Register(found);
        return found;
    }
    std::shared_ptr<Platform::SceneObject> object = Platform::SceneObject::Create("RuvexSimulator");
    if (!object) return nullptr;
    object->SetHideFlags(1 | 2 | 8);  // hidden, not saved, not editable
    Platform::SceneObject::KeepAcrossLoads(object.get());
    object->AddComponent<Simulator>();  // registers itself at creation
    // Covers the case where adding the component has not registered it by now.
    if (!State().instance) Register(object->GetComponent<Simulator>());
    return State().instance.Get();
}

void Simulator::AddCar(Car* car)
{
    if (Quitting() || !car) return;
    // Called only so that a simulator exists to step the car; the car is listed even if this
    // returns null.
    instance();
    State().cars.emplace_back(car);
}

void Simulator::RemoveCar(Car* car)
{
    if (Quitting()) return;
    std::vector<Platform::Ref<Car>>& cars = State().cars;
    auto it = std::find_if(cars.begin(), cars.end(), [car](const Platform::Ref<Car>& c) { return c.Get() == car; });
    // Erases one entry, and AddCar does not look for duplicates, so each AddCar needs exactly one
    // RemoveCar.
    if (it != cars.end()) cars.erase(it);
}

const std::vector<Platform::Ref<Car>>& Simulator::Cars() { return State().cars; }

int Simulator::numThreads() { return VehicleWorld::Instance().numThreads; }

void Simulator::numThreads(int value)
{
    VehicleWorld& world = VehicleWorld::Instance();
    if (value == world.numThreads) return;
    // Zero or a negative count, such as -1, stores the world's minimum worker count instead.
    world.numThreads = value <= 0 ? VehicleWorld::MinimumWorkerCount() : value;
}

bool Simulator::useMultiThreading() { return VehicleWorld::Instance().useMultiThreading; }
void Simulator::useMultiThreading(bool value) { VehicleWorld::Instance().useMultiThreading = value; }

void Simulator::OnCreate()
{
    if (!State().instance) Register(this);
}

void Simulator::OnDestroy()
{
    SimulatorState& state = State();
    // The reference may already read as empty while its object is being destroyed, and is then
    // reset too. Another live simulator's registration stays.
    if (state.instance.Get() == this || !state.instance) state.instance.Reset();
}

void Simulator::OnPhysicsStep()
{
    if (State().instance.Get() != this) return;
    Step(Platform::Time::DeltaTime());
}

void Simulator::Step(float dt)
{
    // Written as a negation so that a NaN step is rejected along with zero and negative ones.
    if (!(dt > 0.0f)) return;
    PruneDeadCars();
    Platform::Vec3 gravity = Platform::Physics::Gravity();
    const std::vector<Platform::Ref<Car>>& cars = State().cars;
    // Every car is set up before the single world step, and forces are applied only after it, so
    // the two loops cannot be merged. Neither call may add or remove cars, since that would
    // invalidate the iteration.
    for (const Platform::Ref<Car>& car : cars)
        if (Car* c = car.Get()) c->SetupRigidbody();
    VehicleWorld::Instance().Step(gravity, dt);
    for (const Platform::Ref<Car>& car : cars)
        if (Car* c = car.Get()) c->ApplyForces();
}

void Simulator::OnUpdate()
{
    if (State().instance.Get() != this) return;
    for (const Platform::Ref<Car>& car : State().cars)
        if (Car* c = car.Get()) c->UpdateWheels();
}

void Simulator::OnQuit()
{
    if (State().instance.Get() != this) return;
    // The shared state is emptied before this object is destroyed, so OnDestroy then finds no
    // registered simulator.
    State().cars.clear();
    State().instance.Reset();
    Platform::SceneObject::Destroy(&Object());
}

} // namespace Ruvex
