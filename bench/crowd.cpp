// Cost of an arena's crowd per frame for 1,000 members: the crowd manager (groups, average,
// decay, look-at turning), the batched mesh, and the members' own animation, against an empty
// frame of the same engine.
#include <benchmark/benchmark.h>

#include "arena/crowd/CrowdBatcher.h"
#include "arena/crowd/CrowdBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "scoring/rewards/ScoringHooks.h"

using namespace Platform;

namespace {

constexpr int kMembers = 1000;
constexpr float kFrame = 1.0f / 60.0f;

CrowdBuilder::Built Stands()
{
    auto camera = SceneObject::Create("MainCamera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition({0.0f, 6.0f, -40.0f});
    // A small target, so the frame's own drawing does not drown the crowd's work.
    camera->AddComponent<Camera>()->targetTexture = std::make_shared<RenderTexture>(16, 16, 24);
    CrowdSettings s;
    s.stands.push_back(CrowdStand{{-100.0f, 10.0f, 80.0f}, {100.0f, 10.0f, 80.0f}, kMembers / 4, 4, {0.0f, 0.5f, 1.8f}});
    s.groupExpand = 60.0f;
    s.groupOffset = -20.0f;
    return CrowdBuilder::Build(s);
}

// The game answers the batcher's photo-mode question from its state tree's cached root; the
// bench has no state tree, and the scene walk that would stand in for it is no crowd cost.
void OutOfPhotoMode()
{
    ScoringHooks::currentStateIs = [](std::string_view state) { return state == "InGamePlayState"; };
}

// The stands built, started and cheering for two seconds.
CrowdBuilder::Built CheeringStands(Engine& engine)
{
    OutOfPhotoMode();
    auto built = Stands();
    engine.RunFrames(3, kFrame);
    built.crowd->excitementFade = false;
    built.crowd->AddExcitement(0.8f);
    engine.RunFrames(120, kFrame);
    return built;
}

// The whole frame of an arena with its crowd, excited and cheering.
void CrowdWholeFrame(benchmark::State& state)
{
    Log::SetConsoleEnabled(false);
    Engine engine;
    auto built = CheeringStands(engine);
    for (auto _ : state) engine.RunFrame(kFrame);
    state.counters["members"] = static_cast<double>(built.crowd->crowdMembers.size());
    Log::SetConsoleEnabled(true);
}

// The crowd's own work in a frame: the manager's update and the batched mesh's.
void CrowdManagerAndMesh(benchmark::State& state)
{
    Log::SetConsoleEnabled(false);
    Engine engine;
    auto built = CheeringStands(engine);
    int uploads = built.batcher->Uploads();
    for (auto _ : state) {
        state.PauseTiming();
        engine.RunFrame(kFrame); // members animate between the measured passes
        state.ResumeTiming();
        built.crowd->OnUpdate();
        built.batcher->UpdateMesh();
    }
    state.counters["uploads_per_frame"] =
        static_cast<double>(built.batcher->Uploads() - uploads) / static_cast<double>(2 * state.iterations());
    Log::SetConsoleEnabled(true);
}

// The peer: the same engine's frame with the camera only.
void EmptyFrame(benchmark::State& state)
{
    Log::SetConsoleEnabled(false);
    Engine engine;
    auto camera = SceneObject::Create("MainCamera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>()->targetTexture = std::make_shared<RenderTexture>(16, 16, 24);
    engine.RunFrames(3, kFrame);
    for (auto _ : state) engine.RunFrame(kFrame);
    Log::SetConsoleEnabled(true);
}

BENCHMARK(CrowdWholeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(CrowdManagerAndMesh)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
