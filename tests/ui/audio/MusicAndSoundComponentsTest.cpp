/*
 * Tests MusicManager and the small components that start sounds from presses, activation, clip
 * events and movement. The music manager owns looping sources and moves between playing, paused,
 * stopping and stopped: a change of type fades the current track first and starts the requested
 * one afterwards, while a plain stop ends in silence. Game time drives the fades, so tests step
 * frames of 0.1 s and count them against the fade length. The component tests attach an
 * AudioSource directly and watch its state, volume and pitch.
 */
#include "../widgets/FakeUIProfile.h"
#include "../widgets/UiTestScene.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "ui/audio/MusicManager.h"
#include "ui/audio/SoundComponents.h"
#include "ui/audio/UIItemDragSoundEffects.h"
#include "ui/audio/VelkorAudio.h"
#include "ui/widgets/UIGameLinks.h"

using namespace Platform;
using MusicType = MusicManager::MusicType;
using MusicState = MusicManager::MusicState;

namespace {

class MusicScene : public UiTestScene {
protected:
    MusicScene()
    {
        UIGameLinks::Reset();
        audio = SceneObject::Create("Audio")->AddComponent<VelkorAudio>().get();
        auto object = SceneObject::Create("Music");
        // The manager creates its sources when it starts, so clips and priority have to be set
        // while the object is inactive. A clip added to a list after activation would not be among
        // those sources.
        object->SetActive(false);
        music = object->AddComponent<MusicManager>().get();
        for (const char* name : {"menu0", "menu1", "menu2"})
            music->menuMusicClips.push_back(AudioClip::Create(name, 100.0f));
        for (const char* name : {"event0", "event1"})
            music->eventMusicClips.push_back(AudioClip::Create(name, 100.0f));
        music->carMusicClips = {{"Roadster", AudioClip::Create("roadster", 100.0f)},
                                {"Pickup", AudioClip::Create("pickup", 100.0f)}};
        music->musicPriority = 7;
        object->SetActive(true);
        Frame();
    }
    ~MusicScene() override { UIGameLinks::Reset(); }

    // Gives the clip name only while the current source is really playing. A paused, stopped or
    // absent source gives an empty string, so a test needs musicState to tell these apart.
    std::string Playing() const
    {
        AudioSource* src = music->currentAudioSource.Get();
        return src && src->IsPlaying() && src->clip ? src->clip->Name() : "";
    }

    FakeUIProfile profile;
    VelkorAudio* audio = nullptr;
    MusicManager* music = nullptr;
};

TEST_F(MusicScene, MakesOneLoopingSourcePerTrackInTheMusicGroup)
{
    EXPECT_EQ(MusicManager::Instance(), music);
    auto sources = music->Object().GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 6u); // three menu, two event, one car
    for (AudioSource* src : sources) {
        EXPECT_TRUE(src->loop);
        EXPECT_FALSE(src->IsPlaying());
        EXPECT_EQ(src->priority, 7);
        EXPECT_EQ(src->outputAudioMixerGroup, audio->MusicMixerGroup());
    }
    // Car tracks are found by car name and share one source, which is why two of them add just one
    // to the count of six.
    EXPECT_EQ(music->carMusicClipDictionary.size(), 2u);
}

TEST_F(MusicScene, MenuTracksRotateStartingFromTheSecond)
{
    std::vector<std::string> played;
    for (int i = 0; i < 4; ++i) {
        music->PlayMusic(MusicType::MenuMusic);
        played.push_back(Playing());
        EXPECT_FLOAT_EQ(music->currentAudioSource->volume, 0.2f);
        music->StopMusic();
        EXPECT_EQ(music->musicState, MusicState::Stopped);
        EXPECT_EQ(Playing(), "");
    }
    // The index moves on before a track is chosen, so the first request plays entry 1. The fourth
    // request shows that the rotation wraps: 1, 2, 0, 1.
    EXPECT_EQ(played, (std::vector<std::string>{"menu1", "menu2", "menu0", "menu1"}));
}

TEST_F(MusicScene, ANewTypeFadesTheOldOneOutFirst)
{
    // The fade takes five frames, which are the 1, 1 and 3 stepped after the event music is
    // requested. One more frame lets the new track start.
    music->fadeOutDuration = 0.5f;
    music->PlayMusic(MusicType::MenuMusic);
    // The old source is kept here because currentAudioSource points to the new track once the
    // change is done.
    AudioSource* menu = music->currentAudioSource.Get();
    Frame();
    music->PlayMusic(MusicType::EventMusic);
    EXPECT_EQ(music->musicState, MusicState::Stopping);
    EXPECT_EQ(music->TargetMusicType(), MusicType::EventMusic);
    // Asking again while it fades only changes what comes next; the fade goes on.
    Frame();
    const float midway = menu->volume;
    EXPECT_LT(midway, 0.2f);
    EXPECT_GT(midway, 0.0f);
    // Going to the menu type and back replaces the waiting request twice. If either call restarted
    // the fade, the volume would not be below midway a frame later.
    music->PlayMusic(MusicType::MenuMusic);
    music->PlayMusic(MusicType::EventMusic);
    Frame();
    EXPECT_LT(menu->volume, midway);
    Frame(3);
    EXPECT_FALSE(menu->IsPlaying());
    Frame();
    EXPECT_EQ(music->musicState, MusicState::Playing);
    EXPECT_EQ(Playing(), "event1");
    EXPECT_EQ(music->ActiveMusicType(), MusicType::EventMusic);
    // The waiting request is cleared once it has become the active type, otherwise it could be
    // taken up again.
    EXPECT_EQ(music->TargetMusicType(), MusicType::Null);
}

TEST_F(MusicScene, FadedStopQueuesNothingAndPauseResumes)
{
    music->PlayMusic(MusicType::EventMusic);
    music->PauseMusic();
    EXPECT_EQ(music->musicState, MusicState::Paused);
    EXPECT_EQ(Playing(), "");
    // Stands for a volume left low by something else. Resuming has to set the normal 0.2 again, or
    // the track would come back almost silent.
    music->currentAudioSource->volume = 0.05f;
    music->PlayMusic();
    EXPECT_EQ(music->musicState, MusicState::Playing);
    EXPECT_EQ(Playing(), "event1");
    EXPECT_FLOAT_EQ(music->currentAudioSource->volume, 0.2f);

    LogCapture log;
    music->PlayMusic(); // nothing paused
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No music type designated or no music paused."));

    music->StopMusic(0.3f);
    // The fade lasts three frames, and the fourth gives the state time to settle.
    Frame(4);
    EXPECT_EQ(music->musicState, MusicState::Stopped);
    // More frames show that nothing follows a plain stop, unlike a change of type.
    Frame(3);
    EXPECT_EQ(Playing(), "");

    // Fades run on game time: a paused game holds them.
    music->PlayMusic(MusicType::MenuMusic);
    Time::SetTimeScale(0.0f);
    music->StopMusic(0.3f);
    // Ten frames would be far more than the 0.3 s fade, but at a time scale of 0 no game time
    // passes and the state stays Stopping.
    Frame(10);
    EXPECT_EQ(music->musicState, MusicState::Stopping);
    Time::SetTimeScale(1.0f);
    Frame(5);
    EXPECT_EQ(music->musicState, MusicState::Stopped);
}

TEST_F(MusicScene, CarTrackFollowsTheGarageCar)
{
    UIGameLinks::GarageCar shown{true, true, "Roadster"};
    // The function captures the local by reference, so each edit of shown below is what the
    // manager sees in its next frame.
    UIGameLinks::garageCar = [&] { return shown; };
    // The request is kept although no car name is known yet. The next frame reads the car and
    // starts its track without a second call.
    music->PlayMusic(MusicType::CarSpecificMusic);
    EXPECT_EQ(Playing(), "") << "no car seen yet";
    Frame();
    EXPECT_EQ(music->lastCarName, "Roadster");
    EXPECT_EQ(Playing(), "roadster");

    shown.chassisName = "Pickup";
    Frame(); // fades the roadster out over a second
    EXPECT_EQ(music->musicState, MusicState::Stopping);
    // Ten frames cover the one second fade, and the rest leave room for the new track to start.
    Frame(12);
    EXPECT_EQ(Playing(), "pickup");

    // Spawning a new car restarts the track at once.
    music->StopCarMusic();
    EXPECT_EQ(music->musicState, MusicState::Stopped);
    // The stop has no fade and does not withdraw the request for car music, so the next frame
    // starts the same car's track again.
    Frame();
    EXPECT_EQ(Playing(), "pickup");

    // An empty car clears the remembered name, so a car that appears later counts as a change.
    shown = {};
    Frame();
    EXPECT_EQ(music->lastCarName, "");
    // This name is not in the car dictionary, so the lookup finds no clip and the manager stays
    // silent instead of keeping the former track.
    shown = {true, true, "NoTrackCar"};
    music->StopMusic();
    Frame();
    EXPECT_EQ(Playing(), "") << "a car without a track plays nothing";
}

TEST_F(MusicScene, SecondManagerRemovesItself)
{
    auto extra = SceneObject::Create("ExtraMusic");
    extra->AddComponent<MusicManager>();
    // The extra manager removes its whole object, which takes effect over the following frames,
    // and the first one stays the instance.
    Frame(2);
    EXPECT_EQ(SceneObject::Find("ExtraMusic"), nullptr);
    EXPECT_EQ(MusicManager::Instance(), music);
}

TEST_F(MusicScene, MusicButtonsActOnReleaseOverThemselves)
{
    auto* widget = AddWidget("PlayEvent", 400, 300);
    auto* button = widget->Object().AddComponent<MusicActionOnClick>().get();
    button->musicType = MusicType::EventMusic;
    // The press starts on the button but ends outside it, which must not count as a click.
    Swipe({400, 300}, {700, 500}, 2); // released elsewhere
    EXPECT_EQ(Playing(), "");
    Tap({400, 300});
    EXPECT_EQ(Playing(), "event1");

    button->musicAction = MusicActionOnClick::MusicAction::Stop;
    Tap({400, 300});
    EXPECT_EQ(music->musicState, MusicState::Stopped);

    music->PlayMusic(MusicType::MenuMusic);
    // Resume needs a paused track, since asking to continue without one only logs a warning.
    music->PauseMusic();
    button->musicAction = MusicActionOnClick::MusicAction::Resume;
    Tap({400, 300});
    EXPECT_EQ(music->musicState, MusicState::Playing);
}

TEST_F(MusicScene, DebugFlagsPlayOnceAndClear)
{
    auto* tester = SceneObject::Create("MusicTester")->AddComponent<MusicManagerTest>().get();
    tester->musicManager = Ref<MusicManager>(music);
    tester->playMenuMusic = true;
    Frame();
    // The flag is cleared in the frame that acts on it. If it stayed set, the music would be
    // requested again in each frame.
    EXPECT_FALSE(tester->playMenuMusic);
    EXPECT_EQ(Playing(), "menu1");
}

// These components work on an AudioSource of their own, so no music manager or audio service is
// set up.
class SoundComponentsTest : public UiTestScene {};

TEST_F(SoundComponentsTest, PlaysAMomentAfterEnabled)
{
    auto object = SceneObject::Create("Chime", root.get());
    object->SetActive(false);
    auto* src = object->AddComponent<AudioSource>().get();
    // Turned off so that the component is the only thing that can start the sound.
    src->playOnAwake = false;
    src->clip = AudioClip::Create("chime", 5.0f);
    object->AddComponent<UIPlaySoundOnEnable>()->audioSource = Ref<AudioSource>(src);
    object->SetActive(true);
    Frame();
    // The sound is delayed: still silent after 0.1 s and playing by 0.3 s.
    EXPECT_FALSE(src->IsPlaying());
    Frame(2);
    EXPECT_TRUE(src->IsPlaying());
}

TEST_F(SoundComponentsTest, HeldSoundFadesOutOnRelease)
{
    auto* widget = AddWidget("Horn", 400, 300);
    auto* src = widget->Object().AddComponent<AudioSource>().get();
    src->playOnAwake = false;
    src->loop = true;
    src->clip = AudioClip::Create("horn", 1.0f);
    auto* press = widget->Object().AddComponent<UIPlaySoundOnPress>().get();
    press->_volume = 0.8f;
    press->_pitch = 1.5f;
    press->stopDuration = 0.4f;

    Input::BeginTouch(0, {400, 300});
    Frame(3);
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_FLOAT_EQ(src->volume, 0.8f);
    EXPECT_FLOAT_EQ(src->pitch, 1.5f);
    Input::EndTouch(0);
    Frame();
    EXPECT_TRUE(press->IsFading());
    Frame(2);
    // Fading from 0.8 to 0 in 0.4 s loses 0.2 per frame, so two frames after the fade began about
    // 0.4 is left.
    EXPECT_NEAR(src->volume, 0.4f, 0.05f);
    // Pressing again cancels the fade.
    Input::BeginTouch(0, {400, 300});
    Frame();
    EXPECT_FALSE(press->IsFading());
    // The press restores the full volume at once. Had the old fade gone on, it would have pulled
    // the new sound down.
    EXPECT_FLOAT_EQ(src->volume, 0.8f);
    Input::EndTouch(0);
    // Six frames are enough for the four of the fade, after which the source is stopped and not
    // just turned down.
    Frame(6);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_FLOAT_EQ(src->volume, 0.0f);

    press->stopDuration = 0.0f;
    Input::BeginTouch(0, {400, 300});
    Frame();
    Input::EndTouch(0);
    Frame();
    EXPECT_FALSE(src->IsPlaying()) << "no fade: stops at once";
}

TEST_F(SoundComponentsTest, SoundsByIndexFromClipEvents)
{
    auto object = SceneObject::Create("Animated", root.get());
    // Inactive while it is put together, so the helper finds its clips already listed when it
    // creates a source for each of them.
    object->SetActive(false);
    auto* helper = object->AddComponent<AnimationPlaySoundHelper>().get();
    helper->audioClips = {AudioClip::Create("whirr", 2.0f), AudioClip::Create("clunk", 2.0f)};
    auto* trigger = object->AddComponent<UISoundTrigger>().get();
    auto* own = object->AddComponent<AudioSource>().get();
    own->playOnAwake = false;
    own->clip = AudioClip::Create("own", 2.0f);
    trigger->audioSources = {Ref<AudioSource>(own)};
    auto* player = object->AddComponent<ClipPlayer>().get();
    player->playAutomatically = false;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Lift";
    clip->length = 0.5f;
    // The event fires 0.1 s into the clip and passes the index as text, so "1" selects the second
    // sound.
    clip->AddEvent({0.1f, "PlaySound", "1"});
    player->AddClip(clip);
    object->SetActive(true);

    Transform* helperRoot = object->GetTransform().Find("_SoundHelper");
    ASSERT_NE(helperRoot, nullptr);
    // Each clip gets its own child, in list order, so the index in an event matches the position
    // in audioClips.
    ASSERT_EQ(helperRoot->ChildCount(), 2);
    EXPECT_EQ(helperRoot->Child(0)->Object().Name(), "whirr");
    EXPECT_EQ(helperRoot->Child(1)->Object().Name(), "clunk");
    ASSERT_EQ(helper->audioSources.size(), 2u);

    player->Play("Lift");
    // Two frames reach 0.2 s, past the event but before the clip ends at 0.5 s.
    Frame(2);
    EXPECT_FALSE(helper->audioSources[0]->IsPlaying());
    EXPECT_TRUE(helper->audioSources[1]->IsPlaying());
    // The same event reaches the trigger, which has no source at 1.
    LogCapture log;
    trigger->PlaySound(0);
    EXPECT_TRUE(own->IsPlaying());
    // The trigger has a source at index 0 alone. An index outside the list is reported in the log
    // and plays nothing.
    trigger->PlaySound(3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No AudioSource at index 3!"));
}

TEST_F(SoundComponentsTest, DragSoundsStartAndFinishWithTheMovement)
{
    auto object = SceneObject::Create("Drawer", root.get());
    object->SetActive(false);
    auto* src = object->AddComponent<AudioSource>().get();
    src->playOnAwake = false;
    auto* drag = object->AddComponent<UIItemDragSoundEffects>().get();
    // Start and finish sounds are shorter than a frame, so each has run out before the next
    // movement is checked.
    drag->_aucPanelDragStartSound = AudioClip::Create("start", 0.05f);
    drag->_aucPanelDragFinishSound = AudioClip::Create("finish", 0.05f);
    drag->_aucPanelDragSound = AudioClip::Create("slide", 10.0f);
    drag->_bTrackYMovement = false;
    // Speeds from 1 to 3 span the pitch range. A speed of 2 lies at (2 - 1) / (3 - 1) = 0.5, the
    // middle.
    drag->_fMinPlaySpeed = 1.0f;
    drag->_fMaxPitchSpeed = 3.0f;
    object->SetActive(true);
    Frame();
    EXPECT_FALSE(src->IsPlaying());

    // 20 units in a 0.1 s frame measure 2: moving, halfway up the pitch range.
    object->GetTransform().SetLocalPosition(Vec3(20, 0, 0));
    Frame();
    EXPECT_EQ(src->ActiveOneShots(), 1);
    EXPECT_EQ(src->PlayCount(), 1);
    // Moving up and down only: not tracked, so the panel counts as still.
    object->GetTransform().SetLocalPosition(Vec3(20, 500, 0));
    Frame();
    EXPECT_FLOAT_EQ(drag->_fObjectSpeed, 0.0f);
    // The move of 500 units went along the axis that is switched off, so the speed reads 0 and the
    // drag counts as finished.
    EXPECT_TRUE(drag->_bWasStationary);
    EXPECT_EQ(src->PlayCount(), 2) << "the finish sound";

    // Fast movement while idle starts the slide clip with pitch and volume from the curves
    // (without start and finish sounds, which would keep the source busy).
    drag->_aucPanelDragStartSound.reset();
    drag->_aucPanelDragFinishSound.reset();
    // Gives the finish sound time to end, because the slide clip starts only on an idle source.
    Frame(2);
    EXPECT_FALSE(src->IsPlaying());
    object->GetTransform().SetLocalPosition(Vec3(40, 500, 0));
    Frame();
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_EQ(src->clip, drag->_aucPanelDragSound);
    EXPECT_NEAR(src->pitch, 1.0f, 1e-4f);
    EXPECT_NEAR(src->volume, 0.5f, 1e-4f);
    object->GetTransform().SetLocalPosition(Vec3(100, 500, 0));
    // A step of 60 units measures 6, twice the top speed of 3. Pitch and volume stop at the upper
    // end of their curves, 1.2 and 1.
    Frame();
    EXPECT_NEAR(src->pitch, 1.2f, 1e-4f);
    EXPECT_NEAR(src->volume, 1.0f, 1e-4f);
}

} // namespace

namespace {

TEST_F(SoundComponentsTest, SoundHelpersWithoutASourceWarnAndSwitchOff)
{
    LogCapture log;
    auto held = SceneObject::Create("SilentHorn", root.get());
    // The object is active and has no AudioSource, so the component finds nothing at startup, logs
    // the object's name and disables itself.
    auto* press = held->AddComponent<UIPlaySoundOnPress>().get();
    auto chime = SceneObject::Create("SilentChime", root.get());
    auto* onEnable = chime->AddComponent<UIPlaySoundOnEnable>().get();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "SilentHorn"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "SilentChime"));
    EXPECT_FALSE(press->Enabled());
    EXPECT_FALSE(onEnable->Enabled());
    // A direct call still reaches a disabled component, so the method has to cope with having no
    // source.
    press->OnPress(true); // no crash, nothing to play
}

} // namespace

namespace {

TEST_F(MusicScene, PlaysOnceTheFrameRateHasSettled)
{
    music->PlayMusicAfterFPSStabilisation(MusicType::EventMusic);
    // The call only notes the request. Starting at once would defeat the wait for a steady frame
    // rate.
    EXPECT_EQ(Playing(), "");
    Frame(2); // the stability wait lasts 0.1 s of real time
    EXPECT_EQ(Playing(), "event1");
}

} // namespace
