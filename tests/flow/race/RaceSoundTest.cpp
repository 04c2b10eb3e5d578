/*
 * Runs short races and checks the car's effects and sounds from two sides. One test races twice,
 * first with the sound, smoke and shadow components in place and then with them destroyed in the
 * set-up hook, and compares the state hash and move count of the two reports. The other runs the
 * race command with a sound path, decodes the WAV file it wrote and measures its loudness, peak
 * and stereo spread. The base fixture starts the game before each test and stops it afterwards.
 */
#include <gtest/gtest.h>

#include "RaceTestSupport.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

#include "car/effects/DropShadow.h"
#include "car/effects/WheelSmoke.h"
#include "car/sound/CarEngineSounds.h"
#include "car/sound/REVEngineControl.h"
#include "car/sound/RUVEXTyreSound.h"
#include "flow/GameStartup.h"
#include "flow/race/RaceHarness.h"
#include "platform/audio/EngineSoundPlayer.h"
#include "platform/audio/Wav.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ParticleSystem.h"
#include "profile/ProfileSave.h"
#include "vehicle/scene/RUVEXCar.h"

namespace {

class RaceSound : public StartedGameTest {
protected:
    static RaceOptions Short()
    {
        RaceOptions options;
        options.seconds = 6.0f;
        options.printMoves = false;
        return options;
    }
};

// The matches are gathered once, before the loop starts, so destroying one does not disturb the
// search for the rest.
template <class T>
void DestroyAll(Platform::SceneObject& car)
{
    for (T* c : car.GetComponentsInChildren<T>(true)) Platform::SceneObject::DestroyImmediate(c);
}

// The race's car comes with its engine sound, tyre sounds, exhaust, smoke and shadow; none of
// them changes how the race runs.
TEST_F(RaceSound, EffectsAndSoundsLeaveTheRaceAsItIs)
{
    // Filled by the hooks below, which hold these by reference and run inside RunRace, so they are
    // read only after it returns.
    int players = 0, smokeManagers = 0, tyres = 0, particles = 0;
    RaceOptions on = Short();
    on.onSetUp = [&](RaceSession& session) {
        Platform::SceneObject& car = session.car->Object();
        players = static_cast<int>(car.GetComponentsInChildren<Platform::EngineSoundPlayer>(true).size());
        smokeManagers = static_cast<int>(car.GetComponentsInChildren<WheelSmokeManager>(true).size());
        tyres = static_cast<int>(car.GetComponentsInChildren<RUVEXTyreSound>(true).size());
        EXPECT_NE(car.GetComponent<CarDropShadow>(), nullptr);
        EXPECT_NE(car.GetComponentInChildren<EnginePopSound>(true), nullptr);
        return true;
    };
    // Counted at the end, when the burnout has had time to smoke; a count at set-up would say
    // nothing about the race.
    on.onFinish = [&](RaceSession& session, RaceReport&) {
        for (auto* system : session.car->Object().GetComponentsInChildren<Platform::ParticleSystem>(true)) particles += system->ParticleCount();
    };
    std::ostringstream out;
    Platform::LogCapture quiet;
    RaceReport with = RunRace(out, on);
    ASSERT_TRUE(with.ran) << out.str();
    EXPECT_EQ(players, 1);
    EXPECT_EQ(smokeManagers, 4);
    EXPECT_EQ(tyres, 4);
    EXPECT_GT(particles, 0) << "the demonstration's burnout smokes";

    // The same options as the first race apart from the hooks, so a differing hash points at the
    // destroyed components.
    RaceOptions off = Short();
    off.onSetUp = [](RaceSession& session) {
        Platform::SceneObject& car = session.car->Object();
        DestroyAll<REVEngineControl>(car);
        DestroyAll<Platform::EngineSoundPlayer>(car);
        DestroyAll<RUVEXTyreSound>(car);
        DestroyAll<RUVEXTurboSound>(car);
        DestroyAll<EnginePopSound>(car);
        DestroyAll<WheelSmokeManager>(car);
        DestroyAll<BasicWheelSmoke>(car);
        DestroyAll<CarDropShadow>(car);
        return true;
    };
    RaceReport without = RunRace(out, off);
    ASSERT_TRUE(without.ran);
    EXPECT_EQ(with.stateHash, without.stateHash);
    EXPECT_EQ(with.moves.size(), without.moves.size());
}

TEST_F(RaceSound, TheRaceCommandWritesItsSound)
{
    // The process id keeps test processes that run at the same time from writing to one another's
    // file.
    std::string path = testing::TempDir() + "/race_" + std::to_string(::getpid()) + ".wav";
    RaceOptions options = Short();
    options.audioPath = path;
    std::ostringstream out;
    Platform::LogCapture quiet;
    ASSERT_EQ(RunRaceCommand(out, options), 0) << out.str();
    EXPECT_NE(out.str().find("s of sound"), std::string::npos) << out.str();
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto sound = Platform::Wav::Decode(bytes);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 2);
    // Every frame of the race (and its cool-down) is in the file, at 44.1 kHz.
    EXPECT_GE(sound->Frames(), static_cast<int>(6.0 * 44100));
    // Summed over the samples of both channels for a root mean square: a steady signal of 0.02
    // would sit exactly on the limit below.
    double energy = 0.0;
    float peak = 0.0f;
    for (float v : sound->samples) {
        energy += v * v;
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(std::sqrt(energy / static_cast<double>(sound->samples.size())), 0.02) << "it is not silent";
    EXPECT_LE(peak, 1.0f);
    // Stereo, heard from the race camera: as the car slides across the view its sounds pan,
    // so the two channels differ (they were one mono signal twice).
    double left = 0.0, right = 0.0, both = 0.0;
    // Samples are interleaved, left at even and right at odd indices. Testing i + 1 keeps the
    // right-hand read inside the vector, even when it is empty.
    for (std::size_t i = 0; i + 1 < sound->samples.size(); i += 2) {
        const double l = sound->samples[i], r = sound->samples[i + 1];
        left += l * l;
        right += r * r;
        both += l * r;
    }
    // Normalised correlation: identical channels give 1, and so does a copy at half volume, since
    // 0.5 L / sqrt(L * 0.25 L) = 1. A mere difference in loudness therefore does not pass. A
    // silent channel gives 0 / 0, and the comparison with NaN fails too.
    EXPECT_LT(both / std::sqrt(left * right), 0.995) << "the channels are (nearly) the same signal";
    std::filesystem::remove(path);

    options.audioPath = testing::TempDir() + "/no/such/folder/race.wav";
    EXPECT_EQ(RunRaceCommand(out, options), 1) << "a sound file that cannot be written fails the command";
}

} // namespace

