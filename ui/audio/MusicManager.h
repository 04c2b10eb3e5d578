#pragma once

#include "platform/engine/PerEngineStatic.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class AudioClip;
class AudioSource;
}

struct CarMusicClip {
    std::string CarName;
    std::shared_ptr<Platform::AudioClip> MusicClip;
};

struct CarMusicSource {
    std::string CarName;
    Platform::Ref<Platform::AudioSource> MusicSource;
};

// Menu, event and per-car music with fades. Menu and event tracks rotate; the car track follows
// the car the garage shows. One instance for the whole run.
class MusicManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MusicManager)
    MusicManager() = default;
    MusicManager(const MusicManager& other);

    enum class MusicType : int32_t { MenuMusic = 0, EventMusic = 1, CarSpecificMusic = 2, Null = 3 };
    enum class MusicState : int32_t { Stopped = 0, Stopping = 1, Playing = 2, Paused = 3 };

    bool debug = false;
    float MusicBaseVolume = 0.2f;
    float fadeOutDuration = 1.0f;
    int musicPriority = 0;
    std::vector<std::shared_ptr<Platform::AudioClip>> menuMusicClips;
    std::vector<std::shared_ptr<Platform::AudioClip>> eventMusicClips;
    std::vector<CarMusicClip> carMusicClips;

    // Run time.
    std::vector<Platform::Ref<Platform::AudioSource>> menuMusicSources;
    std::vector<Platform::Ref<Platform::AudioSource>> eventMusicSources;
    int eventMusicIndex = 0;
    int menuMusicIndex = 0;
    std::string lastCarName;
    Platform::Ref<Platform::AudioSource> currentAudioSource;
    bool stoppingMusic = false;
    MusicState musicState = MusicState::Stopped;
    Platform::Ref<Platform::AudioSource> carAudioSource;
    std::map<std::string, std::shared_ptr<Platform::AudioClip>> carMusicClipDictionary;

    // The recorded manager, else the first in the loaded scenes.
    static MusicManager* Instance();

    void PlayMusic(MusicType type);
    // Resumes paused music.
    void PlayMusic();
    void StopMusic();
    void StopMusic(float fadeDuration);
    // Starts the track of the car now on display again.
    void StopCarMusic();
    void PauseMusic();
    // Waits for the frame rate to settle, then plays.
    void PlayMusicAfterFPSStabilisation(MusicType type);

    MusicType ActiveMusicType() const { return _activeMusicType; }
    MusicType TargetMusicType() const { return _targetMusicType; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    Platform::Routine FadeOut(float duration, MusicType next);
    Platform::Routine PlayWhenStable(MusicType type);
    Platform::AudioSource* AddMusicSource(const std::shared_ptr<Platform::AudioClip>& clip);
    void StartFade(float duration, MusicType next);

    MusicType _activeMusicType = MusicType::Null;
    MusicType _targetMusicType = MusicType::Null;
    Platform::RoutineHandle m_fade;

    static inline PerEngineStatic<struct MusicManagerInstanceTag, Platform::Ref<MusicManager>> s_instance;
};
