#pragma once

#include "car/control/CarLinks.h"
#include "catalogue/PlayerManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Curve.h"
#include "profile/ProfileSave.h"
#include "vehicle/scene/RUVEXCar.h"

#include <vector>

namespace Platform {
class AudioSource;
}
namespace Ruvex {
class IWheel;
}
class CarPhysics;
class SpecialAnimationController;

// Turns the driver's input (touch, tilt, controller, swipes) or the values a network peer
// sends into the kit car's throttle, brake, handbrake, steering and gear. One routine, resumed
// every frame in the routine pass, does what `controlState` asks; the state is set from
// outside (race states, replay, head-to-head, engine blow-out).
class CarControl : public Platform::Component, public IPlayerComponent {
public:
    PLATFORM_CLONEABLE(CarControl)
    CarControl() = default;
    CarControl(const CarControl& other);

    int playerID = 0;
    float steer = 0.0f;
    float steerRaw = 0.0f;
    float accel = 0.0f;
    float accelOld = 0.0f, accelStartTime = 0.0f;
    float brake = 0.0f;
    float brakeOld = 0.0f, brakeStartTime = 0.0f;
    float handbrake = 0.0f;
    float clutch = 0.0f;
    float steerOld = 0.0f;
    int controllerPlayer = 0;
    bool controllerAttached = false;
    Platform::Ref<Ruvex::RUVEXCar> m_car;
    SteerControlMethod steerControlMethod = SteerControlMethod::Analogue;
    AccelControlMethod accelControlMethod = AccelControlMethod::Analogue;
    ControlState controlState = ControlState::Full;
    float steerChangeRate = 4.0f;
    float analogueSteerCenterSensitivity = 0.6f;
    bool steerAssist = true;
    float assistAmount = 0.85f;
    float assistForward = 0.3f;
    float assistSteerMultiplier = 1.9f;
    float assistFullAtSpeed = 60.0f;
    float assistBackwardDriftClamp = 0.2f;
    float maxRPM = 0.0f;
    Platform::Curve SteerAssistAmountCurve = Platform::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    bool forceKeyboardInEditor = false;
    bool enableAccelFluctuation = false;
    Ruvex::IWheel* rearLeftWheel = nullptr;
    Ruvex::IWheel* rearRightWheel = nullptr;
    float accelFluctuation = 0.0f;
    float accelFluctuationMax = 0.3f;
    float accelFluctuationRate = 4.0f;
    float brakeFrontWhenAccel = 1.0f;
    float BrakeIncreaseRate = 5.0f;
    float BrakeDecreaseRate = 10.0f;
    float BrakeCrabbingStrength = 0.75f;
    float brakeFrontBallance = 0.0f;
    bool isCrabbing = false;
    bool startLock = true;
    float gearShiftBuffer = 1.0f;
    float lastGearShiftTime = 0.0f;
    float gyroSensitivity = 5.0f;
    float gyroCenterSensitivity = 0.6f;
    Platform::Ref<CarPhysics> carPhysics;
    Platform::Ref<Platform::AudioSource> gearUpAudioSource, gearDownAudioSource;
    float gearUpSpeedRatio = 0.75f;
    float gearDownSpeedRatio = 0.4f;
    std::vector<float> gearTopSpeedMPS;
    int networkGear = 1;
    bool networkBoost = false;
    Platform::Ref<SpecialAnimationController> specialAnimationController;
    bool usingController = false;
    // Slower than this (m/s) the car counts as standing for the reverse rule and the up-shift
    // swipe: a settling body creeps by millimetres per second and must not select reverse
    // under a held brake, nor refuse a shift.
    float standstillSpeed = 0.05f;

    // Binds a car and restarts control; a network car takes its values from its fields.
    void SetCar(Ruvex::RUVEXCar* car, bool network);
    void InitializeCar();
    void UpdateGearTopSpeedMPS();
    static float GetSpeedMPS(float wheelDiameterMeters, float engineRPM, float gearRatio, float finalDrive);
    CarPhysics* GetCarPhysics();

    float Accel() const { return accel; }
    void Accel(float value) { accel = value; }
    float Brake() const { return brake; }
    void Brake(float value) { brake = value; }
    float HandBrake() const { return handbrake; }
    void HandBrake(float value) { handbrake = value; }
    float SteerFiltered() const { return steerRaw; }
    void SteerFiltered(float value) { steerRaw = value; }
    bool canUseNitro = true;
    bool canReverse = true;
    bool HasSpecialAnimation() const;
    bool IsStationary() const;
    void ActivateSpecialAnimation(bool isOn);

    void HandleOnDragUp();
    void HandleOnDragDown();
    void HandleOnDragLeft();
    void HandleOnDragRight();

    // One frame of the control routine (the routine calls it; tests may too).
    void ControlStep();
    // The centre curve: softens small inputs, leaves ±1 as they are.
    static float CenterCurve(float s, float sensitivity);
    float SteerAssistValue(float s) const;

    PlayerRole PlayerComponentRole() const override { return PlayerRole::CarControl; }
    void SetPlayerID(int id) override { playerID = id; }
    // The players-list record of this car's slot.
    std::shared_ptr<PlayerManager::Player> myPlayer() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine ControlRoutine();
    Platform::Routine GearTableRoutine();
    void ReadInput();
    void StartLock();
    void AutomaticGears();
    void ManualGears();
    void ReverseRule(float d);
    void Steering();
    void Throttle();
    void BrakeStep();
    void StoppingRule();
    void NetworkGear();
    void NetworkBoost();
    void SetGear(int gear);
    void PlayShift(bool up);
    bool SubscribesToGestures() const;
    void SubscribeGestures(bool on);
};
