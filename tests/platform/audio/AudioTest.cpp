/*
 * Checks the sound model by its numbers: mixer parameters and groups, source playback, and the
 * pitch and volume of the engine sound. Mixer tests load the JSON in kMixer and read gains back
 * through the group tree. Source tests step an Engine in 0.1 s frames and read the playing state,
 * clip time and effective volume. That volume multiplies the source's own level by its mixer
 * group's gain and by a distance factor from the listener.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/EngineSoundPlayer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

using namespace Platform;

namespace {

// "Master/TimescaleDistortion" is not listed as a group itself and exists only as the parent in
// two longer paths, yet two parameters attach to it. The loader therefore has to create parents
// named in a path.
const char* kMixer = R"({
  "name": "GameMixer",
  "groups": ["Master", "Master/UI", "Master/TimescaleDistortion/Music", "Master/TimescaleDistortion/SFX"],
  "parameters": [
    {"name": "MasterVolume", "group": "Master", "kind": "volume"},
    {"name": "UIVolume", "group": "Master/UI", "kind": "volume"},
    {"name": "MusicVolume", "group": "Master/TimescaleDistortion/Music", "kind": "volume"},
    {"name": "SFXVolume", "group": "Master/TimescaleDistortion/SFX", "kind": "volume"},
    {"name": "TimescaleVolume", "group": "Master/TimescaleDistortion", "kind": "volume"},
    {"name": "TimescalePitchShift", "group": "Master/TimescaleDistortion", "kind": "pitch"},
    {"name": "Broken"}
  ]})";

TEST(AudioMixer, ParametersRoundTripInDecibelsAndClamp)
{
    LogCapture log;
    auto mixer = AudioMixer::FromJson(nlohmann::json::parse(kMixer));
    ASSERT_TRUE(mixer);
    EXPECT_TRUE(log.Contains("[AudioMixer]")) << "the parameter without a group was reported";
    for (float db : {-80.0f, -20.0f, -6.0206f, 0.0f, 12.5f}) {
        ASSERT_TRUE(mixer->SetFloat("MusicVolume", db));
        // Starts at a value not among those tested, so a GetFloat that wrote nothing would be
        // noticed.
        float back = 1.0f;
        ASSERT_TRUE(mixer->GetFloat("MusicVolume", back));
        EXPECT_FLOAT_EQ(back, db);
    }
    float v = 0.0f;
    // Volumes have a floor of -80 dB, so -200 is stored as -80.
    mixer->SetFloat("UIVolume", -200.0f);
    mixer->GetFloat("UIVolume", v);
    EXPECT_FLOAT_EQ(v, -80.0f);
    EXPECT_FALSE(mixer->SetFloat("Unknown", 0.0f));
    EXPECT_FALSE(mixer->GetFloat("Unknown", v));
    // A "pitch" parameter is a plain factor, not decibels. Clearing it brings back the neutral
    // 1.0.
    mixer->SetFloat("TimescalePitchShift", 0.5f);
    mixer->GetFloat("TimescalePitchShift", v);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_TRUE(mixer->ClearFloat("TimescalePitchShift"));
    mixer->GetFloat("TimescalePitchShift", v);
    EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST(AudioMixer, VolumeAndDecibelConversions)
{
    EXPECT_FLOAT_EQ(AudioMixer::VolumeToDb(1.0f), 0.0f);
    // Halving the amplitude is 20 * log10(0.5), about -6.0206 dB.
    EXPECT_NEAR(AudioMixer::VolumeToDb(0.5f), -6.0206f, 1e-4f);
    // Zero and negative volumes have no logarithm, so they map to the -80 dB floor, which converts
    // back to exactly 0 and not to a tiny remainder.
    EXPECT_FLOAT_EQ(AudioMixer::VolumeToDb(0.0f), -80.0f);
    EXPECT_FLOAT_EQ(AudioMixer::VolumeToDb(-1.0f), -80.0f);
    EXPECT_NEAR(AudioMixer::DbToVolume(-6.0206f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(AudioMixer::DbToVolume(-80.0f), 0.0f);
}

TEST(AudioMixer, GroupsByPathFirstMatchAndGainThroughParents)
{
    auto mixer = AudioMixer::FromJson(nlohmann::json::parse(kMixer));
    auto ui = mixer->FindMatchingGroups("Master/UI");
    ASSERT_EQ(ui.size(), 1u);
    EXPECT_EQ(ui[0]->Name(), "UI");
    EXPECT_EQ(mixer->FindMatchingGroups("Master")[0]->Path(), "Master");
    // A bare name finds a group at any depth, while a text with slashes is matched as a path.
    EXPECT_EQ(mixer->FindMatchingGroups("Music")[0]->Path(), "Master/TimescaleDistortion/Music");
    EXPECT_TRUE(mixer->FindMatchingGroups("usic").empty()) << "whole names only";
    AudioMixerGroup* sfx = mixer->FindMatchingGroups("Master/TimescaleDistortion/SFX")[0];
    mixer->SetFloat("MasterVolume", AudioMixer::VolumeToDb(0.5f));
    mixer->SetFloat("SFXVolume", AudioMixer::VolumeToDb(0.5f));
    mixer->SetFloat("TimescalePitchShift", 0.5f);
    // Master's 0.5 times SFX's own 0.5 gives 0.25; the group between them is still at full volume.
    // The pitch of 0.5 comes from that middle group.
    EXPECT_NEAR(sfx->EffectiveGain(), 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(sfx->EffectivePitch(), 0.5f);
    mixer->SetFloat("TimescaleVolume", -80.0f);
    EXPECT_FLOAT_EQ(sfx->EffectiveGain(), 0.0f) << "muting the branch silences its children";
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest()
    {
        // Time scale, listener volume and listener pause are global, so they are reset here to
        // keep one test from affecting the next.
        Time::SetTimeScale(1.0f);
        AudioListener::SetVolume(1.0f);
        AudioListener::SetPaused(false);
        object = SceneObject::Create("Speaker");
        source = object->AddComponent<AudioSource>().get();
    }
    Engine engine;
    std::shared_ptr<SceneObject> object;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ANonLoopingClipEndsAfterItsLengthAtItsPitchOnUnscaledTime)
{
    source->clip = AudioClip::Create("Ding", 1.0f);
    source->pitch = 2.0f;
    Time::SetTimeScale(0.0f); // a paused game still plays its sounds
    source->Play();
    // At pitch 2, 0.4 s of real time moves the clip 0.8 s. The fifth frame reaches the 1 s length
    // and ends it.
    engine.RunFrames(4, 0.1f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.8f, 1e-4f);
    engine.RunFrame(0.1f);
    EXPECT_FALSE(source->IsPlaying());
    source->loop = true;
    source->Play();
    engine.RunFrames(7, 0.1f);
    EXPECT_TRUE(source->IsPlaying());
    // Seven frames advance 1.4 s of clip time, which wraps to 0.4 in the 1 s loop.
    EXPECT_NEAR(source->Time(), 0.4f, 1e-4f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndCountAsPlaying)
{
    // One-shots need no clip on the source. Both lengths fall between frame steps, so rounding
    // can't shift the frame on which they end: 0.25 s by the third, 0.45 s by the fifth.
    source->PlayOneShot(AudioClip::Create("Click", 0.25f), 0.5f);
    source->PlayOneShot(AudioClip::Create("Tock", 0.45f));
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->ActiveOneShots(), 2);
    engine.RunFrames(3, 0.1f);
    EXPECT_EQ(source->ActiveOneShots(), 1);
    engine.RunFrames(2, 0.1f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTheTimeAndStopRewinds)
{
    source->clip = AudioClip::Create("Music", 10.0f);
    source->Play();
    engine.RunFrames(3, 0.1f);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // These frames must not add to the 0.3 s already played, and UnPause goes on from there.
    engine.RunFrames(5, 0.1f);
    EXPECT_NEAR(source->Time(), 0.3f, 1e-4f);
    source->UnPause();
    engine.RunFrame(0.1f);
    EXPECT_NEAR(source->Time(), 0.4f, 1e-4f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
}

TEST_F(AudioSourceTest, EffectiveVolumeThroughGroupListenerAndDistance)
{
    auto mixer = AudioMixer::FromJson(nlohmann::json::parse(kMixer));
    source->clip = AudioClip::Create("Loop", 5.0f);
    source->loop = true;
    source->volume = 0.8f;
    source->outputAudioMixerGroup = mixer->FindMatchingGroups("Master/UI")[0];
    source->Play();
    // The group's volume has not been set yet, so it passes the source's 0.8 through unchanged.
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.8f);
    mixer->SetFloat("UIVolume", AudioMixer::VolumeToDb(0.5f));
    EXPECT_NEAR(source->EffectiveVolume(), 0.4f, 1e-5f);
    auto ears = SceneObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    ears->GetTransform().SetPosition({0, 0, 10});
    source->spatialBlend = 1.0f;
    source->minDistance = 5.0f;
    source->maxDistance = 50.0f;
    // At distance 10 the rolloff is 5 / 10 = 0.5, and a fade towards maxDistance takes off a
    // further 5 / 45, giving about 0.178.
    EXPECT_NEAR(source->EffectiveVolume(), 0.4f * 0.5f * (1.0f - 5.0f / 45.0f), 1e-5f);
    // Beyond maxDistance of 50 the source is silent.
    ears->GetTransform().SetPosition({0, 0, 60});
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.0f);
    source->mute = true;
    // Moved inside minDistance, where distance no longer silences the source, so the zero comes
    // from mute.
    ears->GetTransform().SetPosition({0, 0, 1});
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.0f);
}

TEST_F(AudioSourceTest, PlaysOnCreationWhenAsked)
{
    auto other = SceneObject::Create("Auto");
    other->SetActive(false);
    AudioSource* s = other->AddComponent<AudioSource>().get();
    s->clip = AudioClip::Create("Start", 1.0f);
    // The clip is assigned while the object is inactive, so activation starts it without a call to
    // Play.
    other->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_TRUE(AudioClip::FromJson(nlohmann::json::parse(R"({"name": "x", "length": 2.5})")));
    // A clip without a length is rejected, as its end could not be worked out.
    EXPECT_FALSE(AudioClip::FromJson(nlohmann::json::parse(R"({"name": "x"})")));
}

TEST(EngineSoundPlayer, KeepsItsInputsAndDerivesPitchAndVolume)
{
    Engine engine;
    auto car = SceneObject::Create("Car");
    auto* player = car->AddComponent<EngineSoundPlayer>().get();
    // Throttle is clamped to 1, so 1.5 reads back as 1.
    player->SetThrottle(1.5f);
    player->SetRpm(0.5f);
    player->SetGear(3);
    player->SetVelocity(88.0f);
    player->SetPitch(1.2f);
    player->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(player->Throttle(), 1.0f);
    EXPECT_EQ(player->Gear(), 3);
    EXPECT_FLOAT_EQ(player->Velocity(), 88.0f);
    player->StartEngine();
    EXPECT_EQ(player->State(), EngineSoundState::Paused) << "no model yet";
    // Empty model data is refused. StartEngine has an effect only after a load has succeeded.
    EXPECT_FALSE(player->LoadModel({}));
    ASSERT_TRUE(player->LoadModel({1, 2, 3}));
    player->StartEngine();
    EXPECT_EQ(player->State(), EngineSoundState::Running);
    // The pitch set above is scaled by a factor taken from the inputs, 1.25 here, giving 1.5.
    EXPECT_FLOAT_EQ(player->OutputPitch(), 1.2f * 1.25f);
    EXPECT_FLOAT_EQ(player->OutputVolume(), 0.5f);
    player->PauseEngine();
    // Pausing silences the output.
    EXPECT_FLOAT_EQ(player->OutputVolume(), 0.0f);
}

} // namespace
