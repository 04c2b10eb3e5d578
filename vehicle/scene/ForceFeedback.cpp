/*
 * Sends a car's steering aligning moment to the platform's force-feedback device on each update.
 * One static flag, shared by every instance, records that the device is running: InitForceFeedback
 * sets it after all its steps succeed, ShutDownForceFeedback clears it, and no force is sent
 * without it. Start and focus events lead to the first, loss of focus and quitting to the second.
 */
#include "vehicle/scene/ForceFeedback.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/ForceFeedback.h"
#include "platform/math/Scalar.h"
#include "vehicle/Car.h"

#include <cmath>
#include <string>

namespace Ruvex {

RUVEXForceFeedback::RUVEXForceFeedback(const RUVEXForceFeedback& other)
    : Platform::Component(other), m_car(other.m_car), m_forceScale(other.m_forceScale)
{
}

void RUVEXForceFeedback::RemapReferences(const Platform::CloneMap& map) { m_car = map.Remap(m_car); }

void RUVEXForceFeedback::SetCar(Car* car) { m_car = car; }

Car* RUVEXForceFeedback::GetCar() const { return m_car.Get(); }

void RUVEXForceFeedback::Reset() { m_car = Object().GetComponentInParent<Car>(true); }

void RUVEXForceFeedback::OnCreate()
{
    // A car that was already assigned is kept; the search up the parents is only a fallback.
    if (!m_car) Reset();
}

void RUVEXForceFeedback::OnStart() { InitForceFeedback(); }

void RUVEXForceFeedback::OnFocus(bool focused)
{
    if (focused)
        InitForceFeedback();
    else
        ShutDownForceFeedback();
}

void RUVEXForceFeedback::OnQuit() { ShutDownForceFeedback(); }

namespace {

int ToDevice(float fraction)
{
    // Converting NaN to int is undefined, so non-finite input means no force.
    if (!std::isfinite(fraction)) return 0;
    return static_cast<int>(Platform::Clamp(fraction, -1.0f, 1.0f) * RUVEXForceFeedback::kDeviceScale);
}

} // namespace

// At scale 1 a moment of 100 gives -0.5, sent as -5000; beyond 200 either way the force saturates.
int RUVEXForceFeedback::ForceFor(float alignMoment, float scale) { return ToDevice(alignMoment * kMomentToForce * scale); }

void RUVEXForceFeedback::InitForceFeedback()
{
    // Makes repeated calls harmless, such as a start followed by a focus event.
    if (s_forceFeedbackEnabled) return;
    Platform::ForceFeedbackDevice* device = Platform::ForceFeedback::Device();
    if (!device) return;
    int status = device->InitDirectInput(Platform::ForceFeedback::ForegroundWindow());
    // Names the step in progress for the warning; each step runs only if the one before it
    // returned a non-negative status.
    const char* step = "start";
    if (status >= 0) {
        status = device->Aquire();
        step = "acquire";
    }
    if (status >= 0) {
        status = device->StartEffect();
        step = "start its effect";
    }
    if (status < 0) {
        Platform::Log::Warning(std::string("[RUVEXForceFeedback] The force-feedback device did not ") + step +
                               " (status " + std::to_string(status) + "); force feedback stays off");
        // The flag is still false here, so the next start or focus event tries again.
        device->FreeDirectInput();
        return;
    }
    s_forceFeedbackEnabled = true;
}

void RUVEXForceFeedback::ShutDownForceFeedback()
{
    if (!s_forceFeedbackEnabled) return;
    s_forceFeedbackEnabled = false;
    Platform::ForceFeedbackDevice* device = Platform::ForceFeedback::Device();
    if (!device) return;
    // The force is zeroed while the effect still runs, before the device is let go.
    device->SetDeviceForcesXY(0, 0);
    device->StopEffect();
    device->FreeDirectInput();
}

void RUVEXForceFeedback::SetConstantForce(float val)
{
    if (!s_forceFeedbackEnabled) return;
    // With a car set, the next OnUpdate replaces this force.
    if (Platform::ForceFeedbackDevice* device = Platform::ForceFeedback::Device())
        device->SetDeviceForcesXY(ToDevice(val), 0);
}

void RUVEXForceFeedback::OnUpdate()
{
    Car* car = m_car.Get();
    if (!car || !s_forceFeedbackEnabled) return;
    if (Platform::ForceFeedbackDevice* device = Platform::ForceFeedback::Device())
        device->SetDeviceForcesXY(ForceFor(car->steerAlignMom(), m_forceScale), 0);
}

} // namespace Ruvex
