#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/PerEngineStatic.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/ui/PointerHandler.h"

#include "core/MinMaxRange.h"

namespace Platform::UI {
class BoxCollider2D;
class Slider;
class Widget;
} // namespace Platform::UI

// One on-screen driving control (throttle, brake, handbrake, steer buttons, the two sliders).
// Every control writes the one shared set of values below, which the car control reads.
class UIControlInput : public Platform::Component, public Platform::UI::PointerHandler {
public:
    enum class controlInput { Accelerate = 0, AccelerateAnalogue = 1, Brake = 2, SteerAnalogue = 3, SteerLeft = 4, SteerRight = 5, Handbrake = 6 };

    PLATFORM_CLONEABLE(UIControlInput)
    UIControlInput() = default;
    UIControlInput(const UIControlInput& other);

    // ---- the shared values, one set per engine (each game client has its own touch controls)
    static inline PerEngineStatic<struct UIControlInputAccelerate, float> accelerate;
    static inline PerEngineStatic<struct UIControlInputBrake, float> brake;
    static inline PerEngineStatic<struct UIControlInputSteerLeft, bool> steerLeft;
    static inline PerEngineStatic<struct UIControlInputSteerRight, bool> steerRight;
    static inline PerEngineStatic<struct UIControlInputSteer, float> steer; // positive to the left
    static inline PerEngineStatic<struct UIControlInputHandbrake, float> handbrake;
    static inline PerEngineStatic<struct UIControlInputAccelTaps, int> AccelTapCount;
    static inline PerEngineStatic<struct UIControlInputBrakeTaps, int> BrakeTapCount;
    // Clears the shared values (a new run, tests).
    static void ResetShared();

    bool debug = false;
    float lastTapTime = 0.0f;
    float bufferTime = 0.25f;
    controlInput controlInputType = controlInput::Accelerate;
    Platform::Ref<Platform::UI::Slider> uISlider;
    bool isVariableInput = false;
    float variableInput = 0.0f;
    bool updatingVariableInput = false;
    Platform::Vec2 colliderSize;
    Platform::Vec2 initialColliderSize;
    bool intialColliderSizeStored = false;
    float variableInputMin = 0.1f;
    float variableInputMax = 1.0f;
    MinMaxRange ForceIndicatorScaleRange;
    float TargetAlpha = 1.0f;
    Platform::Ref<Platform::UI::Widget> ForceIndicator3DTouch;
    Platform::Vec3 forceIndicatorVelocity;
    float uISliderValueStart = 0.0f;
    Platform::Ref<Platform::UI::BoxCollider2D> collider;
    Platform::Ref<Platform::UI::Widget> uIWidget;
    int currentTouchID = 0;
    float threeDTouchSensitivityMultiplier = 10.0f;

    // Pressure touch is on the device and switched on in the profile.
    static bool HasPlayerEnabled3DTouch();

    void StartTouching();
    void StopTouching();

    void OnCreate() override;
    void OnUpdate() override;
    void OnPress(bool pressed) override;
    void OnDragOver(Platform::SceneObject* dragged) override;
    void OnDragOut(Platform::SceneObject* dragged) override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine VariableInputRoutine();
    void SetTouchArea(const Platform::Vec2& size);
    void Publish(float value);
    // The remembered finger's pressure, 0..1; 0 when it is gone.
    float FingerPressure() const;
    static float ProfilePressureSensitivity();
};
