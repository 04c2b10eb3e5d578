/*
 * Declares the switcher for the touch controls and a small component that fades chosen ones. The
 * manager keeps one object reference per ControlInput value and the current method pair, which
 * SetControls applies again. UISetControlVisibility holds a list of fades and, whenever it is
 * enabled, sends them to the manager found through Instance.
 */
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "profile/ProfileSave.h"

class CarControl;
class HoldUIButton;
namespace Platform {
class SceneObject;
namespace UI {
class Panel;
}
} // namespace Platform

// The eleven touch-control widgets of the race screen.
enum class ControlInput : int {
    // The values serve as indices into Widget's array and the layout rows, so they must run from 0
    // without gaps. A new value also needs a larger kCount, a column in each layout row and an
    // entry in the fade order.
    AccelerateDigitalLow = 0,
    AccelerateDigitalHigh = 1,
    AccelerateAnalogueLow = 2,
    AccelerateAnalogueHigh = 3,
    BrakeLeft = 4,
    BrakeRight = 5,
    HandbrakeLeft = 6,
    HandbrakeRight = 7,
    SteerAnalogue = 8,
    SteerDigital = 9,
    SteerGyro = 10,
};

// Switches the race screen's touch controls for the player's steering and throttle methods,
// hands the methods to the local car's control, fades the controls, and marks when the car
// may not reverse.
class UICarControlManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UICarControlManager)
    UICarControlManager() = default;
    UICarControlManager(const UICarControlManager&) = default;

    // One more than the last ControlInput value, SteerGyro at 10.
    static constexpr int kCount = 11;
    // May return null when the scene has no manager.
    static UICarControlManager* Instance();

    // With these defaults, SetControls shows the high analogue accelerator, both brakes, both
    // handbrakes and the analogue steering.
    SteerControlMethod currentSteerControlMethod = SteerControlMethod::Analogue;
    AccelControlMethod currentAccelControlMethod = AccelControlMethod::Analogue;
    // A reference may be empty: switching skips it and fading ignores it.
    Platform::Ref<Platform::SceneObject> accelerateDigitalLow, accelerateDigitalHigh, accelerateAnalogueLow, accelerateAnalogueHigh;
    Platform::Ref<Platform::SceneObject> brakeLeft, brakeRight, handbrakeLeft, handbrakeRight;
    Platform::Ref<Platform::SceneObject> steerDigital, steerAnalogue, gyroIndicator;
    Platform::Ref<HoldUIButton> specialAnimationButton;
    std::vector<Platform::Ref<Platform::SceneObject>> noReverseSprites;
    // Arguments for TestSetControlInputVisibility; the defaults fade the low analogue accelerator
    // out to alpha 0.
    ControlInput testControlInput = ControlInput::AccelerateAnalogueLow;
    float tweenDelay = 1.0f, tweenDuration = 1.0f, tweenAlpha = 0.0f;

    // The panel on the manager's object.
    Platform::UI::Panel* UIPanel();
    // Returns the stored reference itself, so RemapReferences can assign through it.
    Platform::Ref<Platform::SceneObject>& Widget(ControlInput controlInput);

    void SetControlState(SteerControlMethod steerControlMethod, AccelControlMethod accelControlMethod);
    void SetControls() { SetControlState(currentSteerControlMethod, currentAccelControlMethod); }
    void SetControlInputVisibility(ControlInput controlInput, float delay, float duration, float alpha);
    void SetControlInputVisibility(float delay, float duration, float alpha);
    void TestSetControlInputVisibility() { SetControlInputVisibility(testControlInput, tweenDelay, tweenDuration, tweenAlpha); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    static CarControl* LocalCarControl();
    // Filled by the first UIPanel call and emptied by RemapReferences.
    Platform::Ref<Platform::UI::Panel> m_panel;
};

// One fade for one control. A duration of 0 sets the alpha at once and ignores the delay.
struct ControlVisibilitySetting {
    ControlVisibilitySetting(ControlInput input, float delayValue, float durationValue, float alphaValue)
        : controlInput(input), delay(delayValue), duration(durationValue), alpha(alphaValue)
    {
    }
    ControlInput controlInput;
    float delay, duration, alpha;
};

// Applies its fades to the touch controls when enabled.
class UISetControlVisibility : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UISetControlVisibility)
    UISetControlVisibility() = default;
    UISetControlVisibility(const UISetControlVisibility&) = default;

    std::vector<ControlVisibilitySetting> controlInputSettings;

    void Initialize();
    void OnEnable() override { Initialize(); }
};
