#include "platform/audio/EngineSoundPlayer.h"

#include "platform/engine/Log.h"
#include "platform/math/Scalar.h"

#include <cmath>

namespace Platform {

bool EngineSoundPlayer::LoadModel(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.empty()) {
        Log::Warning("[EngineSound] Empty engine model; keeping the one loaded");
        return false;
    }
    m_model = bytes;
    return true;
}

void EngineSoundPlayer::SetThrottle(float throttle) { m_throttle = Clamp(throttle, -1.0f, 1.0f); }
void EngineSoundPlayer::SetRpm(float normalisedRpm) { m_rpm = Clamp01(normalisedRpm); }
void EngineSoundPlayer::SetVolume(float volume) { m_volume = volume < 0.0f ? 0.0f : volume; }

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
    return m_volume * (0.6f + 0.4f * std::fabs(m_throttle));
}

} // namespace Platform
