/*
 * Keeps the playback clock of a main clip and its overlapping one-shots, and works out their
 * level. OnUpdate advances the clocks by unscaled time; the mixdown then reads the times, the
 * shots and Gain. The main clip and the shots share the pause flag and pitch, but each shot keeps
 * its own time and ends by itself.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Scalar.h"

#include <cmath>

namespace Platform {

// Copies the settings only. The clone starts idle with no shots or play count, and can still play
// on its first enable.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), volume(other.volume), pitch(other.pitch), loop(other.loop),
      mute(other.mute), playOnAwake(other.playOnAwake), priority(other.priority),
      spatialBlend(other.spatialBlend), minDistance(other.minDistance), maxDistance(other.maxDistance),
      dopplerLevel(other.dopplerLevel), bypassEffects(other.bypassEffects),
      bypassListenerEffects(other.bypassListenerEffects), bypassReverbZones(other.bypassReverbZones),
      velocityUpdateMode(other.velocityUpdateMode), outputAudioMixerGroup(other.outputAudioMixerGroup)
{
}

void AudioSource::Play(float delaySeconds)
{
    // Without a clip this ends the current playback and is not counted. Running one-shots are
    // kept, and resume if they were paused.
    m_playing = clip != nullptr;
    m_paused = false;
    m_time = 0.0f;
    m_delay = std::max(0.0f, delaySeconds);
    if (m_playing) ++m_plays;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale)
{
    // Advance and the mixdown read the clip of each shot, so an empty one is not stored.
    if (!shot) return;
    m_shots.push_back({std::move(shot), volumeScale, 0.0f});
    ++m_plays;
}

void AudioSource::Stop()
{
    m_playing = false;
    m_paused = false;
    m_time = 0.0f;
    m_shots.clear();
}

void AudioSource::Pause()
{
    // An idle source ignores the call; otherwise the flag would hold back a later one-shot, since
    // PlayOneShot does not clear it.
    if (m_playing || !m_shots.empty()) m_paused = true;
}

void AudioSource::UnPause() { m_paused = false; }

bool AudioSource::IsPlaying() const { return !m_paused && (m_playing || !m_shots.empty()); }

void AudioSource::SetTime(float seconds)
{
    // Without a clip the only valid time is 0.
    float length = clip ? clip->Length() : 0.0f;
    m_time = Clamp(seconds, 0.0f, length);
}

float AudioSource::EffectivePitch() const
{
    return pitch * (outputAudioMixerGroup ? outputAudioMixerGroup->EffectivePitch() : 1.0f);
}

float AudioSource::Rolloff() const
{
    AudioListener* listener = AudioListener::Active();
    if (!listener) return 1.0f;
    float d = Vec3::Distance(GetTransform().Position(), listener->GetTransform().Position());
    if (d <= minDistance) return 1.0f;
    if (d >= maxDistance) return 0.0f;
    // Inverse-distance fall-off, faded to silence at the maximum distance.
    float inverse = minDistance / d;
    // With distances 1 and 11, a source 6 away gets 1/6 × 0.5, about 0.083.
    float fade = 1.0f - (d - minDistance) / std::max(maxDistance - minDistance, 1e-6f);
    return inverse * fade;
}

float AudioSource::EffectiveVolume() const
{
    if (!IsPlaying()) return 0.0f;
    return Gain();
}

float AudioSource::Gain() const
{
    if (mute) return 0.0f;
    float gain = volume * AudioListener::Volume();
    if (outputAudioMixerGroup) gain *= outputAudioMixerGroup->EffectiveGain();
    // The blend moves from no fall-off to the full one: rolloff 0.2 at blend 0.5 gives 0.6.
    return gain * LerpUnclamped(1.0f, Rolloff(), Clamp01(spatialBlend));
}

void AudioSource::OnEnable()
{
    ComponentRegistry<AudioSource>::Add(*this);
    // Only the first enable can start the clip; enabling again later does not replay it.
    if (!m_awoke) {
        m_awoke = true;
        if (playOnAwake && clip) Play();
    }
}

void AudioSource::OnDisable()
{
    ComponentRegistry<AudioSource>::Remove(*this);
    m_playing = false;
    m_shots.clear();
}

void AudioSource::OnUpdate() { Advance(Time::UnscaledDeltaTime()); }

void AudioSource::Advance(float unscaledDeltaTime)
{
    if (m_paused || AudioListener::Paused()) return;
    float rate = std::fabs(EffectivePitch());
    float step = unscaledDeltaTime * rate;
    if (m_playing) {
        if (m_delay > 0.0f) {
            // The delay runs in real seconds, untouched by pitch. With 0.01 s left in a 0.016 s
            // frame, the clip advances by the remaining 0.006 s × rate.
            float used = std::min(m_delay, unscaledDeltaTime);
            m_delay -= used;
            step = (unscaledDeltaTime - used) * rate;
        }
        float length = clip ? clip->Length() : 0.0f;
        m_time += step;
        if (length <= 0.0f) {
            m_playing = false; // nothing to play
            m_time = 0.0f;
        } else if (m_time >= length) {
            // Keeps the overshoot so the loop stays in time: 1.2 s into a 1 s clip becomes 0.2 s,
            // even after several passes in one frame.
            if (loop) m_time = std::fmod(m_time, length);
            else {
                m_playing = false;
                m_time = 0.0f;
            }
        }
    }
    // Worked out afresh because step may have been shortened by the main clip's delay, which does
    // not apply to shots.
    float shotStep = unscaledDeltaTime * rate;
    for (Shot& s : m_shots) s.time += shotStep;
    std::erase_if(m_shots, [](const Shot& s) { return s.time >= s.clip->Length(); });
}

} // namespace Platform
