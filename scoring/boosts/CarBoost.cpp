/*
 * Keeps a list of timed boosts and turns it into engine torque, a push on the car, and sound and
 * flame effects. AddBoost only queues a boost; OnUpdate drops expired ones, sums the rest and
 * hands the totals to the engine's torque curve and to carPhysics. Once the list is empty, however
 * that came about, EndBoosting puts the car back to normal and closes the reward move.
 * UpdateEffects runs last in each update on smoothed copies of the values, so the effects fade out
 * after the boost itself has ended. The car's own torque curve must have been taken before a
 * torque boost can act.
 */
#include "scoring/boosts/CarBoost.h"

#include "car/control/CarPhysics.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/render/Material.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Scalar.h"
#include "scoring/moves/ColliderMonitor.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/RewardStatistics.h"
#include "scoring/rewards/Rewards.h"
#include "scoring/rewards/ScoringHooks.h"
#include "vehicle/Car.h"

#include <algorithm>

using namespace Platform;

void CarBoost::SetCar(Ruvex::Car* car, CarPhysics* physics)
{
    m_car = Ref<Ruvex::Car>(car);
    carPhysics = Ref<CarPhysics>(physics);
    if (!rEVEngineControl) rEVEngineControl = Ref<REVEngineControl>(Object().GetComponentInParent<REVEngineControl>());
    TakeTorqueCurve();
}

void CarBoost::OnStart()
{
    // Only references that are still empty are looked up, so a car given earlier through SetCar is
    // kept.
    if (!m_car) m_car = Ref<Ruvex::Car>(Object().GetComponentInParent<Ruvex::Car>());
    if (!carPhysics)
        if (Ruvex::Car* car = m_car.Get()) carPhysics = Ref<CarPhysics>(car->GetComponent<CarPhysics>());
    TakeTorqueCurve();
    // The colours are stored with alpha 0 because ShowEffects puts in the alpha for the current
    // strength each time.
    if (nitroFlameMaterial) nitroFlameColor = nitroFlameMaterial->MainColor().WithAlpha(0.0f);
    if (nitroGlowMaterial) nitroGlowColor = nitroGlowMaterial->MainColor().WithAlpha(0.0f);
    ShowEffects(0.0f);
}

// The copy constructor copies these references as they are; passing them through the map lets a
// clone work with the cloned car and sounds instead of the original's.
void CarBoost::RemapReferences(const CloneMap& map)
{
    m_car = map.Remap(m_car);
    carRewardManager = map.Remap(carRewardManager);
    carPhysics = map.Remap(carPhysics);
    colliderMonitor = map.Remap(colliderMonitor);
    for (auto& o : nitroGlow) o = map.Remap(o);
    for (auto& o : nitroFlame) o = map.Remap(o);
    nitroStartSound = map.Remap(nitroStartSound);
    nitroSound = map.Remap(nitroSound);
    nitroFlameSound = map.Remap(nitroFlameSound);
}

void CarBoost::TakeTorqueCurve()
{
    // Both SetCar and OnStart come through here, so the list is emptied first or the samples would
    // be stored twice. Without a car it stays empty, and WriteTorqueCurve then does nothing.
    torqueCurveSamples.clear();
    Ruvex::Car* car = m_car.Get();
    if (!car) return;
    for (const auto& sample : car->Desc().engine.torqueCurveSamples)
        if (sample) torqueCurveSamples.push_back({sample->rpm, sample->torque});
}

// The amount is added to the stored torque, not to what the engine holds now, so calling this
// every frame does not pile up: a sample of 300 with 50 added is 350 each time, and 0 restores it.
// Fewer than three samples leave no inner sample to lift.
void CarBoost::WriteTorqueCurve(float added)
{
    Ruvex::Car* car = m_car.Get();
    if (!car || torqueCurveSamples.size() < 3) return;
    // The ends of the curve keep their torque: the boost lifts the working range only.
    for (std::size_t i = 1; i + 1 < torqueCurveSamples.size(); ++i)
        car->SetEngineTorqueCurveSample(static_cast<int>(i), torqueCurveSamples[i].RPM, torqueCurveSamples[i].Torque + added);
    car->SetEngineTorqueCurveFinalize();
}

// Boosts stack: a second one of the same type gets its own time window and adds to the totals. The
// event is raised at once, while the sound and the reward move wait for the next OnUpdate.
void CarBoost::AddBoost(float duration, float amount, BoostTypeEnum type)
{
    float now = static_cast<float>(Time::Time());
    boostList.push_back(Boost{now, duration, now + duration, amount, type});
    OnBoostStarted.Raise(type);
}

// This only empties the list and reports each boost as ended. The torque, the push and the reward
// move are settled by EndBoosting, which OnUpdate calls when it finds the list empty while
// isBoosting is still set.
void CarBoost::ClearBoostList()
{
    for (const Boost& boost : boostList) OnBoostEnded.Raise(boost.boostType);
    boostList.clear();
}

void CarBoost::Reset()
{
    if (!boostList.empty()) ClearBoostList();
}

void CarBoost::OpenNitro()
{
    RewardManager* manager = carRewardManager.Get();
    currentNitro = std::make_shared<RewardOngoing>(RewardType::Nitro, "Nitro", manager);
    // Needs a non-empty list. The first boost's duration is provisional; a completed move gets the
    // time that really passed in EndBoosting.
    currentNitro->duration = boostList.front().duration;
    if (manager) manager->AddReward(currentNitro);
}

void CarBoost::OnUpdate()
{
    if (!boostList.empty()) {
        if (ColliderMonitor* monitor = colliderMonitor.Get(); monitor && monitor->colliderState == ColliderState::Colliding) {
            // The list is now empty, so this same update goes on to EndBoosting, where the flag
            // makes the move fail.
            ClearBoostList();
            boostingFailed = true;
        }
        // A cooldown also cuts the boosts short but leaves boostingFailed alone, so it does not by
        // itself fail the move.
        if (ScoringHooks::InCooldown()) ClearBoostList();
    }
    Ruvex::Car* car = m_car.Get();
    float throttle = 0.0f;
    // In a reverse gear the throttle counts as negative, so a push boost acts backwards: half
    // throttle gives -0.5.
    if (car) throttle = car->gear() < 0 ? -car->accelerate() : car->accelerate();
    if (!boostList.empty()) {
        float now = static_cast<float>(Time::Time());
        if (!isBoosting) {
            if (AudioSource* start = nitroStartSound.Get()) {
                start->volume = nitroStartVolume;
                start->Play();
            }
            startTime = now;
            OpenNitro();
            isBoosting = true;
        }
        if (RewardManager* manager = carRewardManager.Get()) currentNitro->score = manager->PowerUpRewardScore();
        // The totals are rebuilt from zero each frame, so an expired boost leaves nothing behind.
        boostEffectPrevious = torqueBoostTotal = pushBoostTotal = boostEffect = 0.0f;
        for (auto it = boostList.begin(); it != boostList.end();) {
            const Boost& boost = *it;
            if (boost.startTime <= now && now <= boost.endTime) {
                // A boost of 4 seconds that began at 10 is at 0.25 when the time is 11. One
                // without a duration counts as finished, which avoids dividing by zero.
                boostProgress = boost.duration > 0.0f ? (now - boost.startTime) / boost.duration : 1.0f;
                boostAmount = boostCurve.Evaluate(boostProgress);
                // The push is scaled by the throttle and vanishes when the driver lifts off;
                // torque is not, since it only raises the engine's curve.
                if (boost.boostType == BoostTypeEnum::Push) pushBoostTotal += boostAmount * boost.amount * throttle;
                else torqueBoostTotal += boostAmount * boost.amount;
                float e = 0.0f;
                // Normalized, the effect is the curve's value whatever the boost's amount.
                // Otherwise it is the running total against its maximum, so a push of 600 with
                // maxPushBoost at 1200 gives 0.5.
                if (normalizeBoostEffect) e = boostAmount;
                else if (boostEffectSource == BoostTypeEnum::Push) e = Clamp(pushBoostTotal / maxPushBoost, 0.0f, 1.0f);
                else e = Clamp(torqueBoostTotal / maxTorqueBoost, 0.0f, 1.0f);
                // The strongest boost sets the effect, so overlapping boosts do not add up to more
                // than one at full strength.
                boostEffect = boostEffectPrevious = std::max(e, boostEffectPrevious);
                ++it;
            } else if (now > boost.endTime) {
                // The type is copied first because erase invalidates the reference to the boost.
                // The returned iterator already points at the next one, so it is not advanced
                // here.
                BoostTypeEnum type = boost.boostType;
                it = boostList.erase(it);
                OnBoostEnded.Raise(type);
            } else {
                ++it;
            }
        }
        WriteTorqueCurve(torqueBoostTotal);
        if (CarPhysics* physics = carPhysics.Get()) physics->pushBoost = pushBoostTotal;
    }
    if (boostList.empty() && isBoosting) EndBoosting();
    UpdateEffects();
}

void CarBoost::EndBoosting()
{
    isBoosting = false;
    RewardManager* manager = carRewardManager.Get();
    if (currentNitro) {
        if (boostingFailed) {
            currentNitro->SetRewardState(RewardState::Failed);
        } else {
            // Duration, rating and state are filled in before RecordMove, so the statistics
            // receive the finished move.
            currentNitro->duration = static_cast<float>(Time::Time()) - startTime;
            currentNitro->rating = 0;
            currentNitro->SetRewardState(RewardState::Completed);
            if (manager)
                if (RewardStatistics* stats = manager->stats.Get()) stats->RecordMove(*currentNitro, 0, true);
        }
    }
    currentNitro.reset();
    boostEffect = 0.0f;
    // Progress is set to its end, not back to 0, so that the smoothed progress climbs towards 1
    // and lets UpdateEffects stop showing the effects.
    boostProgress = 1.0f;
    torqueBoostTotal = pushBoostTotal = 0.0f;
    WriteTorqueCurve(0.0f);
    if (CarPhysics* physics = carPhysics.Get()) physics->pushBoost = 0.0f;
    engineBoostPitch = 1.0f;
    boostingFailed = false;
    // Raised last, so listeners find the torque, push and flags already back at rest.
    onFinish.Raise();
}

void CarBoost::UpdateEffects()
{
    // After a boost the effects stay on until the smoothed strength falls to 0.05 or the smoothed
    // progress reaches 0.95, whichever comes first. replayBoost keeps them on without any boost in
    // the list.
    bool show = isBoosting || (boostEffectSmooth > 0.05f && boostProgressSmooth < 0.95f) || replayBoost;
    if (show) {
        isShowingEffects = true;
        // The share of the remaining gap closed this frame: a rate of 5 at 0.02 seconds closes a
        // tenth. The clamp makes a long frame land on the target instead of overshooting it.
        float k = Clamp(effectChangeRate * Time::DeltaTime(), 0.0f, 1.0f);
        Ruvex::Car* car = m_car.Get();
        float throttle = car ? car->accelerate() : 0.0f;
        // Full strength is reached 1000 rpm below the limiter: with a limiter of 8000, 3500 rpm
        // gives 0.5.
        float revs = car ? Clamp(car->rpm() / (car->engineRevLimiter() - 1000.0f), 0.0f, 1.0f) : 0.0f;
        boostEffectSmooth += (boostEffect * throttle * revs - boostEffectSmooth) * k;
        boostProgressSmooth += (boostProgress - boostProgressSmooth) * k;
        float pitch = boostSoundPitchCurve.Evaluate(boostProgressSmooth);
        if (AudioSource* running = nitroSound.Get()) {
            running->volume = boostSoundVolumeCurve.Evaluate(boostProgressSmooth) * nitroVolume;
            running->pitch = pitch;
            // Play is called only when the sound is silent, so the loop is not restarted every
            // frame.
            if (!running->IsPlaying()) running->Play();
        }
        if (AudioSource* flame = nitroFlameSound.Get()) {
            flame->volume = nitroFlameVolume * boostEffectSmooth;
            flame->pitch = pitch;
            if (!flame->IsPlaying()) flame->Play();
        }
        ShowEffects(boostEffectSmooth);
        float strength = Clamp01(boostEffectSmooth);
        // Blends from 1 at rest to the full factor: a boostEnginePitch of 1.1 at strength 0.5
        // gives 1.05.
        engineBoostPitch = 1.0f + (boostEnginePitch - 1.0f) * strength;
        engineBoostVolume = 1.0f + (boostEngineVolume - 1.0f) * strength;
    } else if (isShowingEffects) {
        // Clearing the flag makes this shutdown run once, on the first frame without effects.
        isShowingEffects = false;
        boostEffectSmooth = 0.0f;
        for (const auto& sound : {nitroSound, nitroFlameSound})
            if (AudioSource* s = sound.Get()) {
                s->volume = 0.0f;
                s->pitch = 1.0f;
                s->Stop();
            }
        ShowEffects(0.0f);
        engineBoostPitch = engineBoostVolume = 1.0f;
    }
    // Written on every update, also at rest, so the engine sound returns to factors of 1 after a
    // boost.
    if (REVEngineControl* engine = rEVEngineControl.Get()) {
        engine->boostPitchMultiplier = engineBoostPitch;
        engine->boostVolumeMultiplier = engineBoostVolume;
    }
}

void CarBoost::ShowEffects(float strength)
{
    // One strength drives both size and opacity, so at 0 the flames have no size and both
    // materials are fully transparent.
    nitroEffectScale = Vec3::One() * strength;
    for (const auto& flame : nitroFlame)
        if (SceneObject* o = flame.Get()) o->GetTransform().SetLocalScale(nitroEffectScale);
    if (nitroFlameMaterial) nitroFlameMaterial->SetMainColor(nitroFlameColor.WithAlpha(strength));
    if (nitroGlowMaterial) nitroGlowMaterial->SetMainColor(nitroGlowColor.WithAlpha(strength));
}
