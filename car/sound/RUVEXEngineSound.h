#pragma once

#include "car/parts/CarSetup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <vector>

namespace Platform {
class AudioClip;
class AudioSource;
} // namespace Platform
namespace Ruvex {
class Car;
}

// Engine loops recorded at several rpm: the band the rpm falls in plays alone, pitched by
// rpm / recorded rpm; between two bands both play, cross-faded; each band blends its off-load
// and on-load recordings by the engine's load. Fades in over a second.
class RUVEXEngineSound : public Platform::Component, public CarSetupPart {
public:
    PLATFORM_CLONEABLE(RUVEXEngineSound)
    RUVEXEngineSound();
    RUVEXEngineSound(const RUVEXEngineSound& other);

    // One recorded band: limits, the rpm of the recording, its two clips (the same clip twice
    // for a band with one recording) and the sources made for them.
    struct RangeRPM {
        float minRPM = 0.0f, maxRPM = 0.0f, curRPM = 0.0f;
        std::shared_ptr<Platform::AudioClip> offloadClip, onloadClip;
        Platform::Ref<Platform::AudioSource> offloadSource, onloadSource;
    };

    Platform::Ref<Ruvex::Car> m_car;
    float m_coefRPM = 0.6f;
    float m_volume = 1.0f;
    Platform::Ref<Platform::AudioSource> m_audioTemplate;
    std::vector<RangeRPM> m_ranges;
    float m_fadeVolume = 0.0f;
    bool testMode = false;
    float testRpm = 0.0f, testLoad = 0.0f;
    bool engineBlown = false;

    float CoefRPM() const { return m_coefRPM; }
    void CoefRPM(float value) { m_coefRPM = value; }
    void SetCar(Ruvex::Car* car) { m_car = car; }
    const std::vector<RangeRPM>& GetEngineSoundRanges() const { return m_ranges; }
    void SetEngineSoundRanges(std::vector<RangeRPM> ranges);
    void SetNumberOfSoundSamples(int count);
    void SetSoundValues(int index, float min, float max, float cur, std::shared_ptr<Platform::AudioClip> lowPressure,
                        std::shared_ptr<Platform::AudioClip> highPressure);
    // Silences the loops for good (a blown engine).
    void StopEngine();

    CarSetupRole SetupRole() const override { return CarSetupRole::Sound; }
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void CreateSources();
    void ReleaseSources();
    void PlayBand(RangeRPM& band, float weight, float pitch, float load, float v, bool crossFade);
};
