// One physics step with 100 unit boxes resting on a ground box, per body.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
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

} // namespace

BENCHMARK_MAIN();
