/*
 * Adds extra forces and torques to a car's rigid body and puts the car back when it stays flipped
 * or off its wheels. OnUpdate sets downforce from speed once a frame, while OnPhysicsStep runs the
 * settling drag, records the last level place and then applies the enabled effects in turn.
 * Directions has to run before the drift and spin steps, which compare the steering side with the
 * turning side it stores. The wheel contact count is cached, shared by these steps and dropped at
 * the end of the physics step.
 */
#include "car/control/CarPhysics.h"

#include "car/control/CarMath.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quat.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Car.h"
#include "vehicle/IWheel.h"
#include "vehicle/scene/RUVEXCar.h"

#include <cmath>

// Copies the car reference and the tuning values but not the running state. A clone therefore
// starts with its own settling phase, no cached contacts and no wheel pointers, and looks up its
// own wheels and body on first use.
CarPhysics::CarPhysics(const CarPhysics& other)
    : Component(other), m_car(other.m_car), enableDownForceTweak(other.enableDownForceTweak),
      downForceTweakStrengthMin(other.downForceTweakStrengthMin), downForceTweakStrengthMax(other.downForceTweakStrengthMax),
      downForceTweakMaxSpeed(other.downForceTweakMaxSpeed), downForceTweakSpeedInfluence(other.downForceTweakSpeedInfluence),
      DriftAssistEnable(other.DriftAssistEnable), DriftAssist(other.DriftAssist), DriftAssistTorque(other.DriftAssistTorque),
      DriftAssistForce(other.DriftAssistForce), DriftPreferredAngle(other.DriftPreferredAngle),
      DriftAssistMaxAtSpeed(other.DriftAssistMaxAtSpeed), DriftAssistTorqueCurve(other.DriftAssistTorqueCurve),
      DriftAssistForceCurve(other.DriftAssistForceCurve), revTorqueEnable(other.revTorqueEnable),
      revTorqueMultiplier(other.revTorqueMultiplier), revTorqueChangeRate(other.revTorqueChangeRate),
      revTorqueDirection(other.revTorqueDirection), scale(other.scale), revTorqueMaxKmh(other.revTorqueMaxKmh),
      vevozerSpinEnable(other.vevozerSpinEnable), vevozerSpinForceForward(other.vevozerSpinForceForward),
      vevozerSpinForceReverse(other.vevozerSpinForceReverse), vevozerSpinForceIncreaseRate(other.vevozerSpinForceIncreaseRate),
      vevozerSpinForceDecreaseRate(other.vevozerSpinForceDecreaseRate), spinTorqueMinKmh(other.spinTorqueMinKmh),
      anitiFlipForce(other.anitiFlipForce), minFlipForce(other.minFlipForce), maxFlipForce(other.maxFlipForce),
      flipForceCurve(other.flipForceCurve), minAngleDrag(other.minAngleDrag), maxAngleDrag(other.maxAngleDrag),
      carFlipAngleMin(other.carFlipAngleMin), carFlipAngleMax(other.carFlipAngleMax), autoReset(other.autoReset),
      autoResetTime(other.autoResetTime), fSettelTime(other.fSettelTime), fSettleFriction(other.fSettleFriction)
{
}

void CarPhysics::RemapReferences(const Platform::CloneMap& map)
{
    m_car = map.Remap(m_car);
    rigidbody = map.Remap(rigidbody);
}

void CarPhysics::SetCar(Ruvex::Car* car)
{
    m_car = car;
    // The wheel pointers belong to the previous car, so TakeWheels has to fetch them again.
    m_wheelsTaken = false;
}

void CarPhysics::OnStart()
{
    if (!m_car) SetCar(Object().GetComponent<Ruvex::RUVEXCar>());
    // The defaults fill only curves without keys. The two drift curves get none: left empty they
    // evaluate as 0, and drift assist then adds nothing.
    if (downForceTweakSpeedInfluence.KeyCount() == 0) downForceTweakSpeedInfluence = Platform::Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    if (flipForceCurve.KeyCount() == 0) flipForceCurve = Platform::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // Gives ResetCar a valid place even if the car has not yet stood level on four wheels.
    lastGroundedPosition = GetTransform().Position();
}

Platform::Rigidbody* CarPhysics::Body()
{
    // The body is looked up once and the result is kept even when it is null, so a body added
    // after the first call is not picked up here.
    if (!m_bodyLooked) {
        rigidbody = Object().GetComponent<Platform::Rigidbody>();
        m_bodyLooked = true;
    }
    return rigidbody.Get();
}

bool CarPhysics::TakeWheels()
{
    Ruvex::Car* car = m_car.Get();
    if (!car) return false;
    if (!m_wheelsTaken) {
        for (int i = 0; i < 4; ++i) wheels[static_cast<size_t>(i)] = car->GetWheel(i);
        m_wheelsTaken = true;
    }
    return true;
}

int CarPhysics::GetContacts()
{
    // The count holds until OnPhysicsStep clears the flag. Without a car it is 0, which reads as
    // not grounded.
    if (wheelContactsCached) return wheelContacts;
    wheelContacts = 0;
    if (TakeWheels())
        for (Ruvex::IWheel* wheel : wheels)
            if (wheel && wheel->HasPatch()) ++wheelContacts;
    wheelContactsCached = true;
    return wheelContacts;
}

// All four wheels must touch; a car with a missing wheel does not count as grounded.
bool CarPhysics::CarIsGrounded() { return GetContacts() == 4; }

bool CarPhysics::CarIsFlat() const
{
    Platform::Vec3 euler = GetTransform().EulerAngles();
    // Signed180 makes angles just below a full turn small: 355 becomes -5 and passes, where the
    // raw value would fail.
    return std::fabs(CarMath::Signed180(euler.x)) < 10.0f && std::fabs(CarMath::Signed180(euler.z)) < 10.0f;
}

void CarPhysics::OnUpdate()
{
    Ruvex::Car* car = m_car.Get();
    if (!car || !enableDownForceTweak) return;
    float f = downForceTweakSpeedInfluence.Evaluate(Platform::Clamp01(car->speedKMH() / downForceTweakMaxSpeed));
    // A speed of 0 over a maximum speed of 0 is NaN, which would otherwise reach the car's
    // downforce.
    if (std::isnan(f)) f = 1.0f;
    // With the default range of 0 to 600, an influence of 0.25 gives 150.
    downForceTweakStrength = downForceTweakStrengthMin + f * (downForceTweakStrengthMax - downForceTweakStrengthMin);
    // Front and rear get opposite signs, and a negative gear swaps them.
    float sign = car->gear() < 0 ? -1.0f : 1.0f;
    car->aeroFrontDownforce(sign * downForceTweakStrength);
    car->aeroRearDownforce(-sign * downForceTweakStrength);
}

void CarPhysics::Settle(float dt)
{
    Platform::Rigidbody* body = Body();
    if (!bIsSetteling || !body) return;
    // The largest float marks the normal drag as not yet taken. It has to be read before the first
    // SetDrag below, or the raised drag would be taken for the normal one.
    if (fCarDefaultFriction == std::numeric_limits<float>::max()) fCarDefaultFriction = body->Drag();
    float t = fTimeSinceSettelStart / fSettelTime;
    // Written as a negation so that NaN, from a settling time of 0, also ends the phase and
    // restores the normal drag.
    if (!(t < 1.0f)) {
        body->SetDrag(fCarDefaultFriction);
        bIsSetteling = false;
        return;
    }
    // Starts at fSettleFriction and moves linearly to the normal drag: from 40 to a normal drag of
    // 0, half the time gives 20.
    body->SetDrag(fSettleFriction + Platform::Clamp01(t) * (fCarDefaultFriction - fSettleFriction));
    fTimeSinceSettelStart += dt;
}

void CarPhysics::OnPhysicsStep()
{
    float dt = Platform::Time::DeltaTime();
    Settle(dt);
    if (CarIsGrounded() && CarIsFlat()) lastGroundedPosition = GetTransform().Position();
    // The effect methods use m_car and rigidbody without checking them; this test, which also
    // triggers the body lookup, is their precondition.
    if (m_car && Body()) {
        if (DriftAssistEnable || vevozerSpinEnable) Directions();
        if (DriftAssistEnable) DriftAssistStep(dt);
        if (revTorqueEnable) RevRock(dt);
        if (vevozerSpinEnable) VevozerSpin(dt);
        if (pushBoost != 0.0f) rigidbody->AddForce(GetTransform().Forward() * pushBoost, Platform::ForceMode::Force);
        if (anitiFlipForce || autoReset) FlipAndReset();
    }
    // Makes the next GetContacts call count the wheels afresh.
    wheelContactsCached = false;
}

void CarPhysics::Directions()
{
    Ruvex::Car& car = *m_car;
    float steerFraction = car.GetSteer();
    // In forward gears a steer of 0 or less is right, and below gear 1 the sides swap. Exactly 0
    // counts as right in both cases.
    bool right = car.gear() >= 1 ? steerFraction <= 0.0f : steerFraction >= 0.0f;
    steerDirection = right ? CarTurnDirection::Right : CarTurnDirection::Left;
    turnDirection = car.angularVelocity().y >= 0.0f ? CarTurnDirection::Right : CarTurnDirection::Left;
}

void CarPhysics::DriftAssistStep(float dt)
{
    Ruvex::Car& car = *m_car;
    // Assists only while counter-steering, that is steering against the current yaw, with more
    // than half throttle and four wheels down.
    if (steerDirection == turnDirection || !(car.accelerate() > 0.5f) || !CarIsGrounded()) return;
    Platform::Vec3 facing = GetTransform().Forward();
    facing.y = 0.0f;
    Platform::Vec3 velocity = car.velocity();
    Platform::Vec3 flatVelocity(velocity.x, 0.0f, velocity.z);
    // Requires the car to move roughly the way it faces. At a standstill the normalised velocity
    // is zero, so the product is 0 and the step ends.
    if (!(Platform::Vec3::Dot(CarMath::NormalisedOrZero(facing), CarMath::NormalisedOrZero(flatVelocity)) > 0.0f)) return;

    float angle = CarMath::UnsignedAngle(facing, flatVelocity);
    // The preferred angle sits in the middle of the curves: with 40 degrees preferred, a slip of
    // 40 reads them at 0.5 and one of 80 at 1.
    float x = angle / (2.0f * DriftPreferredAngle);
    float kT = DriftAssistTorqueCurve.KeyCount() ? DriftAssistTorqueCurve.Evaluate(x) : 0.0f;
    float kF = DriftAssistForceCurve.KeyCount() ? DriftAssistForceCurve.Evaluate(x) : 0.0f;
    float s = Platform::Clamp01(car.speedKMH() / DriftAssistMaxAtSpeed);
    // The factor of preferred minus actual angle changes sign at the preferred slip. At 40
    // preferred, a slip of 30 gives +10 and furthers the turn, while 50 gives -10 and works
    // against it.
    float torque = dt * DriftAssist * kT * s * (DriftPreferredAngle - angle) * DriftAssistTorque;
    if (turnDirection == CarTurnDirection::Left) torque = -torque;
    rigidbody->AddTorque(GetTransform().Up() * torque, Platform::ForceMode::Acceleration);
    rigidbody->AddForce(velocity * (dt * DriftAssist * kF * s * DriftAssistForce), Platform::ForceMode::Acceleration);
}

void CarPhysics::RevRock(float dt)
{
    Ruvex::Car& car = *m_car;
    float rpm = car.rpm();
    // Full strength is reached when the revs change by scale per second: with 10000 and a step of
    // 0.02 s, that is 200 rpm in one step.
    float r = Platform::Clamp((rpm - rpmOld) / (scale * dt), -1.0f, 1.0f);
    // Moves part of the way to the new value to smooth it: a rate of 30 at 0.02 s covers 60
    // percent of the gap per step.
    revTorqueAmount = revTorqueAmountOld + (r - revTorqueAmountOld) * Platform::Clamp01(revTorqueChangeRate * dt);
    // The rock fades out with speed and is gone at revTorqueMaxKmh. The faded value is also what
    // the next step starts from.
    revTorqueAmount *= 1.0f - Platform::Clamp01(car.speedKMH() / revTorqueMaxKmh);
    rigidbody->AddRelativeTorque(revTorqueDirection * (revTorqueAmount * revTorqueMultiplier), Platform::ForceMode::Force);
    rpmOld = rpm;
    revTorqueAmountOld = revTorqueAmount;
}

void CarPhysics::VevozerSpin(float dt)
{
    Ruvex::Car& car = *m_car;
    // Both directions must match the previous step; a change of either drops the built-up force to
    // 0 below.
    bool steady = steerDirection == steerDirectionOld && turnDirection == turnDirectionOld;
    if (steerDirection == turnDirection && car.accelerate() > 0.5f && steady && car.gear() >= 1 && CarIsGrounded()) {
        float target = vevozerSpinForceForward;
        // A rate of 0.5 at 0.02 s closes 1 percent of the gap per step, so the first step towards
        // 5000 reaches 50.
        vevozerSpinForceCurrent += (target - vevozerSpinForceCurrent) * Platform::Clamp01(vevozerSpinForceIncreaseRate * dt);
        // This scales the stored force, so below spinTorqueMinKmh the reduction compounds from
        // step to step.
        vevozerSpinForceCurrent *= Platform::Clamp01(car.speedKMH() / spinTorqueMinKmh);
        rigidbody->AddTorque(GetTransform().Up() * (-car.GetSteer() * vevozerSpinForceCurrent), Platform::ForceMode::Force);
    } else {
        vevozerSpinForceCurrent = 0.0f;
    }
    steerDirectionOld = steerDirection;
    turnDirectionOld = turnDirection;
}

void CarPhysics::FlipAndReset()
{
    float z = CarMath::Signed180(GetTransform().LocalEulerAngles().z);
    carRotationZ = z;
    carIsFlipping = z < -carFlipAngleMin || z > carFlipAngleMin;
    // waitingToReset keeps a second countdown from starting while one is running.
    if (autoReset && (carIsFlipping || !CarIsGrounded()) && !waitingToReset && CarLinks::IsRacing())
        StartRoutine(WaitToResetCar());
    if (!anitiFlipForce) return;
    if (carIsFlipping) {
        // With limits of 65 and 150, a roll of 107.5 degrees gives 42.5 / 85 = 0.5, and the
        // default drag range then gives 5.025.
        float t = Platform::Clamp01((std::fabs(z) - carFlipAngleMin) / (carFlipAngleMax - carFlipAngleMin));
        flipForce = minFlipForce + flipForceCurve.Evaluate(t) * (maxFlipForce - minFlipForce);
        // The torque opposes the roll: a positive angle gets a negative force.
        flipForceVector.z = z < 0.0f ? flipForce : -flipForce;
        rigidbody->AddRelativeTorque(flipForceVector, Platform::ForceMode::Force);
        rigidbody->SetAngularDrag(minAngleDrag + t * (maxAngleDrag - minAngleDrag));
    } else {
        rigidbody->SetAngularDrag(minAngleDrag);
    }
}

// Gives the car autoResetTime seconds to recover by itself. Recovery or the end of the race stops
// the wait early, and a later flip starts a full new wait.
Platform::Routine CarPhysics::WaitToResetCar()
{
    waitingToReset = true;
    double end = Platform::Time::Time() + autoResetTime;
    auto stillDown = [this] { return carIsFlipping || !CarIsGrounded(); };
    while (stillDown() && Platform::Time::Time() < end && CarLinks::IsRacing()) co_await Platform::Wait::NextFrame();
    // Checked again because the loop also ends when the car has recovered or the race is over.
    if (stillDown() && CarLinks::IsRacing()) ResetCar();
    waitingToReset = false;
}

void CarPhysics::ResetCar()
{
    Platform::Rigidbody* body = Body();
    if (body) {
        body->SetVelocity(Platform::Vec3::Zero());
        // A reset car must not keep spinning.
        body->SetAngularVelocity(Platform::Vec3::Zero());
    }
    Platform::Transform& t = GetTransform();
    // Keeps the heading and clears pitch and roll, so the car lands upright facing the way it did.
    t.SetLocalRotation(Platform::Quat::Euler(0.0f, t.LocalEulerAngles().y, 0.0f));
    t.SetPosition(lastGroundedPosition);
}
