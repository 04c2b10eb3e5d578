#include "flow/play/DriveLoop.h"
#include "flow/play/DriveScene.h"

#include "car/sound/CarEngineSounds.h"
#include "car/sound/REVEngineControl.h"
#include "car/sound/RUVEXTyreSound.h"
#include "platform/audio/EngineSoundPlayer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/Input.h"
#include "vehicle/Car.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Vevozer;
using Platform::Input;
using Platform::KeyCode;

namespace {

template <class T>
void DestroyAll()
{
    for (T* c : Platform::SceneObject::FindObjectsOfType<T>(true)) Platform::SceneObject::Destroy(c);
}

// The windowed drive as `vevozer play` runs it, on a made-up wall clock: keys fed between
// frames as the window feeds them (up at 1 s, left as well at 3.5 s, both let go at 5 s, as
// the virtual-display test scripts them), mostly 60 Hz frames with a slow one every so often
// and a long stall at the start, as a loaded machine gives.
struct WindowedDrive {
    Platform::Engine engine;
    std::unique_ptr<DriveScene> scene;
    std::vector<float> sound;
    float wall = 0.0f;

    explicit WindowedDrive(bool withSounds)
    {
        Platform::Application::Reset();
        Platform::Application::SetScreenSize(320, 180);
        Input::Reset();
        Platform::ControllerInput::Reset();
        engine.SetFixedDeltaTime(0.02f);
        scene = DriveScene::Build();
        if (!withSounds && scene) {
            DestroyAll<REVEngineControl>();
            DestroyAll<Platform::EngineSoundPlayer>();
            DestroyAll<RUVEXTyreSound>();
            DestroyAll<RUVEXTurboSound>();
            DestroyAll<EnginePopSound>();
        }
    }

    void Run(float seconds)
    {
        DriveLoop loop(engine, *scene, [&](std::span<const float> stereo) { sound.insert(sound.end(), stereo.begin(), stereo.end()); });
        struct Key {
            float at;
            KeyCode key;
            bool down;
        } keys[] = {{1.0f, KeyCode::UpArrow, true}, {3.5f, KeyCode::LeftArrow, true}, {5.0f, KeyCode::LeftArrow, false},
                    {5.0f, KeyCode::UpArrow, false}};
        int frame = 0;
        while (wall < seconds) {
            float dt = frame == 0 ? 1.5f : frame % 20 == 0 ? 0.25f : 1.0f / 60.0f;
            for (const Key& k : keys)
                if (k.at > wall && k.at <= wall + dt) k.down ? Input::PressKey(k.key) : Input::ReleaseKey(k.key);
            wall += dt;
            loop.Frame(dt);
            ++frame;
        }
    }
};

float Rms(const std::vector<float>& stereo, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to && i < stereo.size(); ++i) sum += double(stereo[i]) * stereo[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, to - from))));
}

} // namespace

TEST(DriveLoop, TheCarWithItsSoundsMovesOffUnderKeysOnTheWallClock)
{
    WindowedDrive drive(true);
    ASSERT_TRUE(drive.scene);
    Ruvex::Car& car = drive.scene->Car();
    ASSERT_NE(car.GetComponent<REVEngineControl>(), nullptr) << "the drive's car has its engine sound";
    EXPECT_EQ(Platform::SceneObject::FindObjectsOfType<RUVEXTyreSound>().size(), 4u);
    drive.Run(7.0f);

    // Every frame but the first stall played as long as it took: the game kept the wall clock.
    float capped = 1.5f - drive.engine.MaximumDeltaTime();
    EXPECT_NEAR(Platform::Time::TimeSinceLevelLoad(), drive.wall - capped, 1e-3f);
    EXPECT_GT(std::fabs(car.speedKMH()), 15.0f) << "four seconds of throttle, then two of coasting";

    // The frames' sound covers the time they played and is heard once the engine faded in.
    std::size_t frames = drive.sound.size() / 2;
    EXPECT_NEAR(static_cast<double>(frames), Platform::Time::TimeSinceLevelLoad() * 44100.0, 2.0);
    std::size_t second = 2 * 44100;
    EXPECT_GT(Rms(drive.sound, 3 * second, 4 * second), 0.02f) << "the engine at full throttle";
}

TEST(DriveLoop, TheCarsSoundsLeaveTheDriveAlone)
{
    std::uint64_t with = 0, without = 0;
    {
        WindowedDrive drive(true);
        ASSERT_TRUE(drive.scene);
        drive.Run(7.0f);
        with = drive.scene->StateHash();
    }
    {
        WindowedDrive drive(false);
        ASSERT_TRUE(drive.scene);
        drive.Run(7.0f);
        EXPECT_TRUE(drive.sound.empty() || Rms(drive.sound, 0, drive.sound.size()) < 0.01f) << "its sounds were taken off";
        without = drive.scene->StateHash();
    }
    EXPECT_EQ(with, without);
}
