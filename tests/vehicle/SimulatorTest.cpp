/*
 * Builds small scenes on the engine and checks how cars come to be stepped, how their wheels find
 * the ground and how settings reach them. An enabled car joins the lists of Simulator and
 * VehicleWorld; each frame then steps it and moves its wheel objects to the simulated poses. The
 * simulator and its list are reached through static calls, so each test brings up an engine of its
 * own. The ray tests call the tracer directly, and the material tests need no car at all.
 */
#include "vehicle/Car.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/Material.h"
#include "vehicle/PhysicsRayTracer.h"
#include "vehicle/Simulator.h"
#include "vehicle/VehicleWorld.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Ruvex;
using Platform::Vec3;

namespace {

constexpr int kCarLayer = 8;
// 1u << 8 is 0x100, so the mask is 0xfffffeff: all layers but the cars' own.
constexpr std::uint32_t kRayMask = ~(1u << kCarLayer);

CarLayout TestLayout()
{
    std::optional<CarLayout> layout = LoadCarLayout("vehicle/Cars/Kestrel");
    EXPECT_TRUE(layout.has_value());
    // A layout that fails to load is reported by the check above; the default one lets the test go
    // on without value() throwing.
    return layout.value_or(CarLayout{});
}

struct Scene {
    // Members are built before the constructor's body runs, so the engine is there when
    // BuildFlatArena adds the floor.
    Platform::Engine engine;
    Scene() { BuildFlatArena(400.0f); }
    Car* AddCar(const Vec3& at) { return BuildCar(TestLayout(), at, Platform::Quat::Identity(), kCarLayer, kRayMask); }
};

} // namespace

TEST(Simulator, EnabledCarsJoinOneHiddenSimulator)
{
    Scene s;
    // The arena alone brings up no simulator; the first enabled car does, and the second joins the
    // same one.
    EXPECT_FALSE(Simulator::IsRegistered());
    Car* a = s.AddCar({0.0f, 0.1f, 0.0f});
    Car* b = s.AddCar({5.0f, 0.1f, 0.0f});
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(Simulator::IsRegistered());
    Platform::SceneObject* hidden = Platform::SceneObject::Find("RuvexSimulator");
    ASSERT_NE(nullptr, hidden);
    EXPECT_EQ(1u, Platform::SceneObject::FindObjectsOfType<Simulator>(true).size());
    ASSERT_EQ(2u, Simulator::Cars().size());
    EXPECT_EQ(a, Simulator::Cars()[0].Get());
    EXPECT_EQ(2u, VehicleWorld::Instance().Cars().size());

    // Disabling takes the car out of both lists at once, without a frame in between.
    a->SetEnabled(false);
    EXPECT_EQ(1u, Simulator::Cars().size());
    EXPECT_EQ(1u, VehicleWorld::Instance().Cars().size());
    a->SetEnabled(true);
    // A car enabled again goes to the end of the list: a, b becomes b, then b, a. Code that keeps
    // an index into Cars() must allow for this.
    EXPECT_EQ(b, Simulator::Cars()[0].Get());

    // A second simulator stays unregistered and steps nothing.
    auto other = Platform::SceneObject::Create("Second");
    other->AddComponent<Simulator>();
    EXPECT_EQ(hidden->GetComponent<Simulator>(), Simulator::instance());

    // Zero is not kept as a count: it is raised to the minimum number of workers.
    Simulator::numThreads(0);
    EXPECT_EQ(VehicleWorld::MinimumWorkerCount(), Simulator::numThreads());
    Simulator::numThreads(2);
    EXPECT_EQ(2, Simulator::numThreads());
    Simulator::useMultiThreading(false);
    EXPECT_FALSE(Simulator::useMultiThreading());
    // The switch is static, not part of this scene, so it is turned on again before the test ends.
    Simulator::useMultiThreading(true);
}

TEST(Simulator, CarsSettleOnTheirWheelsWithTheKitsGravity)
{
    Scene s;
    Car* car = s.AddCar({0.0f, 0.3f, 0.0f});
    ASSERT_NE(nullptr, car);
    // The kit applies the weight itself. With the body's own gravity on as well, the car would be
    // pulled down twice.
    EXPECT_FALSE(car->getRigidbody()->UseGravity());
    EXPECT_FLOAT_EQ(1100.0f, car->getRigidbody()->Mass());
    // 150 frames of 0.02 s are three seconds, enough for the drop from 0.3 m to die out.
    s.engine.RunFrames(150, 0.02f);
    // Resting on its springs near the ground, the weight carried by the four tyres.
    float y = car->getTransform()->Position().y;
    EXPECT_NEAR(0.012f, y, 0.01f);
    EXPECT_LT(car->speedMPS(), 0.01f);
    float carried = 0.0f;
    for (int i = 0; i < 4; ++i) carried += car->GetWheel(i)->vertForce().y;
    // The weight is 1100 * 9.81 = 10791 N, so the four tyres may be off by about 108 N in total.
    EXPECT_NEAR(1100.0f * 9.81f, carried, 1100.0f * 9.81f * 0.01f);
    // Wheel objects follow the simulated wheels: their suspension top minus the spring length.
    Platform::SceneObject* wheel = car->m_frontLeftWheel.Get();
    ASSERT_NE(nullptr, wheel);
    const WheelSim& sim = car->Core().wheels[0];
    // The spring hangs down from the suspension top in the car's frame, so a shorter spring means
    // a wheel higher up in the body.
    Vec3 expected = car->getTransform()->TransformPoint(sim.m_topPos - Vec3::Up() * sim.m_springLength);
    EXPECT_NEAR(0.0f, Vec3::Distance(expected, wheel->GetTransform().Position()), 1e-4f);
    // The heavier front sits lower: the nose pitches down a little.
    EXPECT_LT(car->Core().wheels[0].m_springLength, car->Core().wheels[2].m_springLength);
}

TEST(Simulator, DestroyedAndRegisteredAgainKeepsSteppingTheEnabledCars)
{
    Scene s;
    Car* car = s.AddCar({0.0f, 2.0f, 0.0f});  // in the air
    ASSERT_NE(nullptr, car);
    s.engine.RunFrames(5, 0.02f);
    float falling = car->getTransform()->Position().y;
    // Five frames are 0.1 s, a fall of only about 0.05 m, so the car is still well above the floor
    // when its simulator goes.
    EXPECT_LT(falling, 2.0f);

    // The immediate form is needed, as the next line expects the registration to be gone before
    // another frame runs.
    Platform::SceneObject::DestroyImmediate(Platform::SceneObject::Find("RuvexSimulator"));
    EXPECT_FALSE(Simulator::IsRegistered());
    // Nobody steps the car: its body has no gravity of its own, so it floats on.
    Vec3 velocity = car->velocity();
    s.engine.RunFrames(5, 0.02f);
    // Five steps under gravity would change this speed by 0.98 m/s, far beyond the tolerance.
    EXPECT_NEAR(velocity.y, car->velocity().y, 1e-4f);

    Platform::LogCapture log;
    // The object's name differs from the hidden one's: registration goes by the component, not by
    // the name.
    auto fresh = Platform::SceneObject::Create("Simulator");
    fresh->AddComponent<Simulator>();
    EXPECT_TRUE(Simulator::IsRegistered());
    EXPECT_TRUE(log.Contains("[Simulator] Registered again"));
    // The car was not disabled or enabled in between, so the new simulator must pick up the cars
    // that are already enabled.
    ASSERT_EQ(1u, Simulator::Cars().size());
    s.engine.RunFrames(100, 0.02f);
    EXPECT_NEAR(0.012f, car->getTransform()->Position().y, 0.02f);  // it fell and came to rest
}

TEST(Simulator, AfterQuitNoSimulatorIsCreated)
{
    Scene s;
    Car* car = s.AddCar({0.0f, 0.1f, 0.0f});
    ASSERT_NE(nullptr, car);
    s.engine.Quit();
    EXPECT_FALSE(Simulator::IsRegistered());
    EXPECT_TRUE(Simulator::Cars().empty());
    // Enabling a car is what brings up a simulator in a running engine. After Quit the same path
    // must leave none behind.
    car->SetEnabled(false);
    car->SetEnabled(true);
    EXPECT_FALSE(Simulator::IsRegistered());
    EXPECT_EQ(nullptr, Simulator::instance());
}

TEST(Simulator, WheelRaysSkipTheCarsOwnBodyAndReadTheSurface)
{
    Scene s;
    Car* car = s.AddCar({0.0f, 0.1f, 0.0f});
    ASSERT_NE(nullptr, car);
    s.engine.RunFrame(0.02f);
    // From inside the car's own box straight down: the floor is the first thing hit.
    PhysicsRayTracer tracer(0xffffffffu, car->getRigidbody());
    RayTraceInfo info;
    // The two vectors are the ray's start and end, not a start and a direction. The mask lets all
    // layers through, so only the excluded body keeps the car out of the result.
    ASSERT_TRUE(tracer.RayTrace({0.0f, 0.9f, 0.0f}, {0.0f, -1.0f, 0.0f}, info));
    EXPECT_NEAR(0.0f, info.target.y, 1e-4f);
    EXPECT_EQ(Vec3::Up(), info.normal);
    const Material* floor = Platform::SceneObject::Find("Arena")->GetComponent<Material>();
    EXPECT_EQ(floor, info.material);

    // Without the exclusion the car's own box is hit.
    PhysicsRayTracer blind(0xffffffffu);
    // This ray starts above the car, so it meets the box more than 0.5 m up, before the floor at
    // 0.
    ASSERT_TRUE(blind.RayTrace({0.0f, 2.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, info));
    EXPECT_GT(info.target.y, 0.5f);

    // A collider without a Material: no material and no user data; the layer mask filters.
    auto block = Platform::SceneObject::Create("Block");
    // The unit box is centred at 0.5 m, which puts its top at the 1 m expected below.
    block->GetTransform().SetPosition({10.0f, 0.5f, 0.0f});
    block->AddComponent<Platform::BoxCollider>();
    s.engine.RunFrame(0.02f);
    ASSERT_TRUE(tracer.RayTrace({10.0f, 3.0f, 0.0f}, {10.0f, -1.0f, 0.0f}, info));
    EXPECT_NEAR(1.0f, info.target.y, 1e-3f);
    EXPECT_EQ(nullptr, info.material);
    EXPECT_EQ(0, info.userData);
    // ~1u clears bit 0 alone, so the ray passes through both the block and the floor and reports
    // no hit.
    PhysicsRayTracer masked(~1u, car->getRigidbody());  // the block and floor are on layer 0
    EXPECT_FALSE(masked.RayTrace({10.0f, 3.0f, 0.0f}, {10.0f, -1.0f, 0.0f}, info));

    // Material user data travels with the hit.
    block->AddComponent<Material>()->userData(4);
    // The same collider was hit above without a material. One added since must be found, so a
    // remembered "none" would fail here.
    ASSERT_TRUE(tracer.RayTrace({10.0f, 3.0f, 0.0f}, {10.0f, -1.0f, 0.0f}, info));
    EXPECT_EQ(4, info.userData);
}

TEST(Simulator, WheelRaysTogetherReadEachWheelsOwnSurface)
{
    // A wheel's ray traced with the others finds what it finds alone: the surfaces differ from
    // wheel to wheel (a block with its own material, a bare block, the floor, nothing at all).
    Scene s;
    auto marked = Platform::SceneObject::Create("Marked");
    marked->GetTransform().SetPosition({10.0f, 0.5f, 0.0f});
    marked->AddComponent<Platform::BoxCollider>();
    marked->AddComponent<Material>()->userData(4);
    auto bare = Platform::SceneObject::Create("Bare");
    bare->GetTransform().SetPosition({20.0f, 0.5f, 0.0f});
    bare->AddComponent<Platform::BoxCollider>();
    s.engine.RunFrame(0.02f);

    // Rays 0 and 2 land on the marked block, 1 and 5 on the bare one, 3 on the floor, and 4 at x =
    // 500 is off the arena. Hits on one block are split by others, so a result carried over from
    // the previous ray would show.
    const Vec3 from[] = {{10.0f, 3.0f, 0.0f}, {20.0f, 3.0f, 0.0f}, {10.2f, 3.0f, 0.1f},
                         {30.0f, 3.0f, 0.0f}, {500.0f, 3.0f, 0.0f}, {20.1f, 3.0f, 0.0f}};
    constexpr int kCount = 6;
    Vec3 to[kCount];
    // Each ray runs from y = 3 down to y = -1, through the blocks and past the floor.
    for (int i = 0; i < kCount; ++i) to[i] = from[i] - Vec3(0.0f, 4.0f, 0.0f);
    PhysicsRayTracer together(kRayMask);
    RayTraceInfo infos[kCount];
    bool hits[kCount] = {};
    const Material* floor = Platform::SceneObject::Find("Arena")->GetComponent<Material>();
    for (RayTraceInfo& info : infos) {  // left from an earlier step: every wheel's is replaced
        info.material = floor;
        info.userData = 9;
        info.target = Vec3(1.0f, 2.0f, 3.0f);
    }
    together.RayTraceAll(from, to, kCount, infos, hits);

    const Material* block = marked->GetComponent<Material>();
    // Null stands for two outcomes: a surface without a Material (1 and 5) and no surface at all
    // (4). Only the hit flags tell them apart.
    const Material* expected[kCount] = {block, nullptr, block, floor, nullptr, nullptr};
    const bool expectedHits[kCount] = {true, true, true, true, false, true};
    // A second tracer, so the single rays share no state with the group.
    PhysicsRayTracer alone(kRayMask);
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        RayTraceInfo single;
        EXPECT_EQ(expectedHits[i], alone.RayTrace(from[i], to[i], single));
        EXPECT_EQ(expectedHits[i], hits[i]);
        EXPECT_EQ(expected[i], infos[i].material);
        EXPECT_EQ(single.material, infos[i].material);
        EXPECT_EQ(single.userData, infos[i].userData);
        // Exact equality: tracing in a group may not change even the last bit of a result.
        EXPECT_EQ(single.target, infos[i].target);
        EXPECT_EQ(single.normal, infos[i].normal);
    }
    EXPECT_EQ(4, infos[0].userData);
    EXPECT_EQ(0, infos[1].userData);
    // The miss must clear what was left in its slot: user data goes from 9 to 0 and the target
    // from (1, 2, 3) to zero.
    EXPECT_EQ(0, infos[4].userData);
    EXPECT_EQ(Vec3::Zero(), infos[4].target);
}

TEST(Surfaces, MaterialPresetsFollowTheSurfaceType)
{
    Platform::Engine engine;
    auto object = Platform::SceneObject::Create("Ground");
    auto m = object->AddComponent<RUVEXMaterial>();
    // Friction and user data are set before the surface type to show that a preset leaves both as
    // they are.
    m->friction(0.8f);
    m->userData(3);
    m->surfaceType(SurfaceType::Snow);
    EXPECT_FLOAT_EQ(0.8f, m->rollFriction());
    EXPECT_FLOAT_EQ(-0.03f, m->bumpMin());
    EXPECT_FLOAT_EQ(0.03f, m->bumpMax());
    EXPECT_FLOAT_EQ(8.0f, m->bumpScale());
    EXPECT_FLOAT_EQ(0.8f, m->friction());
    EXPECT_EQ(3, m->userData());

    // A preset is applied only when the type changes, so a value tuned by hand survives setting
    // the same type again.
    m->rollFriction(0.5f);
    m->surfaceType(SurfaceType::Snow);  // the same type: nothing changes
    EXPECT_FLOAT_EQ(0.5f, m->rollFriction());

    struct Row {
        SurfaceType type;
        float roll, bump, scale;
    };
    // Each row's type differs from the one before it, starting from Snow above. A repeated type
    // would skip the preset and leave the 0.1 set in the loop.
    const Row rows[] = {{SurfaceType::Grass, 0.1f, 0.03f, 8.0f}, {SurfaceType::Sand, 0.13f, 0.03f, 8.0f},
                        {SurfaceType::Earth, 0.06f, 0.03f, 8.0f}, {SurfaceType::Ice, 0.01f, 0.01f, 8.0f},
                        {SurfaceType::Asphalt, 0.01f, 0.0f, 30.0f}};
    for (const Row& r : rows) {
        // A value no preset uses, so the 0.6 read back must come from the change of type.
        m->staticFriction(0.1f);
        m->surfaceType(r.type);
        EXPECT_FLOAT_EQ(r.roll, m->rollFriction());
        EXPECT_FLOAT_EQ(r.bump, m->bumpMax());
        EXPECT_FLOAT_EQ(-r.bump, m->bumpMin());
        EXPECT_FLOAT_EQ(r.scale, m->bumpScale());
        EXPECT_FLOAT_EQ(0.6f, m->staticFriction());
        EXPECT_FLOAT_EQ(0.5f, m->dynamicFriction());
        EXPECT_FLOAT_EQ(0.2f, m->restitution());
    }

    // The rows end on Asphalt, which is also what Reset gives, so another type is set first to
    // make the reset visible.
    m->surfaceType(SurfaceType::Sand);
    m->Reset();
    EXPECT_EQ(SurfaceType::Asphalt, m->surfaceType());
    EXPECT_FLOAT_EQ(0.01f, m->rollFriction());
    EXPECT_FLOAT_EQ(1.0f, m->friction());
    // Reset returns friction to 1 but keeps the user data.
    EXPECT_EQ(3, m->userData());

    auto provider = object->AddComponent<RUVEXMaterialDataProvider>();
    // The provider publishes itself through a static pointer when it is added.
    EXPECT_EQ(provider.get(), RUVEXMaterialDataProvider::s_mdpDataProviderInstance);
    // Two entries make 0 and 1 the valid indices; -1 and 2 lie just outside and give null.
    provider->m_materialsData.resize(2);
    provider->m_materialsData[1].emitSmoke = false;
    EXPECT_EQ(nullptr, provider->GetMaterialDataByIndex(-1));
    EXPECT_EQ(nullptr, provider->GetMaterialDataByIndex(2));
    ASSERT_NE(nullptr, provider->GetMaterialDataByIndex(1));
    EXPECT_FALSE(provider->GetMaterialDataByIndex(1)->emitSmoke);
    EXPECT_FLOAT_EQ(0.5f, provider->GetMaterialDataByIndex(0)->smokeColor.r);
}

TEST(CarComponent, DescriptionIsAppliedAtCreationAndAgainAtStart)
{
    Scene s;
    CarLayout layout = TestLayout();
    auto object = Platform::SceneObject::Create("Late");
    // Kept inactive while the body, the description and the wheels are put in place, so the car
    // comes up with all of them.
    object->SetActive(false);
    object->AddComponent<Platform::BoxCollider>();
    object->AddComponent<Platform::Rigidbody>();
    auto car = object->AddComponent<Car>();
    car->SetCarDesc(layout.desc, false);
    for (int i = 0; i < 4; ++i) {
        auto wheel = Platform::SceneObject::Create("Wheel", object.get());
        wheel->GetTransform().SetLocalPosition(*layout.wheels[static_cast<size_t>(i)]);
        car->WheelObject(i) = wheel.get();
    }
    object->SetActive(true);
    // At creation the tyres were built at the wheels' initial radius (0.5 m); the start hook
    // applies the description again, now at the tyre's own radius.
    float nominal = car->Core().wheels[0].m_tyre.state.nominalLoad;
    // The nominal load goes with the square of the radius over 0.27: about 3.43 at 0.5 m, and
    // about 1.57 at the 0.3382 m checked after the start.
    EXPECT_NEAR((0.5f / 0.27f) * (0.5f / 0.27f), nominal, 1e-4f);
    CarDesc d;
    car->GetCarDesc(d);
    d.brakes.maxTorque = 3100.0f;
    car->SetCarDesc(d, false);
    // The new description is held, not applied: the torque stays at 2000 until the first frame
    // brings 3100.
    EXPECT_FLOAT_EQ(2000.0f, car->brakeTorque());
    s.engine.RunFrame(0.02f);
    EXPECT_FLOAT_EQ(3100.0f, car->brakeTorque());
    EXPECT_NEAR(0.3382f, car->GetWheel(0)->radius(), 1e-6f);
    EXPECT_NEAR((0.3382f / 0.27f) * (0.3382f / 0.27f), car->Core().wheels[0].m_tyre.state.nominalLoad, 1e-4f);
    // The core has eight wheel slots and this car fills four. Slots 4 to 7 exist but are off,
    // while 8 is past the end and gives null.
    for (int i = 4; i < 8; ++i) EXPECT_FALSE(car->GetWheel(i)->enabled());
    EXPECT_EQ(nullptr, car->GetWheel(8));

    // A car without a body is inert and says so.
    Platform::LogCapture log;
    auto bare = Platform::SceneObject::Create("Bare");
    bare->AddComponent<Car>();
    EXPECT_TRUE(log.Contains("[Car] No Rigidbody on Bare"));
}

TEST(CarComponent, CopiesGetTheirOwnWheelsAndCore)
{
    Scene s;
    Car* original = s.AddCar({0.0f, 0.1f, 0.0f});
    ASSERT_NE(nullptr, original);
    // Changed on the built car, so the copy must take the present value and not the layout's.
    original->finaldrive(4.4f);
    auto copy = Platform::SceneObject::Instantiate(original->Object());
    Car* twin = copy->GetComponent<Car>();
    ASSERT_NE(nullptr, twin);
    // With a shared core, both cars would drive one set of wheels.
    EXPECT_NE(&original->Core(), &twin->Core());
    EXPECT_FLOAT_EQ(4.4f, twin->finaldrive());
    ASSERT_TRUE(twin->m_frontLeftWheel);
    // The copied wheel reference must point at the copy's own child, or the twin would move the
    // original's wheels.
    EXPECT_EQ(copy.get(), twin->m_frontLeftWheel->ParentObject());
    EXPECT_EQ(2u, Simulator::Cars().size());
}

// Each frame the wheel objects take the simulated wheels' display poses: a direct child of the
// car its pose in the car's frame as it is, one further down the tree (here under a mount) the
// same pose in the world.
TEST(CarComponent, WheelObjectsTakeTheWheelPosesInTheCarFrameOrInTheWorld)
{
    Scene s;
    Car* car = s.AddCar({0.0f, 0.3f, 0.0f});
    ASSERT_NE(nullptr, car);
    Platform::SceneObject* direct = car->WheelObject(0).Get();
    Platform::SceneObject* nested = car->WheelObject(3).Get();
    ASSERT_NE(nullptr, direct);
    ASSERT_NE(nullptr, nested);
    // The parent decides which pose a wheel object takes, so the direct case is confirmed before
    // the other wheel is moved.
    ASSERT_EQ(direct->GetTransform().Parent(), &car->GetTransform());
    auto mount = Platform::SceneObject::Create("Mount", &car->Object());
    mount->GetTransform().SetLocalPosition({0.2f, 0.1f, -0.3f});
    // The mount is turned as well as shifted, so writing the car-frame pose into the nested
    // wheel's local transform would show in both position and rotation.
    mount->GetTransform().SetLocalRotation(Platform::Quat::Euler(0.0f, 30.0f, 10.0f));
    nested->GetTransform().SetParent(mount.get());

    s.engine.RunFrames(50, 0.02f);
    car->accelerate(1.0f);
    car->SetSteer(0.5f, false);
    s.engine.RunFrames(40, 0.02f);
    ASSERT_GT(car->speedMPS(), 1.0f);  // the wheels turn and steer

    const WheelSim& front = car->Core().wheels[0];
    const Platform::Transform& t = direct->GetTransform();
    const Vec3 p = t.LocalPosition();
    const Platform::Quat q = t.LocalRotation();
    const Platform::Quat expected = VehicleMath::RotationToQuat(front.m_wheelLocal.r).Normalized();
    // Compared as bytes, which is stricter than float equality: 0 and -0 differ. A trip through
    // world space and back would round and fail here.
    EXPECT_EQ(0, std::memcmp(&p, &front.m_wheelLocal.p, sizeof p));
    EXPECT_EQ(0, std::memcmp(&q, &expected, sizeof q));

    const WheelSim& rear = car->Core().wheels[3];
    Platform::Quat rotation;
    Vec3 position;
    rear.GetRotationAndPosition(rotation, position);
    EXPECT_NEAR(0.0f, Vec3::Distance(position, nested->GetTransform().Position()), 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value: a dot product
    // of 1 or -1 means the two agree.
    EXPECT_NEAR(1.0f, std::fabs(Platform::Quat::Dot(rotation.Normalized(), nested->GetTransform().Rotation())), 1e-5f);
}
