// Cost of the vehicle kit per car and physics step (dt = 0.02 s).
//  (a) KitAlone: the kit's cars on a flat plane with the kit's own body integrator, for 1, 10 and
//      100 cars at 4 (the fewest this car's hubs stay stable with at 0.02 s), 10 and 20 sub-steps.
//  (b) EndToEnd: the kit's cars as scene components on the engine's Bullet physics, one engine
//      frame per physics step, next to PeerRaycastVehicle: Bullet's btRaycastVehicle with the
//      same mass and wheel layout on the same flat ground, four rays and one world step per
//      physics step, in the same run. The peer runs twice: with Bullet's default raycaster,
//      whose rays also test the car's own chassis (skipcars:0), and with rays that skip the
//      car bodies as the kit's layer mask does (skipcars:1). The ratios are printed at the end.
// Every car drives circles at part throttle so that it stays on the ground for the whole run.

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "vehicle/Car.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarRig.h"
#include "vehicle/PlaneRayTracer.h"
#include "vehicle/VehicleBody.h"
#include "vehicle/VehicleWorld.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 0.02f;
constexpr float kSpacing = 80.0f;

// Every benchmark here takes its car from this layout, so kit and peer share mass and wheel
// positions. Without it the process ends, as no case could run.
Ruvex::CarLayout BenchLayout()
{
    std::optional<Ruvex::CarLayout> layout = Ruvex::LoadCarLayout("vehicle/Cars/Kestrel");
    if (!layout) {
        std::fprintf(stderr, "bench_vehicle: vehicle/Cars/Kestrel is missing\n");
        std::exit(1);
    }
    return *layout;
}

// Places car i on the smallest square grid that holds count cars, centred on the origin. For 10
// cars side is 4 and half is 0.5 * 80 * 3 = 120, so car 9 is in column 1, row 2, at x = -40, z =
// 40.
Platform::Vec3 GridPosition(int i, int count)
{
    int side = 1;
    while (side * side < count) ++side;
    float half = 0.5f * kSpacing * static_cast<float>(side - 1);
    return {kSpacing * static_cast<float>(i % side) - half, 0.05f, kSpacing * static_cast<float>(i / side) - half};
}

void PerCarStep(benchmark::State& state, int cars)
{
    // The flags turn the car count into time / (iterations * cars), in seconds: 10 cars at 50 us
    // an iteration give 5 us. This holds only while one iteration is exactly one physics step.
    state.counters["per_car_step"] =
        benchmark::Counter(static_cast<double>(cars), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel("dt 0.02 s");
}

// ---------------------------------------------------------------------------------------------
// (a) The kit alone

struct KitCar {
    // The rig is created with a pointer to this body, so the body is declared first and outlives
    // it. Cars are held by unique_ptr so that both addresses stay put while the fleet grows.
    Ruvex::StandaloneBody body;
    Ruvex::CarRig rig;
};

void KitAlone(benchmark::State& state)
{
    const int cars = static_cast<int>(state.range(0));
    const int subSteps = static_cast<int>(state.range(1));
    Ruvex::CarLayout layout = BenchLayout();
    auto ground = std::make_shared<Ruvex::PlaneRayTracer>();
    // Declared before the world, which is given pointers into these cars and so is destroyed
    // first.
    std::vector<std::unique_ptr<KitCar>> fleet;
    Ruvex::VehicleWorld world;
    for (int i = 0; i < cars; ++i) {
        auto car = std::make_unique<KitCar>();
        car->body.SetPosition(GridPosition(i, cars));
        car->rig.SetRayTracer(ground);
        // Slots for which the layout has no wheel keep their default value; the last field is true
        // for the odd slots.
        Ruvex::CarRig::WheelMount mounts[8];
        for (int w = 0; w < 8; ++w)
            if (layout.wheels[static_cast<size_t>(w)]) mounts[w] = {true, *layout.wheels[static_cast<size_t>(w)], w % 2 == 1};
        car->rig.SetCarDesc(layout.desc, false);
        car->rig.Create(&car->body, mounts);
        car->rig.integrationSteps(subSteps);
        world.AddCar(&car->rig.Core());
        fleet.push_back(std::move(car));
    }
    const Platform::Vec3 gravity{0.0f, -9.81f, 0.0f};
    // One physics step. All bodies are set up before the single world step, and a body moves only
    // after its forces have been applied, so no car is stepped against a fleet that has partly
    // moved on.
    auto step = [&] {
        for (auto& car : fleet) car->rig.SetupRigidbody();
        world.Step(gravity, kDt);
        for (auto& car : fleet) {
            car->rig.ApplyForces();
            car->body.Integrate(kDt, gravity);
        }
    };
    // Settle, then drive circles.
    for (int i = 0; i < 50; ++i) step();
    // The inputs are set once and hold for the rest of the run. The 250 steps that follow are 5 s
    // of driving, so the timed steps start with the cars already circling.
    for (auto& car : fleet) {
        car->rig.accelerate(0.4f);
        car->rig.SetSteer(0.3f, false, kDt);
    }
    for (int i = 0; i < 250; ++i) step();

    for (auto _ : state) step();
    PerCarStep(state, cars);
}

// ---------------------------------------------------------------------------------------------
// (b) End to end on the engine's Bullet world

void EndToEnd(benchmark::State& state)
{
    const int cars = static_cast<int>(state.range(0));
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    Platform::Engine engine;
    engine.SetFixedDeltaTime(kDt);
    Ruvex::BuildFlatArena(4000.0f);
    Ruvex::CarLayout layout = BenchLayout();
    std::vector<Ruvex::Car*> fleet;
    for (int i = 0; i < cars; ++i)
        fleet.push_back(Ruvex::BuildCar(layout, GridPosition(i, cars), Platform::Quat::Identity(), 8, ~(1u << 8)));
    // The frame time equals the fixed step, so each frame makes one physics step, as the per-car
    // figure assumes.
    engine.RunFrames(50, kDt);
    for (Ruvex::Car* car : fleet) {
        car->accelerate(0.4f);
        car->SetSteer(0.3f, false);
    }
    engine.RunFrames(250, kDt);

    for (auto _ : state) engine.RunFrame(kDt);
    PerCarStep(state, cars);
    // Printed after the timed loop, so it does not affect the result. The library may call this
    // function several times while it looks for an iteration count, and each call prints a line.
    if (std::getenv("BENCH_VEHICLE_TRACE"))
        std::fprintf(stderr, "kit: speed %.1f km/h, height %.2f, wheels on the ground %d%d%d%d\n", fleet.front()->speedKMH(),
                     fleet.front()->getTransform()->Position().y, fleet.front()->GetWheel(0)->HasPatch(),
                     fleet.front()->GetWheel(1)->HasPatch(), fleet.front()->GetWheel(2)->HasPatch(),
                     fleet.front()->GetWheel(3)->HasPatch());
}

// Wheel rays that skip the car bodies (their own filter group), as the kit's rays skip the
// cars' layer.
constexpr int kCarGroup = 1 << 8;

class CarSkippingRaycaster : public btVehicleRaycaster {
public:
    // Keeps only a reference, so the world must outlive the raycaster.
    explicit CarSkippingRaycaster(btCollisionWorld& world) : m_world(world) {}

    // A null return tells the vehicle that the wheel has no ground under it, and result is then
    // left unfilled.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override
    {
        btCollisionWorld::ClosestRayResultCallback hit(from, to);
        // Clears bit 8 and keeps the others, so the floor, which Bullet puts in its static group,
        // is still hit. It has an effect only if the cars were added to the world with kCarGroup.
        hit.m_collisionFilterMask = btBroadphaseProxy::AllFilter & ~kCarGroup;
        m_world.rayTest(from, to, hit);
        if (!hit.hasHit()) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(hit.m_collisionObject);
        if (!body || !body->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = hit.m_hitPointWorld;
        result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
        result.m_distFraction = hit.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }

private:
    btCollisionWorld& m_world;
};

// Bullet's raycast vehicle with the kit car's mass and wheel layout.
void PeerRaycastVehicle(benchmark::State& state)
{
    const int cars = static_cast<int>(state.range(0));
    const bool skipCars = state.range(1) != 0;
    Ruvex::CarLayout layout = BenchLayout();

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));

    // The same two-triangle floor as the kit's arena.
    const float h = 2000.0f;
    btTriangleMesh floorMesh;
    // Both triangles are wound so that their normals point up, along +y.
    floorMesh.addTriangle(btVector3(-h, 0, -h), btVector3(h, 0, h), btVector3(h, 0, -h));
    floorMesh.addTriangle(btVector3(-h, 0, -h), btVector3(-h, 0, h), btVector3(h, 0, h));
    btBvhTriangleMeshShape floorShape(&floorMesh, true);
    btDefaultMotionState floorMotion;
    btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0.0f, &floorMotion, &floorShape));
    world.addRigidBody(&floor);

    // Chassis: the body box around the centre of mass the kit computes for this layout.
    const float mass = layout.desc.weight.mass;
    // Bullet takes a body's origin as its centre of mass, while the layout measures from the car's
    // own origin. So com is subtracted from the collider and wheel positions and added to the
    // start position. It is a constant and does not follow a change of layout.
    const btVector3 com(0.0f, 0.375f, 0.26f);
    btBoxShape box(btVector3(0.5f * layout.colliderSize.x, 0.5f * layout.colliderSize.y, 0.5f * layout.colliderSize.z));
    btCompoundShape chassisShape;
    btTransform boxAt;
    boxAt.setIdentity();
    boxAt.setOrigin(btVector3(layout.colliderCenter.x, layout.colliderCenter.y, layout.colliderCenter.z) - com);
    chassisShape.addChildShape(boxAt, &box);
    btVector3 inertia;
    box.calculateLocalInertia(mass, inertia);

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 41.0f;  // per unit mass: 45 kN/m for a 1100 kg car
    tuning.m_suspensionCompression = 4.4f;
    tuning.m_suspensionDamping = 2.3f;
    tuning.m_maxSuspensionTravelCm = 15.0f;
    tuning.m_frictionSlip = 1.5f;
    tuning.m_maxSuspensionForce = 20000.0f;
    btDefaultVehicleRaycaster defaultRaycaster(&world);
    CarSkippingRaycaster skippingRaycaster(world);
    // The cast gives both arms a common base type; the two raycasters are otherwise unrelated and
    // the conditional would not compile.
    btVehicleRaycaster& raycaster = skipCars ? static_cast<btVehicleRaycaster&>(skippingRaycaster) : defaultRaycaster;

    // Vehicles point to bodies and bodies to motion states, so the three lists are declared in
    // this order and destroyed in reverse.
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    // Half the disc diameter from inches to metres, plus the sidewall as a percentage of the width
    // in millimetres. A 15 inch disc with a 195 mm, 60 % tyre gives 0.1905 + 0.117 = 0.3075 m. The
    // front tyre's radius serves all wheels.
    const float radius = layout.desc.frontTyre.discDiam * 0.5f * 0.0254f +
                         layout.desc.frontTyre.width * 0.001f * layout.desc.frontTyre.profile * 0.01f;
    for (int i = 0; i < cars; ++i) {
        Platform::Vec3 p = GridPosition(i, cars);
        btTransform start;
        start.setIdentity();
        start.setOrigin(btVector3(p.x, p.y + 0.4f, p.z) + com);
        motions.push_back(std::make_unique<btDefaultMotionState>(start));
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, motions.back().get(), &chassisShape, inertia));
        // Otherwise Bullet may put a slow body to sleep, and the timed steps would leave that car
        // out.
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setLinearVelocity(btVector3(0, 0, 1.0f));  // a rolling start avoids the peer's standstill glitch
        if (skipCars)
            world.addRigidBody(body.get(), kCarGroup, btBroadphaseProxy::AllFilter);
        else
            world.addRigidBody(body.get());
        auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
        // Axis indices: x is right, y is up and z is forward, which matches the rolling start
        // along z.
        vehicle->setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < 8; ++w) {
            // Empty slots are skipped and Bullet numbers wheels in the order they are added, so
            // the wheel indices used below match the slots only as long as no earlier slot is
            // empty.
            if (!layout.wheels[static_cast<size_t>(w)]) continue;
            const Platform::Vec3& top = *layout.wheels[static_cast<size_t>(w)];
            vehicle->addWheel(btVector3(top.x, top.y, top.z) - com, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                              layout.desc.frontSuspension.springLength, radius, tuning, w < 2);
        }
        world.addAction(vehicle.get());
        bodies.push_back(std::move(body));
        vehicles.push_back(std::move(vehicle));
    }
    // With 0 as the maximum of sub-steps Bullet makes one step of exactly kDt. Its default would
    // cut the time into steps of 1/60 s, and a call would no longer be one step of 0.02 s.
    for (int i = 0; i < 50; ++i) world.stepSimulation(kDt, 0);
    for (auto& vehicle : vehicles) {
        vehicle->applyEngineForce(1200.0f, 0);
        vehicle->applyEngineForce(1200.0f, 1);
        vehicle->setSteeringValue(0.15f, 0);
        vehicle->setSteeringValue(0.15f, 1);
    }
    for (int i = 0; i < 250; ++i) world.stepSimulation(kDt, 0);

    for (auto _ : state) world.stepSimulation(kDt, 0);
    PerCarStep(state, cars);
    if (std::getenv("BENCH_VEHICLE_TRACE")) {
        const btRaycastVehicle& v = *vehicles.front();
        std::fprintf(stderr, "peer: speed %.1f km/h, height %.2f, wheels on the ground %d%d%d%d\n",
                     v.getCurrentSpeedKmHour(), v.getRigidBody()->getWorldTransform().getOrigin().y(),
                     v.getWheelInfo(0).m_raycastInfo.m_isInContact, v.getWheelInfo(1).m_raycastInfo.m_isInContact,
                     v.getWheelInfo(2).m_raycastInfo.m_isInContact, v.getWheelInfo(3).m_raycastInfo.m_isInContact);
    }

    // The vehicles, bodies and floor are declared after the world and destroyed before it, so they
    // are taken out first to leave it no dangling pointers.
    for (auto& vehicle : vehicles) world.removeAction(vehicle.get());
    for (auto& body : bodies) world.removeRigidBody(body.get());
    world.removeRigidBody(&floor);
}

// The function and argument names form the run names, such as "KitAlone/cars:10/substeps:4", that
// main looks up. A renamed argument, or an option that adds a suffix to the name, makes main
// silently drop its summary line.
BENCHMARK(KitAlone)
    ->ArgNames({"cars", "substeps"})
    ->ArgsProduct({{1, 10, 100}, {4, 10, 20}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(EndToEnd)->ArgName("cars")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(PeerRaycastVehicle)
    ->ArgNames({"cars", "skipcars"})
    ->ArgsProduct({{1, 10, 100}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Keeps each run's time per car and step to print the end-to-end ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The base class still prints the usual table; this override only adds the bookkeeping.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto it = run.counters.find("per_car_step");
            // A run that was skipped with an error has no such counter and leaves no entry.
            if (it == run.counters.end()) continue;
            // With repetitions the median stands for the benchmark.
            if (run.run_type == Run::RT_Iteration && !medians.count(run.run_name.str()))
                perCar[run.run_name.str()] = it->second.value;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                perCar[run.run_name.str()] = it->second.value;
                // Once a median is stored for a name, a later single run cannot overwrite it.
                // Without medians the last repetition is the one kept.
                medians.insert(run.run_name.str());
            }
        }
    }
    std::map<std::string, double> perCar;  // seconds
    std::set<std::string> medians;
};

} // namespace

int main(int argc, char** argv)
{
    std::printf("vehicle kit benchmark: physics step dt = %.2f s; times are per car and physics step\n", kDt);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool any = false;
    for (int cars : {1, 10, 100}) {
        std::string n = std::to_string(cars);
        auto kit = reporter.perCar.find("EndToEnd/cars:" + n);
        // A benchmark filter can leave out either side, so a ratio is printed only when both were
        // measured.
        if (kit == reporter.perCar.end()) continue;
        for (int skip : {0, 1}) {
            auto peer = reporter.perCar.find("PeerRaycastVehicle/cars:" + n + "/skipcars:" + std::to_string(skip));
            if (peer == reporter.perCar.end()) continue;
            // The heading waits for the first complete pair, so it does not appear above an empty
            // list.
            if (!any) std::printf("\nend to end against the peer (dt 0.02 s, same run; target at most 1.5x):\n");
            any = true;
            // Both times are in seconds and scaled to microseconds here: 1.2e-5 against 1.0e-5
            // prints as 12.00 us, 10.00 us and a ratio of 1.20. Above 1 the kit is the slower one.
            std::printf("  %3d cars: kit %.2f us, peer %s %.2f us per car and step, ratio %.2f\n", cars,
                        kit->second * 1e6, skip ? "(rays skip car bodies)   " : "(Bullet's default rays)", peer->second * 1e6,
                        kit->second / peer->second);
        }
    }
    for (int subSteps : {4, 10, 20}) {
        auto it = reporter.perCar.find("KitAlone/cars:10/substeps:" + std::to_string(subSteps));
        if (it == reporter.perCar.end()) continue;
        std::printf("  kit alone, 10 cars, %2d sub-steps: %.2f us per car and step%s\n", subSteps, it->second * 1e6,
                    subSteps == 10 ? " (target at most 10 us)" : "");
    }
    return 0;
}
