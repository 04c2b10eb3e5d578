/*
 * Holds the inputs that game code sets on an engine sound and hands them to the synthesiser at
 * each Render. The setters only store values, with throttle, rpm, boost and volume made finite and
 * bounded first. Nothing sounds until a model has been loaded and StartEngine called, in that
 * order. Enabling lists the player in the component registry; disabling removes it and pauses the
 * engine.
 */
#include "platform/audio/EngineSoundPlayer.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Scalar.h"

#include <cmath>

namespace Platform {

bool EngineSoundPlayer::LoadModel(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.empty()) {
        Log::Warning("[EngineSound] Empty engine model; keeping the one loaded");
        return false;
    }
    // The bytes are stored before parsing, so HasModel is true and StartEngine works even when the
    // synthesiser falls back to its default engine.
    m_model = bytes;
    std::optional<EngineModel> model = EngineModel::Parse(bytes);
    if (!model) Log::Warning("[EngineSound] Unreadable engine model; playing the default engine");
    m_synth.SetModel(model ? *model : EngineModel{});
    m_synth.Reset();
    return true;
}

void EngineSoundPlayer::SetThrottle(float throttle) { m_throttle = std::isfinite(throttle) ? Clamp(throttle, -1.0f, 1.0f) : 0.0f; }
void EngineSoundPlayer::SetRpm(float normalisedRpm) { m_rpm = std::isfinite(normalisedRpm) ? Clamp01(normalisedRpm) : 0.0f; }
void EngineSoundPlayer::SetBoost(float boost) { m_boost = std::isfinite(boost) ? Clamp01(boost) : 0.0f; }
void EngineSoundPlayer::SetVolume(float volume) { m_volume = std::isfinite(volume) && volume > 0.0f ? volume : 0.0f; }

void EngineSoundPlayer::StartEngine()
{
    if (!HasModel()) {
        Log::Warning("[EngineSound] Cannot start without an engine model");
        return;
    }
    m_state = EngineSoundState::Running;
}

float EngineSoundPlayer::OutputPitch() const { return m_pitch * (0.5f + 1.5f * m_rpm); }

float EngineSoundPlayer::OutputVolume() const
{
    if (m_state != EngineSoundState::Running || !HasModel()) return 0.0f;
    // Coasting and braking count like accelerating: volume 1 at throttle -0.5 gives 0.6 + 0.2 =
    // 0.8.
    return m_volume * (0.6f + 0.4f * std::fabs(m_throttle));
}

void EngineSoundPlayer::Render(std::span<float> out, int sampleRate, float gain)
{
    bool sounding = IsActiveAndEnabled() && m_state == EngineSoundState::Running && HasModel();
    // Passes the plain pitch, not OutputPitch, because the synthesiser already derives its
    // frequencies from rpm. A gain of 0 lets a paused engine fade out instead of cutting off.
    m_synth.SetInputs(m_rpm, m_throttle, m_boost, sounding ? OutputVolume() * gain : 0.0f, m_pitch);
    m_synth.Render(out, sampleRate);
}

AudioSource* EngineSoundPlayer::Source() const { return Object().GetComponent<AudioSource>(); }

void EngineSoundPlayer::OnCreate()
{
    if (Object().GetComponent<AudioSource>()) return;
    AudioSource* source = Object().AddComponent<AudioSource>().get();
    source->playOnAwake = false;
}

void EngineSoundPlayer::OnEnable() { ComponentRegistry<EngineSoundPlayer>::Add(*this); }

void EngineSoundPlayer::OnDisable()
{
    ComponentRegistry<EngineSoundPlayer>::Remove(*this);
    // Enabling again does not resume the sound; StartEngine has to be called once more.
    PauseEngine();
}

} // namespace Platform
