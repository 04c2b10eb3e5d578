#pragma once

#include "catalogue/PlayerManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Color.h"
#include "platform/math/Vec3.h"

#include <memory>
#include <vector>

namespace Platform {
class AudioSource;
class ParticleSystem;
class SceneObject;
}
namespace Ruvex {
class RUVEXCar;
}
class EngineSmokeSource;
class REVEngineControl;

enum class EngineState : int { Running = 0, Blown = 1, BlownGarage = 2 };

// The engine's state on a car and the blow-out it plays: it either burns for a while and then
// dies, or dies at once pouring smoke; then the bang, the shudder, the crowd's cheer, the car
// brought to a stop and the race ending three seconds later.
class EngineBlowoutManager : public Platform::Component, public IPlayerComponent {
public:
    PLATFORM_CLONEABLE(EngineBlowoutManager)
    EngineBlowoutManager() = default;
    EngineBlowoutManager(const EngineBlowoutManager&) = default;

    bool enable = false;
    bool debug = false;
    Platform::Ref<Ruvex::RUVEXCar> car;
    Platform::Ref<REVEngineControl> engineSound; // found on the car at the first frame when not set
    std::vector<Platform::Ref<Platform::SceneObject>> flames;
    std::vector<Platform::Ref<Platform::SceneObject>> engineFlames;
    float engineBurnTimeMin = 5.0f, engineBurnTimeMax = 10.0f;
    bool emitEngineSmoke = false;
    EngineState engineState = EngineState::Running;
    Platform::Ref<Platform::ParticleSystem> smokeParticleSystem;
    float smokeMinSize = 2.0f, smokeMaxSize = 5.0f;
    float smokeMinLifeTime = 10.0f, smokeMaxLifetime = 15.0f;
    Platform::Ref<Platform::AudioSource> engineBlowoutAudioSource, engineFireAudioSource;
    float engineBlowoutVolume = 1.0f, engineFireVolume = 1.0f;
    std::vector<Platform::Ref<EngineSmokeSource>> smokeSources;
    int emissionCount = 0;
    Platform::Vec3 emissionPositionBuffer;
    float sizeBuffer = 0.0f;
    int playerID = 0;

    std::shared_ptr<PlayerManager::Player> myPlayer() const;
    PlayerRole PlayerComponentRole() const override { return PlayerRole::EngineBlowoutManager; }
    void SetPlayerID(int id) override { playerID = id; }

    void SetEngineState(EngineState newEngineState);
    void AddSmokeSource(EngineSmokeSource* source);
    // Emits the smoke due this frame from every source.
    void EmitEngineSmoke(float deltaTime);

    void OnStart() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine Blowout();
    Platform::Routine Shudder();
    void ShowFlames();
    void EngineSound(bool running);
    Ruvex::RUVEXCar* Car();
};

// A point on the car where engine smoke comes out, registered with the car's blow-out manager.
class EngineSmokeSource : public Platform::Component {
public:
    PLATFORM_CLONEABLE(EngineSmokeSource)
    EngineSmokeSource() = default;
    EngineSmokeSource(const EngineSmokeSource&) = default;

    Platform::Vec3 sourceSize;
    float emissionRate = 10.0f;
    float speed = 1.0f;
    float randomness = 0.0f;
    float emissionRateOld = 0.0f;
    float emissionDeltaTime = 0.0f;
    float fadeInTime = 5.0f;
    float emissionInterval = 0.0f;
    Platform::Vec3 direction;
    Platform::Color smokeColor = Platform::Color::White();
    bool emissionStarted = false;

    bool EmissionStarted() const { return emissionStarted; }
    // Turning it on fades the smoke's alpha in from 0.
    void EmissionStarted(bool value);
    Platform::Vec3 sourcePosition() const;

    void OnStart() override;
    void OnUpdate() override;

private:
    Platform::Routine FadeIn();
};
