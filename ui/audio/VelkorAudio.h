#pragma once

#include "core/services/IService.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform {
class AudioClip;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
class SceneObject;
}

// The front of the game's mixer: each frame it writes the player's UI, music and effects volumes
// (from the profile) and the master volume of the mute fades into the mixer in dB, bends the
// pitch of music and effects with the race's time scale, routes sources to the groups and plays
// UI sounds. One instance per engine for the whole run, registered as the service "VelkorAudio";
// a second copy destroys its own object.
class VelkorAudio : public Platform::Component, public Vumo::Services::IService {
public:
    PLATFORM_CLONEABLE(VelkorAudio)
    VelkorAudio() = default;
    VelkorAudio(const VelkorAudio& other);

    enum class Category : int32_t { UI = 0, Music = 1, SFX = 2 };

    static constexpr const char* kDefaultMixerPath = "Sound/VelkorMixer";

    std::shared_ptr<Platform::AudioMixer> VelkorMixer; // the game's mixer asset when unset
    bool DebugMode = false;
    float OverrideSFXVol = 1.0f, OverrideMusicVol = 1.0f, OverrideUIVol = 1.0f; // editor only
    float TimescaleVol = 0.0f;
    bool isMuted = false;

    // The registered service; none before one is created or after it is gone.
    static VelkorAudio* Get();
    std::string GetServiceID() const override { return "VelkorAudio"; }
    void ExternalMessage(const std::string&) override {}
    void DoUpdate() override {}

    Platform::AudioMixerGroup* UIMixerGroup() const { return _UIMixerGroup; }
    Platform::AudioMixerGroup* MusicMixerGroup() const { return _MusicMixerGroup; }
    Platform::AudioMixerGroup* SFXMixerGroup() const { return _SFXMixerGroup; }
    Platform::AudioMixerGroup* MasterMixerGroup() const { return _MasterMixerGroup; }

    void SetOutputMixerGroup(Platform::AudioSource& src, Category category) const;
    // 1 without a loaded profile.
    float GetVolume(Category category) const;
    // Clamped to 0..1 into the profile; the settings screens call it.
    void SetVolume(Category category, float desired);
    void ResetVolumeSettings();

    static float VolumeToDB(float volume);
    static float DBToVolume(float dB);

    // Requests are counted: the master fades out on the first and back in when the last ends.
    void Mute(float duration);
    void Unmute(float duration);
    bool IsMuting() const { return _muteRequests > 0; }
    float MasterVolumeOverride() const { return _masterVolumeOverride; }

    // Silences and restores the in-race branch (music and effects) for the pause screen.
    void MuteIngameAndMusic();
    void UnmuteIngameAndMusic();
    float GetTimescalePitchShift() const;

    void PlayUIAudio(const std::shared_ptr<Platform::AudioClip>& clip, float volume = 1.0f);
    Platform::AudioSource* UISource() const { return _UISrc.Get(); }
    // A new positional source "[Dynamic Audio Src]"; the caller routes it and owns its object.
    static Platform::AudioSource* CreateAudioSourceAt(const Platform::Vec3& position);

    // The game's mixer asset, read once for the run.
    static std::shared_ptr<Platform::AudioMixer> DefaultMixer();

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    float SetMixerVolume(const char* parameter, float volume);

    Platform::AudioMixerGroup* _UIMixerGroup = nullptr;
    Platform::AudioMixerGroup* _MusicMixerGroup = nullptr;
    Platform::AudioMixerGroup* _SFXMixerGroup = nullptr;
    Platform::AudioMixerGroup* _MasterMixerGroup = nullptr;
    int _muteRequests = 0;
    float _currentMuteUnmuteTime = 0.0f;
    float _timeSpentLerpingListenerVolume = 0.0f;
    Platform::Ref<Platform::AudioSource> _UISrc;
    float _masterVolumeOverride = 1.0f;

};
