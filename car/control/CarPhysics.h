#pragma once

#include "car/control/CarLinks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Curve.h"
#include "platform/math/Vec3.h"

#include <array>
#include <limits>

namespace Platform {
class Rigidbody;
}
namespace Ruvex {
class Car;
class IWheel;
} // namespace Ruvex

// The game's own forces on a car, added each physics step after the kit's: settle drag after
// spawning, drift assist, rev rock, the vevozer spin, the boost push and anti-flip torque with
// a growing angular drag. A car that stays flipped or off its wheels in a race is put back at
// its last level, grounded place. Each frame it sets the kit's downforce from the speed.
class CarPhysics : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarPhysics)
    CarPhysics() = default;
    CarPhysics(const CarPhysics& other);

    // After the kit's simulator (-900) in each physics step.
    int ExecutionOrder() const override { return -800; }

    Platform::Ref<Ruvex::Car> m_car;
    std::array<Ruvex::IWheel*, 4> wheels{};
    int wheelContacts = 0;
    bool wheelContactsCached = false;
    bool enableDownForceTweak = true;
    float downForceTweakStrength = 0.0f;
    float downForceTweakStrengthMin = 0.0f;
    float downForceTweakStrengthMax = 600.0f;
    float downForceTweakMaxSpeed = 100.0f;
    Platform::Curve downForceTweakSpeedInfluence;
    bool DriftAssistEnable = true;
    float DriftAssist = 1.0f;
    float DriftAssistTorque = 500.0f;
    float DriftAssistForce = 500.0f;
    float DriftPreferredAngle = 40.0f;
    float DriftAssistMaxAtSpeed = 20.0f;
    Platform::Curve DriftAssistTorqueCurve;
    Platform::Curve DriftAssistForceCurve;
    bool ShowGizmos = false;
    bool revTorqueEnable = true;
    float revTorqueMultiplier = 500.0f;
    float revTorqueChangeRate = 30.0f;
    Platform::Vec3 revTorqueDirection{0.0f, 0.0f, 1.0f};
    float revTorqueAmount = 0.0f;
    float scale = 10000.0f;
    float revTorqueAmountOld = 0.0f, rpmOld = 0.0f;
    float revTorqueMaxKmh = 10.0f;
    bool vevozerSpinEnable = true;
    float vevozerSpinForceForward = 5000.0f;
    float vevozerSpinForceReverse = 500.0f;
    float vevozerSpinForceIncreaseRate = 0.5f;
    float vevozerSpinForceDecreaseRate = 1.0f;
    CarTurnDirection turnDirection = CarTurnDirection::Left, turnDirectionOld = CarTurnDirection::Left;
    CarTurnDirection steerDirection = CarTurnDirection::Left, steerDirectionOld = CarTurnDirection::Left;
    float vevozerSpinForceCurrent = 0.0f;
    float spinTorqueMinKmh = 1.0f;
    float pushBoost = 0.0f;
    bool carIsFlipping = false;
    float carRotationZ = 0.0f;
    Platform::Vec3 lastGroundedPosition;
    bool anitiFlipForce = true;
    float flipForce = 0.0f;
    Platform::Vec3 flipForceVector;
    float minFlipForce = 1000.0f, maxFlipForce = 3000.0f;
    Platform::Curve flipForceCurve;
    float minAngleDrag = 0.05f, maxAngleDrag = 10.0f;
    float carFlipAngleMin = 65.0f, carFlipAngleMax = 150.0f;
    bool autoReset = true;
    float autoResetTime = 5.0f;
    bool waitingToReset = false;
    float fSettelTime = 0.5f;
    float fTimeSinceSettelStart = 0.0f;
    float fSettleFriction = 40.0f;
    float fCarDefaultFriction = std::numeric_limits<float>::max();
    bool bIsSetteling = true;
    Platform::Ref<Platform::Rigidbody> rigidbody;

    void SetCar(Ruvex::Car* car);
    bool CarIsGrounded();
    // Wheels touching the ground, counted once per physics step.
    int GetContacts();
    bool CarIsFlat() const;
    void ResetCar();
    Platform::Routine WaitToResetCar();

    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void Settle(float dt);
    void Directions();
    void DriftAssistStep(float dt);
    void RevRock(float dt);
    void VevozerSpin(float dt);
    void FlipAndReset();
    bool TakeWheels();
    Platform::Rigidbody* Body();
    bool m_wheelsTaken = false;
    bool m_bodyLooked = false;
};
