#pragma once

#include "platform/engine/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

enum class EngineSoundState { Paused, Running };

// Stands in for the engine-sound synthesiser: keeps the model bytes and the values it is fed
// (throttle -1..1, gear, normalised engine speed 0..1, road speed in km/h, volume, pitch) and
// derives the pitch and volume a synthesiser would play at, so tests can read them.
class EngineSoundPlayer : public Component {
public:
    PLATFORM_CLONEABLE(EngineSoundPlayer)
    EngineSoundPlayer() = default;
    EngineSoundPlayer(const EngineSoundPlayer& other) = default;

    // False (model kept) for empty bytes.
    bool LoadModel(const std::vector<std::uint8_t>& bytes);
    bool HasModel() const { return !m_model.empty(); }
    std::size_t ModelSize() const { return m_model.size(); }

    void SetThrottle(float throttle);
    void SetGear(int gear) { m_gear = gear; }
    void SetRpm(float normalisedRpm);
    void SetVelocity(float kilometresPerHour) { m_velocity = kilometresPerHour; }
    void SetVolume(float volume);
    void SetPitch(float pitch) { m_pitch = pitch < 0.0f ? 0.0f : pitch; }

    float Throttle() const { return m_throttle; }
    int Gear() const { return m_gear; }
    float Rpm() const { return m_rpm; }
    float Velocity() const { return m_velocity; }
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

    void OnDisable() override { PauseEngine(); }

private:
    std::vector<std::uint8_t> m_model;
    float m_throttle = 0.0f;
    int m_gear = 0;
    float m_rpm = 0.0f;
    float m_velocity = 0.0f;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    EngineSoundState m_state = EngineSoundState::Paused;
};

} // namespace Platform
