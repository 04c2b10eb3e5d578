/*
 * Drives a REVEngineControl on a held car frame by frame and reads back what reaches its
 * EngineSoundPlayer: model, run state, throttle, revs, volume and pitch. Setting a model name
 * creates the player; the frames after that hand it the car's inputs, or the control's own test
 * values, with the volume scaled by fade, camera distance and multipliers. Fades and model changes
 * need time, so the tests step with Frames before they read. The time scale and the CarLinks hooks
 * outlive a single test and are put back at its end.
 */
#include "SoundTestScene.h"

#include "car/control/CarLinks.h"
#include "car/sound/REVEngineControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/EngineSoundPlayer.h"

using Platform::EngineSoundPlayer;

namespace {

class EngineSound : public HeldCar {
protected:
    void SetUp() override
    {
        HeldCar::SetUp();
        Hold();
        control = car->Object().AddComponent<REVEngineControl>().get();
        control->EngineModelName("V8Big");
        ASSERT_NE(Player(), nullptr) << "the first model load adds the player at once";
    }
    void TearDown() override
    {
        // The pitch test ends at time scale 0 and the volume test leaves a hook that returns 0.25;
        // either would carry over into the tests that run afterwards.
        Platform::Time::SetTimeScale(1.0f);
        CarLinks::Reset();
    }
    // Asked of the control each time, since a model change replaces the player and a pointer kept
    // from before would be stale.
    EngineSoundPlayer* Player() const { return control->revEnginePlayer.Get(); }
    // Counts the components on the car itself, so an old player left behind by a model change
    // shows up as a second one.
    int PlayerCount() const { return static_cast<int>(car->Object().GetComponents<EngineSoundPlayer>().size()); }

    REVEngineControl* control = nullptr;
};

TEST_F(EngineSound, LoadsTheModelAndFadesInOverASecond)
{
    EXPECT_EQ(Player()->Model().name, "V8Big");
    EXPECT_EQ(Player()->Model().cylinders, 8);
    EXPECT_EQ(Player()->State(), Platform::EngineSoundState::Running);
    EXPECT_NE(car->Object().GetComponent<Platform::AudioSource>(), nullptr);
    // Thirty frames of 1/60 s are half of the one-second fade; the next forty run past its end,
    // where the level must stop at 1.
    Frames(30);
    EXPECT_NEAR(control->fadeVolume, 0.5f, 0.02f);
    Frames(40);
    EXPECT_FLOAT_EQ(control->fadeVolume, 1.0f);
    control->Volume(0.8f);
    EXPECT_FLOAT_EQ(control->fadeVolume, 0.0f) << "a new volume fades in again";
    Frames(1);
    EXPECT_NEAR(control->fadeVolume, kFrame, 1e-5f);
    // The fade stands at one frame's worth here. Pausing must drop it to 0 and not just freeze it,
    // so that the restart below fades in from silence.
    control->PauseEngine();
    EXPECT_EQ(Player()->State(), Platform::EngineSoundState::Paused);
    Frames(10);
    EXPECT_FLOAT_EQ(control->fadeVolume, 0.0f) << "no fade-in while paused";
    control->StartEngine();
    Frames(6);
    EXPECT_NEAR(control->fadeVolume, 0.1f, 1e-4f);
    control->fadeOnDuration = 4.0f; // a quarter of a second
    control->Volume(0.8f);
    // The field works as a rate: 6 frames × 1/60 s × 4 = 0.4. Taken as a length of 4 s it would
    // give only 0.025.
    Frames(6);
    EXPECT_NEAR(control->fadeVolume, 0.4f, 1e-4f) << "fade level gained per second";
}

TEST_F(EngineSound, FeedsThrottleRpmAndSpeedFromTheCar)
{
    car->engineIdleRPM(1000.0f);
    car->engineRevLimiter(7000.0f);
    // Revs are scaled between idle and limiter: (4000 − 1000) / (7000 − 1000) = 0.5, while 500 and
    // 9000 are held at 0 and 1. The brake arrives as negative throttle.
    struct Case {
        float accelerate, brake, rpm, throttle, normalised;
    } cases[] = {{0.7f, 0.0f, 4000.0f, 0.7f, 0.5f}, {0.0f, 0.5f, 500.0f, -0.5f, 0.0f}, {0.0f, 0.0f, 9000.0f, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        car->accelerate(c.accelerate);
        car->brake(c.brake);
        car->rpm(c.rpm);
        Frames(1);
        EXPECT_FLOAT_EQ(Player()->Throttle(), c.throttle) << c.rpm;
        EXPECT_NEAR(Player()->Rpm(), c.normalised, 1e-4f) << c.rpm;
    }
    // The last row left the car at 9000 revs. Clamping after the multiplier would give 1.333 × 0.5
    // = 0.67 here, not 0.5.
    control->rpmMultiplier = 0.5f;
    Frames(1);
    EXPECT_NEAR(Player()->Rpm(), 0.5f, 1e-4f) << "clamped to 1 before the multiplier";
    EXPECT_EQ(Player()->Gear(), car->gear());
}

// V(m) = m × fade × volume / (falloff × (distance − 1) + 1), the distance at least 1 m.
TEST_F(EngineSound, VolumeFallsOffWithDistanceAndNeverDividesInsideOneMetre)
{
    Frames(70); // faded in
    // At 3 m the volume is 1 / (1 × 2 + 1) = 1/3, at 11 m 1 / (0.5 × 10 + 1) = 1/6. Without the 1
    // m minimum, 0 m would divide by 1 × (−1) + 1 = 0, and 0.2 m with fall-off 4 by −2.2.
    struct Case {
        float metres, falloff, expected;
    } cases[] = {{3.0f, 1.0f, 1.0f / 3.0f}, {1.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f},
                 {0.2f, 4.0f, 1.0f}, {11.0f, 0.5f, 1.0f / 6.0f}};
    for (const Case& c : cases) {
        control->volumeFalloffFactor = c.falloff;
        PlaceCamera(c.metres);
        Frames(1);
        // The stored distance stays the measured one; the 1 m minimum applies only inside the
        // volume formula.
        EXPECT_NEAR(control->distance, c.metres, 1e-4f);
        EXPECT_NEAR(Player()->Volume(), c.expected, 1e-5f) << c.metres << " m, fall-off " << c.falloff;
        EXPECT_TRUE(std::isfinite(Player()->Volume()));
    }
    CarLinks::engineVolumeMultiplier = [](Platform::SceneObject&) { return 0.25f; };
    PlaceCamera(1.0f);
    control->volumeFalloffFactor = 1.0f;
    Frames(1);
    EXPECT_NEAR(Player()->Volume(), 0.25f, 1e-5f) << "the camera's own factor";
}

TEST_F(EngineSound, PitchFollowsTimeScaleAndBoost)
{
    control->pitch = 1.2f;
    // The time scale does not always enter as it stands: 0.05 counts as 0.1 and gives 0.12, and
    // 1.5 halves the pitch to 0.6. The boost is a plain factor, 1.2 × 1.1 = 1.32.
    struct Case {
        float timeScale, boost, expected;
    } cases[] = {{1.0f, 1.0f, 1.2f}, {0.5f, 1.0f, 0.6f}, {0.05f, 1.0f, 0.12f}, {1.5f, 1.0f, 0.6f}, {1.0f, 1.1f, 1.32f}};
    for (const Case& c : cases) {
        Platform::Time::SetTimeScale(c.timeScale);
        control->boostPitchMultiplier = c.boost;
        Frames(2); // a write to the time scale applies from the next frame
        EXPECT_NEAR(Player()->Pitch(), c.expected, 1e-5f) << "time scale " << c.timeScale << ", boost " << c.boost;
    }
    Frames(70);
    // Kept to show that the silence below comes from the stopped time and not from a lost fade, so
    // the sound can resume at its old level.
    float fade = control->fadeVolume;
    Platform::Time::SetTimeScale(0.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(Player()->Volume(), 0.0f) << "silent while the game is paused";
    EXPECT_FLOAT_EQ(control->fadeVolume, fade);
}

TEST_F(EngineSound, TestModeUsesItsOwnValues)
{
    control->testEngine = true;
    control->throttle = 0.3f;
    control->rpm = 0.6f;
    control->gear = 4;
    control->velocity = 55.0f;
    control->boostVolumeMultiplier = 2.0f;
    control->boostPitchMultiplier = 1.5f;
    // At 1 m and fully faded in, the other volume factors come to 1, so the boost of 2 must come
    // through without being cut to 1.
    PlaceCamera(1.0f);
    Frames(70);
    EXPECT_FLOAT_EQ(Player()->Throttle(), 0.3f);
    EXPECT_FLOAT_EQ(Player()->Rpm(), 0.6f);
    EXPECT_EQ(Player()->Gear(), 4);
    EXPECT_FLOAT_EQ(Player()->Velocity(), 55.0f);
    EXPECT_FLOAT_EQ(Player()->Volume(), 2.0f);
    EXPECT_FLOAT_EQ(Player()->Pitch(), 1.5f);
}

TEST_F(EngineSound, ModelChangesReplaceThePlayerOnce)
{
    EngineSoundPlayer* first = Player();
    control->EngineModelName("V8Big");
    EXPECT_EQ(Player(), first) << "the same name does nothing";
    control->EngineModelName("Inline4");
    EXPECT_TRUE(control->IsLoading()) << "the old player goes, a frame passes";
    // The later name must win, and the two loads must not each add a player.
    control->EngineModelName("Inline6"); // a second change while the first load waits
    Frames(3);
    EXPECT_FALSE(control->IsLoading());
    EXPECT_EQ(PlayerCount(), 1) << "one player, one sound";
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->Model().name, "Inline6");
    EXPECT_EQ(Player()->Model().cylinders, 6);

    // The pause is set on a player that the next change discards, so the control has to pass it on
    // to the new one.
    control->PauseEngine();
    control->EngineModelName("V8Lazy");
    Frames(2);
    EXPECT_EQ(PlayerCount(), 1);
    EXPECT_EQ(Player()->State(), Platform::EngineSoundState::Paused) << "a paused engine stays paused";
    control->EngineModelName("NoSuchEngine");
    Frames(2);
    EXPECT_EQ(PlayerCount(), 1);
    EXPECT_FALSE(Player()->HasModel()) << "a missing model is logged and leaves the player silent";
}

} // namespace
