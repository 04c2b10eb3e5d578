// Frame time of the race scene at 1280x720, rendered offscreen (llvmpipe here): the drive
// mid-slide with smoke, skid marks and the HUD. The peer in the same run is the clear-only
// render the platform does without a renderer, the floor of any frame. The content race as
// `race --frames` draws it is timed with the car and arena models beside the same frame with
// the plain boxes they replaced; the target is a frame under 16 ms with the models.
#include "flow/GameStartup.h"
#include "flow/play/DriveScene.h"
#include "flow/play/PlayModes.h"
#include "flow/race/RaceHarness.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlRenderer.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

struct RaceAt720 {
    Platform::Engine engine;
    std::unique_ptr<Vevozer::DriveScene> scene;
    RaceAt720()
    {
        Platform::Application::SetScreenSize(1280, 720);
        engine.SetFixedDeltaTime(0.02f);
        scene = Vevozer::DriveScene::Build();
        // Into the handbrake slide, where smoke and marks are on screen.
        while (scene && Platform::Time::TimeSinceLevelLoad() < 4.5f) {
            scene->Apply(Vevozer::ScriptedInput(Platform::Time::TimeSinceLevelLoad()));
            engine.RunFrame(1.0f / 60.0f);
        }
    }
};

void RenderFrame(Vevozer::DriveScene& scene)
{
    scene.RaceCamera().Render();
    scene.UiCamera().Render();
}

// The driver compiles a shader variant the first time each state is drawn; time the frames after.
void WarmUp(Vevozer::DriveScene& scene, Platform::GlRenderer& renderer)
{
    for (int i = 0; i < 20; ++i) {
        RenderFrame(scene);
        renderer.EndFrame();
    }
}

// Drawing one frame of both cameras, with read-back of the screen image; arg 0: both cameras,
// 1: the race camera alone, 2: the HUD alone, 3: the race camera without the tyre smoke.
void BM_RaceSceneRender1280x720(benchmark::State& state)
{
    RaceAt720 race; // warmed up headless, then drawn
    auto renderer = Platform::GlRenderer::CreateOffscreen();
    if (!renderer) {
        state.SkipWithError(Platform::GlRenderer::LastError().c_str());
        return;
    }
    if (state.range(0) == 3)
        if (Platform::SceneObject* smoke = Platform::SceneObject::Find("TyreSmoke")) smoke->SetActive(false);
    WarmUp(*race.scene, *renderer);
    for (auto _ : state) {
        if (state.range(0) != 2) race.scene->RaceCamera().Render();
        if (state.range(0) != 1) race.scene->UiCamera().Render();
        renderer->EndFrame();
    }
    state.SetLabel(renderer->DeviceName());
}
BENCHMARK(BM_RaceSceneRender1280x720)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole frame as the game runs it: simulation, physics steps and drawing.
void BM_RaceSceneFrame1280x720(benchmark::State& state)
{
    RaceAt720 race;
    auto renderer = Platform::GlRenderer::CreateOffscreen();
    if (!renderer) {
        state.SkipWithError(Platform::GlRenderer::LastError().c_str());
        return;
    }
    WarmUp(*race.scene, *renderer);
    for (auto _ : state) {
        race.scene->Apply(Vevozer::ScriptedInput(6.0f));
        race.engine.RunFrame(1.0f / 60.0f);
        renderer->EndFrame();
    }
}
BENCHMARK(BM_RaceSceneFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: the same frame without a renderer (the cameras only clear their records).
void BM_RaceSceneHeadless1280x720(benchmark::State& state)
{
    RaceAt720 race;
    for (auto _ : state) RenderFrame(*race.scene);
}
BENCHMARK(BM_RaceSceneHeadless1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame of the content race at 1280x720 as `race --frames` draws it, 4.5 s in (the
// demonstration's first slide: smoke, marks, a move alert up): both cameras and the read-back.
// Args: the arena (0 the shipping yard, 1 the stadium with its crowd), then 1 with the models,
// 0 with the boxes. "meshes" counts the mesh renderers drawn.
void BM_ContentRaceFrame1280x720(benchmark::State& state)
{
    static const char* const arenas[] = {"ShippingYard_Freestyle_01", "Rurozazizi"};
    const bool models = state.range(1) != 0;
    Platform::Log::SetConsoleEnabled(false);
    StartGame();
    Platform::Application::SetScreenSize(1280, 720);
    Vevozer::RaceLook look;
    std::unique_ptr<Platform::GlRenderer> renderer;
    RaceOptions options;
    options.arena = arenas[state.range(0)];
    options.seconds = 5.0f;
    options.printMoves = false;
    options.onSetUp = [&](RaceSession& session) { return look.SetUp(session, models); };
    bool timed = false;
    double meshes = 0.0;
    options.onFrame = [&](RaceSession& session) {
        look.Frame();
        // Headless up to the slide; the renderer only for the timed frames.
        if (timed || session.time < 4.5f || !look.RaceCamera() || !look.UiCamera()) return;
        timed = true;
        renderer = Platform::GlRenderer::CreateOffscreen();
        if (!renderer) {
            state.SkipWithError(Platform::GlRenderer::LastError().c_str());
            return;
        }
        auto draw = [&] {
            look.RaceCamera()->Render();
            look.UiCamera()->Render();
            renderer->EndFrame();
        };
        for (int i = 0; i < 20; ++i) draw(); // the driver's shader variants, compiled once
        for (auto _ : state) draw();
        for (Platform::MeshRenderer* r : Platform::SceneObject::FindObjectsOfType<Platform::MeshRenderer>())
            meshes += r->IsActiveAndEnabled();
        state.SetLabel(std::string(arenas[state.range(0)]) + (models ? ", models, " : ", boxes, ") + renderer->DeviceName());
    };
    std::ostringstream out;
    RaceReport report = RunRace(out, options);
    renderer.reset();
    StopGame();
    if (!report.ran) state.SkipWithError("the race did not run");
    else if (!timed) state.SkipWithError("the race ended before the timed frame");
    state.counters["meshes"] = meshes;
}
BENCHMARK(BM_ContentRaceFrame1280x720)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
