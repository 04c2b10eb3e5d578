// Cost of the skid marks per frame: four wheels skidding, each laying one footprint a frame
// (0.25 m on), with the ring size of the highest quality level (1,024 points a wheel). Target:
// under 20 us a frame. The marks are stepped as a wheel's late update does (a point, then the
// mesh brought up to date). Cases:
//   Filling:    the first frames of a skid, before the ring is full (one quad more a frame).
//   LongSkid:   the ring full with one strip a wheel: each point drops the oldest.
//   ShortSkids: the ring full of strips of 40 points with a stop between.
// Each runs with the rebuild by parts (parts:1) and, for comparison in the same run, with the
// whole mesh written again each frame as before (parts:0).

#include "core/quality/CarSkidmarkQualitySetter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "vehicle/scene/WheelSkidmark.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Wheels {
    Platform::Engine engine;
    std::vector<std::shared_ptr<Platform::SceneObject>> objects;
    std::vector<Ruvex::RUVEXWheelSkidmark*> marks;
    float z = 0.0f;
    int frame = 0;
    int stripLength;
    bool parts;

    Wheels(int ring, int strip, bool byParts) : stripLength(strip), parts(byParts)
    {
        for (int i = 0; i < 4; ++i) {
            std::shared_ptr<Platform::SceneObject> object = Platform::SceneObject::Create("Wheel");
            object->SetActive(false);
            auto m = object->AddComponent<Ruvex::RUVEXWheelSkidmark>();
            m->m_maxMarkCount = ring;
            m->m_manualUpdate = true;
            object->SetActive(true);
            marks.push_back(m.get());
            objects.push_back(object);
        }
    }
    void Frame()
    {
        z += 0.25f;
        const bool stop = stripLength > 0 && frame % stripLength == 0;
        ++frame;
        for (size_t i = 0; i < marks.size(); ++i) {
            Ruvex::RUVEXWheelSkidmark* m = marks[i];
            const float x = 1.5f * static_cast<float>(i);
            if (stop) m->StopMark();
            m->AddMark(Platform::Vec3(x - 0.1f, 0.0f, z), Platform::Vec3(x + 0.1f, 0.0f, z));
            if (parts)
                m->RebuildMesh();
            else
                m->RebuildMeshFully();
        }
    }
};

int HighQualityRing() { return CarSkidmarkQualitySetter().HighQualityMarkCount; }

void Run(benchmark::State& state, int warmFrames, int strip)
{
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    Wheels wheels(HighQualityRing(), strip, state.range(0) != 0);
    for (int i = 0; i < warmFrames; ++i) wheels.Frame();
    for (auto _ : state) wheels.Frame();
    state.SetLabel("ring " + std::to_string(HighQualityRing()) + ", 4 wheels");
}

void Filling(benchmark::State& state)
{
    // Starts over when the ring is about to fill, outside the timing.
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    const bool parts = state.range(0) != 0;
    auto wheels = std::make_unique<Wheels>(HighQualityRing(), 0, parts);
    for (auto _ : state) {
        if (wheels->frame >= HighQualityRing() - 8) {
            state.PauseTiming();
            wheels = std::make_unique<Wheels>(HighQualityRing(), 0, parts);
            state.ResumeTiming();
        }
        wheels->Frame();
    }
    state.SetLabel("ring " + std::to_string(HighQualityRing()) + ", 4 wheels");
}

void LongSkid(benchmark::State& state) { Run(state, 3 * HighQualityRing(), 0); }
void ShortSkids(benchmark::State& state) { Run(state, 3 * HighQualityRing(), 40); }

} // namespace

BENCHMARK(Filling)->ArgName("parts")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(LongSkid)->ArgName("parts")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShortSkids)->ArgName("parts")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
