// The physics world's own cost per step.
//  (a) RestingBodies: 100 unit boxes resting on a ground box, per body.
//  (b) RaysAmongStatics: one moving body among many static colliders, one step and four
//      downward rays per iteration, as a car's wheels cast them: what the world adds around
//      Bullet grows with the static colliders it has to pass over.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace Platform;

namespace {

constexpr int kBodies = 100;
constexpr float kDt = 0.02f;

// awake = 1: bodies never sleep, so every step solves 100 resting contacts; 0: they have
// fallen asleep, as resting bodies do after two seconds.
void BM_PhysicsStepRestingBodies(benchmark::State& state) {
    const bool awake = state.range(0) != 0;
    Log::SetConsoleEnabled(false);
    Engine engine;
    auto ground = SceneObject::Create("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    for (int i = 0; i < kBodies; ++i) {
        auto box = SceneObject::Create("Box");
        box->GetTransform().SetPosition({2.0f * (i % 10) - 9.0f, 0.5f, 2.0f * (i / 10) - 9.0f});
        box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>()->SetNeverSleep(awake);
    }
    engine.RunFrames(150, kDt);  // settled (and asleep unless awake)
    PhysicsWorld& world = PhysicsWorld::Current();
    for (auto _ : state)
        world.Step(kDt);
    state.SetItemsProcessed(state.iterations() * kBodies);
    state.counters["per_body"] = benchmark::Counter(
        kBodies, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Log::SetConsoleEnabled(true);
}

BENCHMARK(BM_PhysicsStepRestingBodies)->ArgName("awake")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_PhysicsRaysAmongStatics(benchmark::State& state) {
    const int statics = static_cast<int>(state.range(0));
    Log::SetConsoleEnabled(false);
    Engine engine;
    auto ground = SceneObject::Create("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    // Posts in rows, some under a parent, away from the body's path.
    auto row = SceneObject::Create("Row");
    for (int i = 0; i < statics; ++i) {
        auto post = SceneObject::Create("Post", i % 2 == 0 ? row.get() : nullptr);
        post->GetTransform().SetPosition({-150.0f + 3.0f * (i % 100), 1.0f, 20.0f + 3.0f * (i / 100)});
        post->AddComponent<BoxCollider>()->SetSize({0.5f, 2, 0.5f});
    }
    auto sled = SceneObject::Create("Sled");
    sled->SetLayer(8);
    sled->GetTransform().SetPosition({0, 0.5f, 0});
    sled->AddComponent<BoxCollider>()->SetSize({1.8f, 0.6f, 4});
    auto body = sled->AddComponent<Rigidbody>();
    body->SetMass(1000);
    body->SetNeverSleep(true);
    engine.RunFrames(50, kDt);
    PhysicsWorld& world = PhysicsWorld::Current();
    QueryFilter filter;
    filter.layerMask = ~(1u << 8);
    filter.ignoreBody = body.get();
    const Vec3 corners[4] = {{-0.8f, 0, 1.5f}, {0.8f, 0, 1.5f}, {-0.8f, 0, -1.5f}, {0.8f, 0, -1.5f}};
    int hits = 0;
    float heading = 0.0f;
    for (auto _ : state) {
        // Circles of 10 m radius, clear of the posts.
        heading += 0.2f * kDt;
        body->SetVelocity({2 * std::cos(heading), body->Velocity().y, 2 * std::sin(heading)});
        world.Step(kDt);
        const Transform& t = sled->GetTransform();
        for (const Vec3& c : corners) {
            Vec3 top = t.TransformPoint(c);
            hits += Physics::Linecast(top, top - Vec3(0, 1.5f, 0), filter).has_value() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    Log::SetConsoleEnabled(true);
}

BENCHMARK(BM_PhysicsRaysAmongStatics)->ArgName("statics")->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
