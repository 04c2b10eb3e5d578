/*
 * Renders sound into memory and measures it: engine synthesis, engine model parsing, WAV coding
 * and the mixdown of scene sources. Pitch checks window a buffer once and scan single DFT bins for
 * the strongest, so they compare frequencies and relative levels, not exact samples. Damaged and
 * unusual WAV files are made by patching encoded bytes or by assembling chunks by hand. The
 * mixdown tests create an Engine before any scene object and step a frame between starting a clip
 * and rendering it.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixdown.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/EngineSoundPlayer.h"
#include "platform/audio/EngineSynth.h"
#include "platform/audio/Wav.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Samples per second. The analysis must be given the same rate the buffer was rendered at, or the
// measured Hz are scaled by the ratio of the two.
constexpr int kRate = 44100;

// Fades both ends of the buffer to zero, so a tone that does not fit a whole number of cycles
// leaks little into distant bins. Needs two samples or more, since it divides by n - 1.
std::vector<double> HannWindowed(const std::vector<float>& x)
{
    std::vector<double> out(x.size());
    const double n = static_cast<double>(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) out[i] = x[i] * (0.5 - 0.5 * std::cos(6.283185307179586 * static_cast<double>(i) / (n - 1)));
    return out;
}

// One DFT bin of an already windowed buffer (Goertzel's recurrence).
double Bin(const std::vector<double>& windowed, double hz, int rate)
{
    // The angle may be any fraction of a cycle, so hz need not fall on a whole DFT bin: 440 Hz at
    // 44100 advances about 0.0627 radians per sample.
    const double k = 2.0 * std::cos(6.283185307179586 * hz / rate);
    double s1 = 0.0, s2 = 0.0;
    for (double v : windowed) {
        double s0 = v + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // The squared magnitude comes from the last two states alone. Rounding can leave it a hair
    // below zero in a silent bin, and the clamp keeps the square root from giving NaN.
    double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    // Dividing by the length makes buffers of different lengths comparable. A sine of amplitude 1
    // gives about 0.25: half of it belongs to the negative frequency and the window averages one
    // half.
    return std::sqrt(std::max(power, 0.0)) / static_cast<double>(windowed.size());
}

// Magnitude of the buffer's spectrum at `hz` (Hann window).
double Magnitude(const std::vector<float>& x, double hz, int rate) { return Bin(HannWindowed(x), hz, rate); }

// The strongest frequency of the buffer between lo and hi, on a 1 Hz grid.
double PeakHz(const std::vector<float>& x, double lo, double hi, int rate)
{
    // Windowed once for the whole scan, as every bin walks the full buffer again.
    std::vector<double> windowed = HannWindowed(x);
    // Magnitudes are zero or more, so -1 lets the first bin win even in silence: a silent buffer
    // reports lo. On a tie the lower frequency stays.
    double best = lo, bestMagnitude = -1.0;
    for (double hz = lo; hz <= hi; hz += 1.0) {
        double m = Bin(windowed, hz, rate);
        if (m > bestMagnitude) {
            bestMagnitude = m;
            best = hz;
        }
    }
    return best;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Builds a new synth for each call, so no phase or glide carries over from an earlier render. The
// inputs are rpm fraction, throttle, boost, gain and pitch, in that order: here no boost, full
// gain and unscaled pitch.
std::vector<float> RenderEngine(const EngineModel& model, float rpm01, float throttle, float seconds)
{
    EngineSynth synth(model);
    synth.SetInputs(rpm01, throttle, 0.0f, 1.0f, 1.0f);
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate), 0.0f);
    synth.Render(out, kRate);
    return out;
}

struct FiringCase {
    int cylinders;
    // Must lie between the idle and limiter speeds the test sets, 800 and 8000, because it is
    // turned into a fraction of that range.
    float rpm;
};

class SynthFiring : public testing::TestWithParam<FiringCase> {};

// The fundamental of the rendered sound is the firing frequency rpm / 60 × cylinders / 2.
TEST_P(SynthFiring, FundamentalIsTheFiringFrequency)
{
    EngineModel model;
    model.cylinders = GetParam().cylinders;
    model.idleRpm = 800.0f;
    model.limiterRpm = 8000.0f;
    model.noiseLoad = 0.3f;
    // The synth takes its speed as a fraction from idle to limiter: 3000 rpm becomes 2200 / 7200,
    // about 0.306.
    float rpm01 = (GetParam().rpm - model.idleRpm) / (model.limiterRpm - model.idleRpm);
    std::vector<float> sound = RenderEngine(model, rpm01, 1.0f, 0.5f);
    // Four cylinders at 3000 rpm fire at 50 × 2 = 100 Hz. The cases below span 35 Hz (one
    // cylinder, 4200 rpm) to 300 Hz (six, 6000 rpm), all inside the scanned range.
    double firing = GetParam().rpm / 60.0 * GetParam().cylinders / 2.0;
    EXPECT_NEAR(PeakHz(sound, 10.0, 1500.0, kRate), firing, 2.0) << "cylinders " << GetParam().cylinders;
    // The harmonics are there too, weaker than the fundamental.
    EXPECT_GT(Magnitude(sound, 2 * firing, kRate), 0.2 * Magnitude(sound, firing, kRate));
    EXPECT_LT(Magnitude(sound, 2 * firing, kRate), Magnitude(sound, firing, kRate));
}

INSTANTIATE_TEST_SUITE_P(Engines, SynthFiring,
                         testing::Values(FiringCase{4, 3000.0f}, FiringCase{8, 1200.0f}, FiringCase{6, 6000.0f}, FiringCase{1, 4200.0f}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // speed is cast to int to lose its decimal point:
                             // "4Cylinders3000Rpm".
                             return std::to_string(info.param.cylinders) + "Cylinders" + std::to_string(static_cast<int>(info.param.rpm)) + "Rpm";
                         });

// Each harmonic alone sounds at its own multiple of the firing frequency.
TEST(EngineSynth, EachHarmonicAtItsMultiple)
{
    for (std::size_t k = 1; k <= 6; ++k) {
        EngineModel model;
        model.cylinders = 4;
        // With the noise off, the one harmonic switched on below is the strongest thing the scan
        // can find.
        model.noiseIdle = model.noiseLoad = 0.0f;
        model.harmonics.assign(6, 0.0f);
        // Entry 0 is the fundamental, so multiple k sits at index k - 1. The last, k = 6, sounds
        // at 160 Hz, still under the 200 Hz end of the scan.
        model.harmonics[k - 1] = 1.0f;
        std::vector<float> sound = RenderEngine(model, 0.0f, 0.0f, 0.5f); // idle, 800 rpm: firing 26.7 Hz
        double firing = 800.0 / 60.0 * 2.0;
        EXPECT_NEAR(PeakHz(sound, 10.0, 200.0, kRate), firing * static_cast<double>(k), 2.0) << "harmonic " << k;
    }
}

TEST(EngineSynth, RumbleAndPitchMoveTheSpectrum)
{
    EngineModel v8;
    v8.cylinders = 8;
    v8.rumble = 0.4f;
    std::vector<float> sound = RenderEngine(v8, 0.0f, 0.0f, 0.5f); // idle, 800 rpm: firing 53.3 Hz
    double firing = 800.0 / 60.0 * 4.0;
    // Three quarters of the firing frequency, 40 Hz, lies between the half order at 26.7 Hz and
    // the fundamental at 53.3 Hz, so it shows the level where no tone belongs.
    EXPECT_GT(Magnitude(sound, firing / 2, kRate), 10 * Magnitude(sound, firing * 0.75, kRate)) << "the half-order rumble";
    EXPECT_NEAR(PeakHz(sound, 10.0, 400.0, kRate), firing, 2.0) << "the rumble stays below the fundamental";

    EngineSynth synth(v8);
    // The same idle inputs with only the pitch changed to 1.5, which moves the peak from 53.3 to
    // 80 Hz.
    synth.SetInputs(0.0f, 0.0f, 0.0f, 1.0f, 1.5f);
    std::vector<float> high(kRate / 2, 0.0f);
    synth.Render(high, kRate);
    EXPECT_NEAR(PeakHz(high, 10.0, 400.0, kRate), firing * 1.5, 2.0) << "pitch scales every frequency";
}

TEST(EngineSynth, LoadRaisesTheNoiseAndTheTurboWhines)
{
    EngineModel model;
    model.noiseIdle = 0.02f;
    model.noiseLoad = 0.5f;
    model.turbo = 0.8f;
    // Equal idle and top frequencies pin the whine at 3000 Hz whatever the speed, so a single bin
    // can measure it.
    model.turboHzIdle = 3000.0f;
    model.turboHzMax = 3000.0f;
    // Returns the noise level, taken at two spots well away from the whine, and the level at the
    // whine itself. Each call has its own synth, so the two loads do not affect each other.
    auto noiseAround = [&](float throttle, float boost) {
        EngineSynth synth(model);
        synth.SetInputs(0.3f, throttle, boost, 1.0f, 1.0f);
        std::vector<float> out(kRate / 4, 0.0f);
        synth.Render(out, kRate);
        return std::pair{Magnitude(out, 1234.5, kRate) + Magnitude(out, 1500.5, kRate), Magnitude(out, 3000.0, kRate)};
    };
    auto [offLoadNoise, noWhine] = noiseAround(0.0f, 0.0f);
    auto [fullLoadNoise, whine] = noiseAround(1.0f, 1.0f);
    EXPECT_GT(fullLoadNoise, 3 * offLoadNoise);
    EXPECT_GT(whine, 20 * noWhine);
}

TEST(EngineSynth, IsDeterministicAndGlidesWithoutJumps)
{
    EngineModel model;
    std::vector<float> a = RenderEngine(model, 0.4f, 1.0f, 0.1f), b = RenderEngine(model, 0.4f, 1.0f, 0.1f);
    // Exact equality means any noise must come from a generator that starts the same way in every
    // synth.
    EXPECT_EQ(a, b);
    for (float v : a) ASSERT_LE(std::fabs(v), 1.0f);

    EngineSynth synth(model);
    // A first block at zero gain lets the synth settle in silence, so the next block shows the
    // glide up from nothing.
    synth.SetInputs(0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    std::vector<float> out(2048, 0.0f);
    synth.Render(out, kRate);
    synth.SetInputs(0.0f, 0.0f, 0.0f, 1.0f, 1.0f); // full gain at once
    std::fill(out.begin(), out.end(), 0.0f);
    synth.Render(out, kRate);
    EXPECT_LT(std::fabs(out[0]), 0.05f) << "the gain glides in";
    // A jump in gain would show as a large difference between neighbouring samples, which is heard
    // as a click.
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < out.size(); ++i) largestStep = std::max(largestStep, std::fabs(out[i] - out[i - 1]));
    EXPECT_LT(largestStep, 0.2f);

    // A NaN gain and an infinite pitch reach a synth that is already running. If either got into
    // its running state, the samples after it would be spoiled too.
    synth.SetInputs(0.0f, 0.0f, 0.0f, NAN, INFINITY);
    std::fill(out.begin(), out.end(), 0.0f);
    synth.Render(out, kRate);
    for (float v : out) ASSERT_TRUE(std::isfinite(v));
}

TEST(EngineModel, ParsesAndClampsAModelFile)
{
    auto model = EngineModel::Parse(Bytes(R"({"name": "V8", "cylinders": 40, "idleRpm": 700, "limiterRpm": 6500,
                                             "harmonics": [1, 0.5, "x", 3], "rumble": 2, "turbo": 0.4})"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->name, "V8");
    EXPECT_EQ(model->cylinders, 16);
    EXPECT_FLOAT_EQ(model->idleRpm, 700.0f);
    EXPECT_FLOAT_EQ(model->limiterRpm, 6500.0f);
    // The string entry becomes 0 and is not dropped, so the 3 after it remains the fourth
    // harmonic, clamped to 1.
    EXPECT_EQ(model->harmonics, (std::vector<float>{1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(model->rumble, 0.9f);
    // Uses the clamped cylinder count: 6000 / 60 × 16 / 2 = 800 Hz, where 40 cylinders would give
    // 2000.
    EXPECT_FLOAT_EQ(model->FiringHz(6000.0f), 800.0f);
    // Valid JSON is not enough: the root must be an object.
    EXPECT_FALSE(EngineModel::Parse(Bytes("[1, 2]")));
    EXPECT_FALSE(EngineModel::Parse(Bytes("not json")));
}

// Every engine model the game ships reads, and has the cylinder count its name promises.
TEST(EngineModel, ShippedModelsRead)
{
    int seen = 0;
    // The build must define the source directory as a string literal. A missing folder throws
    // here, which fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VEVOZER_SOURCE_DIR) + "/data/Engine")) {
        if (entry.path().extension() != ".mod") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses keep this from being read as a function declaration.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto model = EngineModel::Parse(bytes);
        ASSERT_TRUE(model) << entry.path();
        std::string name = entry.path().stem().string();
        // V8 is looked for first, so a name holding both V8 and a 6 counts as eight. Any other 6
        // in the name means six cylinders, and the rest must have four.
        int expected = name.find("V8") != std::string::npos ? 8 : name.find("6") != std::string::npos ? 6 : 4;
        EXPECT_EQ(model->cylinders, expected) << name;
        ++seen;
    }
    // Without a minimum, an empty folder or a changed extension would pass with nothing read.
    EXPECT_GE(seen, 7);
}

TEST(Wav, EncodesDecodesAndRefusesDamagedFiles)
{
    PcmSound sound;
    sound.sampleRate = 22050;
    sound.channels = 2;
    // Three stereo frames. The last sample is out of range on purpose and must come back as 1.
    sound.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};
    std::vector<std::uint8_t> bytes = Wav::Encode(sound);
    // 44 bytes of header and six 16-bit samples.
    ASSERT_EQ(bytes.size(), 44u + 12u);
    auto back = Wav::Decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sampleRate, 22050);
    EXPECT_EQ(back->channels, 2);
    ASSERT_EQ(back->samples.size(), 6u);
    // The tolerance is about three steps of a 16-bit sample, 1 / 32768 each.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(back->samples[i], std::clamp(sound.samples[i], -1.0f, 1.0f), 1e-4f);

    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 3);
    EXPECT_FALSE(Wav::Decode(cut)) << "data chunk longer than the file";
    std::vector<std::uint8_t> huge = bytes;
    // Bytes 40 to 43 hold the data size. At 0xFFFFFFFF, adding it to the data's offset in 32 bits
    // would wrap, 44 becoming 43, and seem to fit the file.
    huge[40] = huge[41] = huge[42] = huge[43] = 0xFF;
    EXPECT_FALSE(Wav::Decode(huge));
    std::vector<std::uint8_t> rate = bytes;
    // Bytes 24 to 27 hold the sample rate, and a rate of zero must be refused.
    rate[24] = rate[25] = rate[26] = rate[27] = 0;
    EXPECT_FALSE(Wav::Decode(rate));
    EXPECT_FALSE(Wav::Decode(std::vector<std::uint8_t>(8, 0)));
}

// A RIFF/WAVE file of the given chunks (id, body), each padded to an even length.
std::vector<std::uint8_t> Riff(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& chunks)
{
    // The four zeros hold the place of the total size, filled in once all chunks are written.
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    for (const auto& [id, body] : chunks) {
        // The id is copied as it is, so it must have exactly four characters: "fmt " needs its
        // trailing space.
        out.insert(out.end(), id.begin(), id.end());
        // The stored size leaves out the padding byte: a three-byte body is recorded as 3 but
        // takes four bytes in the file.
        put32(static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        if (body.size() & 1) out.push_back(0);
    }
    // The total counts what follows the first eight bytes, padding included.
    std::uint32_t size = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    return out;
}

// A format chunk body: tag, channels, rate, 16-bit samples; `extra` bytes follow.
std::vector<std::uint8_t> Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::vector<std::uint8_t> extra = {})
{
    std::vector<std::uint8_t> f(16, 0);
    // Writes the low byte first: 22050, or 0x5622, is stored as 22 56 00 00.
    auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(0, tag, 2);
    put(2, channels, 2);
    put(4, rate, 4);
    // Bytes per second, then bytes per frame, both from two-byte samples: 22050 Hz mono gives
    // 44100 and 2.
    put(8, rate * channels * 2, 4);
    put(12, channels * 2u, 2);
    put(14, 16, 2);
    f.insert(f.end(), extra.begin(), extra.end());
    return f;
}

TEST(Wav, ReadsPaddedChunksAndExtensibleFilesAndRefusesAShortFormat)
{
    // 0x4000 and 0xC000 as 16-bit samples: 0.5 and -0.5.
    std::vector<std::uint8_t> samples{0x00, 0x40, 0x00, 0xC0};
    // An odd-sized chunk before the data is padded by one byte the reader must step over.
    auto padded = Wav::Decode(Riff({{"fmt ", Format(1, 1, 22050)}, {"LIST", {'a', 'b', 'c'}}, {"data", samples}}));
    ASSERT_TRUE(padded);
    // Exact comparison works because 16384 / 32768 is exactly 0.5 in a float.
    EXPECT_EQ(padded->samples, (std::vector<float>{0.5f, -0.5f}));

    // Extensible format: the sample format is the sub-format's tag (1, PCM) after 24 more bytes.
    std::vector<std::uint8_t> extension(10, 0);
    extension[0] = 22; // extension size
    // Index 8 here is byte 24 of the format body, after its 16 fixed bytes.
    extension[8] = 1;  // sub-format tag: PCM (its first two bytes)
    // Fills the extension to 24 bytes: two for its size field and the 22 that field announces.
    std::vector<std::uint8_t> tail(14, 0);
    extension.insert(extension.end(), tail.begin(), tail.end());
    auto extensible = Wav::Decode(Riff({{"fmt ", Format(0xFFFE, 1, 22050, extension)}, {"data", samples}}));
    ASSERT_TRUE(extensible);
    EXPECT_EQ(extensible->samples, (std::vector<float>{0.5f, -0.5f}));

    // A format chunk one byte short of its fields is refused, though its padding byte would
    // complete them.
    std::vector<std::uint8_t> shortFormat = Format(1, 1, 22050);
    // Cuts the high byte of the bits-per-sample field. That byte was zero, just like the padding,
    // so only the chunk's declared size tells the two files apart.
    shortFormat.resize(15);
    EXPECT_FALSE(Wav::Decode(Riff({{"fmt ", shortFormat}, {"data", samples}})));
}

TEST(Wav, WriterStreamsAndFixesTheHeader)
{
    std::string path = testing::TempDir() + "/writer.wav";
    {
        WavWriter writer;
        ASSERT_TRUE(writer.Open(path, kRate, 2));
        std::vector<float> a(200, 0.25f), b(100, -0.25f);
        ASSERT_TRUE(writer.Write(a));
        ASSERT_TRUE(writer.Write(b));
        // 300 samples in two channels make 150 frames.
        EXPECT_EQ(writer.FramesWritten(), 150);
        // Closed before the file is read back, as the final length is known only after the last
        // write.
        ASSERT_TRUE(writer.Close());
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto sound = Wav::Decode(bytes);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->Frames(), 150);
    EXPECT_NEAR(sound->samples[0], 0.25f, 1e-4f);
    // The last of the 300 samples, which shows the second write landed after the first.
    EXPECT_NEAR(sound->samples[299], -0.25f, 1e-4f);
    WavWriter bad;
    EXPECT_FALSE(bad.Open(testing::TempDir() + "/no/such/dir/x.wav", kRate, 2));
    // A writer whose Open failed must refuse samples.
    EXPECT_FALSE(bad.Write(std::vector<float>(4, 0.0f)));
}

TEST(AudioMixdown, MixesClipsOneShotsAndEngines)
{
    Engine engine;
    PcmSound tone;
    tone.sampleRate = kRate;
    // One second holds 440 whole cycles, so the loop joins without a click that would disturb the
    // spectrum.
    for (int i = 0; i < kRate; ++i) tone.samples.push_back(0.5f * static_cast<float>(std::sin(6.283185307 * 440.0 * i / kRate)));
    auto clip = AudioClip::FromPcm("Tone", tone);
    EXPECT_NEAR(clip->Length(), 1.0f, 1e-6f);

    auto object = SceneObject::Create("Speaker");
    AudioSource* source = object->AddComponent<AudioSource>().get();
    source->clip = clip;
    source->loop = true;
    source->volume = 0.5f;
    source->Play();
    AudioMixdown mix;
    source->Stop();
    std::vector<float> stereo;
    mix.Render(512, stereo);
    // 512 frames fill 1024 samples, left and right in turn, and Render sizes the vector itself.
    EXPECT_EQ(stereo, std::vector<float>(1024, 0.0f)) << "nothing plays yet";
    source->Play();

    for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(source->IsPlaying());
    int frames = mix.FramesFor(0.5f);
    EXPECT_EQ(frames, kRate / 2);
    mix.Render(frames, stereo);
    std::vector<float> left(frames);
    // Left samples sit at the even indices.
    for (int i = 0; i < frames; ++i) left[static_cast<std::size_t>(i)] = stereo[2 * static_cast<std::size_t>(i)];
    EXPECT_NEAR(PeakHz(left, 100.0, 1000.0, kRate), 440.0, 1.0);
    float peak = 0.0f;
    for (float v : left) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.25f, 0.01f) << "clip level 0.5 at volume 0.5";

    // Changed while the source plays, so the next render must pick it up without a restart.
    source->pitch = 2.0f;
    mix.Render(frames, stereo);
    for (int i = 0; i < frames; ++i) left[static_cast<std::size_t>(i)] = stereo[2 * static_cast<std::size_t>(i)];
    EXPECT_NEAR(PeakHz(left, 100.0, 1500.0, kRate), 880.0, 1.0) << "pitch speeds playback up";
    source->Stop();
    // The loop is stopped first, or it would add to the peak. Clip level 0.5 × volume 0.5 × scale
    // 2 gives 0.5, and 1000 frames span about ten cycles even at 440 Hz, enough to meet the peak.
    source->PlayOneShot(clip, 2.0f);
    engine.RunFrame(0.1f);
    mix.Render(1000, stereo);
    peak = 0.0f;
    for (float v : stereo) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f, 0.02f) << "the one-shot at the source's volume × its scale";
    source->Stop();

    auto car = SceneObject::Create("Car");
    EngineSoundPlayer* player = car->AddComponent<EngineSoundPlayer>().get();
    ASSERT_NE(player->Source(), nullptr) << "the player sounds through an audio source";
    ASSERT_TRUE(player->LoadModel(Bytes(R"({"cylinders": 4, "idleRpm": 1000, "limiterRpm": 7000, "noiseIdle": 0, "noiseLoad": 0})")));
    // Halfway from 1000 to 7000 is 4000 rpm, and four cylinders fire twice a turn.
    player->SetRpm(0.5f); // 4000 rpm: 133.3 Hz
    player->SetVolume(1.0f);
    mix.Render(4096, stereo);
    EXPECT_EQ(stereo, std::vector<float>(8192, 0.0f)) << "a paused engine is silent";
    player->StartEngine();
    mix.Render(kRate / 2, stereo);
    for (int i = 0; i < frames; ++i) left[static_cast<std::size_t>(i)] = stereo[2 * static_cast<std::size_t>(i)];
    EXPECT_NEAR(PeakHz(left, 20.0, 1000.0, kRate), 4000.0 / 60.0 * 2.0, 1.5);
    player->Source()->mute = true;
    // This quarter second is thrown away to give the mute time to fade in. Only the block after it
    // must be silent.
    mix.Render(kRate / 4, stereo);
    mix.Render(1024, stereo);
    for (float v : stereo) ASSERT_NEAR(v, 0.0f, 1e-4f) << "muting its source silences the engine";
}

TEST(AudioMixdown, PansPositionalSourcesAroundTheListener)
{
    Engine engine;
    auto ears = SceneObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    // A constant signal, so each output sample shows its channel's gain directly.
    PcmSound dc;
    dc.samples.assign(kRate, 0.5f);
    auto object = SceneObject::Create("Right");
    object->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    AudioSource* source = object->AddComponent<AudioSource>().get();
    source->clip = AudioClip::FromPcm("Hum", dc);
    source->loop = true;
    source->spatialBlend = 1.0f;
    source->Play();
    engine.RunFrame(0.1f);
    AudioMixdown mix;
    std::vector<float> stereo;
    mix.Render(16, stereo);
    EXPECT_NEAR(stereo[0], 0.0f, 1e-4f);
    // All on one side, the gain is √2: 0.7071 in one channel carries the same power as 0.5 in
    // both.
    EXPECT_NEAR(stereo[1], 0.5f * 1.41421356f, 1e-3f);
    // Left playing, this source would add to the right channel and spoil the engine's energies
    // below.
    source->Stop();

    // An engine sounds through its source the same way: to the left, further than the source's
    // full-level distance, it is louder on the left and quieter than up close.
    auto car = SceneObject::Create("Car");
    EngineSoundPlayer* player = car->AddComponent<EngineSoundPlayer>().get();
    ASSERT_TRUE(player->LoadModel(Bytes(R"({"cylinders": 4, "idleRpm": 1000, "limiterRpm": 7000, "noiseIdle": 0, "noiseLoad": 0})")));
    player->SetRpm(0.5f);
    player->SetVolume(1.0f);
    player->StartEngine();
    player->Source()->spatialBlend = 1.0f;
    player->Source()->minDistance = 2.0f;
    // Moves the car, renders a tenth of a second and sums the squares of each channel. No engine
    // frame runs in between, so the mixdown must read the position when it renders.
    auto energies = [&](const Vec3& at) {
        car->GetTransform().SetPosition(at);
        mix.Render(kRate / 10, stereo);
        double l = 0.0, r = 0.0;
        for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
            l += double(stereo[i]) * stereo[i];
            r += double(stereo[i + 1]) * stereo[i + 1];
        }
        return std::pair{l, r};
    };
    auto [nearLeft, nearRight] = energies({-1.0f, 0.0f, 1.0f});
    EXPECT_GT(nearLeft, 10.0 * nearRight) << "to the front left, the left channel carries it";
    // The same direction as the near point, so panning is equal and only distance differs: about
    // 5.7 units against 1.4, with full level up to 2.
    auto [farLeft, farRight] = energies({-4.0f, 0.0f, 4.0f});
    EXPECT_GT(farLeft, 10.0 * farRight);
    EXPECT_LT(farLeft, 0.5 * nearLeft) << "four times the full-level distance away it fades";
    auto [aheadLeft, aheadRight] = energies({0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(aheadLeft, aheadRight, 1e-6 * aheadLeft) << "straight ahead both sides alike";
    player->Source()->spatialBlend = 0.0f;
    auto [flatLeft, flatRight] = energies({-4.0f, 0.0f, 4.0f});
    EXPECT_NEAR(flatLeft, flatRight, 1e-6 * flatLeft) << "a source that is not positional stays in the middle";
}

} // namespace

namespace {

TEST(AudioMixdown, TheLimiterKeepsQuietSoundsAndBendsLoudOnesBelowOne)
{
    // An input and the inclusive range its output must fall in; equal bounds demand an exact
    // value. Levels up to 0.8 pass unchanged, louder ones bend towards 1, and infinity and NaN
    // become 0.
    struct Case {
        float in, lo, hi;
    } cases[] = {{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, {-0.8f, -0.8f, -0.8f}, {0.9f, 0.89f, 0.9f}, {2.0f, 0.99f, 1.0f},
                 {-7.0f, -1.0f, -0.999f}, {INFINITY, 0.0f, 0.0f}, {NAN, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        float out = AudioMixdown::Limit(c.in);
        EXPECT_GE(out, c.lo) << c.in;
        EXPECT_LE(out, c.hi) << c.in;
    }
    // Starts at the lowest output allowed, so the first step is checked too. Equal neighbours
    // pass, since far from zero the curve is too flat for floats to tell apart.
    float previous = -1.0f;
    for (float x = -3.0f; x <= 3.0f; x += 0.01f) {
        float y = AudioMixdown::Limit(x);
        ASSERT_GE(y, previous) << "rises with its input at " << x;
        ASSERT_LE(std::fabs(y), 1.0f);
        previous = y;
    }

    // Ten loud sources at once stay inside the range.
    Engine engine;
    PcmSound loud;
    loud.samples.assign(kRate, 0.9f);
    auto clip = AudioClip::FromPcm("Loud", loud);
    for (int i = 0; i < 10; ++i) {
        // Only a raw pointer is kept, so this relies on the scene holding the object after the
        // returned pointer is gone.
        AudioSource* s = SceneObject::Create("Loud")->AddComponent<AudioSource>().get();
        s->clip = clip;
        s->loop = true;
        s->Play();
    }
    engine.RunFrame(0.05f);
    AudioMixdown mix;
    std::vector<float> stereo;
    mix.Render(256, stereo);
    for (float v : stereo) ASSERT_LE(v, 1.0f);
    // The ten sources add up to 9 before the limiter, so the result must sit close to 1 from the
    // first sample.
    EXPECT_GT(stereo[0], 0.99f);
}

} // namespace
