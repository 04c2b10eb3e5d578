// The whole 60 s freestyle race headless, as `vevozer race` runs it: content arena, the taxi
// from a fresh profile, its control, forces, car monitor, move detection, reward manager with
// its move alerts and the race timer, driven by the demonstration script. Its peer in the same
// run is the same race with the car monitor and the move detection switched off, so the
// difference is what detection costs. Target: the 60 s race in at most 0.25 s.
#include <benchmark/benchmark.h>

#include "flow/GameStartup.h"
#include "flow/race/RaceHarness.h"
#include "platform/engine/Log.h"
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
}

void BM_FreestyleRace60s(benchmark::State& state) { Race(state, true); }
void BM_FreestyleRace60sWithoutDetection(benchmark::State& state) { Race(state, false); }

BENCHMARK(BM_FreestyleRace60s)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_FreestyleRace60sWithoutDetection)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
