/*
 * Feeds an engine sound player from the car on each update with throttle, gear, rpm, boost, speed,
 * volume and pitch. A routine creates the player, replacing any old one, and loads the named
 * model, so revEnginePlayer can be null for a while and is checked before use. The volume is
 * scaled by fadeVolume, which drops to 0 on a pause, a disable or a volume or pitch setting, and
 * climbs again while the player reports Running.
 */
#include "car/sound/REVEngineControl.h"

#include "car/control/CarLinks.h"
#include "car/sound/CarSoundSources.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/EngineSoundPlayer.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "ui/audio/VelkorAudio.h"
#include "vehicle/Car.h"

#include <algorithm>
#include <cmath>

// The player, the load routine and the fade are not copied, so a clone has to load a player of its
// own.
REVEngineControl::REVEngineControl(const REVEngineControl& other)
    : Component(other), m_car(other.m_car), engineModelName(other.engineModelName), volume(other.volume),
      volumeFalloffFactor(other.volumeFalloffFactor), rpmMultiplier(other.rpmMultiplier),
      pitchMultiplier(other.pitchMultiplier), testEngine(other.testEngine), throttle(other.throttle), rpm(other.rpm),
      gear(other.gear), pitch(other.pitch), velocity(other.velocity), fadeOnDuration(other.fadeOnDuration)
{
}

void REVEngineControl::RemapReferences(const Platform::CloneMap& map) { m_car = map.Remap(m_car); }

void REVEngineControl::EngineModelName(const std::string& name)
{
    // Setting the same name again must not restart the load, which would destroy the playing
    // engine.
    if (name == engineModelName) return;
    engineModelName = name;
    StartLoad();
}

void REVEngineControl::Volume(float value)
{
    volume = value;
    // The new level fades in from silence instead of jumping.
    fadeVolume = 0.0f;
}

void REVEngineControl::PitchMultiplier(float value)
{
    pitchMultiplier = value;
    fadeVolume = 0.0f;
}

void REVEngineControl::OnCreate()
{
    if (!m_car) m_car = GetComponent<Ruvex::Car>();
}

void REVEngineControl::OnDisable() { fadeVolume = 0.0f; }

bool REVEngineControl::LoadEngine(const std::string& enginName)
{
    std::string path = "Engine/" + enginName + ".mod";
    std::optional<std::vector<std::uint8_t>> bytes = Platform::Resources::LoadBytes(path);
    Platform::EngineSoundPlayer* player = revEnginePlayer.Get();
    if (!bytes || !player) {
        Platform::Log::Warning("[REVEngineControl] No engine model " + path);
        return false;
    }
    return player->LoadModel(*bytes);
}

void REVEngineControl::StartLoad()
{
    // A load already replacing the player ends here, so two never add a player each.
    if (m_loading.IsRunning()) StopRoutine(m_loading);
    m_loading = StartRoutine(LoadEngineModel());
}

Platform::Routine REVEngineControl::LoadEngineModel()
{
    if (Platform::EngineSoundPlayer* old = revEnginePlayer.Get()) {
        Platform::SceneObject::Destroy(old);
        revEnginePlayer = nullptr;
        // The reference is null during this frame, so OnUpdate returns early until the new player
        // is in place.
        co_await Platform::Wait::NextFrame();
    }
    auto player = Object().AddComponent<Platform::EngineSoundPlayer>();
    if (Platform::AudioSource* source = player->Source()) CarSoundSources::Place(*source);
    player->SetEnabled(Enabled());
    // Must come before LoadEngine, which reaches the player through this reference and would
    // otherwise give up.
    revEnginePlayer = player.get();
    LoadEngine(engineModelName);
    // Honours a pause made during the load, when PauseEngine had no player to stop and could only
    // set the flag.
    if (!enginePaused) player->StartEngine();
}

void REVEngineControl::PauseEngine()
{
    if (Platform::EngineSoundPlayer* player = revEnginePlayer.Get()) player->PauseEngine();
    fadeVolume = 0.0f;
    enginePaused = true;
}

void REVEngineControl::StartEngine()
{
    if (Platform::EngineSoundPlayer* player = revEnginePlayer.Get()) player->StartEngine();
    else if (!m_loading.IsRunning()) StartLoad();
    // If a load is waiting, clearing the flag is enough, as the routine starts the player when it
    // finishes.
    enginePaused = false;
}

float REVEngineControl::V(float m) const
{
    // Distances under 1 count as 1, where the falloff is 1. A volumeFalloffFactor of 0.1 at
    // distance 11 gives a falloff of 2, so half the level. The floor on the next line keeps the
    // divisor above zero even for a negative factor.
    float d = std::max(distance, 1.0f);
    float falloff = std::max(volumeFalloffFactor * (d - 1.0f) + 1.0f, 1e-3f);
    return m * fadeVolume * volume / falloff;
}

void REVEngineControl::RouteAudioSources()
{
    // Taken back below when the object has no AudioSource of its own yet, so OnUpdate tries again
    // on the next frame.
    m_audioSourceUpdated = true;
    VelkorAudio* audio = VelkorAudio::Get();
    for (Platform::AudioSource* source : Object().GetComponentsInChildren<Platform::AudioSource>(true))
        if (audio) audio->SetOutputMixerGroup(*source, VelkorAudio::Category::SFX);
    Platform::AudioSource* own = GetComponent<Platform::AudioSource>();
    if (!own) {
        Platform::Log::Info("[REVEngineControl] need to retry audio init");
        m_audioSourceUpdated = false;
        return;
    }
    own->bypassEffects = own->bypassListenerEffects = own->bypassReverbZones = false;
}

void REVEngineControl::OnUpdate()
{
    Platform::EngineSoundPlayer* player = revEnginePlayer.Get();
    if (!player) return;
    if (!m_audioSourceUpdated) RouteAudioSources();
    float dt = Platform::Time::DeltaTime();
    // fadeOnDuration works as a rate per second: a value of 2 reaches full volume in half a
    // second.
    if (!enginePaused && fadeVolume < 1.0f && player->State() == Platform::EngineSoundState::Running)
        fadeVolume = Platform::Clamp01(fadeVolume + fadeOnDuration * dt);
    float timeScale = Platform::Time::TimeScale();
    // Stopped time mutes the player and leaves its other inputs as last set. The return also keeps
    // a zero scale out of the pitch sum below.
    if (timeScale == 0.0f) {
        player->SetVolume(0.0f);
        return;
    }
    Platform::Camera* camera = Platform::Camera::Main();
    // Without a main camera the distance is measured from the world origin.
    Platform::Vec3 ears = camera ? camera->GetTransform().Position() : Platform::Vec3::Zero();
    distance = Platform::Vec3::Distance(ears, GetTransform().Position());
    // Test mode plays the component's own fields and needs no car. It sets no boost and leaves the
    // time scale out of the pitch.
    if (testEngine) {
        player->SetThrottle(throttle);
        player->SetGear(gear);
        player->SetRpm(rpm);
        player->SetVolume(V(boostVolumeMultiplier));
        player->SetVelocity(velocity);
        player->SetPitch(boostPitchMultiplier * pitchMultiplier * pitch);
        return;
    }
    Ruvex::Car* car = m_car.Get();
    if (!car) return;
    // One signed value carries both pedals, and the accelerator wins: no accelerator and a brake
    // of 0.5 give -0.5.
    player->SetThrottle(car->accelerate() != 0.0f ? car->accelerate() : -car->brake());
    carEngineVolumeMultiplier = CarLinks::engineVolumeMultiplier ? CarLinks::engineVolumeMultiplier(Object()) : 1.0f;
    player->SetGear(car->gear());
    float span = car->engineRevLimiter() - car->engineIdleRPM();
    // With idle at 1000 and the limiter at 7000, 4000 rpm gives 0.5. A span of zero or less gives
    // 0, and the clamp below holds revs outside the range to its ends.
    float normalised = span > 0.0f ? (car->rpm() - car->engineIdleRPM()) / span : 0.0f;
    player->SetRpm(Platform::Clamp01(normalised) * rpmMultiplier);
    float maxBoost = 0.0f, boost = 0.0f, blowOff = 0.0f;
    car->GetEngineTurboParams(maxBoost, boost, blowOff);
    // Sent as a share of the maximum; a car with no maximum boost gives 0 instead of a division by
    // zero.
    player->SetBoost(maxBoost > 0.0f ? boost / maxBoost : 0.0f);
    player->SetVolume(V(carEngineVolumeMultiplier));
    player->SetVelocity(car->speedKMH());
    VelkorAudio* audio = VelkorAudio::Get();
    // Without VelkorAudio the pitch drops as time departs from normal speed either way: scales of
    // 0.5 and 1.5 both give 0.5. A scale of 2 gives 0, which the floor below lifts to 0.1.
    float shift = audio ? audio->GetTimescalePitchShift() : 1.0f - std::fabs(1.0f - timeScale);
    player->SetPitch(boostPitchMultiplier * pitchMultiplier * std::max(shift, 0.1f) * pitch);
}
