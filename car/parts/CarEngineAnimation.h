#pragma once

#include "car/parts/CarSetup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <memory>
#include <vector>

class CarChassis;
class CarControl;
namespace Platform {
class Animator;
class Material;
class Transform;
} // namespace Platform
namespace Ruvex {
class Car;
}

enum class TransformAxis : int { X = 0, Y = 1, Z = 2 };

// The engine block shakes most at idle and is still at the limiter; the intake valves flip open
// on throttle.
class CarEngineAnim : public Platform::Component, public CarSetupPart {
public:
    PLATFORM_CLONEABLE(CarEngineAnim)
    CarEngineAnim() = default;
    CarEngineAnim(const CarEngineAnim& other);

    bool enable = false;
    Platform::Ref<Ruvex::Car> car;
    bool enableEngineAnimation = false;
    TransformAxis engineWobbleAxis = TransformAxis::Z;
    float engineWobbleAmplitude = 1.0f;
    float engineWobbleSpeedMin = 50.0f, engineWobbleSpeedMax = 150.0f;
    float engineWobbleSmoothRate = 15.0f;
    float engineInput = 0.0f;
    float engineWobbleIncrement = 0.0f;
    float engineWobbleAmount = 0.0f, engineWobbleAmountOld = 0.0f;
    Platform::Vec3 engineWobble;
    bool enableValveAnimation = true;
    std::vector<Platform::Transform*> valveTranforms;
    TransformAxis valveAnimAxis = TransformAxis::X;
    float valveRotationMax = -90.0f;
    float valveRotationAmount = 0.0f, valveRotationAmountOld = 0.0f;
    float valveRotationSmoothRate = 20.0f;
    Platform::Vec3 valveRotation;

    CarSetupRole SetupRole() const override { return CarSetupRole::EngineShake; }
    void OnStart() override;
    void OnUpdate() override;
};

// The throttle the engine bay shows: the car control's in a race, the garage's touch on the car
// when there is no control or it is stopped, chased at a fixed rate.
class EngineBayThrottle {
public:
    float _accel = 0.0f;
    float AccelChaseSpeed = 5.0f;
    Platform::Ref<Ruvex::Car> _parentCar;
    Platform::Ref<CarChassis> _carChassis;
    Platform::Ref<CarControl> _carInstance;

    void Find(Platform::SceneObject& from);
    void Chase(float dt);
};

// Feeds the engine bay's animator its "Acceleration" while the engine is not blown.
class EngineAnimator : public Platform::Component, public EngineBayThrottle {
public:
    PLATFORM_CLONEABLE(EngineAnimator)
    EngineAnimator() = default;
    EngineAnimator(const EngineAnimator& other) : Component(other) { AccelChaseSpeed = other.AccelChaseSpeed; }

    Platform::Ref<Platform::Animator> _anim;

    void OnStart() override;
    void OnUpdate() override;
};

// Scrolls the belt's texture with the throttle.
class EngineBeltMaterialUpdater : public Platform::Component, public EngineBayThrottle {
public:
    PLATFORM_CLONEABLE(EngineBeltMaterialUpdater)
    EngineBeltMaterialUpdater() = default;
    EngineBeltMaterialUpdater(const EngineBeltMaterialUpdater& other);

    std::shared_ptr<Platform::Material> _material;
    Platform::Vec2 _offset;
    float SpinSpeedMin = 0.0f, SpinSpeedMax = 1.0f;

    void OnStart() override;
    void OnUpdate() override;
};
