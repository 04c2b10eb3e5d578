// Cost of the player loop itself: one frame over 1,000 objects with 3 components each.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

using namespace Platform;

namespace {

constexpr int kObjects = 1000;

// Overrides every per-frame hook and does nothing in them: the passes call each one.
struct Hooked : Component {
    void OnPhysicsStep() override {}
    void OnUpdate() override {}
    void OnLateUpdate() override {}
};
struct HookedB : Hooked {};
struct HookedC : Hooked {};

// Overrides none: the passes never see it.
struct Plain : Component {};
struct PlainB : Component {};
struct PlainC : Component {};

template <class A, class B, class C>
void Frame(benchmark::State& state)
{
    Log::SetConsoleEnabled(false);
    Engine engine;
    for (int i = 0; i < kObjects; ++i) {
        auto o = SceneObject::Create("Object");
        o->AddComponent<A>();
        o->AddComponent<B>();
        o->AddComponent<C>();
    }
    engine.RunFrames(2, 0.02f); // starts done, lists settled
    for (auto _ : state)
        engine.RunFrame(0.02f); // one physics step per frame
    state.counters["per_object"] =
        benchmark::Counter(kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Log::SetConsoleEnabled(true);
}

void FrameHookedComponents(benchmark::State& state) { Frame<Hooked, HookedB, HookedC>(state); }
void FramePlainComponents(benchmark::State& state) { Frame<Plain, PlainB, PlainC>(state); }

BENCHMARK(FrameHookedComponents)->Unit(benchmark::kMicrosecond);
BENCHMARK(FramePlainComponents)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
