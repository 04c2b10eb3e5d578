/*
 * Turns touches on an on-screen control into shared throttle, brake, steering and handbrake
 * values. Press and drag events lead to StartTouching and StopTouching, which write fixed values
 * for plain buttons. Sliders and pressure-sensitive pedals instead start VariableInputRoutine,
 * which publishes a value each frame until updatingVariableInput is cleared and then returns the
 * control to rest. The stored touch id ties the pressure reading and the force indicator to one
 * finger. OnUpdate only fades, scales and moves that indicator.
 */
#include "car/control/UIControlInput.h"

#include "core/safearea/TouchExtra.h"
#include "platform/engine/Application.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Widget.h"
#include "profile/ProfileSave.h"

#include <algorithm>
#include <string>

namespace {

const char* KindName(UIControlInput::controlInput kind)
{
    switch (kind) {
    case UIControlInput::controlInput::Accelerate: return "Accelerate";
    case UIControlInput::controlInput::AccelerateAnalogue: return "AccelerateAnalogue";
    case UIControlInput::controlInput::Brake: return "Brake";
    case UIControlInput::controlInput::SteerAnalogue: return "SteerAnalogue";
    case UIControlInput::controlInput::SteerLeft: return "SteerLeft";
    case UIControlInput::controlInput::SteerRight: return "SteerRight";
    case UIControlInput::controlInput::Handbrake: return "Handbrake";
    }
    return "?";
}

// These kinds read their value from a slider; the pedals become variable only through finger
// pressure.
bool IsSlider(UIControlInput::controlInput kind)
{
    return kind == UIControlInput::controlInput::AccelerateAnalogue || kind == UIControlInput::controlInput::SteerAnalogue;
}

// One tap run per kind: a press within the window of the run's first press adds to the count.
void CountTap(float& lastTapTime, float bufferTime, int& count)
{
    float now = static_cast<float>(Platform::Time::Time());
    // The window does not slide with later presses: with a window of 0.3 s, presses at 1.0, 1.2
    // and 1.4 s count 1, 2 and 1.
    if (now > lastTapTime + bufferTime) {
        lastTapTime = now;
        count = 1;
    } else {
        ++count;
    }
}

} // namespace

// Touch state and stored collider sizes are not copied, so a clone starts untouched and measures
// its own collider.
UIControlInput::UIControlInput(const UIControlInput& other)
    : Component(other), debug(other.debug), bufferTime(other.bufferTime), controlInputType(other.controlInputType),
      uISlider(other.uISlider), variableInputMin(other.variableInputMin), variableInputMax(other.variableInputMax),
      ForceIndicatorScaleRange(other.ForceIndicatorScaleRange), TargetAlpha(other.TargetAlpha),
      ForceIndicator3DTouch(other.ForceIndicator3DTouch), collider(other.collider), uIWidget(other.uIWidget),
      threeDTouchSensitivityMultiplier(other.threeDTouchSensitivityMultiplier)
{
}

void UIControlInput::RemapReferences(const Platform::CloneMap& map)
{
    uISlider = map.Remap(uISlider);
    ForceIndicator3DTouch = map.Remap(ForceIndicator3DTouch);
    collider = map.Remap(collider);
    uIWidget = map.Remap(uIWidget);
}

void UIControlInput::ResetShared()
{
    accelerate = 0.0f;
    brake = 0.0f;
    steerLeft = false;
    steerRight = false;
    steer = 0.0f;
    handbrake = 0.0f;
    AccelTapCount = 0;
    BrakeTapCount = 0;
}

bool UIControlInput::HasPlayerEnabled3DTouch()
{
    const auto& profile = ProfileSave::Live();
    return TouchExtra::CanUse3DTouch() && profile && profile->EnableThreeDTouch;
}

float UIControlInput::ProfilePressureSensitivity()
{
    const auto& profile = ProfileSave::Live();
    // Without a live profile the sensitivity is 0, which makes the pressure factor used below
    // exactly 1.
    float sensitivity = profile ? profile->ThreeDTouchSensitivity : 0.0f;
    return sensitivity;
}

void UIControlInput::OnCreate()
{
    // Sliders are variable from the start, while the pedals decide at each touch in StartTouching.
    if (!IsSlider(controlInputType)) return;
    isVariableInput = true;
    if (!uISlider) uISlider = GetComponent<Platform::UI::Slider>();
    if (uISlider) uISliderValueStart = uISlider->Value();
    if (!uIWidget) uIWidget = GetComponent<Platform::UI::Widget>();
    if (!collider) collider = GetComponent<Platform::UI::BoxCollider2D>();
}

void UIControlInput::OnPress(bool pressed)
{
    if (pressed)
        StartTouching();
    else
        StopTouching();
}

// Dragging on or off counts as press or release, so a finger can slide from one control to another
// without lifting.
void UIControlInput::OnDragOver(Platform::SceneObject*) { StartTouching(); }
void UIControlInput::OnDragOut(Platform::SceneObject*) { StopTouching(); }

void UIControlInput::StartTouching()
{
    if (debug) Platform::Log::Info(std::string("Starting input '") + KindName(controlInputType) + "'.");
    // Read again at each touch, so a changed profile setting takes effect with the next press.
    if (controlInputType == controlInput::Accelerate || controlInputType == controlInput::Brake)
        isVariableInput = HasPlayerEnabled3DTouch();

    if (controlInputType == controlInput::Accelerate || controlInputType == controlInput::AccelerateAnalogue) {
        // A tap on one pedal counts only while the other is not applied.
        if (!(brake > 0.0f)) CountTap(lastTapTime, bufferTime, AccelTapCount);
    } else if (controlInputType == controlInput::Brake) {
        if (!(accelerate > 0.0f)) CountTap(lastTapTime, bufferTime, BrakeTapCount);
    }

    if (isVariableInput) {
        currentTouchID = Platform::UI::EventCamera::CurrentTouchId();
        // The size is stored once, before the routine enlarges the collider, so repeated touches
        // do not double an already doubled area.
        if (IsSlider(controlInputType) && !intialColliderSizeStored && collider) {
            colliderSize = initialColliderSize = collider->size;
            intialColliderSizeStored = true;
        }
        // While the routine runs, another touch only replaces the touch id it follows.
        if (!updatingVariableInput) StartRoutine(VariableInputRoutine());
        return;
    }

    switch (controlInputType) {
    case controlInput::Accelerate: accelerate = 1.0f; break;
    case controlInput::Brake: brake = 1.0f; break;
    case controlInput::Handbrake: handbrake = 1.0f; break;
    case controlInput::SteerLeft:
        steerLeft = true;
        // Left is +1 and right is -1; holding both cancels to 0.
        steer = steerRight ? 0.0f : 1.0f;
        break;
    case controlInput::SteerRight:
        steerRight = true;
        steer = steerLeft ? 0.0f : -1.0f;
        break;
    default: break;
    }
}

void UIControlInput::StopTouching()
{
    if (debug) Platform::Log::Info(std::string("Stopping input '") + KindName(controlInputType) + "'.");
    if (isVariableInput) {
        // Only signals the routine, which resets the published value when it next resumes.
        updatingVariableInput = false;
        return;
    }
    switch (controlInputType) {
    case controlInput::Accelerate: accelerate = 0.0f; break;
    case controlInput::Brake: brake = 0.0f; break;
    case controlInput::Handbrake: handbrake = 0.0f; break;
    case controlInput::SteerLeft:
        steerLeft = false;
        // If the other button is still held, steering goes over to it instead of to the centre.
        steer = steerRight ? -1.0f : 0.0f;
        break;
    case controlInput::SteerRight:
        steerRight = false;
        steer = steerLeft ? 1.0f : 0.0f;
        break;
    default: break;
    }
}

float UIControlInput::FingerPressure() const
{
    for (const Platform::Touch& touch : Platform::Input::Touches()) {
        if (touch.fingerId != currentTouchID) continue;
        // A touch that reports no maximum pressure reads as 0, which also avoids dividing by zero.
        if (!(touch.maximumPossiblePressure > 0.0f)) return 0.0f;
        return Platform::Clamp01(touch.pressure / touch.maximumPossiblePressure);
    }
    return 0.0f;
}

void UIControlInput::SetTouchArea(const Platform::Vec2& size)
{
    colliderSize = size;
    if (collider) collider->size = size;
}

void UIControlInput::Publish(float value)
{
    switch (controlInputType) {
    case controlInput::Brake: brake = value; break;
    // Maps the slider to the sign of the steering buttons: 0 gives +1, 0.5 gives 0 and 1 gives -1.
    case controlInput::SteerAnalogue: steer = -Platform::Clamp(2.0f * value - 1.0f, -1.0f, 1.0f); break;
    case controlInput::Accelerate:
    case controlInput::AccelerateAnalogue: accelerate = value; break;
    default: break;
    }
}

Platform::Routine UIControlInput::VariableInputRoutine()
{
    updatingVariableInput = true;
    bool slider = IsSlider(controlInputType);
    if (slider) {
        // The finger may stray from the control while it holds it.
        if (controlInputType == controlInput::SteerAnalogue)
            SetTouchArea({initialColliderSize.x * 2.0f, initialColliderSize.y * 2.0f});
        else
            SetTouchArea({initialColliderSize.x, initialColliderSize.y * 2.0f});
        // Keeps the widget from resizing the collider while the enlarged area is in use; switched
        // back on when the routine winds down.
        if (uIWidget) uIWidget->autoResizeBoxCollider = false;
    }
    auto map = [this](float v) {
        // With a range of 0.2 to 0.8, an input of 0.25 becomes 0.35.
        return Platform::Clamp01(variableInputMin + v * (variableInputMax - variableInputMin));
    };
    while (updatingVariableInput) {
        float v;
        if (slider && uISlider) {
            v = map(uISlider->Value());
        } else if (!slider && HasPlayerEnabled3DTouch()) {
            // Sensitivity raises the pressure before the clamp: a pressure of 0.4, a sensitivity
            // of 0.5 and a multiplier of 2 give a factor of 2 and so 0.8.
            v = map(FingerPressure() * (ProfilePressureSensitivity() * threeDTouchSensitivityMultiplier + 1.0f));
            if (debug) Platform::Log::Info("VariableInput: " + std::to_string(v));
        } else {
            // Reached when the slider is gone or pressure input is switched off during a touch;
            // the control then winds down as after a release.
            break;
        }
        variableInput = v;
        Publish(v);
        co_await Platform::Wait::NextFrame();
    }
    // Leaving through the break keeps the flag set, and the next touch would then start no
    // routine.
    updatingVariableInput = false;
    // Winding down: sliders spring back to their rest position.
    float rest = 0.0f;
    // The steering slider rests in its middle, which Publish turns into a steer of 0.
    if (controlInputType == controlInput::SteerAnalogue) rest = 0.5f;
    if (slider && uISlider) uISlider->Set(rest, false);
    variableInput = rest;
    Publish(rest);
    if (slider && uIWidget) {
        uIWidget->autoResizeBoxCollider = true;
        uIWidget->ResizeCollider();
        if (collider) colliderSize = collider->size;
    }
}

void UIControlInput::OnUpdate()
{
    if (!ForceIndicator3DTouch) return;
    Platform::UI::Widget& indicator = *ForceIndicator3DTouch;
    float dt = Platform::Time::DeltaTime();
    float target = updatingVariableInput ? TargetAlpha : 0.0f;
    // Alpha changes by at most 2 per second, so a full fade from 0 to 1 takes half a second.
    indicator.SetAlpha(Platform::MoveTowards(indicator.Alpha(), target, 2.0f * dt));
    float p = updatingVariableInput ? FingerPressure() : 0.0f;
    p *= ProfilePressureSensitivity() * threeDTouchSensitivityMultiplier + 1.0f;
    float s = ForceIndicatorScaleRange.GetValue(Platform::Clamp01(p));
    Platform::Transform& t = indicator.Object().GetTransform();
    // The velocity is a member because SmoothDamp needs it carried over from frame to frame.
    t.SetLocalScale(Platform::Vec3::SmoothDamp(t.LocalScale(), {s, s, s}, forceIndicatorVelocity, 0.05f, dt));
    // After release the indicator fades out where the finger last was.
    if (!updatingVariableInput) return;
    for (const Platform::Touch& touch : Platform::Input::Touches()) {
        if (touch.fingerId != currentTouchID) continue;
        Platform::UI::EventCamera* ui = Platform::UI::EventCamera::Main();
        Platform::Camera* camera = ui ? ui->GetComponent<Platform::Camera>() : nullptr;
        int w = Platform::Application::ScreenWidth(), h = Platform::Application::ScreenHeight();
        // Without a camera or a real screen size the position stays unchanged, and the division
        // below never sees a zero.
        if (!camera || w <= 0 || h <= 0) break;
        // Turns pixels into 0 to 1 screen fractions: x 480 on a width of 1920 gives 0.25.
        Platform::Vec3 viewport(Platform::Clamp01(touch.position.x / static_cast<float>(w)),
                                Platform::Clamp01(touch.position.y / static_cast<float>(h)), 0.0f);
        t.SetPosition(camera->ViewportToWorldPoint(viewport));
        break;
    }
}
