#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// What an engine sounds like: the model file's contents. A four-stroke engine fires
// cylinders / 2 times per revolution, so its fundamental is rpm / 60 × cylinders / 2 Hz.
struct EngineModel {
    std::string name = "Default";
    int cylinders = 4;
    float idleRpm = 800.0f;
    float limiterRpm = 7000.0f;
    // Levels of the firing frequency's harmonics 1, 2, 3 ... (the first is the fundamental).
    std::vector<float> harmonics{1.0f, 0.45f, 0.25f, 0.12f};
    // Level of the half-order rumble (uneven firing: cross-plane V8s, boxers), below the fundamental.
    float rumble = 0.0f;
    // Combustion noise at no load and at full load, as a share of the harmonics' level.
    float noiseIdle = 0.05f;
    float noiseLoad = 0.3f;
    // Intake and exhaust resonance: the noise's low-pass corner in Hz.
    float noiseCorner = 1800.0f;
    // Turbo whine level at full boost (0: no turbo) and its frequency per normalised rpm.
    float turbo = 0.0f;
    float turboHzIdle = 2500.0f;
    float turboHzMax = 7500.0f;

    // A model file: JSON {"name", "cylinders" 1..16, "idleRpm", "limiterRpm", "harmonics"
    // [..., at most 16], "rumble", "noiseIdle", "noiseLoad", "noiseCorner", "turbo",
    // "turboHzIdle", "turboHzMax"}; values out of range are clamped, unknown keys ignored. None,
    // with a log line, when it is not a JSON object.
    static std::optional<EngineModel> Parse(std::span<const std::uint8_t> bytes);
    float FiringHz(float rpm) const { return rpm / 60.0f * static_cast<float>(cylinders) * 0.5f; }
};

// Renders an engine's sound from its inputs, sample by sample: the firing frequency's
// harmonics from rpm and cylinder count, combustion noise that grows with throttle, and a
// turbo whine. Inputs glide to their new values over a few milliseconds so changes never click.
// Deterministic: the noise comes from its own generator, seeded once.
class EngineSynth {
public:
    explicit EngineSynth(EngineModel model = {});

    const EngineModel& Model() const { return m_model; }
    void SetModel(const EngineModel& model);

    // Normalised engine speed 0..1 (idle .. limiter), throttle -1..1 (negative: braking, off
    // load), boost 0..1 (turbo pressure), gain, and a pitch factor on every frequency.
    void SetInputs(float rpm01, float throttle, float boost, float gain, float pitch);
    // Engine speed in rpm that the inputs stand for (pitch included).
    float CurrentRpm() const;

    // Adds `out.size()` mono samples at `sampleRate` to out.
    void Render(std::span<float> out, int sampleRate);
    // Back to silence and phase 0 (the inputs jump, no glide).
    void Reset();

private:
    struct Smoothed {
        float value = 0.0f, target = 0.0f;
    };
    EngineModel m_model;
    Smoothed m_rpm, m_throttle, m_boost, m_gain, m_pitch;
    bool m_primed = false;
    double m_phase = 0.0;     // firing cycles, wrapped to [0, 2) so the half order stays continuous
    double m_turboPhase = 0.0;
    float m_noiseState = 0.0f;
    std::uint32_t m_noiseSeed = 0x9E3779B9u;
    float m_normaliser = 1.0f;
};

} // namespace Platform
