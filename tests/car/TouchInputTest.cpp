/*
 * Drives the on-screen controls with simulated fingers and reads what comes out in the static
 * fields of UIControlInput. A touch is handed to Platform::Input under a finger number, frames run
 * so that the controls take it in, and then the fields are compared. The finger number ties a lift
 * or a move to its press, which lets two buttons be held at once.
 */
#include "CarTestScene.h"

#include "platform/ui/Slider.h"

namespace {

class TouchInput : public CarTestScene {
protected:
    void SetUp() override { BuildTouchControls(); }
    // Runs a frame after the press, so a test can read the fields straight away. The finger stays
    // down until Lift is called with the same number.
    void Hold(int finger, Platform::Vec2 at, float pressure = 1.0f)
    {
        Platform::Input::BeginTouch(finger, at, pressure);
        Frame();
    }
    void Lift(int finger)
    {
        Platform::Input::EndTouch(finger);
        Frame();
    }
};

// By the times noted below, a tap spans two frames of 0.02 s: (2 + 8) × 0.02 = 0.2 s, then 0.2 +
// (2 + 2) × 0.02 = 0.28 s.
TEST_F(TouchInput, TapRunsCountPressesWithinTheWindowOfTheRunsFirstPress)
{
    Tap(kAccelerate); // t = 0
    EXPECT_EQ(UIControlInput::AccelTapCount, 1);
    Frame(8); // 0.2 s after the first press
    Tap(kAccelerate);
    EXPECT_EQ(UIControlInput::AccelTapCount, 2);
    Frame(2); // still within 0.25 s of the run's first press? no: 0.28 s
    // This press comes 0.08 s after the second one, so a window restarted by every press would
    // count 3 here.
    Tap(kAccelerate);
    EXPECT_EQ(UIControlInput::AccelTapCount, 1) << "a new run starts after the window";
}

TEST_F(TouchInput, ThrottleWhileTheBrakeIsHeldDoesNotCount)
{
    Hold(1, kBrake);
    EXPECT_EQ(UIControlInput::BrakeTapCount, 1);
    Tap(kAccelerate, 2);
    EXPECT_EQ(UIControlInput::AccelTapCount, 0);
    EXPECT_FLOAT_EQ(UIControlInput::brake, 1.0f);
    Lift(1);
    EXPECT_FLOAT_EQ(UIControlInput::brake, 0.0f);
}

// Right counts as -1 and left as +1, and the buttons held are summed. Lifting the button pressed
// first must leave the other one's full value.
TEST_F(TouchInput, SteerButtonsCancelInEitherOrder)
{
    Hold(1, kSteerRight);
    EXPECT_FLOAT_EQ(UIControlInput::steer, -1.0f);
    Hold(2, kSteerLeft);
    EXPECT_FLOAT_EQ(UIControlInput::steer, 0.0f);
    Lift(1);
    EXPECT_FLOAT_EQ(UIControlInput::steer, 1.0f);
    Lift(2);
    EXPECT_FLOAT_EQ(UIControlInput::steer, 0.0f);
}

TEST_F(TouchInput, HandbrakeButtonHoldsUntilReleased)
{
    Hold(1, kHandbrake);
    EXPECT_FLOAT_EQ(UIControlInput::handbrake, 1.0f);
    Lift(1);
    EXPECT_FLOAT_EQ(UIControlInput::handbrake, 0.0f);
}

TEST_F(TouchInput, PressureThrottleFollowsTheFingerAndFallsToZeroOnRelease)
{
    Platform::Input::SetTouchPressureSupported(true, 1.0f);
    ProfileSave::Live()->EnableThreeDTouch = true;
    ProfileSave::Live()->ThreeDTouchSensitivity = 0.0f; // gain 1
    Hold(1, kAccelerate, 0.5f);
    Frame();
    // 0.1 + 0.5 × (1 − 0.1)
    EXPECT_NEAR(UIControlInput::accelerate, 0.55f, 1e-5f);
    // The same formula at the new pressure: 0.1 + 0.9 × 0.9 = 0.91. After the lift the 0.1 floor
    // must go too, leaving exactly 0.
    Platform::Input::MoveTouch(1, kAccelerate, 0.9f);
    Frame(2);
    EXPECT_NEAR(UIControlInput::accelerate, 0.91f, 1e-5f);
    Lift(1);
    Frame();
    EXPECT_FLOAT_EQ(UIControlInput::accelerate, 0.0f);
}

TEST_F(TouchInput, AnalogueSteeringSliderSteersAndSpringsBackToTheCentre)
{
    auto object = Platform::SceneObject::Create("SteerSlider");
    object->GetTransform().SetPosition({400.0f, 250.0f, 0.0f});
    object->AddComponent<Platform::UI::BoxCollider2D>()->size = {200.0f, 60.0f};
    auto* slider = object->AddComponent<Platform::UI::Slider>().get();
    slider->Set(0.5f, false);
    auto* input = object->AddComponent<UIControlInput>().get();
    input->controlInputType = UIControlInput::controlInput::SteerAnalogue;
    input->variableInputMin = 0.0f;
    input->OnCreate(); // the kind was set after creation
    Hold(1, {400.0f, 250.0f});
    EXPECT_TRUE(input->updatingVariableInput);
    EXPECT_FLOAT_EQ(input->collider->size.x, 400.0f) << "the touch area grows while held";
    // Steering runs against the slider as 1 − 2 × value: 0 gives 1, 0.75 gives -0.5 and the centre
    // at 0.5 gives 0.
    slider->Set(0.0f, false); // slid to the left end
    Frame();
    EXPECT_FLOAT_EQ(UIControlInput::steer, 1.0f);
    slider->Set(0.75f, false);
    Frame();
    EXPECT_FLOAT_EQ(UIControlInput::steer, -0.5f);
    Lift(1);
    Frame();
    EXPECT_FLOAT_EQ(UIControlInput::steer, 0.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
}

TEST_F(TouchInput, SwipesOnTheGestureAreaRaiseTheirEvents)
{
    int up = 0, left = 0, right = 0, down = 0;
    gestures->OnDragUp.Subscribe(&up, [&] { ++up; });
    gestures->OnDragDown.Subscribe(&down, [&] { ++down; });
    gestures->OnDragLeft.Subscribe(&left, [&] { ++left; });
    gestures->OnDragRight.Subscribe(&right, [&] { ++right; });
    // A quick flick to the right: 60 px in a few frames (the touch drag threshold is 40 px).
    Platform::Input::BeginTouch(3, kGestures);
    Frame();
    Platform::Input::MoveTouch(3, kGestures + Platform::Vec2(30.0f, 0.0f));
    Frame();
    Platform::Input::MoveTouch(3, kGestures + Platform::Vec2(60.0f, 0.0f));
    Frame();
    Platform::Input::EndTouch(3);
    Frame();
    EXPECT_EQ(right, 1);
    // A slow drag upwards (0.6 s from the drag's start at 40 px to its end) counts for nothing.
    Platform::Input::BeginTouch(3, kGestures);
    Frame();
    // At 4 px a frame the drag passes 40 px on step 10, and the 30 steps left take the 0.6 s.
    for (int i = 1; i <= 40; ++i) {
        Platform::Input::MoveTouch(3, kGestures + Platform::Vec2(0.0f, 4.0f * static_cast<float>(i)));
        Frame();
    }
    Platform::Input::EndTouch(3);
    Frame();
    EXPECT_EQ(up, 0);
    EXPECT_EQ(left + down, 0);
}

} // namespace
