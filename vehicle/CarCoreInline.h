#pragma once

// The car core's engine, clutch and rev-limiter steps that every sub-step runs, inline so the
// drive train's chain keeps its values in registers. Included at the end of CarCore.h.

#include "vehicle/VehicleMath.h"

namespace Ruvex {

inline float CarCore::EvalTorqueCurve(float rpm) const
{
    using VehicleMath::FMax;
    if (curveSamples <= 0) return 0.0f;
    if (curveSamples == 1) return curveTorque[0];
    int last = curveSamples - 2;
    int i = 0;
    while (i < last && !(curveRPM[static_cast<size_t>(i + 1)] > rpm)) ++i;
    float lowRPM = curveRPM[static_cast<size_t>(i)];
    float highRPM = curveRPM[static_cast<size_t>(i + 1)];
    float lowTorque = curveTorque[static_cast<size_t>(i)];
    float highTorque = curveTorque[static_cast<size_t>(i + 1)];
    if (rpm < lowRPM) return lowTorque;
    // Two samples at one speed: no slope to extrapolate.
    if (!(highRPM > lowRPM)) return FMax(highTorque, 0.0f);
    float t = (rpm - lowRPM) / (highRPM - lowRPM);
    return FMax(lowTorque + (highTorque - lowTorque) * t, 0.0f);
}

inline float CarCore::EngineTorque(float rpm, float curveTorque) const
{
    using VehicleMath::FMax;
    using VehicleMath::FMin;
    float C = curveTorque * 1.14f;
    if (turboMaxPressure > 0.0f) C = C * (1.0f + 0.5f * turboPressure);

    float S = 0.0f;
    if (starter > 0.1f)
        S = starter * FMin(starterTorque, FMax(5.0f * starterTorque * (starterMaxRPM - rpm) / starterMaxRPM,
                                               -0.3f * starterTorque));

    float B = 0.0f;
    if (rpm >= 10.0f) B = maxTorque * engineBrakeTorqueRatio * (1.5f * rpm / maxTorqueRPM + 0.5f);

    if (engineStopped) return S - B;
    return S + throttleScale * C * (idleThrottle + throttle * (1.0f - idleThrottle)) - B;
}

inline float CarCore::EngineTorqueNow(float& curveTorque)
{
    float rpm = engineSpeed * VehicleMath::kRadPerSecToRpm;
    curveTorque = EvalTorqueCurve(rpm);
    float Te = EngineTorque(rpm, curveTorque);
    engineTorque = Te;
    return Te;
}

inline float CarCore::EvaluateEngine(float& curveTorque)
{
    float Te = EngineTorqueNow(curveTorque);
    load = VehicleMath::FMax(Te / (curveTorque * 1.1f + 5.0f), 0.0f);
    return Te;
}

inline float CarCore::GetClutchTorque() const
{
    float share = clutch > 0.8f ? 0.0f : 1.0f - clutch / 0.8f;
    return VehicleMath::FMax(clutchMaxTorque * share, 0.0f);
}

inline void CarCore::SolveClutch(float Kh, float E, float D, float Ie, float Jr, float we, float wd, float& engineSide,
                                 float& driveSide)
{
    using VehicleMath::Clamp;
    // With the gearbox loss, which depends on the direction of the flow.
    float k = wd > 0.0f ? -0.03f : 0.03f;
    float c = k - 1.0f;
    float d = k + 1.0f;
    float x2 = ((Ie * we * c + c * E - Jr * wd - d * D) / (c * Ie - Jr) - we) * Ie - E;
    if (x2 + D >= 0.0f) {
        x2 = Clamp(x2, -Kh, Kh);
        engineSide = E + x2;
        driveSide = D - x2 + k * (x2 + D);
        return;
    }
    float y = ((Ie * we * d + (1.0f - k) * D + Jr * wd + d * E) / (d * Ie + Jr) - we) * Ie - E;
    if (y + D > 0.0f) {
        // Neither flow direction holds: the lossless lock of engine and drive train, limited by
        // the clutch capacity (worked out only here, where it is the answer).
        float x = Clamp((D * Ie + Ie * Jr * (wd - we) - E * Jr) / (Ie + Jr), -Kh, Kh);
        engineSide = E + x;
        driveSide = D - x;
        return;
    }
    y = Clamp(y, -Kh, Kh);
    engineSide = E + y;
    driveSide = D - y - k * (y + D);
}

inline void CarCore::AutoClutch(float h, float& tcCut)
{
    using VehicleMath::Clamp;
    float rpm = engineSpeed * VehicleMath::kRadPerSecToRpm;
    float down = standingStartRPMDown;
    float up = standingStartRPMUp;
    if (speed > 10.0f) {
        down *= 0.35f;
        up *= 0.35f;
    }

    float q = clutch - 6.0f * h;
    if (down <= rpm && rpm < up) {
        float t = 1.0f - (1.0f - tcCut) * (rpm - down) / (up - down);
        if (t >= clutch) q = t;
        tcCut = 0.0f;
    }
    q = VehicleMath::Clamp01(q);
    q = Clamp(q, clutch - 6.0f * h, clutch + 6.0f * h);
    clutch = q;

    if (shiftTimer != 0.0f) {
        float p = 1.0f - shiftTimer / gearShiftingDelay;
        if (p < 0.3f) {
            clutch = p / 0.3f;
        } else if (p < 0.7f) {
            clutch = 1.0f;
        } else {
            clutch = 1.0f - (p - 0.7f) / 0.3f;
            gearSlot = targetGearSlot;
        }
    } else {
        gearSlot = targetGearSlot;
    }

    if (rpm < down) clutch = 1.0f;
}

inline void CarCore::RevLimiterAndThrottle(float h, float tcCut)
{
    using VehicleMath::FMax;
    using VehicleMath::FMin;
    float rpm = engineSpeed * VehicleMath::kRadPerSecToRpm;
    if (rpm > revLimiter) limiterTime = 0.2f;
    float x = limiterTime > 0.0f ? limiterTime / 0.1f : tcCut;
    limiterTime = FMax(limiterTime - h, 0.0f);
    throttleScale = x > 0.0f ? 1.0f - FMin(x, 1.0f) : 1.0f;
    float target = accelerate * throttleScale;
    if (throttle < target)
        throttle = FMin(throttle + 5.0f * h, target);
    else
        throttle = FMax(throttle - 5.0f * h, accelerate);
}

} // namespace Ruvex
