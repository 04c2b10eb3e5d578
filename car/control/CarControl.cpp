/*
 * Drives one car frame by frame: SetCar binds it and loads its settings, InitializeCar starts
 * ControlRoutine, and ControlStep then runs the steps that controlState calls for. The steps hand
 * values on through the shared fields steer, accel, brake and handbrake, so their order is part of
 * the logic. In the Full state that order is input, start lock, gears, steering, throttle, brakes.
 * The swipe handlers stand outside this chain: gesture events call them, and they shift the car or
 * start a power-up directly.
 */
#include "car/control/CarControl.h"

#include "car/control/CarMath.h"
#include "car/control/CarPhysics.h"
#include "car/control/UIControlInput.h"
#include "car/hud/UICarControlManager.h"
#include "car/hud/UIShifter.h"
#include "car/control/UIGestures.h"
#include "core/gameplay/GameplayData.h"
#include "core/safearea/TouchExtra.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/Input.h"
#include "platform/math/Noise.h"
#include "platform/math/Scalar.h"
#include "ui/camera/SpecialAnimationController.h"
#include "vehicle/IWheel.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr float kPi = 3.14159265f;

float Now() { return static_cast<float>(Platform::Time::Time()); }

bool IsNetworkState(ControlState state)
{
    return state == ControlState::Network || state == ControlState::NetworkAccelerateOnly ||
           state == ControlState::NetworkStopping;
}

} // namespace

// Only the fields listed here are carried over; the rest start at their header defaults, among
// them the live inputs, the start lock, the gear table and the rear wheel pointers. InitializeCar
// fills in what depends on the car, and GetCarPhysics looks up carPhysics anew. A new setting that
// has to survive cloning must be added to this list.
CarControl::CarControl(const CarControl& other)
    : Component(other), playerID(other.playerID), controllerPlayer(other.controllerPlayer), m_car(other.m_car),
      steerControlMethod(other.steerControlMethod), accelControlMethod(other.accelControlMethod),
      controlState(other.controlState), steerChangeRate(other.steerChangeRate),
      analogueSteerCenterSensitivity(other.analogueSteerCenterSensitivity), steerAssist(other.steerAssist),
      assistAmount(other.assistAmount), assistForward(other.assistForward),
      assistSteerMultiplier(other.assistSteerMultiplier), assistFullAtSpeed(other.assistFullAtSpeed),
      assistBackwardDriftClamp(other.assistBackwardDriftClamp), SteerAssistAmountCurve(other.SteerAssistAmountCurve),
      enableAccelFluctuation(other.enableAccelFluctuation), accelFluctuationMax(other.accelFluctuationMax),
      accelFluctuationRate(other.accelFluctuationRate), brakeFrontWhenAccel(other.brakeFrontWhenAccel),
      BrakeIncreaseRate(other.BrakeIncreaseRate), BrakeDecreaseRate(other.BrakeDecreaseRate),
      BrakeCrabbingStrength(other.BrakeCrabbingStrength), gearShiftBuffer(other.gearShiftBuffer),
      gyroSensitivity(other.gyroSensitivity), gyroCenterSensitivity(other.gyroCenterSensitivity),
      gearUpAudioSource(other.gearUpAudioSource), gearDownAudioSource(other.gearDownAudioSource),
      gearUpSpeedRatio(other.gearUpSpeedRatio), gearDownSpeedRatio(other.gearDownSpeedRatio),
      specialAnimationController(other.specialAnimationController), standstillSpeed(other.standstillSpeed)
{
}

// The copy constructor takes references as they are, so they are swapped here for the clone's
// counterparts. The raw wheel pointers need no entry: a copy starts with them null and
// InitializeCar takes them from the bound car.
void CarControl::RemapReferences(const Platform::CloneMap& map)
{
    m_car = map.Remap(m_car);
    carPhysics = map.Remap(carPhysics);
    gearUpAudioSource = map.Remap(gearUpAudioSource);
    gearDownAudioSource = map.Remap(gearDownAudioSource);
    specialAnimationController = map.Remap(specialAnimationController);
}

void CarControl::OnCreate()
{
    // Both are allowed first, so they stay allowed when the rules hook is unset or returns no
    // rules.
    canUseNitro = true;
    canReverse = true;
    controllerPlayer = 0;
    if (CarLinks::tournamentRules) {
        if (std::optional<CarTournamentRules> rules = CarLinks::tournamentRules()) {
            canReverse = !rules->noReverse;
            canUseNitro = !rules->noNitros;
        }
    }
}

bool CarControl::SubscribesToGestures() const { return !IsNetworkState(controlState); }

void CarControl::SubscribeGestures(bool on)
{
    UIGestures* gestures = UIGestures::Instance();
    if (!gestures || !SubscribesToGestures()) return;
    if (on) {
        gestures->OnDragUp.Subscribe(this, &CarControl::HandleOnDragUp);
        gestures->OnDragDown.Subscribe(this, &CarControl::HandleOnDragDown);
        gestures->OnDragLeft.Subscribe(this, &CarControl::HandleOnDragLeft);
        gestures->OnDragRight.Subscribe(this, &CarControl::HandleOnDragRight);
    } else {
        gestures->OnDragUp.Unsubscribe(this, &CarControl::HandleOnDragUp);
        gestures->OnDragDown.Unsubscribe(this, &CarControl::HandleOnDragDown);
        gestures->OnDragLeft.Unsubscribe(this, &CarControl::HandleOnDragLeft);
        gestures->OnDragRight.Unsubscribe(this, &CarControl::HandleOnDragRight);
    }
}

void CarControl::OnEnable() { SubscribeGestures(true); }
void CarControl::OnDisable() { SubscribeGestures(false); }

void CarControl::SetCar(Ruvex::RUVEXCar* car, bool network)
{
    m_car = car;
    // GetCarPhysics returns its cached reference while it has one, so the old one is dropped
    // before the calls below; otherwise DriftAssist would be written to the previous car.
    carPhysics = nullptr;
    if (network) {
        assistAmount = 0.0f;
        steerControlMethod = SteerControlMethod::Analogue;
        accelControlMethod = AccelControlMethod::Analogue;
        gyroCenterSensitivity = 0.0f;
        if (CarPhysics* physics = GetCarPhysics()) physics->DriftAssist = 0.0f;
    } else if (const auto& profile = ProfileSave::Live()) {
        if (CarPhysics* physics = GetCarPhysics()) physics->DriftAssist = profile->carControlDriftAssist;
        assistAmount = profile->carControlSteerAssist;
        gyroSensitivity = profile->carControlGyroSensitivity;
        steerControlMethod = profile->carControlSteerControlMethod;
        accelControlMethod = profile->carControlAccelControlMethod;
    } else {
        Platform::Log::Warning("[CarControl] no live profile: the control settings stay as they are");
    }
    specialAnimationController = car ? car->GetComponent<SpecialAnimationController>() : nullptr;
    // Ends the routines of an earlier binding before InitializeCar starts new ones. Two control
    // routines at once would run ControlStep twice a frame.
    StopAllRoutines();
    InitializeCar();
}

void CarControl::InitializeCar()
{
    Platform::Log::Info("[CarControl] initializing car " + std::to_string(playerID));
    // An inactive object still gets its wheels, limits and start lock, but no routines. OnEnable
    // does not start them, so the car is not driven until InitializeCar runs while the object is
    // active.
    bool active = Object().ActiveInHierarchy();
    if (active) StartRoutine(GearTableRoutine());
    if (Ruvex::RUVEXCar* car = m_car.Get()) {
        brakeFrontBallance = car->brakeFrontBalance();
        maxRPM = car->engineRevLimiter();
        rearLeftWheel = car->GetWheel(2);
        rearRightWheel = car->GetWheel(3);
        // The control chooses the gears; the kit's own automatic box would fight it.
        car->gearShifting(Ruvex::GearShiftType::Manual);
    }
    // Set before the control routine starts, so its first step already holds the handbrake.
    startLock = true;
    if (active) StartRoutine(ControlRoutine());
    if (UIShifter* shifter = UIShifter::Instance()) shifter->CurrentGear(0);
}

Platform::Routine CarControl::GearTableRoutine()
{
    // While the table is still empty, AutomaticGears finds no top speed for the current gear and
    // leaves the gear alone; ReverseRule works without the table.
    co_await Platform::Wait::Seconds(1.0f);
    UpdateGearTopSpeedMPS();
}

// Entry n - 1 holds the speed that forward gear n reaches at the rev limiter, using the radius of
// wheel 3. AutomaticGears indexes the table by gear - 1, so the order must stay first gear
// upwards.
void CarControl::UpdateGearTopSpeedMPS()
{
    // Cleared before the car is checked, so that having no car leaves an empty table and not old
    // speeds.
    gearTopSpeedMPS.clear();
    Ruvex::RUVEXCar* car = m_car.Get();
    if (!car) return;
    const Ruvex::IWheel* wheel = car->GetWheel(3);
    float radius = wheel ? wheel->radius() : 0.0f;
    for (int n = 1; n <= car->numGears(); ++n)
        gearTopSpeedMPS.push_back(GetSpeedMPS(2.0f * radius, car->engineRevLimiter(), car->GetGearRatio(n), car->finaldrive()));
}

float CarControl::GetSpeedMPS(float wheelDiameterMeters, float engineRPM, float gearRatio, float finalDrive)
{
    // Engine revs divided by both ratios give wheel turns per minute, the circumference makes that
    // metres per minute, and 60 makes it m/s. With a 0.6 m wheel, 6000 rpm, gear ratio 3 and final
    // drive 4, the wheel turns 500 times a minute, which is about 15.7 m/s.
    return engineRPM / (gearRatio * finalDrive) * kPi * wheelDiameterMeters / 60.0f;
}

CarPhysics* CarControl::GetCarPhysics()
{
    // Only a successful lookup is cached; after a failure the next call searches and logs again,
    // and callers must handle null.
    if (carPhysics) return carPhysics.Get();
    if (!m_car) {
        Platform::Log::Error("No car defined!");
        return nullptr;
    }
    carPhysics = m_car->GetComponent<CarPhysics>();
    if (!carPhysics) Platform::Log::Error("No CarPhysics found on car!");
    return carPhysics.Get();
}

std::shared_ptr<PlayerManager::Player> CarControl::myPlayer() const
{
    return PlayerManager::GetPlayer(playerID, m_car ? &m_car->Object() : nullptr);
}

bool CarControl::HasSpecialAnimation() const { return static_cast<bool>(specialAnimationController); }

void CarControl::ActivateSpecialAnimation(bool isOn)
{
    if (specialAnimationController) specialAnimationController->Activate(isOn);
}

bool CarControl::IsStationary() const
{
    Ruvex::RUVEXCar* car = m_car.Get();
    if (!car || car->gear() <= 0 || accel != 0.0f) return false;
    float forward = Platform::Vec3::Dot(car->velocity(), car->getTransform()->Forward());
    // Only the part of the velocity along the car's nose counts. Rolling backwards in a forward
    // gear is therefore stationary at any speed, and so is a pure sideways slide.
    return std::fabs(forward) < 1.0f || forward < 0.0f;
}

Platform::Routine CarControl::ControlRoutine()
{
    for (;;) {
        ControlStep();
        co_await Platform::Wait::NextFrame();
    }
}

void CarControl::ControlStep()
{
    Ruvex::RUVEXCar* car = m_car.Get();
    if (!car) return;
    switch (controlState) {
    case ControlState::Full:
        // ReadInput overwrites handbrake, so StartLock has to follow it. The gears come before
        // Throttle and BrakeStep because ReverseRule may swap accel and brake.
        ReadInput();
        StartLock();
        if (car->gearShiftType == Ruvex::VumoGearShiftType::Manual)
            ManualGears();
        else
            AutomaticGears();
        Steering();
        Throttle();
        BrakeStep();
        car->handbrake(handbrake);
        break;
    // The throttle works against a full handbrake, while the gear and the foot brake are left
    // untouched.
    case ControlState::AccelerateOnly:
        ReadInput();
        Steering();
        Throttle();
        car->handbrake(1.0f);
        break;
    case ControlState::Stopping:
        ReadInput();
        Steering();
        // Must follow ReadInput, since it replaces the driver's brake and handbrake with its own
        // values.
        StoppingRule();
        BrakeStep();
        car->handbrake(handbrake);
        car->accelerate(0.0f);
        break;
    case ControlState::Stopped:
        car->accelerate(0.0f);
        car->brake(0.0f);
        car->handbrake(1.0f);
        break;
    // Only the brakes are applied from the fields; steering, throttle and gear are not touched in
    // this state.
    case ControlState::ReplayMode:
        BrakeStep();
        car->handbrake(handbrake);
        break;
    case ControlState::Network:
        // Released here so that a later change to Full does not hold the car on the handbrake.
        startLock = false;
        NetworkGear();
        NetworkBoost();
        car->SetSteer(steer, false);
        car->accelerate(accel);
        BrakeStep();
        car->handbrake(handbrake);
        break;
    case ControlState::NetworkAccelerateOnly:
        car->SetSteer(steer, false);
        car->accelerate(accel);
        car->handbrake(1.0f);
        break;
    case ControlState::NetworkStopping:
        car->SetSteer(steer, false);
        StoppingRule();
        car->accelerate(0.0f);
        break;
    }
    // Stored in each state that gets this far, so the smoothing in Steering continues from the
    // last value even after a change of state.
    steerOld = steer;
}

float CarControl::CenterCurve(float s, float sensitivity)
{
    float a = Platform::Clamp01(1.0f - sensitivity);
    // The cosine is 1 at the centre and 0 at ±1, so the reduction fades out towards full lock.
    // With sensitivity 0.6 an input of 0.5 becomes 0.5 - 0.4 * 0.5 * 0.707, about 0.36. A
    // sensitivity of 1 or more leaves the input linear.
    return s - a * s * std::cos(s * kPi * 0.5f);
}

void CarControl::ReadInput()
{
    using Platform::ControllerInput;
    float axisSteer = ControllerInput::GetAxis(controllerPlayer, "Steer");
    float axisAccel = ControllerInput::GetAxis(controllerPlayer, "Accelerate");
    float axisBrake = ControllerInput::GetAxis(controllerPlayer, "Brake");
    float axisHandbrake = ControllerInput::GetAxis(controllerPlayer, "HandBrake");
    // The choice of device is latched: one of the four axes leaving zero selects the controller,
    // and it stays selected until a click or touch. The on-screen controls are told only at the
    // change, not each frame.
    if (!usingController) {
        if (axisSteer != 0.0f || axisAccel != 0.0f || axisBrake != 0.0f || axisHandbrake != 0.0f) {
            usingController = true;
            if (UICarControlManager* controls = UICarControlManager::Instance()) controls->SetControlInputVisibility(0.0f, 0.2f, 0.0f);
        }
    } else if (Platform::Input::GetMouseButtonDown(0) || Platform::Input::TouchCount() > 0) {
        usingController = false;
        if (UICarControlManager* controls = UICarControlManager::Instance()) controls->SetControlInputVisibility(0.0f, 0.2f, 1.0f);
    }

    if (usingController) {
        // The axis has the opposite sign to steer, just as the tilt reading below is negated.
        steer = -axisSteer;
        accel = axisAccel;
        brake = axisBrake;
        handbrake = axisHandbrake;
        if (ControllerInput::GetButtonDown(controllerPlayer, "ChangeCamera") && CarLinks::nextDrivingCamera)
            CarLinks::nextDrivingCamera(*this);
        // Controller values skip the centre curve, and steerRaw keeps its last tilt value.
        return;
    }

    switch (steerControlMethod) {
    case SteerControlMethod::Gyro: {
        // With the default sensitivity of 5, a tilt reading of 0.1 gives -0.5 and a reading of 0.2
        // already gives full lock. steerRaw keeps this value from before the centre curve.
        float v = Platform::Clamp(gyroSensitivity * -Platform::Input::Acceleration().x, -1.0f, 1.0f);
        steerRaw = v;
        steer = CenterCurve(v, gyroCenterSensitivity);
        break;
    }
    case SteerControlMethod::Digital: steer = UIControlInput::steer; break;
    case SteerControlMethod::Analogue: steer = CenterCurve(UIControlInput::steer, analogueSteerCenterSensitivity); break;
    // Nothing is read here, so steer keeps the value the field already holds.
    case SteerControlMethod::ThreeDTouch: break;
    }
    accel = UIControlInput::accelerate;
    brake = UIControlInput::brake;
    handbrake = UIControlInput::handbrake;
}

void CarControl::StartLock()
{
    if (!startLock) return;
    // Set before the release test, so the handbrake is still full in the frame that ends the lock;
    // the next frame uses the driver's own value.
    handbrake = 1.0f;
    if (accel > 0.1f || brake > 0.1f) startLock = false;
}

void CarControl::SetGear(int gear)
{
    m_car->gear(gear);
    // Starts the gearShiftBuffer wait, so AutomaticGears does not shift again straight after a
    // change of direction.
    lastGearShiftTime = Now();
}

void CarControl::AutomaticGears()
{
    Ruvex::RUVEXCar& car = *m_car;
    Platform::Vec3 facing = car.getTransform()->Forward();
    Platform::Vec3 velocity = car.velocity();
    // Here d is the cosine between travel and facing, from -1 to 1, with 0 for a standing car.
    float d = velocity.Magnitude() < standstillSpeed ? 0.0f
                                                             : Platform::Vec3::Dot(CarMath::NormalisedOrZero(velocity), facing);
    ReverseRule(d);
    if (startLock) return;

    int gear = car.gear();
    // Reverse has no entry in the table, and the upper test keeps the index valid while the table
    // is empty or shorter than the gearbox.
    if (gear < 1 || gear > static_cast<int>(gearTopSpeedMPS.size())) return;
    float topSpeed = gearTopSpeedMPS[static_cast<size_t>(gear - 1)];
    float speed = car.speedMPS();
    // The throttle the car holds is last frame's: this frame's is set after the gears.
    float throttle = car.accelerate();
    bool buffered = Now() - lastGearShiftTime > gearShiftBuffer;
    // With the default ratios and a gear that tops out at 20 m/s, the box shifts up above 15 m/s
    // with the throttle on, and down below 8 m/s with it released. Either way gearShiftBuffer
    // seconds must have passed since the last shift.
    if (gear > 1 && speed < topSpeed * gearDownSpeedRatio && throttle < 0.1f && buffered) {
        // At crawling speed it drops straight to first, since going down one gear at a time would
        // wait out the buffer for each.
        if (car.speedKMH() < 15.0f)
            car.gear(1);
        else
            car.GearDown();
        lastGearShiftTime = Now();
    } else if (gear < car.numGears() && speed > topSpeed * gearUpSpeedRatio && throttle > 0.1f && buffered) {
        car.GearUp();
        lastGearShiftTime = Now();
    }
}

void CarControl::ManualGears()
{
    Ruvex::RUVEXCar& car = *m_car;
    Platform::Vec3 velocity = car.velocity();
    // Forward gears are left to the swipe handlers, so only the reverse rule runs here. Unlike in
    // AutomaticGears, d is the forward speed in m/s; its sign means the same.
    ReverseRule(velocity.Magnitude() < standstillSpeed ? 0.0f : Platform::Vec3::Dot(velocity, car.getTransform()->Forward()));
}

void CarControl::ReverseRule(float d)
{
    if (startLock) return;
    Ruvex::RUVEXCar& car = *m_car;
    int gear = car.gear();
    // The pedals are still as the driver pressed them here. Leaving reverse takes throttle without
    // brake, and entering it takes brake without throttle. A standing car has d = 0, so a held
    // brake alone does not select reverse; that takes a second brake tap.
    if (gear == -1 && accel > 0.1f && brake == 0.0f && (UIControlInput::AccelTapCount > 1 || (d > 0.0f && d < 1.0f))) {
        SetGear(1);
    } else if (canReverse && gear >= 1 && brake > 0.1f && accel == 0.0f && (d < 0.0f || UIControlInput::BrakeTapCount > 1)) {
        SetGear(-1);
    }
    // Read again because SetGear may just have changed it. In reverse the pedals trade roles: a
    // brake of 0.8 with no throttle becomes accel 0.8 and brake 0. ReadInput must refresh both
    // fields each frame, or the swap would undo itself on the next one. Neutral is left at once
    // for first gear.
    gear = car.gear();
    if (gear == -1)
        std::swap(accel, brake);
    else if (gear == 0)
        SetGear(1);
}

float CarControl::SteerAssistValue(float s) const
{
    Ruvex::RUVEXCar& car = *m_car;
    Platform::Vec3 facing = car.getTransform()->Forward();
    Platform::Vec3 velocity = car.velocity();
    // Slip as a fraction of a right angle: 0 when travelling where the nose points, 1 when fully
    // sideways.
    float c = std::fabs(CarMath::UnsignedAngle(facing, velocity) / 90.0f);
    bool backwards = false;
    if (c > 1.0f) {
        // Folds angles past 90 degrees back, so travelling straight backwards is 0 again. At 150
        // degrees c is 0.33, and a clamp of 0.2 rescales it to about 0.17; within 18 degrees of
        // straight back it becomes 0. The clamp must stay below 1, as 1 - b is the divisor.
        c = 2.0f - c;
        backwards = true;
        float b = assistBackwardDriftClamp;
        if (b != 0.0f) c = Platform::Clamp01((c - b) / (1.0f - b));
    }
    Platform::Vec3 side = Platform::Vec3::Cross(facing, velocity);
    // When facing and velocity are in line the cross product is close to zero and has no usable
    // direction, so the side is not tested.
    bool left = side.SqrMagnitude() >= 1e-15f && CarMath::UnsignedAngle(side, Platform::Vec3::Up()) >= 90.0f;
    float f = Platform::Clamp(c * assistSteerMultiplier, -1.0f, 1.0f);
    float g = left ? f : -f;
    // Weakens the correction for small forward slips. At 30 degrees c is 0.33, the multiplier 1.9
    // makes it 0.63, and assistForward 0.3 scales that by 0.8 to about 0.51.
    if (!backwards) g *= 1.0f - assistForward * (1.0f - Platform::Clamp01(c));
    float h = 1.0f;
    // An assistFullAtSpeed of 0 skips the division and gives the assist its full strength at every
    // speed.
    if (assistFullAtSpeed != 0.0f) h = SteerAssistAmountCurve.Evaluate(Platform::Clamp01(car.speedKMH() / assistFullAtSpeed));
    h = Platform::Clamp01(h * assistAmount);
    // Blends from the driver's steering towards the correction; assistAmount 0 returns s
    // unchanged.
    return s + (g - s) * h;
}

void CarControl::Steering()
{
    if (steerAssist && m_car->gear() != -1) steer = SteerAssistValue(steer);
    float k = steerChangeRate * Platform::Time::DeltaTime();
    if (steerControlMethod == SteerControlMethod::Gyro) k *= 2.0f;
    // Moves a share of the remaining distance each frame. At rate 4 and a 0.02 s frame that is 8
    // percent, or 16 percent for tilt. The clamp stops a long frame from overshooting the target.
    steer = steerOld + (steer - steerOld) * Platform::Clamp01(k);
    m_car->SetSteer(steer, false);
}

void CarControl::Throttle()
{
    Ruvex::RUVEXCar& car = *m_car;
    float throttle = accel;
    if (enableAccelFluctuation && accelFluctuationMax != 0.0f) {
        float revs = maxRPM > 0.0f ? car.rpm() / maxRPM : 0.0f;
        accelFluctuation = Platform::PerlinNoise(0.0f, Now() * accelFluctuationRate) * accelFluctuationMax * revs;
        // One rear wheel below 0.1 is enough to leave the throttle whole; a missing wheel does not
        // count as gripping. Otherwise noise 0.5, maximum 0.3 and 80 percent revs take 0.12 off.
        // While fluctuation is on, the halving during a shift below is not used.
        bool gripping = (rearLeftWheel && rearLeftWheel->saVol() < 0.1f) || (rearRightWheel && rearRightWheel->saVol() < 0.1f);
        if (!gripping) throttle = Platform::Clamp01(accel - accelFluctuation);
    } else if (car.isShifting()) {
        throttle = accel * 0.5f;
    }
    car.accelerate(throttle);
}

void CarControl::BrakeStep()
{
    Ruvex::RUVEXCar& car = *m_car;
    isCrabbing = accel > 0.0f && brake > 0.0f;
    // Set on each call, so the car's own balance, saved by InitializeCar, returns as soon as one
    // pedal is released.
    car.brakeFrontBalance(isCrabbing ? brakeFrontWhenAccel : brakeFrontBallance);
    // These values go to the car as they are, without easing or the crabbing reduction.
    if (UIControlInput::HasPlayerEnabled3DTouch() || controlState == ControlState::Network) {
        car.brake(brake);
        return;
    }
    float target = isCrabbing ? brake * BrakeCrabbingStrength : brake;
    // The rate depends on whether the brake is pressed at all, not on whether it is rising, so
    // easing off partly still uses BrakeIncreaseRate. At the default 5 and a 0.02 s frame the
    // brake closes 10 percent of the gap, and 20 percent after full release.
    float rate = brake > 0.0f ? BrakeIncreaseRate : BrakeDecreaseRate;
    float current = car.brake();
    car.brake(current + (target - current) * Platform::Clamp01(rate * Platform::Time::DeltaTime()));
}

void CarControl::StoppingRule()
{
    // The foot brake does the slowing down to 10 km/h, then the handbrake alone holds the car.
    if (m_car->speedKMH() > 10.0f) {
        brake = 1.0f;
        handbrake = 0.0f;
    } else {
        brake = 0.0f;
        handbrake = 1.0f;
    }
}

void CarControl::PlayShift(bool up)
{
    Platform::AudioSource* source = up ? gearUpAudioSource.Get() : gearDownAudioSource.Get();
    if (source) source->Play();
}

void CarControl::NetworkGear()
{
    int gear = m_car->gear();
    // Leaving early when the gear matches keeps the shift sound to actual changes. A jump of
    // several gears is made in one go with one sound.
    if (gear == networkGear) return;
    PlayShift(gear < networkGear);
    m_car->gear(networkGear);
}

void CarControl::NetworkBoost()
{
    if (!networkBoost) return;
    // networkBoost may stay set over many frames, so a running boost is not started again. Without
    // the isBoosting hook the car counts as not boosting.
    bool boosting = CarLinks::isBoosting && CarLinks::isBoosting(*this);
    if (!boosting && CarLinks::startPowerUp) CarLinks::startPowerUp(*this, PowerUp::Nitro);
}

void CarControl::HandleOnDragUp()
{
    Ruvex::RUVEXCar* car = m_car.Get();
    if (!car || car->gearShiftType != Ruvex::VumoGearShiftType::Manual) return;
    int gear = car->gear();
    Platform::Vec3 velocity = car->velocity();
    bool forwardOrStanding =
        velocity.Magnitude() < standstillSpeed || Platform::Vec3::Dot(velocity, car->getTransform()->Forward()) >= 0.0f;
    // Reverse and neutral are not left by a swipe, and a car rolling backwards refuses the
    // up-shift.
    if (gear >= 1 && forwardOrStanding && gear < car->numGears()) {
        car->GearUp();
        PlayShift(true);
    }
}

void CarControl::HandleOnDragDown()
{
    Ruvex::RUVEXCar* car = m_car.Get();
    // Stops at first gear; reverse is chosen by ReverseRule, not by swiping down.
    if (!car || car->gearShiftType != Ruvex::VumoGearShiftType::Manual || car->gear() <= 1) return;
    car->GearDown();
    PlayShift(false);
}

void CarControl::HandleOnDragLeft()
{
    GameplayData* data = GameplayData::Instance();
    // Slow motion is refused in multiplayer; without a GameplayData instance the swipe goes
    // through.
    if (data && data->gameMode == GameMode::MULTIPLAYER) return;
    if (CarLinks::startPowerUp) CarLinks::startPowerUp(*this, PowerUp::SlowMotion);
}

void CarControl::HandleOnDragRight()
{
    if (!canUseNitro || controlState != ControlState::Full) return;
    if (CarLinks::startPowerUp) CarLinks::startPowerUp(*this, PowerUp::Nitro);
}
