#pragma once

#include "car/sound/REVEngineControl.h"

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Curve.h"
#include "platform/math/Vec3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {
class AudioSource;
class Material;
class SceneObject;
} // namespace Platform
namespace Ruvex {
class Car;
}
class CarPhysics;
class ColliderMonitor;
class RewardManager;
class RewardOngoing;

enum class BoostTypeEnum : int32_t { Push = 0, Torque = 1, Nitro = 2 };

// One timed boost: torque added to the engine curve (Torque, Nitro) or a forward push.
struct Boost {
    float startTime = 0.0f;
    float duration = 0.0f;
    float endTime = 0.0f;
    float amount = 0.0f;
    BoostTypeEnum boostType = BoostTypeEnum::Push;
};

// Runs a car's timed boosts: extra torque on the inner samples of the engine's torque curve
// and a push that follows the throttle, shaped by a curve over each boost's progress. While
// any boost runs it keeps a "Nitro" move open with the reward manager; the move completes when
// the boosts run out, and fails when the car hits something.
class CarBoost : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarBoost)
    CarBoost() = default;
    CarBoost(const CarBoost&) = default;

    struct TorqueCurveSample {
        float RPM = 0.0f;
        float Torque = 0.0f;
    };

    Platform::Event<BoostTypeEnum> OnBoostStarted;
    Platform::Event<BoostTypeEnum> OnBoostEnded;
    Platform::Ref<Ruvex::Car> m_car;
    Platform::Ref<RewardManager> carRewardManager;
    std::vector<TorqueCurveSample> torqueCurveSamples;
    // The car's force component, which pushes the body; found on the car at start.
    Platform::Ref<CarPhysics> carPhysics;
    std::vector<Boost> boostList;
    float boostAmount = 0.0f;
    float torqueBoostTotal = 0.0f;
    float pushBoostTotal = 0.0f;
    float boostProgress = 0.0f;
    float boostProgressSmooth = 0.0f;
    Platform::Ref<ColliderMonitor> colliderMonitor;
    BoostTypeEnum boostEffectSource = BoostTypeEnum::Push;
    bool normalizeBoostEffect = true;
    float boostEffect = 0.0f;
    float boostEffectSmooth = 0.0f;
    float effectChangeRate = 5.0f;
    float maxTorqueBoost = 100.0f;
    float maxPushBoost = 1200.0f;
    float boostEffectPrevious = 0.0f;
    float startTime = 0.0f;
    bool isBoosting = false;
    bool replayBoost = false;
    bool isShowingEffects = false;
    bool boostingFailed = false;
    std::vector<Platform::Ref<Platform::SceneObject>> nitroGlow, nitroFlame;
    std::shared_ptr<Platform::Material> nitroGlowMaterial, nitroFlameMaterial;
    Platform::Color nitroFlameColor, nitroGlowColor; // as found at start, shown with the effect's alpha
    Platform::Vec3 nitroEffectScale = Platform::Vec3::One();
    Platform::Ref<Platform::AudioSource> nitroStartSound, nitroSound, nitroFlameSound;
    float nitroStartVolume = 1.0f, nitroVolume = 1.0f, nitroFlameVolume = 1.0f;
    Platform::Curve boostSoundVolumeCurve = Platform::Curve::Constant(0.0f, 1.0f, 1.0f);
    Platform::Curve boostSoundPitchCurve = Platform::Curve::Constant(0.0f, 1.0f, 1.0f);
    float boostEnginePitch = 1.1f, boostEngineVolume = 1.2f;
    // The engine sound's boost pitch and volume factors (1 at rest), for the engine-sound driver.
    float engineBoostPitch = 1.0f, engineBoostVolume = 1.0f;
    Platform::Ref<REVEngineControl> rEVEngineControl; // receives them; found at start
    std::shared_ptr<RewardOngoing> currentNitro;
    Platform::Curve boostCurve = Platform::Curve::Constant(0.0f, 1.0f, 1.0f);
    Platform::Event<> onFinish;

    void AddBoost(float duration, float boostAmount, BoostTypeEnum boostType);
    void ClearBoostList();
    void Reset();
    void SetCar(Ruvex::Car* car, CarPhysics* physics);

    void OnStart() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void TakeTorqueCurve();
    void WriteTorqueCurve(float added);
    void OpenNitro();
    void EndBoosting();
    void UpdateEffects();
    void ShowEffects(float strength);
};
