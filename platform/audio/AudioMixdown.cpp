/*
 * Sums clips, one-shots and engine sounds into one stereo buffer and limits the result.
 * RenderFrame turns the frame's time into a sample count and passes it to Render. Sources must
 * already have advanced for the frame, because their times are taken as the end of the stretch
 * being mixed.
 */
#include "platform/audio/AudioMixdown.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/EngineSoundPlayer.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

// Equal-power pan: -1 left .. 1 right; both sides 1 in the middle.
void PanGains(float pan, float& left, float& right)
{
    // Maps -1..1 to a quarter turn. The middle gives 0.7071 × 1.4142 = 1 on both sides, and hard
    // left gives about 1.414 and 0.
    float angle = (Clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
    left = std::cos(angle) * 1.41421356f;
    right = std::sin(angle) * 1.41421356f;
}

float PanOf(const AudioSource& source)
{
    AudioListener* listener = AudioListener::Active();
    if (!listener || source.spatialBlend <= 0.0f) return 0.0f;
    const Transform& ears = listener->GetTransform();
    Vec3 towards = source.GetTransform().Position() - ears.Position();
    float d = towards.Magnitude();
    // A source at the listener's own position has no direction, and dividing by d would fail, so
    // it stays centred.
    if (d < 1e-4f) return 0.0f;
    // The dot product with the listener's right axis is 1 for a source directly right, 0 straight
    // ahead and -1 directly left.
    return Vec3::Dot(ears.Right(), towards / d) * Clamp01(source.spatialBlend);
}

// Adds `frames` samples of a clip, ending at `endTime` seconds, stepping `step` seconds a sample.
void AddClip(const AudioClip& clip, bool looping, double endTime, double step, float left, float right, int frames, float* out)
{
    // Steps back from the end: 441 frames at 44100 Hz and pitch 1, ending at 0.5 s, start at 0.49
    // s. Just after a loop wraps the start is negative, and SampleAt reads the clip's tail.
    double t = endTime - step * frames;
    for (int i = 0; i < frames; ++i, t += step) {
        float v = clip.SampleAt(t, looping);
        out[2 * i] += v * left;
        out[2 * i + 1] += v * right;
    }
}

} // namespace

AudioMixdown::AudioMixdown(int sampleRate) : m_sampleRate(std::max(1000, sampleRate)) {}

int AudioMixdown::FramesFor(float seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0.0f) return 0;
    // The fraction is kept so that rounding does not add up to drift: 1/64 s at 44100 Hz is
    // 689.0625 frames, giving 689 now and carrying 0.0625.
    m_carry += static_cast<double>(seconds) * m_sampleRate;
    double whole = std::floor(m_carry);
    m_carry -= whole;
    return static_cast<int>(whole);
}

void AudioMixdown::Render(int frames, std::vector<float>& stereo)
{
    frames = std::max(0, frames);
    // Cleared before the pause check, so a paused frame still yields silence of the full length.
    stereo.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    if (frames == 0 || AudioListener::Paused()) return;
    const double secondsPerSample = 1.0 / m_sampleRate;
    for (AudioSource* source : ComponentRegistry<AudioSource>::Current()) {
        float gain = source->Gain();
        if (gain <= 0.0f) continue;
        // The absolute value matches AudioSource::Advance: a negative pitch plays forwards at that
        // speed.
        double step = secondsPerSample * std::fabs(source->EffectivePitch());
        float left, right;
        PanGains(PanOf(*source), left, right);
        if (source->IsClipPlaying() && source->clip && source->clip->HasData()) {
            AddClip(*source->clip, source->loop, source->Time(), step, left * gain, right * gain, frames, stereo.data());
        }
        // IsClipPlaying already covers pausing for the main clip; the one-shots need their own
        // check.
        if (source->IsPaused()) continue;
        for (const AudioSource::Shot& shot : source->Shots()) {
            if (!shot.clip || !shot.clip->HasData()) continue;
            // A one-shot sounds at the source's level times its own scale.
            float v = gain * shot.volume;
            AddClip(*shot.clip, false, shot.time, step, left * v, right * v, frames, stereo.data());
        }
    }
    m_mono.resize(static_cast<std::size_t>(frames));
    for (EngineSoundPlayer* player : ComponentRegistry<EngineSoundPlayer>::Current()) {
        // The gain is built here from listener, mute, group and distance, because Gain() would
        // also bring in the source's volume field.
        float gain = AudioListener::Volume();
        float left = 1.0f, right = 1.0f;
        // The engine sounds where its source is, as clips do: panned and fading with distance.
        if (AudioSource* source = player->Source()) {
            if (source->mute) gain = 0.0f;
            if (source->outputAudioMixerGroup) gain *= source->outputAudioMixerGroup->EffectiveGain();
            gain *= LerpUnclamped(1.0f, source->Rolloff(), Clamp01(source->spatialBlend));
            PanGains(PanOf(*source), left, right);
        }
        // The scratch buffer is shared, so it is cleared to keep one player's sound out of the
        // next.
        std::fill(m_mono.begin(), m_mono.end(), 0.0f);
        player->Render(m_mono, m_sampleRate, gain);
        for (int i = 0; i < frames; ++i) {
            stereo[2 * static_cast<std::size_t>(i)] += m_mono[static_cast<std::size_t>(i)] * left;
            stereo[2 * static_cast<std::size_t>(i) + 1] += m_mono[static_cast<std::size_t>(i)] * right;
        }
    }
    // Limiting comes last so that it acts on the full sum, not on single sounds.
    for (float& v : stereo) v = Limit(v);
}

float AudioMixdown::Limit(float x)
{
    // Untouched up to 0.8, then bent smoothly towards 1: a busy mix never wraps or clips hard.
    if (!std::isfinite(x)) return 0.0f;
    float a = std::fabs(x);
    if (a <= 0.8f) return x;
    // The curve leaves 0.8 with slope 1, so the join is smooth. An input of 1 gives 0.8 + 0.2 ×
    // tanh(1), about 0.952.
    float bent = 0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f);
    return x < 0.0f ? -bent : bent;
}

const std::vector<float>& AudioMixdown::RenderFrame(float unscaledDeltaTime)
{
    Render(FramesFor(unscaledDeltaTime), m_buffer);
    return m_buffer;
}

} // namespace Platform
