/*
 * Drives the engine, turbo, tyre, starter and pop sounds with set car values and compares the
 * volume, pitch and playing state of their audio sources with hand-worked numbers. Most tests add
 * one sound component to a held car, write rpm, load, pressure or velocity, run frames and then
 * read the sources. The skid level test uses a fake wheel and the distance test bare scene
 * objects, each with an engine of its own.
 */
#include "SoundTestScene.h"
#include "vehicle/scene/SceneTestSupport.h"

#include "car/sound/CarEngineSounds.h"
#include "car/sound/CarSoundSources.h"
#include "car/sound/RUVEXEngineSound.h"
#include "car/sound/RUVEXTyreSound.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "vehicle/CarCore.h"
#include "vehicle/IWheel.h"
#include "vehicle/Material.h"
#include "vehicle/scene/WheelAccessor.h"
#include "vehicle/scene/WheelSkidmark.h"

#include <cmath>

using Platform::AudioClip;
using Platform::AudioSource;

namespace {

class CarSounds : public HeldCar {
protected:
    void SetUp() override
    {
        HeldCar::SetUp();
        Hold();
        auto holder = Platform::SceneObject::Create("SourceTemplate");
        // The object is made inactive before the source is added, so the template itself does not
        // play.
        holder->SetActive(false);
        audioTemplate = holder->AddComponent<AudioSource>().get();
    }
    AudioSource* audioTemplate = nullptr;
};

// Bands at the reset values with c = 0.6: 600 rpm plays band 0 alone at 600 / 840; 1000 rpm
// cross-fades bands 0 and 1 with t = 5/9; 13000 rpm is silent.
TEST_F(CarSounds, EngineLoopsPickAndCrossFadeTheirBands)
{
    auto* loops = car->Object().AddComponent<RUVEXEngineSound>().get();
    // Off while the template and clips are filled in, because enabling is what creates the sources
    // from them; disabling at the end of the test drops them again.
    loops->SetEnabled(false);
    loops->m_audioTemplate = audioTemplate;
    auto low = AudioClip::Create("Low", 1.0f), lowOn = AudioClip::Create("LowOn", 1.0f), high = AudioClip::Create("High", 1.0f);
    for (int i = 0; i < 4; ++i) {
        auto& band = loops->m_ranges[static_cast<std::size_t>(i)];
        // Band 1 gets the same clip for both loads, which makes it a single recording with its own
        // volume rule; the other bands have two clips, mixed by load.
        band.offloadClip = i == 1 ? high : low;
        band.onloadClip = i == 1 ? high : lowOn;
    }
    loops->SetEnabled(true);
    auto& band0 = loops->m_ranges[0];
    auto& band1 = loops->m_ranges[1];
    ASSERT_TRUE(band0.offloadSource && band0.onloadSource && band1.offloadSource);
    EXPECT_EQ(band0.onloadSource->Object().Name(), "LowOn");
    loops->testMode = true;
    loops->testLoad = 0.25f;
    loops->testRpm = 600.0f;
    Frames(70); // faded in
    EXPECT_NEAR(band0.offloadSource->pitch, 600.0f / 840.0f, 1e-5f);
    EXPECT_NEAR(band0.offloadSource->volume, 0.75f, 1e-5f) << "(1 − load) × v";
    EXPECT_NEAR(band0.onloadSource->volume, 0.25f, 1e-5f) << "load × v²";
    EXPECT_FLOAT_EQ(band1.offloadSource->volume, 0.0f);
    EXPECT_TRUE(band0.offloadSource->IsPlaying());

    loops->testRpm = 1000.0f;
    Frames(1);
    // Band 0 fades with the square root of t, about 0.745, giving 0.559 off load and 0.186 on
    // load. Band 1 comes in with 1 − t = 0.444, giving 0.625 × 0.444 = 0.278.
    float t = 5.0f / 9.0f;
    EXPECT_NEAR(band0.offloadSource->volume, 0.75f * std::sqrt(t), 1e-5f);
    EXPECT_NEAR(band0.onloadSource->volume, 0.25f * std::sqrt(t), 1e-5f);
    EXPECT_NEAR(band0.offloadSource->pitch, 1000.0f / 840.0f, 1e-5f);
    EXPECT_NEAR(band1.offloadSource->volume, (0.5f * 0.25f + 0.5f) * (1.0f - t), 1e-5f) << "one recording: (0.5 load + 0.5)";
    EXPECT_NEAR(band1.offloadSource->pitch, 1000.0f / 1200.0f, 1e-5f);

    loops->testRpm = 13000.0f;
    Frames(1);
    for (const auto& band : loops->m_ranges)
        for (const auto& s : {band.offloadSource, band.onloadSource})
            if (s) {
                EXPECT_FLOAT_EQ(s->volume, 0.0f);
            }

    loops->testMode = false;
    car->Core().engineStopped = true;
    Frames(1);
    EXPECT_FLOAT_EQ(loops->m_fadeVolume, 0.0f) << "a stopped engine fades in again from silence";
    loops->StopEngine();
    EXPECT_FALSE(band0.offloadSource->IsPlaying());
    loops->SetSoundValues(7, 0, 0, 0, low, low); // logged, nothing changes
    EXPECT_EQ(loops->m_ranges.size(), 4u);
    loops->SetEnabled(false);
    EXPECT_FALSE(band0.offloadSource) << "sources go with the component";
}

TEST_F(CarSounds, TurboWhinesWithPressureAndBlowsOffAfterTwoSecondsOfBoost)
{
    car->engineTurboCharged(true);
    auto* turbo = car->Object().AddComponent<RUVEXTurboSound>().get();
    turbo->SetSounds(CarSoundSources::Clip("TurboWhine"), CarSoundSources::Clip("TurboBlowOff"));
    ASSERT_TRUE(turbo->m_turboSource && turbo->m_turboBlowSource);
    ASSERT_TRUE(turbo->m_turboSource->clip && turbo->m_turboSource->clip->HasData()) << "the shipped clip reads";
    auto& core = car->Core();
    core.turboMaxPressure = 1.0f;
    core.turboPressure = 0.1f;
    Frames(1);
    // Pressure 0.1 gives half of the top volume 0.105, and 0.3 gives the top rather than one and a
    // half times it.
    EXPECT_NEAR(turbo->m_turboSource->volume, 0.5f * 0.105f, 1e-6f);
    EXPECT_NEAR(turbo->m_turboSource->pitch, 0.9f, 1e-6f);
    core.turboPressure = 0.3f;
    Frames(1);
    EXPECT_NEAR(turbo->m_turboSource->volume, 0.105f, 1e-6f) << "capped";

    // 1.5 s of boost, then a blow-off: silent, and the count starts again.
    turbo->blowOffTimer = 0.0f;
    Frames(90);
    core.turboBlowOff = 0.5f;
    Frames(1);
    EXPECT_FALSE(turbo->m_turboBlowSource->IsPlaying());
    EXPECT_FLOAT_EQ(turbo->blowOffTimer, 0.0f);
    // The blow-off is ended so that boost is counted afresh; 125 frames then make about 2.08 s,
    // just over the two needed.
    core.turboBlowOff = 0.0f;
    Frames(125); // past 2 s
    core.turboBlowOff = 0.4f;
    Frames(1);
    EXPECT_TRUE(turbo->m_turboBlowSource->IsPlaying());
    EXPECT_NEAR(turbo->m_turboBlowSource->volume, 2.0f * 0.4f * 0.7f, 1e-6f);

    car->engineTurboCharged(false);
    Frames(1);
    EXPECT_FALSE(turbo->m_turboSource->IsPlaying());
    EXPECT_FALSE(turbo->m_turboBlowSource->IsPlaying());
}

struct TyreCase {
    const char* name;
    bool blown;
    Ruvex::SurfaceType surface;
    // Whether the roll sound is expected at 10 m/s; the skid is not judged by it.
    bool sounds;
};

class TyreSounds : public CarSounds, public testing::WithParamInterface<TyreCase> {};

TEST_P(TyreSounds, SkidAndRollBySurfaceAndTyre)
{
    const TyreCase& c = GetParam();
    auto* ground = Platform::SceneObject::FindObjectOfType<Ruvex::RUVEXMaterial>();
    ASSERT_NE(ground, nullptr);
    ground->surfaceType(c.surface);
    auto* provider = ground->Object().AddComponent<Ruvex::RUVEXMaterialDataProvider>().get();
    provider->m_materialsData.resize(1);
    provider->m_materialsData[0].tyreSkidClip = "TyreSkid_Asphalt";
    provider->m_materialsData[0].tyreRollClip = "TyreRoll_Asphalt";
    // Settle the car on its wheels first, then hold it.
    car->SetEnabled(true);
    Frames(30);
    Hold();
    Platform::SceneObject* wheelObject = car->WheelObject(2).Get();
    ASSERT_NE(wheelObject, nullptr);
    auto* skidmark = wheelObject->GetComponent<Ruvex::RUVEXWheelSkidmark>();
    // The skidmark and accessor are added where the wheel lacks them, and both are in place before
    // the tyre sound, which has its instances as soon as it is added. RearLeft is the wheel 2 used
    // throughout.
    if (!skidmark) skidmark = wheelObject->AddComponent<Ruvex::RUVEXWheelSkidmark>().get();
    if (!wheelObject->GetComponent<Ruvex::RUVEXWheelAccessor>()) {
        auto* accessor = wheelObject->AddComponent<Ruvex::RUVEXWheelAccessor>().get();
        accessor->car(car);
        accessor->index(Ruvex::WheelIndex::RearLeft);
    }
    skidmark->TyresBlown(c.blown);
    auto* tyre = wheelObject->AddComponent<RUVEXTyreSound>().get();
    ASSERT_TRUE(tyre->m_skidInstance && tyre->m_rollInstance);
    Ruvex::IWheel* wheel = car->GetWheel(2);
    ASSERT_TRUE(wheel->HasPatch());

    // Resting still: no slip, no speed, both silent.
    car->velocity(Platform::Vec3::Zero());
    Frames(1);
    EXPECT_FALSE(tyre->m_skidInstance->IsPlaying()) << c.name;
    EXPECT_FALSE(tyre->m_rollInstance->IsPlaying()) << c.name;
    // Even while silent, the source already holds the clip named by the ground's material data,
    // and the single entry serves asphalt and grass alike.
    EXPECT_EQ(tyre->m_skidInstance->clip, CarSoundSources::Clip("TyreSkid_Asphalt"));

    car->velocity({0.0f, 0.0f, 10.0f});
    Frames(1);
    EXPECT_EQ(tyre->m_rollInstance->IsPlaying(), c.sounds) << c.name;
    if (c.sounds) {
        EXPECT_NEAR(tyre->m_rollInstance->volume, 0.5f, 0.02f) << "10 m/s of 20";
    }
}

// Being blown silences the roll on grass but not on asphalt, so it takes both to lose the sound.
INSTANTIATE_TEST_SUITE_P(Surfaces, TyreSounds,
                         testing::Values(TyreCase{"asphalt", false, Ruvex::SurfaceType::Asphalt, true},
                                         TyreCase{"grass", false, Ruvex::SurfaceType::Grass, true},
                                         TyreCase{"blown on asphalt", true, Ruvex::SurfaceType::Asphalt, true},
                                         TyreCase{"blown on grass", true, Ruvex::SurfaceType::Grass, false}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // gtest allows no spaces in parameter names, so "blown on grass"
                             // becomes blown_on_grass.
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

// Skid s = min(|vertical force| / 3000, 2) × (saVol + srVol) / 2: volume clamp01((saw-tooth
// time / 0.3 + 0.6) × s) × skid volume, pitch 0.9 + clamp(0.05 s, 0, 1.1).
TEST(TyreSkid, LevelAndPitchFollowTheLoadAndTheSlip)
{
    Platform::Engine engine;
    struct Case {
        // The factor s per case: 1500 / 3000 × 0.3 = 0.15; 9000 / 3000 is capped at 2, so 2 × 0.3
        // = 0.6; 3000 / 3000 × 1 = 1.
        float load, saVol, srVol, s;
    } cases[] = {{1500.0f, 0.4f, 0.2f, 0.15f}, {9000.0f, 0.4f, 0.2f, 0.6f}, {3000.0f, 1.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        SceneTest::FakeWheel wheel;
        wheel.vertF = {0.0f, c.load, 0.0f};
        wheel.saVolValue = c.saVol;
        wheel.srVolValue = c.srVol;
        auto tyre = SceneTest::WheelObjectWith<RUVEXTyreSound>(wheel);
        tyre->m_skidVolume = 0.5f;
        ASSERT_TRUE(tyre->m_skidInstance);
        engine.RunFrame(1.0f / 60.0f);
        // After one frame the saw-tooth time is 1/60 s, so the bracket is 0.056 + 0.6 = 0.656;
        // with s = 0.6 and skid volume 0.5 the level is about 0.197.
        float level = std::min(1.0f, (1.0f / 60.0f / 0.3f + 0.6f) * c.s) * 0.5f;
        EXPECT_NEAR(tyre->m_skidInstance->volume, level, 1e-5f) << c.load << " N";
        EXPECT_NEAR(tyre->m_skidInstance->pitch, 0.9f + 0.05f * c.s, 1e-5f) << c.load << " N";
        // Destroyed before the fake wheel leaves scope, so the next case's frame does not run a
        // component tied to a wheel that is gone.
        Platform::SceneObject::DestroyImmediate(&tyre->Object());
    }
}

TEST_F(CarSounds, StarterCranksCatchesAndSwitchesOff)
{
    auto* starter = car->Object().AddComponent<RUVEXStarter>().get();
    starter->m_starterClip = CarSoundSources::Clip("StarterCrank");
    starter->m_buttonName = "Starter";
    car->Core().engineStopped = true;
    // The argument is true for a released button: false keeps cranking, and the true further down
    // ends the lock.
    starter->SetStarter(false);
    EXPECT_FLOAT_EQ(car->starter(), 0.0f) << "the first 0.2 s only turns";
    // 13 frames of 1/60 s are 0.217 s, just over the 0.2 s of turning, and the held button is
    // reported after each.
    for (int i = 0; i < 13; ++i) {
        Frames(1);
        starter->SetStarter(false);
    }
    EXPECT_FLOAT_EQ(car->starter(), 1.0f);
    EXPECT_TRUE(starter->m_starterWork);
    car->Core().engineStopped = false; // it caught
    starter->SetStarter(false);
    EXPECT_FALSE(starter->m_starterWork) << "locked until the button is let go";
    EXPECT_FALSE(starter->m_starterSource->IsPlaying());
    starter->SetStarter(true);
    EXPECT_TRUE(starter->m_starterWork);
    EXPECT_FLOAT_EQ(car->starter(), 0.0f);
    // The same call that cranks a stopped engine switches a running one off, and the starter no
    // longer works after it.
    starter->SetStarter(false); // a press with the engine running
    EXPECT_FALSE(car->isEngineWorks());
    EXPECT_FALSE(starter->m_starterWork);
}

TEST_F(CarSounds, PopsOnlyWhenTheRevsFallAfterTheThrottleLifts)
{
    auto* pops = car->Object().AddComponent<EnginePopSound>().get();
    pops->popClip = {CarSoundSources::Clip("Pop1"), CarSoundSources::Clip("Pop2")};
    // Chance is taken out so that whether pops occur depends on the rpm and throttle set below.
    pops->popProbability = 1.0f;
    Frames(1);
    ASSERT_EQ(pops->audioSource.size(), 2u);
    car->engineIdleRPM(1000.0f);
    car->engineRevLimiter(7000.0f);
    car->accelerate(1.0f);
    for (float rpm = 3000.0f; rpm < 7000.0f; rpm += 60.0f) {
        car->rpm(rpm);
        Frames(1);
    }
    car->accelerate(0.0f); // lift at high revs, revs still rising
    for (int i = 0; i < 30; ++i) {
        car->rpm(6900.0f + 10.0f * i);
        Frames(1);
    }
    EXPECT_EQ(pops->pops, 0) << "no pops while the rpm rises";
    for (int i = 0; i < 60; ++i) {
        // From 7200 down to 2480 at 80 rpm a frame with the throttle closed, so both conditions
        // for a pop now hold.
        car->rpm(7200.0f - 80.0f * i);
        Frames(1);
    }
    EXPECT_GT(pops->pops, 0);
    EXPECT_LT(pops->popFuel, 0.9f) << "each pop burns fuel";
}

TEST(ChangeCarSoundSettings, SetsTheMinimumDistanceBelowItsTargets)
{
    Platform::Engine engine;
    auto root = Platform::SceneObject::Create("Car");
    auto child = Platform::SceneObject::Create("Exhaust", root.get());
    auto* a = root->AddComponent<AudioSource>().get();
    auto* b = child->AddComponent<AudioSource>().get();
    auto other = Platform::SceneObject::Create("Other");
    auto* c = other->AddComponent<AudioSource>().get();
    auto* settings = root->AddComponent<ChangeCarSoundSettings>().get();
    // A null target is passed over, and the source on the child is reached through its parent; the
    // one on a separate object keeps 1.
    settings->objTargets = {root.get(), nullptr};
    settings->_fMinDistance = 7.0f;
    settings->SetSoundDistance();
    EXPECT_FLOAT_EQ(a->minDistance, 7.0f);
    EXPECT_FLOAT_EQ(b->minDistance, 7.0f);
    EXPECT_FLOAT_EQ(c->minDistance, 1.0f);
}

} // namespace
