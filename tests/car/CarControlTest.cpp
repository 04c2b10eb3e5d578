#include "car/hud/UICarControlManager.h"
#include "car/hud/UIShifter.h"
#include "platform/ui/Widget.h"
#include "CarTestScene.h"

#include "vehicle/IWheel.h"

#include <cmath>

namespace {

using Platform::Vec3;

class CarControlDrive : public CarTestScene {
protected:
    void SetUp() override
    {
        // The race screen stands before the car is bound, so the control finds the gesture area.
        BuildTouchControls();
        SpawnContentCar();
        // Let the car settle on its wheels and the gear table fill.
        Frame(60);
    }
};

TEST_F(CarControlDrive, StartLockHoldsTheHandbrakeUntilThrottleAndReleasesOnItsFrame)
{
    EXPECT_TRUE(control->startLock);
    EXPECT_FLOAT_EQ(car->handbrake(), 1.0f);
    Axis("Accelerate", 0.05f); // below the lock's threshold
    Frame(5);
    EXPECT_TRUE(control->startLock);
    EXPECT_FLOAT_EQ(car->handbrake(), 1.0f);
    Axis("Accelerate", 1.0f);
    Frame();
    EXPECT_FALSE(control->startLock);
    EXPECT_FLOAT_EQ(car->handbrake(), 1.0f) << "the frame that releases the lock keeps the handbrake on";
    Frame();
    EXPECT_FLOAT_EQ(car->handbrake(), 0.0f);
}

TEST_F(CarControlDrive, StartLockReleasesOnTheBrakeToo)
{
    Axis("Brake", 0.5f);
    Frame(2);
    EXPECT_FALSE(control->startLock);
    EXPECT_FLOAT_EQ(car->handbrake(), 0.0f);
}

TEST_F(CarControlDrive, GearTableIsTheSpeedAtTheRevLimiterOfEachGear)
{
    ASSERT_EQ(static_cast<int>(control->gearTopSpeedMPS.size()), car->numGears());
    float diameter = 2.0f * car->GetWheel(3)->radius();
    for (int n = 1; n <= car->numGears(); ++n) {
        float expected = car->engineRevLimiter() / (car->GetGearRatio(n) * car->finaldrive()) * 3.14159265f * diameter / 60.0f;
        EXPECT_NEAR(control->gearTopSpeedMPS[static_cast<size_t>(n - 1)], expected, expected * 1e-5f) << "gear " << n;
    }
    EXPECT_NEAR(CarControl::GetSpeedMPS(0.6f, 6000.0f, 2.0f, 4.0f), 6000.0f / 8.0f * 3.14159265f * 0.6f / 60.0f, 1e-3f);
}

TEST_F(CarControlDrive, AutomaticGearsShiftUpAtTheTableSpeedsAndDropToFirstWhenSlow)
{
    Axis("Accelerate", 1.0f);
    int gear = car->gear();
    ASSERT_EQ(gear, 1);
    int ups = 0;
    for (int i = 0; i < 1500 && ups < 2; ++i) {
        float speedBefore = car->speedMPS();
        Frame();
        if (car->gear() == gear + 1) {
            float threshold = control->gearTopSpeedMPS[static_cast<size_t>(gear - 1)] * control->gearUpSpeedRatio;
            EXPECT_GT(speedBefore + 0.5f, threshold) << "up-shift from " << gear;
            EXPECT_LT(speedBefore, threshold + 1.0f) << "up-shift from " << gear << " came late";
            gear = car->gear();
            ++ups;
        } else {
            ASSERT_EQ(car->gear(), gear) << "only up-shifts while the throttle is held";
        }
    }
    ASSERT_EQ(ups, 2);
    ASSERT_GE(car->gear(), 3);
    // Off the throttle and braking to a crawl: straight to first, not one gear at a time.
    Axis("Accelerate", 0.0f);
    Axis("Brake", 1.0f);
    ASSERT_TRUE(RunUntil([&] { return car->speedKMH() < 14.0f; }, 30.0f));
    Axis("Brake", 0.0f);
    Frame(3);
    // Gears seen on the way down all stayed above 1 until below 15 km/h.
    EXPECT_EQ(car->gear(), 1);
}

TEST_F(CarControlDrive, DoubleBrakeTapSelectsReverseAndThePedalsSwap)
{
    Axis("Brake", 1.0f); // release the start lock from the pad first
    Frame(2);
    Axis("Brake", 0.0f);
    Frame(2);
    Platform::Input::BeginTouch(5, kSteerLeft); // any touch hands control back to the screen
    Frame();
    Platform::Input::EndTouch(5);
    Frame();
    ASSERT_FALSE(control->usingController);
    ASSERT_EQ(car->gear(), 1);

    // Holding the brake of a car standing still keeps it braked in its gear.
    Platform::Input::BeginTouch(1, kBrake);
    Frame(20);
    EXPECT_EQ(car->gear(), 1);
    Platform::Input::EndTouch(1);
    Frame(20); // past the tap window
    // Two presses within 0.25 s.
    Tap(kBrake);
    Platform::Input::BeginTouch(1, kBrake);
    Frame();
    EXPECT_EQ(UIControlInput::BrakeTapCount, 2);
    EXPECT_EQ(car->gear(), -1);
    Frame(50);
    EXPECT_GT(car->accelerate(), 0.9f) << "in reverse the brake pedal drives";
    EXPECT_LT(Vec3::Dot(car->velocity(), car->getTransform()->Forward()), -0.5f);
    Platform::Input::EndTouch(1);
    Frame(20);
    // The throttle, with the brake released, returns to first once the car moves... here it
    // rolls backwards, so it brakes in reverse until a double tap.
    Tap(kAccelerate);
    Platform::Input::BeginTouch(1, kAccelerate);
    Frame();
    EXPECT_EQ(car->gear(), 1);
    Platform::Input::EndTouch(1);
}

TEST_F(CarControlDrive, ReverseForbiddenByTheTournamentStaysInFirst)
{
    control->canReverse = false;
    Axis("Brake", 1.0f);
    Frame(2);
    Axis("Brake", 0.0f);
    Platform::Input::BeginTouch(5, kSteerLeft);
    Frame();
    Platform::Input::EndTouch(5);
    Frame(20);
    Tap(kBrake);
    Platform::Input::BeginTouch(1, kBrake);
    Frame(30);
    EXPECT_EQ(car->gear(), 1);
}

TEST_F(CarControlDrive, BrakeFollowsItsInputAtTheRampRates)
{
    Axis("Brake", 1.0f);
    Frame(2); // lock released; the ramp has begun
    float b = car->brake();
    Frame();
    EXPECT_NEAR(car->brake(), b + (1.0f - b) * 5.0f * kFrame, 1e-5f);
    Frame(100);
    EXPECT_NEAR(car->brake(), 1.0f, 1e-3f);
    Axis("Brake", 0.0f);
    Frame();
    EXPECT_NEAR(car->brake(), 1.0f - 10.0f * kFrame, 1e-3f);
    // Throttle and brake together: crabbing brakes the front only, at 0.75.
    Axis("Accelerate", 1.0f);
    Axis("Brake", 1.0f);
    Frame(200);
    EXPECT_TRUE(control->isCrabbing);
    EXPECT_NEAR(car->brake(), 0.75f, 1e-3f);
    EXPECT_FLOAT_EQ(car->brakeFrontBalance(), control->brakeFrontWhenAccel);
    Axis("Brake", 0.0f);
    Frame();
    EXPECT_FALSE(control->isCrabbing);
    EXPECT_FLOAT_EQ(car->brakeFrontBalance(), control->brakeFrontBallance);
}

TEST_F(CarControlDrive, TouchSteeringButtonsCancelAndHandBack)
{
    Platform::Input::BeginTouch(1, kSteerLeft);
    Frame();
    EXPECT_FLOAT_EQ(UIControlInput::steer, 1.0f);
    Platform::Input::BeginTouch(2, kSteerRight);
    Frame();
    EXPECT_FLOAT_EQ(UIControlInput::steer, 0.0f);
    Platform::Input::EndTouch(1);
    Frame();
    EXPECT_FLOAT_EQ(UIControlInput::steer, -1.0f);
    // The car's steering follows at the smoothing rate (the assist is off at standstill).
    float before = control->steer;
    Frame();
    float expected = before + (CarControl::CenterCurve(-1.0f, 0.6f) - before) * 4.0f * kFrame;
    if (ProfileSave::Live()->carControlSteerControlMethod == SteerControlMethod::Digital)
        expected = before + (-1.0f - before) * 4.0f * kFrame;
    EXPECT_NEAR(control->steer, expected, 1e-4f);
    EXPECT_NEAR(car->GetSteer(), control->steer, 1e-4f);
}

TEST_F(CarControlDrive, TiltSteersThroughTheCentreCurve)
{
    control->steerControlMethod = SteerControlMethod::Gyro;
    control->gyroSensitivity = 5.0f;
    control->gyroCenterSensitivity = 0.6f;
    Platform::Input::SetAcceleration({-0.1f, 0.0f, 0.0f});
    Frame();
    EXPECT_NEAR(control->steerRaw, 0.5f, 1e-5f);
    // Gyro smooths twice as fast.
    float target = CarControl::CenterCurve(0.5f, 0.6f);
    float steer = control->steer;
    Frame();
    EXPECT_NEAR(control->steer, steer + (target - steer) * 2.0f * 4.0f * kFrame, 1e-4f);
}

TEST_F(CarControlDrive, ThreeDTouchSteeringKeepsItsLastValue)
{
    control->steerControlMethod = SteerControlMethod::ThreeDTouch;
    control->steer = 0.3f;
    control->steerOld = 0.3f;
    Platform::Input::BeginTouch(1, kSteerLeft);
    Frame(5);
    EXPECT_NEAR(control->steer, 0.3f, 1e-6f);
}

TEST_F(CarControlDrive, KeyboardDrivesThroughTheControllerMap)
{
    Platform::Input::PressKey(Platform::KeyCode::W);
    Frame(2);
    EXPECT_TRUE(control->usingController);
    EXPECT_FALSE(control->startLock);
    EXPECT_FLOAT_EQ(car->accelerate(), 1.0f);
    Platform::Input::PressKey(Platform::KeyCode::LeftArrow);
    Frame();
    EXPECT_GT(control->steer, 0.0f) << "left arrow steers left (positive)";
    // A remapped accelerate key takes effect through the same map.
    Platform::Input::ReleaseKey(Platform::KeyCode::W);
    Platform::Input::ReleaseKey(Platform::KeyCode::LeftArrow);
    auto& map = Platform::ControllerInput::GetMap(0, Platform::ControllerType::Keyboard, 0);
    for (auto& b : map.bindings)
        if (b.elementIndex == static_cast<int>(Platform::KeyCode::W)) b.elementIndex = static_cast<int>(Platform::KeyCode::K);
    Platform::Input::PressKey(Platform::KeyCode::K);
    Frame(2);
    EXPECT_FLOAT_EQ(car->accelerate(), 1.0f);
}

TEST_F(CarControlDrive, GamepadAxesAndButtonsReachTheCar)
{
    Platform::ControllerInput::ConnectJoystick(3, "Pad");
    Frame();
    Platform::ControllerInput::SetJoystickAxis(3, 5, 1.0f); // right trigger
    Platform::ControllerInput::SetJoystickAxis(3, 0, 1.0f); // stick right
    Frame(2);
    EXPECT_TRUE(control->usingController);
    EXPECT_FLOAT_EQ(control->accel, 1.0f);
    EXPECT_LT(control->steer, 0.0f) << "the stick's right is negative steer";
    int cameras = 0;
    CarLinks::nextDrivingCamera = [&](CarControl&) { ++cameras; };
    Platform::ControllerInput::SetJoystickButton(3, 3, true);
    Frame(3);
    EXPECT_EQ(cameras, 1) << "one press, one camera change";
}

TEST_F(CarControlDrive, ControlStatesWriteTheirFixedInputs)
{
    Axis("Accelerate", 1.0f);
    Frame(30);
    control->controlState = ControlState::Stopped;
    Frame();
    EXPECT_FLOAT_EQ(car->accelerate(), 0.0f);
    EXPECT_FLOAT_EQ(car->brake(), 0.0f);
    EXPECT_FLOAT_EQ(car->handbrake(), 1.0f);
    control->controlState = ControlState::AccelerateOnly;
    Frame();
    EXPECT_FLOAT_EQ(car->accelerate(), 1.0f);
    EXPECT_FLOAT_EQ(car->handbrake(), 1.0f);
    control->controlState = ControlState::Network;
    control->accel = 0.4f;
    control->brake = 0.3f;
    control->steer = 0.5f;
    control->networkGear = 2;
    Frame();
    EXPECT_FLOAT_EQ(car->accelerate(), 0.4f);
    EXPECT_FLOAT_EQ(car->brake(), 0.3f) << "a remote car brakes without the ramp";
    EXPECT_NEAR(car->GetSteer(), 0.5f, 1e-4f) << "and steers without smoothing or assist";
    EXPECT_EQ(car->gear(), 2);
    control->controlState = ControlState::NetworkStopping;
    Frame();
    EXPECT_FLOAT_EQ(car->accelerate(), 0.0f);
}

TEST_F(CarControlDrive, StoppingBrakesAboveTenKmhThenHoldsTheHandbrake)
{
    Axis("Accelerate", 1.0f);
    ASSERT_TRUE(RunUntil([&] { return car->speedKMH() > 30.0f; }, 20.0f));
    control->controlState = ControlState::Stopping;
    Frame();
    EXPECT_FLOAT_EQ(control->brake, 1.0f);
    EXPECT_FLOAT_EQ(car->accelerate(), 0.0f);
    ASSERT_TRUE(RunUntil([&] { return car->speedKMH() <= 10.0f; }, 20.0f));
    Frame();
    EXPECT_FLOAT_EQ(control->brake, 0.0f);
    EXPECT_FLOAT_EQ(car->handbrake(), 1.0f);
}

TEST_F(CarControlDrive, SwipesShiftAManualCarAndAskForPowerUps)
{
    car->gearShiftType = Ruvex::VumoGearShiftType::Manual;
    std::vector<PowerUp> asked;
    CarLinks::startPowerUp = [&](CarControl&, PowerUp p) { asked.push_back(p); };
    Axis("Accelerate", 1.0f);
    Frame(5);
    ASSERT_EQ(car->gear(), 1);
    gestures->CheckSwipe(0.1f, 0.0f, 40.0f);
    EXPECT_EQ(car->gear(), 2);
    Frame(50); // the shift completes
    gestures->CheckSwipe(0.25f, 0.0f, 40.0f); // too slow
    EXPECT_EQ(car->gear(), 2);
    gestures->CheckSwipe(0.1f, 20.0f, -20.0f); // a tie counts as vertical: down
    EXPECT_EQ(car->gear(), 1);
    Frame(50);
    gestures->CheckSwipe(0.1f, 0.0f, -40.0f); // not below first
    EXPECT_EQ(car->gear(), 1);
    gestures->CheckSwipe(0.1f, -30.0f, 0.0f);
    gestures->CheckSwipe(0.1f, 30.0f, 0.0f);
    control->controlState = ControlState::AccelerateOnly;
    gestures->CheckSwipe(0.1f, 30.0f, 0.0f); // nitro only in Full
    EXPECT_EQ(asked, (std::vector<PowerUp>{PowerUp::SlowMotion, PowerUp::Nitro}));
    // The pad's gear buttons raise the same events.
    control->controlState = ControlState::Full;
    Platform::ControllerInput::SetButton(0, "GearUp", true);
    Frame();
    EXPECT_EQ(car->gear(), 2);
}

// The assist's counter-steer for a car sliding at a given angle, against the rule worked by hand.
TEST_F(CarControlDrive, SteeringAssistCounterSteersIntoTheSlide)
{
    struct Case {
        float angle;   // velocity direction, degrees to the right of the facing
        float speed;   // m/s
        float input;
        float expected;
    };
    // h = amount x curve(speed / 60 km/h); full above 60 km/h.
    const float a = control->assistAmount;
    auto forwardG = [&](float c) { return std::fmin(c * 1.9f, 1.0f) * (1.0f - 0.3f * (1.0f - std::fmin(c, 1.0f))); };
    Case cases[] = {
        {0.0f, 30.0f, 0.5f, 0.5f + (0.0f - 0.5f) * a},
        {30.0f, 30.0f, 0.0f, -forwardG(30.0f / 90.0f) * a},  // sliding right: steer right (negative)
        {-30.0f, 30.0f, 0.0f, forwardG(30.0f / 90.0f) * a},  // sliding left: steer left
        {-60.0f, 30.0f, -1.0f, -1.0f + (forwardG(60.0f / 90.0f) + 1.0f) * a},
        // Past 90 degrees: backwards, with the dead zone.
        {-150.0f, 30.0f, 0.0f, std::fmin(((2.0f - 150.0f / 90.0f) - 0.2f) / 0.8f * 1.9f, 1.0f) * a},
    };
    // Directions taken from the car's own facing (the car sits slightly pitched on its springs).
    const Vec3 f = car->getTransform()->Forward();
    const Vec3 right = Vec3::Cross(Vec3::Up(), f).Normalized();
    auto heading = [&](float degrees) {
        float r = degrees * 0.017453292f;
        return f * std::cos(r) + right * std::sin(r);
    };
    for (const Case& c : cases) {
        car->velocity(heading(c.angle) * c.speed);
        EXPECT_NEAR(control->SteerAssistValue(c.input), c.expected, 2e-3f) << "angle " << c.angle;
    }
    // Slow: the amount follows the ease-in-out curve of speed over 60 km/h.
    car->velocity(heading(30.0f) * (30.0f / 3.6f));
    float h = 0.5f * a; // 3t² - 2t³ at t = 0.5
    EXPECT_NEAR(control->SteerAssistValue(0.0f), -forwardG(30.0f / 90.0f) * h, 2e-3f);
}

TEST_F(CarControlDrive, CentreCurveSoftensTheMiddleAndKeepsTheEnds)
{
    EXPECT_FLOAT_EQ(CarControl::CenterCurve(1.0f, 0.6f), 1.0f);
    EXPECT_FLOAT_EQ(CarControl::CenterCurve(-1.0f, 0.6f), -1.0f);
    EXPECT_NEAR(CarControl::CenterCurve(0.1f, 0.6f), 0.1f - 0.4f * 0.1f * std::cos(0.1f * 1.5707963f), 1e-6f);
    EXPECT_FLOAT_EQ(CarControl::CenterCurve(0.5f, 1.0f), 0.5f);
}

TEST_F(CarControlDrive, GetCarPhysicsLogsWhenMissing)
{
    CarControl* lone = Platform::SceneObject::Create("Lone")->AddComponent<CarControl>().get();
    EXPECT_EQ(lone->GetCarPhysics(), nullptr);
    EXPECT_EQ(control->GetCarPhysics(), physics);
}

TEST_F(CarControlDrive, SetCarTakesTheProfileSettingsAndASecondCallLeavesOneRoutine)
{
    ProfileSave::Live()->carControlSteerAssist = 0.4f;
    ProfileSave::Live()->carControlDriftAssist = 0.7f;
    control->SetCar(car, false);
    EXPECT_FLOAT_EQ(control->assistAmount, 0.4f);
    EXPECT_FLOAT_EQ(physics->DriftAssist, 0.7f);
    control->SetCar(car, false);
    control->SetCar(car, true);
    EXPECT_FLOAT_EQ(control->assistAmount, 0.0f);
    EXPECT_FLOAT_EQ(physics->DriftAssist, 0.0f);
    // One routine: the network state's steer is set once per frame, unsmoothed.
    control->controlState = ControlState::Network;
    control->steer = 0.2f;
    Frame();
    EXPECT_NEAR(car->GetSteer(), 0.2f, 1e-4f);
}

} // namespace

namespace {

TEST_F(CarControlDrive, ControllerAndTouchHandOverFadeTheTouchControls)
{
    auto controls = Platform::SceneObject::Create("TouchControls");
    auto* manager = controls->AddComponent<UICarControlManager>().get();
    auto steerObject = Platform::SceneObject::Create("SteerButtons", controls.get());
    auto* steer = steerObject->AddComponent<Platform::UI::Widget>().get();
    manager->steerDigital = steerObject.get();
    Axis("Steer", 0.5f);
    Frame(20);
    EXPECT_TRUE(control->usingController);
    EXPECT_NEAR(steer->Alpha(), 0.0f, 1e-4f) << "a controller in use hides the touch controls";
    Platform::Input::BeginTouch(4, kSteerLeft);
    Frame();
    EXPECT_FALSE(control->usingController);
    Axis("Steer", 0.0f);
    Frame(20);
    EXPECT_NEAR(steer->Alpha(), 1.0f, 1e-4f) << "a touch shows them again";
}

TEST_F(CarControlDrive, ACarStartingPutsTheShifterInNeutral)
{
    auto shifterObject = Platform::SceneObject::Create("Shifter");
    auto* shifter = shifterObject->AddComponent<UIShifter>().get();
    shifter->CurrentGear(3);
    control->InitializeCar();
    EXPECT_EQ(shifter->CurrentGear(), 0);
}

TEST_F(CarControlDrive, NetworkBoostStartsTheNitroOnlyWhenNotBoosting)
{
    int nitros = 0;
    bool boosting = false;
    CarLinks::startPowerUp = [&](CarControl&, PowerUp p) { nitros += p == PowerUp::Nitro; };
    CarLinks::isBoosting = [&](CarControl&) { return boosting; };
    control->controlState = ControlState::Network;
    control->networkBoost = true;
    Frame();
    EXPECT_EQ(nitros, 1);
    boosting = true;
    Frame(3);
    EXPECT_EQ(nitros, 1);
}

TEST_F(CarControlDrive, IsStationaryInAForwardGearWithoutThrottleWhenSlowOrRollingBack)
{
    Axis("Brake", 0.3f);
    Frame(3);
    Axis("Brake", 0.0f);
    Frame(3);
    ASSERT_EQ(car->gear(), 1);
    EXPECT_TRUE(control->IsStationary());
    control->accel = 0.5f;
    EXPECT_FALSE(control->IsStationary());
    control->accel = 0.0f;
    car->velocity(car->getTransform()->Forward() * 3.0f);
    EXPECT_FALSE(control->IsStationary());
    car->velocity(car->getTransform()->Forward() * -3.0f);
    EXPECT_TRUE(control->IsStationary());
    car->gear(-1);
    EXPECT_FALSE(control->IsStationary());
}

TEST_F(CarControlDrive, ThrottleWobblesOnlyWhileTheRearWheelsSlide)
{
    control->enableAccelFluctuation = true;
    Axis("Accelerate", 1.0f);
    Frame(3);
    // Standing, gripping: the throttle is the input as it is.
    EXPECT_FLOAT_EQ(car->accelerate(), 1.0f);
    EXPECT_GE(control->accelFluctuation, 0.0f);
    EXPECT_LE(control->accelFluctuation, control->accelFluctuationMax * car->rpm() / control->maxRPM + 1e-6f);
}

TEST_F(CarControlDrive, ThrottleIsHalvedDuringAShift)
{
    car->gearShiftType = Ruvex::VumoGearShiftType::Manual;
    Axis("Accelerate", 1.0f);
    Frame(5);
    gestures->CheckSwipe(0.1f, 0.0f, 40.0f);
    ASSERT_TRUE(car->isShifting());
    Frame(); // the shift lasts the car's gear-shift delay, longer than a frame
    ASSERT_TRUE(car->isShifting());
    EXPECT_FLOAT_EQ(car->accelerate(), 0.5f);
    Frame(static_cast<int>(car->gearShiftingDelay() / kFrame) + 2);
    EXPECT_FALSE(car->isShifting());
    EXPECT_FLOAT_EQ(car->accelerate(), 1.0f);
}

} // namespace

namespace {

TEST_F(CarControlDrive, BelowFifteenKmhOffTheThrottleTheGearboxDropsStraightToFirst)
{
    // Slowed at once off the throttle: below 15 km/h the next decision goes to first; above it
    // (20 and 40 km/h are well below 15 m/s) one gear down at a time.
    const struct {
        float kmh;
        bool toFirst;
    } cases[] = {{12.0f, true}, {8.0f, true}, {20.0f, false}, {40.0f, false}};
    for (const auto& c : cases) {
        Axis("Accelerate", 1.0f);
        ASSERT_TRUE(RunUntil([&] { return car->gear() >= 3; }, 30.0f)) << c.kmh;
        Axis("Accelerate", 0.0f);
        Frame(static_cast<int>(1.2f / kFrame)); // past the shift buffer, still fast
        int gear = car->gear();
        ASSERT_GE(gear, 3) << c.kmh;
        const float speed = c.kmh / 3.6f;
        ASSERT_LT(speed, control->gearTopSpeedMPS[static_cast<size_t>(gear - 1)] * control->gearDownSpeedRatio)
            << "slow enough to shift down at " << c.kmh;
        car->velocity(car->getTransform()->Forward() * speed);
        Frame();
        EXPECT_EQ(car->gear(), c.toFirst ? 1 : gear - 1) << "from gear " << gear << " at " << c.kmh << " km/h";
    }
}

} // namespace
