// Cost of the game's sound per frame (1/60 s: 735 stereo frames at 44.1 kHz), to compare with
// the frame's budget of 16.7 ms. Cases:
//   Synth:        one engine synthesiser rendering a frame (six harmonics, noise, turbo).
//   RaceMix:      the mixdown of a dressed car as a race plays it: the engine, four tyres'
//                 skid and roll loops, turbo whine and an exhaust pop, all sounding.
//   ClipsOnly:    the same clip sources without the engine, the peer inside this run: what
//                 reading recorded loops costs next to synthesising the engine.
//   Cars/N:       N engines and their clip sources (a head-to-head has 2; a busy scene more).

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixdown.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/EngineSoundPlayer.h"
#include "platform/audio/EngineSynth.h"
#include "platform/audio/Wav.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kFrame = kRate / 60;

std::shared_ptr<Platform::AudioClip> Loop(const char* name, float hz)
{
    Platform::PcmSound pcm;
    pcm.sampleRate = 22050;
    for (int i = 0; i < 22050; ++i) pcm.samples.push_back(0.3f * static_cast<float>(std::sin(6.2831853 * hz * i / 22050.0)));
    return Platform::AudioClip::FromPcm(name, pcm);
}

std::vector<std::uint8_t> Model()
{
    std::string text = R"({"cylinders": 8, "idleRpm": 750, "limiterRpm": 7000, "harmonics": [1, 0.55, 0.3, 0.18, 0.08, 0.05],
                           "rumble": 0.4, "noiseLoad": 0.3, "turbo": 0.5})";
    return {text.begin(), text.end()};
}

// One car's worth of sound: the engine and ten looping or one-shot clip sources.
void AddCar(bool engine, int index)
{
    auto car = Platform::SceneObject::Create("Car" + std::to_string(index));
    if (engine) {
        auto* player = car->AddComponent<Platform::EngineSoundPlayer>().get();
        player->LoadModel(Model());
        player->SetRpm(0.45f);
        player->SetThrottle(1.0f);
        player->SetBoost(0.8f);
        player->StartEngine();
    }
    static auto skid = Loop("Skid", 1050.0f), roll = Loop("Roll", 90.0f), whine = Loop("Whine", 2000.0f), pop = Loop("Pop", 80.0f);
    for (int i = 0; i < 10; ++i) {
        auto object = Platform::SceneObject::Create("Source", car.get());
        auto* source = object->AddComponent<Platform::AudioSource>().get();
        source->clip = i < 4 ? skid : i < 8 ? roll : i == 8 ? whine : pop;
        source->loop = i < 9;
        source->volume = 0.2f;
        source->pitch = 0.9f + 0.02f * static_cast<float>(i);
        source->Play();
    }
}

void Synth(benchmark::State& state)
{
    Platform::EngineSynth synth(*Platform::EngineModel::Parse(Model()));
    synth.SetInputs(0.45f, 1.0f, 0.8f, 0.5f, 1.0f);
    std::vector<float> out(kFrame);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        synth.Render(out, kRate);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel("one frame of one engine");
}
BENCHMARK(Synth)->Unit(benchmark::kMicrosecond);

void Mix(benchmark::State& state, bool engine, int cars)
{
    Platform::LogCapture quiet;
    Platform::Engine world;
    for (int i = 0; i < cars; ++i) AddCar(engine, i);
    world.RunFrame(1.0f / 60.0f);
    Platform::AudioMixdown mix(kRate);
    for (auto _ : state) {
        const std::vector<float>& out = mix.RenderFrame(1.0f / 60.0f);
        benchmark::DoNotOptimize(out.data());
    }
}

void RaceMix(benchmark::State& state) { Mix(state, true, 1); }
void ClipsOnly(benchmark::State& state) { Mix(state, false, 1); }
void Cars(benchmark::State& state) { Mix(state, true, static_cast<int>(state.range(0))); }
BENCHMARK(RaceMix)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClipsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(Cars)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
