/*
 * Tests the audio service and the two sound collections that play through it. Volumes travel from
 * the profile through VelkorAudio, which converts them to decibels and writes them to mixer
 * parameters once per frame, so tests change a value, step a frame and then read the mixer. Mute
 * requests, the pause mute and the race time scale act on top of those volumes. UISoundLibrary and
 * StoreSoundManager look up clips and hand them to the service's single UI source, whose count of
 * active one-shots shows whether something was played.
 */
#include "core/services/ServiceManager.h"
#include "../widgets/FakeUIProfile.h"
#include "../widgets/UiTestScene.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scenes.h"
#include "ui/alerts/UIServiceHooks.h"
#include "ui/audio/StoreSoundManager.h"
#include "ui/audio/UISoundLibrary.h"
#include "ui/audio/VelkorAudio.h"
#include "ui/widgets/UIGameLinks.h"

#include <cmath>

using namespace Platform;
using Category = VelkorAudio::Category;

namespace {

class AudioScene : public UiTestScene {
protected:
    AudioScene()
    {
        // The links are global, so they are reset both before and after a test to keep one test's
        // functions out of the next.
        UIGameLinks::Reset();
        audioObject = SceneObject::Create("Audio");
        audio = audioObject->AddComponent<VelkorAudio>().get();
        // Borrowed from the service, so it is good only as long as the service keeps its mixer.
        mixer = audio->VelkorMixer.get();
    }
    ~AudioScene() override { UIGameLinks::Reset(); }

    float Param(const char* name) const
    {
        // An unlikely start value, so that a failed read cannot pass for a real volume or silence.
        float value = 12345.0f;
        EXPECT_TRUE(mixer->GetFloat(name, value)) << name;
        return value;
    }

    FakeUIProfile profile;
    std::shared_ptr<SceneObject> audioObject;
    VelkorAudio* audio = nullptr;
    AudioMixer* mixer = nullptr;
};

TEST(VelkorAudioTest, VolumeAndDecibels)
{
    struct Case {
        float volume, dB;
    };
    // The conversion is 20 * log10(volume): 0.5 gives -6.0206 and 2 gives +6.0206, so values above
    // 1 are not cut here. Zero and negative volumes have no logarithm and go to the floor of -80.
    const Case cases[] = {{0.0f, -80.0f}, {-0.5f, -80.0f}, {1.0f, 0.0f}, {0.5f, -6.0206f}, {0.1f, -20.0f}, {2.0f, 6.0206f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(VelkorAudio::VolumeToDB(c.volume), c.dB, 1e-3f) << c.volume;
        // Volumes at the floor are left out of the way back, since -80 cannot tell 0 from -0.5.
        if (c.volume > 0.0f) {
            EXPECT_NEAR(VelkorAudio::DBToVolume(c.dB), c.volume, 1e-4f) << c.dB;
        }
    }
}

TEST_F(AudioScene, FindsTheGameMixerGroups)
{
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(audio->UIMixerGroup(), nullptr);
    EXPECT_EQ(audio->UIMixerGroup()->Path(), "Master/UI");
    // Music and effects share the TimescaleDistortion parent while UI sits directly below Master,
    // so a change to that branch leaves UI sounds alone.
    EXPECT_EQ(audio->MusicMixerGroup()->Path(), "Master/TimescaleDistortion/Music");
    EXPECT_EQ(audio->SFXMixerGroup()->Path(), "Master/TimescaleDistortion/SFX");
    EXPECT_EQ(audio->MasterMixerGroup()->Path(), "Master");

    auto object = SceneObject::Create("Sources");
    auto* src = object->AddComponent<AudioSource>().get();
    const std::pair<Category, AudioMixerGroup*> routes[] = {
        {Category::Music, audio->MusicMixerGroup()}, {Category::SFX, audio->SFXMixerGroup()}, {Category::UI, audio->UIMixerGroup()}};
    for (auto [category, group] : routes) {
        audio->SetOutputMixerGroup(*src, category);
        EXPECT_EQ(src->outputAudioMixerGroup, group);
    }
    // The loop above ends with the UI category, so the UI group is what the source must still have
    // after a value outside the enum. Reordering the routes would change this expectation.
    audio->SetOutputMixerGroup(*src, static_cast<Category>(7));
    EXPECT_EQ(src->outputAudioMixerGroup, audio->UIMixerGroup()) << "an unknown category changes nothing";
}

TEST_F(AudioScene, MixerFollowsTheProfileVolumesInDecibels)
{
    profile.floats[UIProfileLink::FloatField::MusicVolume] = 0.5f;
    profile.floats[UIProfileLink::FloatField::EffectsVolume] = 0.0f;
    profile.floats[UIProfileLink::FloatField::UIVolume] = 0.1f;
    // The profile holds linear volumes, and the mixer sees them only when the service updates.
    Frame();
    EXPECT_NEAR(Param("MusicVolume"), -6.0206f, 1e-3f);
    EXPECT_FLOAT_EQ(Param("SFXVolume"), -80.0f);
    EXPECT_NEAR(Param("UIVolume"), -20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Param("MasterVolume"), 0.0f);

    // What a music source sends out follows the group's fader.
    auto object = SceneObject::Create("Music");
    auto* src = object->AddComponent<AudioSource>().get();
    src->clip = AudioClip::Create("track", 60.0f);
    audio->SetOutputMixerGroup(*src, Category::Music);
    src->Play();
    // The group's -6.02 dB turns back into a gain of 0.5, and the master at 0 dB adds nothing.
    EXPECT_NEAR(src->EffectiveVolume(), 0.5f, 1e-4f);

    // Volumes are read every frame; nothing is written while no profile is loaded.
    profile.floats[UIProfileLink::FloatField::MusicVolume] = 1.0f;
    Frame();
    EXPECT_NEAR(Param("MusicVolume"), 0.0f, 1e-5f);
    profile.loaded = false;
    profile.floats[UIProfileLink::FloatField::MusicVolume] = 0.5f;
    Frame();
    // With the profile unloaded the mixer keeps the 0 dB written before, although the field now
    // says 0.5, and GetVolume answers full volume instead of reading the field.
    EXPECT_NEAR(Param("MusicVolume"), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(audio->GetVolume(Category::Music), 1.0f);
}

TEST_F(AudioScene, SetVolumeKeepsTheProfileInRange)
{
    struct Case {
        Category category;
        float desired, stored;
        UIProfileLink::FloatField field;
    };
    // Requests outside 0 to 1 are clamped before they are stored. NaN needs its own case because
    // it fails every ordered comparison, and it is stored as silence. The row before it leaves 1
    // in the same field, so the change to 0 is visible.
    const Case cases[] = {
        {Category::Music, 0.25f, 0.25f, UIProfileLink::FloatField::MusicVolume},
        {Category::SFX, -1.0f, 0.0f, UIProfileLink::FloatField::EffectsVolume},
        {Category::UI, 3.0f, 1.0f, UIProfileLink::FloatField::UIVolume},
        {Category::UI, std::nanf(""), 0.0f, UIProfileLink::FloatField::UIVolume},
    };
    for (const Case& c : cases) {
        audio->SetVolume(c.category, c.desired);
        EXPECT_FLOAT_EQ(profile.floats[c.field], c.stored) << c.desired;
        EXPECT_FLOAT_EQ(audio->GetVolume(c.category), c.stored);
    }
    EXPECT_FLOAT_EQ(audio->GetVolume(static_cast<Category>(9)), 1.0f);
    // The cases above left 0.25, 0 and 0 in the three fields, so the reset to 1 has something to
    // change in each.
    audio->ResetVolumeSettings();
    for (auto field : {UIProfileLink::FloatField::MusicVolume, UIProfileLink::FloatField::EffectsVolume,
                       UIProfileLink::FloatField::UIVolume})
        EXPECT_FLOAT_EQ(profile.floats[field], 1.0f);
}

TEST_F(AudioScene, MuteRequestsFadeTheMasterOutAndBackIn)
{
    audio->Mute(0.5f);
    EXPECT_TRUE(audio->IsMuting());
    std::vector<float> overrides;
    for (int i = 0; i < 6; ++i) {
        Frame();
        overrides.push_back(audio->MasterVolumeOverride());
    }
    // A fade of 0.5 s in frames of 0.1 s loses 0.2 per frame. The sixth frame checks that the
    // value stays at zero.
    const float expected[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(overrides[static_cast<std::size_t>(i)], expected[i], 1e-4f) << i;
    // The fade reaches zero in the fifth frame and the mixer receives it in the sixth, so five
    // frames would not be enough for this check.
    EXPECT_FLOAT_EQ(Param("MasterVolume"), -80.0f) << "written one frame behind the fade";

    // A second request does not restart the fade; one release of two keeps the master silent.
    audio->Mute(5.0f);
    audio->Unmute(0.2f);
    Frame(3);
    // Requests are counted: the second one made it 2 and the release brings it back to 1. The
    // master therefore stays silent, and the release's fade time has no effect.
    EXPECT_TRUE(audio->IsMuting());
    EXPECT_NEAR(audio->MasterVolumeOverride(), 0.0f, 1e-6f);
    audio->Unmute(0.2f);
    EXPECT_FALSE(audio->IsMuting());
    // The last release starts the fade in: 0.2 s are two frames, giving 0.5 and then 1.
    Frame();
    EXPECT_NEAR(audio->MasterVolumeOverride(), 0.5f, 1e-4f);
    Frame();
    EXPECT_NEAR(audio->MasterVolumeOverride(), 1.0f, 1e-4f);
    // One more frame, because the mixer parameter trails the fade here as well.
    Frame();
    EXPECT_NEAR(Param("MasterVolume"), 0.0f, 1e-4f);

    // Extra releases do not leave a debt; a zero duration is immediate.
    audio->Unmute(1.0f);
    audio->Mute(0.0f);
    // Had the spare release been counted, the request would only bring the count from -1 to 0 and
    // nothing would be muted.
    EXPECT_TRUE(audio->IsMuting());
    // A duration of zero still takes effect in the next update, not inside the call.
    Frame();
    EXPECT_FLOAT_EQ(audio->MasterVolumeOverride(), 0.0f);
    audio->Unmute(0.0f);
    Frame();
    EXPECT_FLOAT_EQ(audio->MasterVolumeOverride(), 1.0f);
}

TEST_F(AudioScene, PitchFollowsTheRaceTimeScale)
{
    struct Case {
        bool timer;
        float scale, pitch;
    };
    // The expected pitch with a race timer fits 1 - |1 - scale|: both 0.5 and 1.5 give 0.5, and 2
    // gives 0. Without a race timer the scale is ignored and the pitch stays 1.
    const Case cases[] = {{false, 0.5f, 1.0f}, {true, 0.5f, 0.5f}, {true, 1.5f, 0.5f},
                          {true, 0.0f, 0.0f},  {true, 1.0f, 1.0f}, {true, 2.0f, 0.0f}};
    for (const Case& c : cases) {
        // The flag is copied into the function, which stays installed after this loop and its
        // table are gone.
        UIGameLinks::raceTimerExists = [timer = c.timer] { return timer; };
        Time::SetTimeScale(c.scale);
        Frame();
        EXPECT_NEAR(audio->GetTimescalePitchShift(), c.pitch, 1e-5f) << c.timer << " " << c.scale;
    }
    // The time scale is global, so it is put back to normal for whatever runs next.
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioScene, PauseMuteSavesAndRestoresTheRaceBranch)
{
    // A level other than 0 dB shows that the saved value is restored, not just a default.
    mixer->SetFloat("TimescaleVolume", -3.0f);
    audio->MuteIngameAndMusic();
    EXPECT_FLOAT_EQ(Param("TimescaleVolume"), -80.0f);
    // The parameter is at -80 now. Saving it again would make the unmute below restore silence
    // instead of -3.
    audio->MuteIngameAndMusic(); // must not save the silence
    audio->UnmuteIngameAndMusic();
    EXPECT_FLOAT_EQ(Param("TimescaleVolume"), -3.0f);
    mixer->SetFloat("TimescaleVolume", -9.0f);
    // The saved -3 must not be applied a second time, or it would overwrite the -9 set in between.
    audio->UnmuteIngameAndMusic(); // not muted: nothing to restore
    EXPECT_FLOAT_EQ(Param("TimescaleVolume"), -9.0f);
}

TEST_F(AudioScene, UISoundsOverlapOnOneSourceInTheUIGroup)
{
    auto click = AudioClip::Create("click", 0.3f);
    audio->PlayUIAudio(click, 0.5f);
    audio->PlayUIAudio(click);
    AudioSource* src = audio->UISource();
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src->priority, 50);
    EXPECT_EQ(src->outputAudioMixerGroup, audio->UIMixerGroup());
    EXPECT_EQ(src->ActiveOneShots(), 2);
    // Both clicks share one source as one-shots, so sounds overlap without a new component for
    // each of them.
    EXPECT_EQ(audioObject->GetComponents<AudioSource>().size(), 1u);
    // Four frames last 0.4 s, longer than the 0.3 s clip.
    Frame(4);
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioScene, OneServiceForTheRun)
{
    EXPECT_EQ(VelkorAudio::Get(), audio);
    EXPECT_EQ(audio->GetServiceID(), "VelkorAudio");
    auto second = SceneObject::Create("SecondAudio");
    second->AddComponent<VelkorAudio>();
    Scenes::Register("Elsewhere", [] {});
    // The scene change shows that the service's object outlives the scene it was made in, while
    // the object of the second service is gone by then.
    Scenes::Load("Elsewhere");
    Frame(2);
    EXPECT_EQ(VelkorAudio::Get(), audio);
    EXPECT_EQ(SceneObject::Find("SecondAudio"), nullptr);
    EXPECT_NE(SceneObject::Find("Audio"), nullptr);
    EXPECT_EQ(Vumo::Services::ServiceManager::Instance()->GetServices().first, std::vector<std::string>{"VelkorAudio"})
        << "registered once, in the engine's registry";
    EXPECT_EQ(Vumo::Services::ServiceManager::Get<VelkorAudio>("VelkorAudio"), audio);

    AudioSource* dynamic = VelkorAudio::CreateAudioSourceAt(Vec3(1, 2, 3));
    ASSERT_NE(dynamic, nullptr);
    EXPECT_EQ(dynamic->Object().Name(), "[Dynamic Audio Src]");
    EXPECT_EQ(dynamic->GetTransform().Position(), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(dynamic->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(dynamic->minDistance, 5.0f);
    EXPECT_FLOAT_EQ(dynamic->maxDistance, 50.0f);
}

TEST_F(AudioScene, LibrarySoundsByName)
{
    LogCapture log;
    UISoundLibrary::PlayClip("ButtonClick");
    ASSERT_NE(audio->UISource(), nullptr);
    EXPECT_EQ(audio->UISource()->ActiveOneShots(), 1);
    UISoundLibrary::PlayClip("NoSuchSound");
    // An unknown name is ignored quietly: no sound starts and, as the next check shows, nothing is
    // logged.
    EXPECT_EQ(audio->UISource()->ActiveOneShots(), 1);
    EXPECT_TRUE(log.Entries().empty());

    UISoundLibrary* library = UISoundLibrary::Library();
    ASSERT_NE(library, nullptr);
    library->_soundTypesToClips.push_back({"Late", AudioClip::Create("late", 1.0f)});
    EXPECT_EQ(library->Find("Late"), nullptr) << "the map is built once";
    // The flag makes the next lookup rebuild the name map from the list, which picks up the entry
    // added above.
    library->Refresh = true;
    UISoundLibrary::PlayClip("Late");
    EXPECT_EQ(audio->UISource()->ActiveOneShots(), 2);
    // The library is shared, so it is unloaded to keep the added entry out of other tests.
    UISoundLibrary::Unload();
}

TEST_F(AudioScene, StoreSoundsComeFromTheLastManagerOrAnOnDemandOne)
{
    // The on-demand manager is a copy of this template, so it has to be registered before the
    // first sound is asked for.
    StoreSoundManager::RegisterTemplate();
    LogCapture log;
    // No manager exists yet. The call logs the error, creates one and still plays the sound, so
    // the first request is not lost.
    StoreSoundManager::PlayStoreSound(StoreSoundManager::SoundType::CAR_PURCHASE_FINISH_SOUND);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sound manager not set up"));
    EXPECT_TRUE(log.Contains("setting the menu sound manager"));
    ASSERT_NE(StoreSoundManager::Current(), nullptr);
    ASSERT_NE(audio->UISource(), nullptr);
    EXPECT_EQ(audio->UISource()->ActiveOneShots(), 1);
    EXPECT_FLOAT_EQ(StoreSoundManager::Current()->_fPlayVolume, 0.8f) << "read from the store sound data";
    EXPECT_EQ(SceneObject::Find("OnDemandStoreSounds(Clone)"), &StoreSoundManager::Current()->Object());

    // A manager made by a scene replaces the on-demand one; a sound without a clip is silent.
    auto own = SceneObject::Create("StoreSounds");
    auto* manager = own->AddComponent<StoreSoundManager>().get();
    manager->_fPlayVolume = 0.3f;
    manager->_aclTyreBuySound = AudioClip::Create("tyre", 1.0f);
    EXPECT_EQ(StoreSoundManager::Current(), manager);
    log.Clear();
    StoreSoundManager::PlayStoreSound(StoreSoundManager::SoundType::ENGINE_REPAIR_START);
    StoreSoundManager::PlayStoreSound(StoreSoundManager::SoundType::COUNT);
    // Neither call added to the one sound still playing: the repair type has no clip on this
    // manager, and COUNT only marks the end of the enum.
    EXPECT_EQ(audio->UISource()->ActiveOneShots(), 1);
    StoreSoundManager::PlayStoreSound(StoreSoundManager::SoundType::TYRE_PURCHSE_SOUND);
    EXPECT_EQ(audio->UISource()->ActiveOneShots(), 2);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "sound manager not set up"));

    for (int i = 0; i < static_cast<int>(StoreSoundManager::SoundType::COUNT); ++i) {
        auto type = static_cast<StoreSoundManager::SoundType>(i);
        EXPECT_EQ(StoreSoundManager::ParseSoundType(StoreSoundManager::ToString(type)), type);
        // The answer is non-null even for types that have no clip here, so it does not tell
        // whether there is something to play.
        EXPECT_NE(manager->ClipFor(type), nullptr);
    }
}

} // namespace
