/*
 * Switches a car's engine between running, blown and blown in the garage, and plays the blow-out
 * as routines spread over frames. SetEngineState is the entry: Blown starts Blowout, which lights
 * flames or turns the smoke on, cuts the engine, starts Shudder and then stops the car. Smoke
 * sources register themselves with the manager found under their topmost parent, and OnUpdate lets
 * each emit by its own gathered time into the one particle system. A source's fade-in changes only
 * its colour's alpha, which the emitter reads for each new particle.
 */
#include "car/blowouts/EngineBlowoutManager.h"

#include "car/blowouts/BlowoutLinks.h"
#include "car/control/CarControl.h"
#include "car/parts/CarChassis.h"
#include "car/sound/REVEngineControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/render/ParticleSystem.h"
#include "profile/save/VelkorSaveSystem.h"
#include "vehicle/scene/RUVEXCar.h"

#include <algorithm>
#include <cmath>

using namespace Platform;

namespace {

float Now() { return static_cast<float>(Time::Time()); }

} // namespace

std::shared_ptr<PlayerManager::Player> EngineBlowoutManager::myPlayer() const
{
    return PlayerManager::GetPlayer(playerID, car ? &car.Get()->Object() : nullptr);
}

Ruvex::RUVEXCar* EngineBlowoutManager::Car()
{
    if (!car) car = Ref<Ruvex::RUVEXCar>(Object().GetComponentInParent<Ruvex::RUVEXCar>());
    return car.Get();
}

// A fresh copy still refers to the original car's objects, so each reference has to be mapped
// here; a new Ref member needs its own line.
void EngineBlowoutManager::RemapReferences(const CloneMap& map)
{
    car = map.Remap(car);
    engineSound = map.Remap(engineSound);
    for (auto& f : flames) f = map.Remap(f);
    for (auto& f : engineFlames) f = map.Remap(f);
    smokeParticleSystem = map.Remap(smokeParticleSystem);
    engineBlowoutAudioSource = map.Remap(engineBlowoutAudioSource);
    engineFireAudioSource = map.Remap(engineFireAudioSource);
    for (auto& s : smokeSources) s = map.Remap(s);
}

void EngineBlowoutManager::OnStart()
{
    if (!engineSound) engineSound = Ref<REVEngineControl>(GetComponent<REVEngineControl>());
    if (!engineSound)
        if (Ruvex::RUVEXCar* kit = Car()) engineSound = Ref<REVEngineControl>(kit->Object().GetComponentInChildren<REVEngineControl>(true));
    // Ready once it knows its car; a car without an engine sound still blows, silently.
    enable = Car() != nullptr;
}

void EngineBlowoutManager::EngineSound(bool running)
{
    if (REVEngineControl* sound = engineSound.Get()) {
        if (running) sound->StartEngine();
        else sound->PauseEngine();
    }
}

void EngineBlowoutManager::OnUpdate()
{
    if (enable && emitEngineSmoke) EmitEngineSmoke(Time::DeltaTime());
}

// The state is stored at once, while a Blown engine's chassis flag follows only inside Blowout,
// after any burning time.
void EngineBlowoutManager::SetEngineState(::EngineState newEngineState)
{
    engineState = newEngineState;
    Ruvex::RUVEXCar* kit = Car();
    CarChassis* chassis = kit ? kit->Object().GetComponentInChildren<CarChassis>(true) : nullptr;
    switch (newEngineState) {
    case ::EngineState::BlownGarage:
        Log::Warning("Engine Garage Blown State.", &Object());
        EngineSound(false);
        if (chassis) chassis->bIsEngineBlown = true;
        break;
    case ::EngineState::Blown:
        StartRoutine(Blowout());
        break;
    case ::EngineState::Running:
        EngineSound(true);
        if (chassis) chassis->bIsEngineBlown = false;
        // The flag only, so a later blow-out fades in again.
        for (auto& source : smokeSources)
            if (EngineSmokeSource* s = source.Get(); s && s->emissionStarted) s->emissionStarted = false;
        break;
    }
}

// Null and already listed sources are ignored, so repeated registration cannot double a source's
// smoke. Entries whose object has gone are dropped on each call.
void EngineBlowoutManager::AddSmokeSource(EngineSmokeSource* source)
{
    if (source && std::none_of(smokeSources.begin(), smokeSources.end(), [&](const auto& s) { return s.Get() == source; }))
        smokeSources.emplace_back(source);
    std::erase_if(smokeSources, [](const auto& s) { return !s; });
}

void EngineBlowoutManager::ShowFlames()
{
    for (auto& f : flames)
        if (SceneObject* o = f.Get()) o->SetActive(true);
    if (Object().GetComponentsInChildren<MeshFilter>(true).empty()) return;
    for (auto& f : engineFlames)
        if (SceneObject* o = f.Get()) o->SetActive(true);
}

Routine EngineBlowoutManager::Blowout()
{
    Random& random = Random::Engine();
    // Roughly half the blow-outs burn first: this branch waits between engineBurnTimeMin and
    // engineBurnTimeMax seconds before the bang, by default 5 to 10. The other branch goes on to
    // the bang without waiting.
    if (random.Value() > 0.5f) {
        ShowFlames();
        if (AudioSource* fire = engineFireAudioSource.Get()) {
            fire->volume = engineFireVolume;
            fire->Play();
        }
        co_await Wait::Seconds(random.Range(engineBurnTimeMin, engineBurnTimeMax));
    } else {
        emitEngineSmoke = true;
        for (auto& source : smokeSources)
            if (EngineSmokeSource* s = source.Get()) s->EmissionStarted(true);
    }
    if (AudioSource* bang = engineBlowoutAudioSource.Get()) {
        bang->volume = engineBlowoutVolume;
        bang->Play();
    }
    Ruvex::RUVEXCar* kit = Car();
    if (kit)
        if (auto* chassis = kit->Object().GetComponentInChildren<CarChassis>(true)) chassis->bIsEngineBlown = true;
    EngineSound(false);
    StartRoutine(Shudder());
    if (BlowoutLinks::addCrowdExcitement) BlowoutLinks::addCrowdExcitement(0.3f);
    auto player = myPlayer();
    CarControl* control = player ? player->Get<CarControl>(PlayerRole::CarControl) : nullptr;
    if (!control && kit) control = kit->Object().GetComponentInChildren<CarControl>(true);
    // A car a peer drives is theirs to stop: its blow-out neither ends this race nor saves here.
    const bool network = control && (control->controlState == ControlState::Network ||
                                      control->controlState == ControlState::NetworkAccelerateOnly ||
                                      control->controlState == ControlState::NetworkStopping);
    if (network) {
        control->controlState = ControlState::NetworkStopping;
        co_return;
    }
    if (control) control->controlState = ControlState::Stopping;
    if (BlowoutLinks::stopRaceTimer) BlowoutLinks::stopRaceTimer(3.0f);
    VelkorSaveSystem::QuickSafeSave();
}

Routine EngineBlowoutManager::Shudder()
{
    // Half a second of random torque, drawn anew each frame about x and z only, so the car rocks
    // without being twisted about y.
    const float finish = Now() + 0.5f;
    Random& random = Random::Engine();
    while (Now() < finish) {
        if (Ruvex::RUVEXCar* kit = Car())
            if (Rigidbody* body = kit->getRigidbody())
                body->AddTorque({random.Range(-4000.0f, 4000.0f), 0.0f, random.Range(-2000.0f, 2000.0f)}, ForceMode::Force);
        co_await Wait::NextFrame();
    }
}

void EngineBlowoutManager::EmitEngineSmoke(float deltaTime)
{
    ParticleSystem* system = smokeParticleSystem.Get();
    Ruvex::RUVEXCar* kit = Car();
    Random& random = Random::Engine();
    for (auto& ref : smokeSources) {
        EngineSmokeSource* source = ref.Get();
        if (!source) continue;
        source->emissionDeltaTime += deltaTime;
        // An interval of 0 stands for a rate of 0 or less; catching it here also keeps the
        // division and fmod below from a zero divisor.
        if (source->emissionInterval <= 0.0f || source->emissionDeltaTime <= source->emissionInterval) {
            emissionCount = 0;
            continue;
        }
        // Whole intervals become particles and the rest is carried over: 0.25 s at an interval of
        // 0.1 gives 2 particles and leaves 0.05 s. The count thus follows elapsed time, not the
        // frame rate.
        emissionCount = static_cast<int>(std::floor(source->emissionDeltaTime / source->emissionInterval));
        source->emissionDeltaTime = std::fmod(source->emissionDeltaTime, source->emissionInterval);
        for (int i = 0; i < emissionCount; ++i) {
            const Vec3 size = source->sourceSize;
            // Offsets are centred on the source, so a size of 2 spreads from -1 to 1; an axis of
            // size 0 stays flat and uses no random draw.
            auto spread = [&](float s) { return s != 0.0f ? random.Range(-s * 0.5f, s * 0.5f) : 0.0f; };
            Vec3 local{spread(size.x), spread(size.y), spread(size.z)};
            emissionPositionBuffer = source->GetTransform().TransformPoint(local);
            sizeBuffer = random.Range(smokeMinSize, smokeMaxSize);
            Vec3 d = source->direction.Magnitude() > 1e-5f ? source->direction.Normalized() : Vec3::Zero();
            Vec3 r = random.InsideUnitSphere();
            // Randomness blends from the set direction to a random point in the unit sphere: at 0
            // the smoke goes straight along d, at 1 d has no influence. The result is meant in the
            // car's space, hence the turn to world space next.
            Vec3 v = (d + (r - d) * Clamp01(source->randomness)) * source->speed;
            if (kit) v = kit->GetTransform().TransformDirection(v);
            float life = random.Range(smokeMinLifeTime, smokeMaxLifetime);
            EmitParams params;
            params.position = emissionPositionBuffer;
            params.velocity = v;
            params.startSize = sizeBuffer;
            params.startLifetime = life;
            params.startColor = Color32::FromColor(source->smokeColor);
            params.randomSeed = static_cast<std::uint32_t>(random.Range(0, 1000));
            if (system) system->Emit(params, 1);
        }
    }
}

// ---- Smoke source ----

Vec3 EngineSmokeSource::sourcePosition() const { return GetTransform().Position(); }

// Only the change from off to on starts a fade; setting true again leaves a running fade alone,
// since a second one would take the half-faded alpha as its target.
void EngineSmokeSource::EmissionStarted(bool value)
{
    if (value && !emissionStarted) StartRoutine(FadeIn());
    emissionStarted = value;
}

void EngineSmokeSource::OnStart()
{
    emissionDeltaTime = 0.0f;
    emissionStarted = false;
    // Climbs to the topmost parent so that a source finds the manager wherever the two sit in the
    // hierarchy.
    Transform* root = &GetTransform();
    while (root->Parent()) root = root->Parent();
    if (auto* manager = root->Object().GetComponentInChildren<EngineBlowoutManager>(true)) manager->AddSmokeSource(this);
}

void EngineSmokeSource::OnUpdate()
{
    if (emissionRate != emissionRateOld) emissionInterval = emissionRate > 0.0f ? 1.0f / emissionRate : 0.0f;
    emissionRateOld = emissionRate;
}

Routine EngineSmokeSource::FadeIn()
{
    Log::Info("Started fading in smoke alpha on source " + Object().Name(), &Object());
    const float alpha = smokeColor.a;
    smokeColor.a = 0.0f;
    const float start = Now();
    while (start + fadeInTime > Now()) {
        // The set alpha is the target: with a 5 s fade, one second in leaves 4 / 5 to go and gives
        // 0.2 of it. The exact value is put back after the loop, which also covers a fade time of
        // 0.
        smokeColor.a = fadeInTime > 0.0f ? alpha * (1.0f - Clamp01((start + fadeInTime - Now()) / fadeInTime)) : alpha;
        co_await Wait::NextFrame();
    }
    smokeColor.a = alpha;
}
