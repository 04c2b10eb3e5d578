/*
 * Parses an engine model from JSON and turns it into sound one sample at a time. SetInputs stores
 * only targets; Render moves the smoothed values towards them, advances the firing phase, and sums
 * harmonics, rumble, filtered noise and turbo whine into the buffer. Phases, filter state and
 * noise seed carry over between Render calls, so consecutive blocks join without a break. SetModel
 * leaves that state alone, and Reset clears it.
 */
#include "platform/audio/EngineSynth.h"

#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Inputs cover 1 − 1/e of the way to their target in this many seconds.
constexpr float kGlideSeconds = 0.012f;

// A missing, non-numeric or non-finite value gives the fallback as it is, while a finite number
// outside lo..hi is pulled to the nearer bound.
float Number(const nlohmann::json& j, const char* key, float fallback, float lo, float hi)
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    float v = it->get<float>();
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

} // namespace

std::optional<EngineModel> EngineModel::Parse(std::span<const std::uint8_t> bytes)
{
    nlohmann::json j = JsonText::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("[EngineSynth] The engine model is not a JSON object");
        return std::nullopt;
    }
    EngineModel m;
    if (auto it = j.find("name"); it != j.end() && it->is_string()) m.name = it->get<std::string>();
    // The fraction is cut off after clamping, so 5.9 gives 5 cylinders and 0.5 gives 1.
    m.cylinders = static_cast<int>(Number(j, "cylinders", 4.0f, 1.0f, 16.0f));
    m.idleRpm = Number(j, "idleRpm", m.idleRpm, 100.0f, 5000.0f);
    // Idle speed must be read first, since it sets the lower bound here. An idleRpm of 3000 with a
    // limiterRpm of 2000 gives a limiter of 3100, so the rpm range never collapses or reverses.
    m.limiterRpm = Number(j, "limiterRpm", m.limiterRpm, m.idleRpm + 100.0f, 25000.0f);
    if (auto it = j.find("harmonics"); it != j.end() && it->is_array() && !it->empty()) {
        m.harmonics.clear();
        for (const auto& h : *it) {
            if (m.harmonics.size() == 16) break;
            float v = h.is_number() ? h.get<float>() : 0.0f;
            // An unusable entry becomes a level of 0 rather than being skipped, so later entries
            // keep their harmonic number: [1, "x", 0.5] still puts 0.5 on the third harmonic.
            m.harmonics.push_back(std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f);
        }
    }
    m.rumble = Number(j, "rumble", m.rumble, 0.0f, 0.9f);
    m.noiseIdle = Number(j, "noiseIdle", m.noiseIdle, 0.0f, 1.0f);
    m.noiseLoad = Number(j, "noiseLoad", m.noiseLoad, 0.0f, 1.0f);
    m.noiseCorner = Number(j, "noiseCorner", m.noiseCorner, 50.0f, 16000.0f);
    m.turbo = Number(j, "turbo", m.turbo, 0.0f, 1.0f);
    m.turboHzIdle = Number(j, "turboHzIdle", m.turboHzIdle, 100.0f, 16000.0f);
    m.turboHzMax = Number(j, "turboHzMax", m.turboHzMax, 100.0f, 16000.0f);
    return m;
}

EngineSynth::EngineSynth(EngineModel model) { SetModel(model); }

void EngineSynth::SetModel(const EngineModel& model)
{
    m_model = model;
    if (m_model.harmonics.empty()) m_model.harmonics.push_back(1.0f);
    // Keep the loudest mix of harmonics, rumble and noise inside -1..1 at gain 1.
    float sum = m_model.rumble + std::max(m_model.noiseIdle, m_model.noiseLoad) + m_model.turbo * 0.3f;
    for (float h : m_model.harmonics) sum += h;
    // The default model sums to 1.82 for harmonics plus 0.3 for noise, giving 0.9 / 2.12, about
    // 0.42. A model with every level at 0 takes 1 and avoids dividing by zero.
    m_normaliser = sum > 0.0f ? 0.9f / sum : 1.0f;
}

void EngineSynth::SetInputs(float rpm01, float throttle, float boost, float gain, float pitch)
{
    auto finite = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    m_rpm.target = std::clamp(finite(rpm01, 0.0f), 0.0f, 1.0f);
    m_throttle.target = std::clamp(finite(throttle, 0.0f), -1.0f, 1.0f);
    m_boost.target = std::clamp(finite(boost, 0.0f), 0.0f, 1.0f);
    m_gain.target = std::max(0.0f, finite(gain, 0.0f));
    m_pitch.target = std::clamp(finite(pitch, 1.0f), 0.0f, 8.0f);
    // The first inputs after construction or Reset take effect at once; later ones glide.
    if (!m_primed) {
        for (Smoothed* s : {&m_rpm, &m_throttle, &m_boost, &m_gain, &m_pitch}) s->value = s->target;
        m_primed = true;
    }
}

float EngineSynth::CurrentRpm() const
{
    // Uses the targets, so the answer changes as soon as SetInputs returns, ahead of what Render
    // is playing. The default model at rpm 0.5 and pitch 1 gives 800 + 0.5 × 6200 = 3900.
    return (m_model.idleRpm + m_rpm.target * (m_model.limiterRpm - m_model.idleRpm)) * m_pitch.target;
}

void EngineSynth::Reset()
{
    m_phase = m_turboPhase = 0.0;
    m_noiseState = 0.0f;
    m_noiseSeed = 0x9E3779B9u;
    m_primed = false;
    for (Smoothed* s : {&m_rpm, &m_throttle, &m_boost, &m_gain, &m_pitch}) s->value = s->target;
}

void EngineSynth::Render(std::span<float> out, int sampleRate)
{
    if (sampleRate <= 0 || out.empty()) return;
    const float rate = static_cast<float>(sampleRate);
    // Share of the remaining distance covered per sample. Deriving it from the sample rate keeps
    // the glide time equal at every rate: at 48000 Hz it is 1 - exp(-1 / 576), about 0.0017.
    const float glide = 1.0f - std::exp(-1.0f / (kGlideSeconds * rate));
    const float lowpass = 1.0f - std::exp(-static_cast<float>(kTwoPi) * m_model.noiseCorner / rate);
    const float nyquist = 0.5f * rate;
    const std::size_t harmonicCount = m_model.harmonics.size();
    for (float& sample : out) {
        for (Smoothed* s : {&m_rpm, &m_throttle, &m_boost, &m_gain, &m_pitch}) s->value += (s->target - s->value) * glide;
        float rpm = m_model.idleRpm + m_rpm.value * (m_model.limiterRpm - m_model.idleRpm);
        float firing = m_model.FiringHz(rpm) * m_pitch.value;
        m_phase += firing / rate;
        // One subtraction is enough as long as the phase advances by less than 2 per sample.
        if (m_phase >= 2.0) m_phase -= 2.0;
        double cycle = kTwoPi * m_phase;
        // Harmonic k + 1 by the angle-sum recurrence from the fundamental: two calls a sample.
        const double s1 = std::sin(cycle), c1 = std::cos(cycle);
        double sk = s1, ck = c1;
        float tone = 0.0f;
        for (std::size_t k = 0; k < harmonicCount; ++k) {
            float hz = firing * static_cast<float>(k + 1);
            // A harmonic at or above half the sample rate would fold back as a false lower tone.
            // Frequencies rise with k, so the rest can be dropped too: firing at 9000 Hz and
            // sampling at 48000 Hz keeps 9000 and 18000 but not 27000.
            if (hz >= nyquist) break;
            tone += m_model.harmonics[k] * static_cast<float>(sk);
            // The new sine waits in next because the cosine update still needs the old one.
            double next = sk * c1 + ck * s1;
            ck = ck * c1 - sk * s1;
            sk = next;
        }
        if (m_model.rumble > 0.0f) tone += m_model.rumble * static_cast<float>(std::sin(cycle * 0.5));
        // Combustion noise, pulsing with each firing and rising with load.
        m_noiseSeed = m_noiseSeed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly and map to -1 up to just under 1.
        float white = static_cast<float>(m_noiseSeed >> 8) * (2.0f / 16777216.0f) - 1.0f;
        m_noiseState += (white - m_noiseState) * lowpass;
        float load = std::max(0.0f, m_throttle.value);
        float pulse = 0.6f + 0.4f * static_cast<float>(c1);
        float noise = (m_model.noiseIdle + (m_model.noiseLoad - m_model.noiseIdle) * load) * pulse * m_noiseState * 2.0f;
        // Lifting off: the tone thins out (less of the upper harmonics' energy is driven).
        float drive = m_throttle.value < 0.0f ? 0.75f : 0.85f + 0.15f * load;
        float whine = 0.0f;
        // The turbo phase advances only while the whine sounds, so it resumes where it stopped.
        if (m_model.turbo > 0.0f && m_boost.value > 0.001f) {
            float hz = (m_model.turboHzIdle + (m_model.turboHzMax - m_model.turboHzIdle) * m_rpm.value) * m_pitch.value;
            if (hz < nyquist) {
                m_turboPhase += hz / rate;
                if (m_turboPhase >= 1.0) m_turboPhase -= 1.0;
                whine = 0.3f * m_model.turbo * m_boost.value * static_cast<float>(std::sin(kTwoPi * m_turboPhase));
            }
        }
        // Adds to what the buffer holds, so several engines can mix into one buffer that the
        // caller has initialised.
        sample += (tone * drive + noise + whine) * m_normaliser * m_gain.value;
    }
}

} // namespace Platform
