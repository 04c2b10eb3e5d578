/*
 * Sets up the torque curve with the inertias derived from it, and runs the slower engine logic:
 * idle throttle, stalling, restarting and turbo pressure. A curve is entered by giving the sample
 * count, then the samples, then calling FinalizeTorqueCurve, which either accepts it and keeps a
 * copy or puts the last accepted one back. The idle, stall and turbo steps write members that the
 * engine torque calculation reads later.
 */
#include "platform/engine/Log.h"
#include "vehicle/CarCore.h"

#include <cmath>
#include <cstdio>

// Engine, clutch, rev limiter, idle control, stall and turbo of the car core; the parts every
// sub-step runs are inline in CarCoreInline.h.
namespace Ruvex {

using namespace VehicleMath;

void CarCore::SetTorqueCurveNumSamples(int n)
{
    curveSamples = Clamp(n, 0, kMaxCurveSamples);
}

void CarCore::SetTorqueCurveSample(int i, float rpm, float torque)
{
    // Samples beyond the current count are dropped, so the count has to be set first.
    if (i < 0 || i >= curveSamples) return;
    curveRPM[static_cast<size_t>(i)] = rpm;
    curveTorque[static_cast<size_t>(i)] = torque;
}

bool CarCore::FinalizeTorqueCurve()
{
    float peak = 0.0f;
    float peakRPM = maxTorqueRPM;
    float topRPM = 0.0f;
    bool finite = true;
    for (int i = 0; i < curveSamples; ++i) {
        float t = curveTorque[static_cast<size_t>(i)];
        float r = curveRPM[static_cast<size_t>(i)];
        if (!std::isfinite(t) || !std::isfinite(r)) finite = false;
        // The strict comparison keeps the first of several equal peaks.
        if (t > peak) {
            peak = t;
            peakRPM = r;
        }
        if (r > topRPM) topRPM = r;
    }
    // A peak of 400 with a ratio of 1 gives b 2, hence 0.1 for gearbox and shaft each and 0.35 for
    // the engine.
    float b = peak / 200.0f * engineInertiaRatio;
    // A curve without positive torque (or at a non-positive speed) would leave the engine
    // without inertia and torque scale; keep the last good one.
    if (!finite || !(peak > 0.0f) || !(peakRPM > 0.0f) || !(b > 0.0f) || !std::isfinite(b)) {
        Platform::Log::Warning("[CarCore] Refused a torque curve without positive torque, speed or inertia; "
                               "kept the previous curve");
        curveSamples = m_goodCurveSamples;
        curveRPM = m_goodCurveRPM;
        curveTorque = m_goodCurveTorque;
        return false;
    }

    maxTorque = peak;
    maxTorqueRPM = peakRPM;
    maxCurveRPM = topRPM;
    starterTorque = peak * 0.2f;
    gearboxInertia = b * 0.05f;
    shaftInertia = b * 0.05f;
    engineInertia = b * 0.17500001f;

    m_goodCurveSamples = curveSamples;
    m_goodCurveRPM = curveRPM;
    m_goodCurveTorque = curveTorque;
    return true;
}

bool CarCore::SetMaxTorque(float torque, float rpm)
{
    if (!(torque > 0.0f) || !(rpm > 0.0f) || !std::isfinite(torque) || !std::isfinite(rpm)) {
        char text[128];
        std::snprintf(text, sizeof text, "[CarCore] Refused peak torque %g at %g rpm; kept the previous curve",
                      static_cast<double>(torque), static_cast<double>(rpm));
        Platform::Log::Warning(text);
        return false;
    }
    float oldTorque = maxTorque;
    float oldRPM = maxTorqueRPM;
    maxTorque = torque;
    maxTorqueRPM = rpm;
    if (SetDefaultTorqueCurve()) return true;
    // SetDefaultTorqueCurve builds its samples from these two members, so they are set before the
    // call. A refusal restores only the samples, and the peak has to be put back here.
    maxTorque = oldTorque;
    maxTorqueRPM = oldRPM;
    return false;
}

bool CarCore::SetDefaultTorqueCurve()
{
    float T = maxTorque;
    curveSamples = 4;
    curveRPM[0] = 1000.0f;
    curveTorque[0] = 0.35f * T;
    curveRPM[1] = 2000.0f;
    curveTorque[1] = 0.6f * T;
    curveRPM[2] = maxTorqueRPM;
    curveTorque[2] = T;
    curveRPM[3] = 8000.0f;
    curveTorque[3] = 0.7f * T;
    return FinalizeTorqueCurve();
}

void CarCore::DeriveEngineInertia()
{
    // Must use the same factors as FinalizeTorqueCurve, or the inertias would depend on which of
    // the two ran last. An unusable result keeps the present values.
    float b = maxTorque / 200.0f * engineInertiaRatio;
    if (!(b > 0.0f) || !std::isfinite(b)) return;
    gearboxInertia = b * 0.05f;
    shaftInertia = b * 0.05f;
    engineInertia = b * 0.17500001f;
}

void CarCore::IdleThrottle()
{
    float rpm = engineSpeed * kRadPerSecToRpm;
    float I = idleRPM;
    idleThrottle = 0.01f;
    if (rpm < 2.0f * I) {
        // With I 800, 1200 rpm gives t 0.25 and an idle throttle of 0.0725. At 400 rpm t is 0.75,
        // the extra half of t raises 0.1975 to 0.5725, and the cap makes it 0.5.
        float t = (2.0f * I - rpm) / (2.0f * I);
        idleThrottle = 0.25f * t + 0.01f;
        float u = idleThrottle;
        if (rpm < I) u += 0.5f * t;
        if (rpm < I || u > 0.5f) idleThrottle = FMin(u, 0.5f);
    }
}

void CarCore::StallAndRestart(float dt)
{
    float rpm = engineSpeed * kRadPerSecToRpm;
    if (rpm < engineCutRPM) engineStopped = true;
    if (!engineStopped) return;

    if (starter > 0.1f)
        starterTime += dt;
    else
        starterTime = 0.0f;

    if (rpm > engineCutRPM) {
        // Spinning fast enough is not sufficient: the starter must be fully released or have been
        // held for over a second. Until then EngineTorqueWith gives only starter torque and engine
        // braking.
        if (starter == 0.0f) {
            engineStopped = false;
        } else if (starterTime > 1.0f) {
            engineStopped = false;
            starterTime = 0.0f;
        }
    }
}

void CarCore::UpdateTurbo(float dt)
{
    if (turboMaxPressure == 0.0f) return;
    turboBlowOff = 0.0f;
    if (throttle < 0.2f) {
        // Reports the pressure from before the drop. The pull towards -0.05 lets it fall right
        // down to zero, where the clamp at the end stops it.
        turboBlowOff = turboPressure;
        turboPressure += (-0.05f - turboPressure) * 3.0f * dt;
    }
    float rpm = engineSpeed * kRadPerSecToRpm;
    // With a maximum of 1, 2000 rpm and load 0.5 the target is 0.5 * 0.65 = 0.325; the pressure
    // closes in on it at twice the gap per second.
    float target = turboMaxPressure * (rpm / 4000.0f) * (0.7f * load + 0.3f);
    turboPressure = FMax(FMin(turboMaxPressure, turboPressure + 2.0f * (target - turboPressure) * dt), 0.0f);
}

void CarCore::GetTurboParams(float& maxPressure, float& pressure, float& blowOff) const
{
    maxPressure = turboMaxPressure;
    pressure = turboPressure;
    blowOff = turboBlowOff;
}

// Scaled by the same factor as GetWheelPower, so the two can be compared directly.
float CarCore::GetEnginePower() const { return engineTorque * engineSpeed * 1.3596f / 1000.0f; }

float CarCore::GetWheelPower() const
{
    float sum = 0.0f;
    for (const WheelSim& wheel : wheels)
        if (wheel.m_enabled) sum += wheel.m_longForceValue * wheel.m_loadedRadius * wheel.m_w;
    return sum * 1.3596f / 1000.0f;
}

void CarCore::SetRpm(float rpm) { engineSpeed = rpm / kRadPerSecToRpm; }

void CarCore::ShutdownEngine()
{
    engineSpeed = 0.0f;
    // Setting the speed alone would not do: the flag keeps combustion torque off until
    // StallAndRestart clears it.
    engineStopped = true;
}

} // namespace Ruvex
