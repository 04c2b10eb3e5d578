#pragma once

#include "car/parts/CarSetup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Random.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class AudioClip;
class AudioSource;
} // namespace Platform
namespace Ruvex {
class Car;
}

// The turbo's whine, rising with its pressure, and the blow-off valve when the pressure is let
// go after at least two seconds of boost.
class RUVEXTurboSound : public Platform::Component, public CarSetupPart {
public:
    PLATFORM_CLONEABLE(RUVEXTurboSound)
    RUVEXTurboSound() = default;
    RUVEXTurboSound(const RUVEXTurboSound& other);

    Platform::Ref<Ruvex::Car> m_car;
    float m_volume = 1.0f;
    Platform::Ref<Platform::AudioSource> m_audioTemplate;
    std::shared_ptr<Platform::AudioClip> m_turboClip, m_turboBlowClip;
    float m_blowOffPrev = 0.0f;
    Platform::Ref<Platform::AudioSource> m_turboSource, m_turboBlowSource;
    float blowOffTimer = 0.0f;

    void SetCar(Ruvex::Car* car) { m_car = car; }
    void SetSounds(std::shared_ptr<Platform::AudioClip> whine, std::shared_ptr<Platform::AudioClip> blowOff);

    CarSetupRole SetupRole() const override { return CarSetupRole::Sound; }
    void OnCreate() override;
    void OnEnable() override { CreateSources(); }
    void OnDisable() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void CreateSources();
};

// The starter motor on a named input button: holding it cranks until the engine runs; a press
// while it runs switches the engine off.
class RUVEXStarter : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RUVEXStarter)
    RUVEXStarter() = default;
    RUVEXStarter(const RUVEXStarter& other);

    Platform::Ref<Ruvex::Car> m_car;
    std::shared_ptr<Platform::AudioClip> m_starterClip, m_startStarterClip, m_shutdownStarterClip;
    Platform::Ref<Platform::AudioSource> m_audioTemplate;
    std::string m_buttonName;
    float m_starterTime = 0.0f;
    bool m_starterWork = true;
    Platform::Ref<Platform::AudioSource> m_starterSource, m_startStarterSource, m_shutdownStarterSource;

    // release: the button was let go (re-arms the cycle); else one held frame.
    void SetStarter(bool release);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Random exhaust pops when the throttle is lifted at high revs and the revs fall.
class EnginePopSound : public Platform::Component {
public:
    PLATFORM_CLONEABLE(EnginePopSound)
    EnginePopSound() = default;
    EnginePopSound(const EnginePopSound& other);

    Platform::Ref<Ruvex::Car> car;
    Platform::Ref<Platform::AudioSource> audioTemplate;
    std::vector<std::shared_ptr<Platform::AudioClip>> popClip;
    int lastPopSource = 0;
    std::vector<Platform::Ref<Platform::AudioSource>> audioSource;
    float accelOld = 0.0f;
    bool avoidSoundOverlap = false;
    float popProbability = 0.2f;
    float popMagnitudeMin = 0.2f;
    float popMagnitude = 0.0f;
    float popFuel = 0.0f;
    float fuelMinThreshold = 0.1f;
    float rpmNormalized = 0.0f;
    float rpmChangeRate = 3.0f;
    float rpmDelta = 0.0f;
    float rpmOld = 0.0f;
    float rpmDeltaThreshold = -50.0f;
    float volumeMin = 0.2f, volumeMax = 1.0f, volume = 1.0f;
    float pitchMin = 0.8f, pitchMax = 1.2f, popPitch = 1.0f;
    float popTimeMin = 0.1f, popTimeMax = 0.8f, popTimeRandomness = 0.4f;
    float popTime = 0.0f;
    float lastPopTime = 0.0f;
    int pops = 0; // pops played
    // Its own draws, so sounds never move the game's shared random sequence.
    Platform::Random m_random{5};

    void SetCar(Ruvex::Car* currentCar) { car = currentCar; }
    void PlayPopSound(float volume, float pitch);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
