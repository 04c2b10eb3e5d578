// The whole 60 s freestyle race headless, as `vevozer race` runs it: content arena, the taxi
// from a fresh profile, its control, forces, car monitor, move detection, reward manager with
// its move alerts and the race timer, driven by the demonstration script. Its peer in the same
// run is the same race with the car monitor and the move detection switched off, so the
// difference is what detection costs. Target: the 60 s race in at most 0.25 s. The race's
// cameras render every frame as in the game; with no render backend they must not fill their
// targets: "pixels_filled" counts what was filled in one race and "camera_renders" shows the
// cameras ran (a headless fill of the screen each frame once made the race ten times slower).
#include <benchmark/benchmark.h>

#include "flow/GameStartup.h"
#include "flow/race/RaceHarness.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "scoring/monitor/CarMonitor.h"
#include "scoring/moves/CarMoveMonitor.h"

#include <sstream>

namespace {

void Race(benchmark::State& state, bool detection)
{
    Platform::Log::SetConsoleEnabled(false);
    StartGame();
    RaceOptions options;
    options.seconds = 60.0f;
    options.printMoves = false;
    if (!detection)
        options.onSetUp = [](RaceSession& session) {
            session.carMonitor->SetEnabled(false);
            session.moveMonitor->SetEnabled(false);
            return true;
        };
    std::size_t moves = 0;
    double filled = 0.0, renders = 0.0;
    options.onFinish = [&](RaceSession&, RaceReport&) {
        filled = static_cast<double>(Platform::Texture::PixelsFilled());
        renders = 0.0;
        for (const Platform::Camera* camera : Platform::Camera::AllCameras()) renders += camera->RenderCount();
    };
    for (auto _ : state) {
        std::ostringstream out;
        RaceReport report = RunRace(out, options);
        if (!report.ran) state.SkipWithError("the race did not run");
        moves = report.moves.size();
        benchmark::DoNotOptimize(report.stateHash);
    }
    StopGame();
    state.counters["simulated_s"] = benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["pixels_filled"] = filled;
    state.counters["camera_renders"] = renders;
}

void BM_FreestyleRace60s(benchmark::State& state) { Race(state, true); }
void BM_FreestyleRace60sWithoutDetection(benchmark::State& state) { Race(state, false); }

BENCHMARK(BM_FreestyleRace60s)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_FreestyleRace60sWithoutDetection)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
