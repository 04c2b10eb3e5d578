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

Platform::Ref<Simulator> g_instance;
std::vector<Platform::Ref<Car>> g_cars;

void PruneDeadCars()
{
    g_cars.erase(std::remove_if(g_cars.begin(), g_cars.end(), [](const Platform::Ref<Car>& c) { return !c; }),
                 g_cars.end());
}

} // namespace

Simulator::~Simulator() = default;

bool Simulator::Quitting()
{
    // After the quit notice joining and leaving do nothing for the rest of the run.
    const Platform::Engine* engine = Platform::Engine::Current();
    return !engine || engine->IsQuitting();
}

void Simulator::Register(Simulator* simulator)
{
    g_instance = simulator;
    PruneDeadCars();
    if (!g_cars.empty())
        Platform::Log::Warning("[Simulator] Registered again; stepping the " + std::to_string(g_cars.size()) +
                               " enabled cars on");
}

bool Simulator::IsRegistered() { return static_cast<bool>(g_instance); }

Simulator* Simulator::instance()
{
    if (g_instance) return g_instance.Get();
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
    if (!g_instance) Register(object->GetComponent<Simulator>());
    return g_instance.Get();
}

void Simulator::AddCar(Car* car)
{
    if (Quitting() || !car) return;
    instance();
    g_cars.emplace_back(car);
}

void Simulator::RemoveCar(Car* car)
{
    if (Quitting()) return;
    auto it = std::find_if(g_cars.begin(), g_cars.end(), [car](const Platform::Ref<Car>& c) { return c.Get() == car; });
    if (it != g_cars.end()) g_cars.erase(it);
}

const std::vector<Platform::Ref<Car>>& Simulator::Cars() { return g_cars; }

int Simulator::numThreads() { return VehicleWorld::Instance().numThreads; }

void Simulator::numThreads(int value)
{
    VehicleWorld& world = VehicleWorld::Instance();
    if (value == world.numThreads) return;
    world.numThreads = value <= 0 ? VehicleWorld::MinimumWorkerCount() : value;
}

bool Simulator::useMultiThreading() { return VehicleWorld::Instance().useMultiThreading; }
void Simulator::useMultiThreading(bool value) { VehicleWorld::Instance().useMultiThreading = value; }

void Simulator::OnCreate()
{
    if (!g_instance) Register(this);
}

void Simulator::OnDestroy()
{
    if (g_instance.Get() == this || !g_instance) g_instance.Reset();
}

void Simulator::OnPhysicsStep()
{
    if (g_instance.Get() != this) return;
    Step(Platform::Time::DeltaTime());
}

void Simulator::Step(float dt)
{
    if (!(dt > 0.0f)) return;
    PruneDeadCars();
    Platform::Vec3 gravity = Platform::Physics::Gravity();
    for (const Platform::Ref<Car>& car : g_cars)
        if (Car* c = car.Get()) c->SetupRigidbody();
    VehicleWorld::Instance().Step(gravity, dt);
    for (const Platform::Ref<Car>& car : g_cars)
        if (Car* c = car.Get()) c->ApplyForces();
}

void Simulator::OnUpdate()
{
    if (g_instance.Get() != this) return;
    for (const Platform::Ref<Car>& car : g_cars)
        if (Car* c = car.Get()) c->UpdateWheels();
}

void Simulator::OnQuit()
{
    if (g_instance.Get() != this) return;
    g_cars.clear();
    g_instance.Reset();
    Platform::SceneObject::Destroy(&Object());
}

} // namespace Ruvex
