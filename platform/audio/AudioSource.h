#pragma once

#include "platform/engine/Component.h"

#include <memory>
#include <vector>

namespace Platform {

class AudioClip;
class AudioMixerGroup;

enum class AudioVelocityUpdateMode { Auto, Fixed, Dynamic };

// A sound player on an object. Playback time advances with unscaled frame time × pitch × the
// pitch of its mixer group; a clip that does not loop ends by itself after its length.
class AudioSource : public Component {
public:
    PLATFORM_CLONEABLE(AudioSource)
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true; // play when created (or first enabled)
    int priority = 128;      // 0 most important .. 256
    float spatialBlend = 0.0f; // 0 = 2D, 1 = fully positional
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float dopplerLevel = 1.0f;
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    AudioVelocityUpdateMode velocityUpdateMode = AudioVelocityUpdateMode::Auto;
    AudioMixerGroup* outputAudioMixerGroup = nullptr;

    void Play(float delaySeconds = 0.0f);
    // Overlaps the clip once at volume × volumeScale; the main clip is not touched.
    void PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1.0f);
    void Stop(); // also ends one-shots
    void Pause();
    void UnPause();

    // The main clip or a one-shot is sounding (a paused source is not playing).
    bool IsPlaying() const;
    bool IsPaused() const { return m_paused; }
    // The main clip is sounding (one-shots aside).
    bool IsClipPlaying() const { return m_playing && !m_paused; }
    float Time() const { return m_time; }
    void SetTime(float seconds);
    int ActiveOneShots() const { return static_cast<int>(m_shots.size()); }
    int PlayCount() const { return m_plays; }

    // What reaches the listener: volume × group gain × listener volume × distance rolloff
    // blended by the spatial blend; 0 while muted or not playing.
    float EffectiveVolume() const;
    // pitch × the group's pitch.
    float EffectivePitch() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // One step of playback.
    void Advance(float unscaledDeltaTime);

    struct Shot {
        std::shared_ptr<AudioClip> clip;
        float volume;
        float time;
    };
    const std::vector<Shot>& Shots() const { return m_shots; }
    // Like EffectiveVolume, for a source that may not be playing (the one-shots' level).
    float Gain() const;
    // The distance fall-off to the listener alone (1 without one), before the spatial blend.
    float Rolloff() const;

private:

    bool m_playing = false;
    bool m_paused = false;
    bool m_awoke = false;
    float m_time = 0.0f;
    float m_delay = 0.0f;
    int m_plays = 0;
    std::vector<Shot> m_shots;
};

} // namespace Platform
