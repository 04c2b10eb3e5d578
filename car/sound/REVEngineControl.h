#pragma once

#include "car/parts/CarSetup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <string>

namespace Platform {
class EngineSoundPlayer;
}
namespace Ruvex {
class Car;
}

// Drives the car's synthesised engine sound: makes the engine-sound player, loads the engine
// model "Engine/<name>.mod" into it, and each frame feeds it the kit car's throttle, gear,
// rpm and speed, fades it in, lowers it with the distance to the main camera and the camera's
// own factor, and bends its pitch with the time scale and the boosts.
class REVEngineControl : public Platform::Component, public CarSetupPart {
public:
    PLATFORM_CLONEABLE(REVEngineControl)
    REVEngineControl() = default;
    REVEngineControl(const REVEngineControl& other);

    Platform::Ref<Ruvex::Car> m_car;
    Platform::Ref<Platform::EngineSoundPlayer> revEnginePlayer;
    std::string engineModelName = "Muscle_V8";
    float volume = 1.0f;
    float carEngineVolumeMultiplier = 1.0f;
    float volumeFalloffFactor = 1.0f;
    float distance = 0.0f;
    float rpmMultiplier = 1.0f;
    float pitchMultiplier = 1.0f;
    bool enginePaused = false;
    bool testEngine = false;
    float throttle = 0.0f;
    float rpm = 0.0f;
    int gear = 0;
    float pitch = 1.0f;
    float velocity = 0.0f;
    float fadeOnDuration = 1.0f;
    float fadeVolume = 0.0f;
    float boostPitchMultiplier = 1.0f;
    float boostVolumeMultiplier = 1.0f;

    const std::string& EngineModelName() const { return engineModelName; }
    // A new name replaces the player with one of that model; the same name does nothing.
    void EngineModelName(const std::string& name);
    float Volume() const { return volume; }
    void Volume(float value);
    float PitchMultiplier() const { return pitchMultiplier; }
    void PitchMultiplier(float value);
    bool AudioSourceUpdated() const { return m_audioSourceUpdated; }

    void SetCar(Ruvex::Car* car) { m_car = car; }
    // Reads "Engine/<name>.mod" into the player; false (with a log line) when it is missing.
    bool LoadEngine(const std::string& enginName);
    void PauseEngine();
    void StartEngine();
    // The volume factor m × fade × volume / fall-off at the current distance; the distance
    // counts as at least 1 m, so a camera at or inside the car never divides by zero or less.
    float V(float m) const;
    // True while a model load is replacing the player.
    bool IsLoading() const { return m_loading.IsRunning(); }

    CarSetupRole SetupRole() const override { return CarSetupRole::Sound; }
    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void StartLoad();
    Platform::Routine LoadEngineModel();
    void RouteAudioSources();

    bool m_audioSourceUpdated = false;
    Platform::RoutineHandle m_loading;
};
