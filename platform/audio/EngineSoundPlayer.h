#pragma once

#include "platform/audio/EngineSynth.h"
#include "platform/engine/Component.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

class AudioSource;

enum class EngineSoundState { Paused, Running };

// The engine-sound player on a car: loads an engine model (the bytes of an "Engine/<name>.mod"
// file, see EngineModel) and synthesises the sound from what it is fed each frame (throttle
// -1..1, gear, normalised engine speed 0..1, road speed in km/h, turbo boost 0..1, volume,
// pitch). It sounds through the audio source on its object (added when there is none), so the
// source's mixer group and mute apply.
class EngineSoundPlayer : public Component {
public:
    PLATFORM_CLONEABLE(EngineSoundPlayer)
    EngineSoundPlayer() = default;
    EngineSoundPlayer(const EngineSoundPlayer& other) = default;

    // False (model kept) for empty bytes. Bytes that are not a model we can read are kept
    // and the synthesiser falls back to its default engine, with a log line.
    bool LoadModel(const std::vector<std::uint8_t>& bytes);
    bool HasModel() const { return !m_model.empty(); }
    std::size_t ModelSize() const { return m_model.size(); }
    const EngineModel& Model() const { return m_synth.Model(); }

    void SetThrottle(float throttle);
    void SetGear(int gear) { m_gear = gear; }
    void SetRpm(float normalisedRpm);
    void SetVelocity(float kilometresPerHour) { m_velocity = kilometresPerHour; }
    void SetBoost(float boost);
    void SetVolume(float volume);
    void SetPitch(float pitch) { m_pitch = pitch < 0.0f ? 0.0f : pitch; }

    float Throttle() const { return m_throttle; }
    int Gear() const { return m_gear; }
    float Rpm() const { return m_rpm; }
    float Velocity() const { return m_velocity; }
    float Boost() const { return m_boost; }
    float Volume() const { return m_volume; }
    float Pitch() const { return m_pitch; }

    void PauseEngine() { m_state = EngineSoundState::Paused; }
    // Runs only with a model loaded.
    void StartEngine();
    EngineSoundState State() const { return m_state; }

    // pitch × (0.5 + 1.5 × rpm): idle plays at half speed, the limiter at twice.
    float OutputPitch() const;
    // volume × (0.6 + 0.4 × |throttle|) while running with a model, else 0.
    float OutputVolume() const;

    // Adds this engine's next `out.size()` mono samples, at `gain` on top of its own volume.
    // Silent (the synthesiser still keeps time) while paused or disabled.
    void Render(std::span<float> out, int sampleRate, float gain);
    AudioSource* Source() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::uint8_t> m_model;
    EngineSynth m_synth;
    float m_throttle = 0.0f;
    int m_gear = 0;
    float m_rpm = 0.0f;
    float m_velocity = 0.0f;
    float m_boost = 0.0f;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    EngineSoundState m_state = EngineSoundState::Paused;
};

} // namespace Platform
