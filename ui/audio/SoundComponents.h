#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/PointerHandler.h"
#include "ui/audio/MusicManager.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Platform {
class AudioClip;
class AudioSource;
}

// A button that plays, stops or resumes the music when released over itself.
class MusicActionOnClick : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(MusicActionOnClick)
    MusicActionOnClick() = default;
    MusicActionOnClick(const MusicActionOnClick&) = default;

    enum class MusicAction : int32_t { Play = 0, Stop = 1, Resume = 2 };

    MusicAction musicAction = MusicAction::Play;
    MusicManager::MusicType musicType = MusicManager::MusicType::MenuMusic;
    float fadeDuration = 0.0f;

    void OnPress(bool pressed) override;
};

// Debug tool: a set flag plays that music once and clears itself.
class MusicManagerTest : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MusicManagerTest)
    MusicManagerTest() = default;
    MusicManagerTest(const MusicManagerTest&) = default;

    Platform::Ref<MusicManager> musicManager;
    bool playMenuMusic = false;
    bool playEventMusic = false;
    bool playCarMusic = false;

    void OnUpdate() override;
};

// Plays its source a moment (game time) after it is enabled.
class UIPlaySoundOnEnable : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIPlaySoundOnEnable)
    UIPlaySoundOnEnable() = default;
    UIPlaySoundOnEnable(const UIPlaySoundOnEnable&) = default;

    Platform::Ref<Platform::AudioSource> audioSource;
    float delay = 0.2f;

    void RemapReferences(const Platform::CloneMap& map) override;
    void OnEnable() override;

private:
    Platform::Routine PlayAfterDelay();
};

// Sounds while held: plays on press, fades out on release.
class UIPlaySoundOnPress : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIPlaySoundOnPress)
    UIPlaySoundOnPress() = default;
    UIPlaySoundOnPress(const UIPlaySoundOnPress&) = default;

    Platform::Ref<Platform::AudioSource> _audioSource; // the object's own when unset
    float _volume = 1.0f;
    float _pitch = 1.0f;
    float stopDuration = 0.25f;

    bool IsFading() const { return m_fade.IsRunning(); }

    void RemapReferences(const Platform::CloneMap& map) override;
    void OnCreate() override;
    void OnPress(bool pressed) override;

private:
    Platform::Routine FadeOut(float duration);
    Platform::RoutineHandle m_fade;
};

// Plays one of its sources by index (from animation events "PlaySound").
class UISoundTrigger : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UISoundTrigger)
    UISoundTrigger() = default;
    UISoundTrigger(const UISoundTrigger&) = default;

    std::vector<Platform::Ref<Platform::AudioSource>> audioSources;

    void PlaySound(int index);

    void RemapReferences(const Platform::CloneMap& map) override;
    bool OnMessage(std::string_view name, std::string_view argument) override;
};

// Makes one source per clip under a child "_SoundHelper" and plays them by index from animation
// events "PlaySound".
class AnimationPlaySoundHelper : public Platform::Component {
public:
    PLATFORM_CLONEABLE(AnimationPlaySoundHelper)
    AnimationPlaySoundHelper() = default;
    AnimationPlaySoundHelper(const AnimationPlaySoundHelper&) = default;

    std::vector<std::shared_ptr<Platform::AudioClip>> audioClips;
    std::vector<Platform::Ref<Platform::AudioSource>> audioSources; // made at creation
    Platform::Ref<Platform::AudioSource> audioSourceTemplate;       // copied for each clip when set

    void PlaySound(int soundIndex);

    void RemapReferences(const Platform::CloneMap& map) override;
    void OnCreate() override;
    bool OnMessage(std::string_view name, std::string_view argument) override;
};
