/*
 * Advances engine, clutch, gearbox and wheel spin by one sub-step of length h. StepAfterWheels is
 * the entry: it turns the wheels through the chosen drive layout, integrates the chassis, then
 * updates clutch, gear, rev limiter and throttle for the next sub-step. Values that hold still
 * during the loop are gathered beforehand by TermsNow into StepTerms, and the overloads taking
 * terms must give the same results as those working from the members. In the paths that take a
 * last flag, outputs such as engineTorque, load and m_angularAccel are stored in the final
 * sub-step only, while speeds are stored every time.
 */
#pragma once

// The car core's engine, clutch, rev-limiter and drive-train steps that every sub-step runs,
// inline so that the sub-step loop makes no calls for them and the chain keeps its values in
// registers. Included at the end of CarCore.h.

#include "vehicle/VehicleMath.h"

#include <limits>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

// Forced: the compiler's own limits leave the chain in calls.
#if defined(__GNUC__)
#define RUVEX_SUBSTEP_INLINE inline __attribute__((always_inline))
#define RUVEX_SUBSTEP_INLINE_LAMBDA __attribute__((always_inline))
#else
// Other compilers get an ordinary inline hint; the result is the same, only the calls may remain.
#define RUVEX_SUBSTEP_INLINE inline
#define RUVEX_SUBSTEP_INLINE_LAMBDA
#endif

namespace Ruvex {

RUVEX_SUBSTEP_INLINE float CarCore::EvalTorqueCurve(float rpm) const
{
    using VehicleMath::FMax;
    // No samples mean no torque, and a single sample means the same torque at any speed.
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
    // Beyond the last sample the final segment is extended and floored at zero. From 300 at 5000
    // rpm to 210 at 8000, 9000 rpm gives t 1.33 and a torque of 180.
    float t = (rpm - lowRPM) / (highRPM - lowRPM);
    return FMax(lowTorque + (highTorque - lowTorque) * t, 0.0f);
}

// Collects what the sub-steps would otherwise recompute. The inputs, such as maxTorque,
// idleThrottle, starter and engineStopped, must not change while the terms are in use. Engine
// speed and gear do change, and those two parts have their own check where they are used.
inline CarCore::StepTerms CarCore::TermsNow(const WheelSim* drivenLeft) const
{
    StepTerms t;
    // Without a driven wheel there is no axle inertia to add; the zeros are placeholders for
    // layouts that don't read these terms.
    t.driveJ = t.driveSum = 0.0f;
    if (drivenLeft) {
        float Iw = drivenLeft->m_inertia;
        t.driveJ = gearboxInertia + shaftInertia + 2.0f * Iw;
        t.driveSum = 2.0f * Iw + t.driveJ;
    }
    t.engineBrake = maxTorque * engineBrakeTorqueRatio;
    t.idleShare = 1.0f - idleThrottle;
    // Must mirror the conditions in EngineTorqueWith, because its short form skips the turbo,
    // starter and stall handling altogether.
    t.plainEngine = !(turboMaxPressure > 0.0f) && !(starter > 0.1f) && !engineStopped;
    t.clutchDown = standingStartRPMDown;
    t.clutchUp = standingStartRPMUp;
    if (speed > 10.0f) {
        // Above speed 10 the clutch band moves down: 3000 to 4000 rpm becomes 1050 to 1400, so a
        // moving car keeps its clutch closed at much lower revs.
        t.clutchDown *= 0.35f;
        t.clutchUp *= 0.35f;
    }
    t.clutchBand = t.clutchUp - t.clutchDown;
    CurveSegmentTerms(t, engineSpeed * VehicleMath::kRadPerSecToRpm);
    t.gear = GearTermsOf(gearSlot, t.driveJ);
    return t;
}

inline void CarCore::CurveSegmentTerms(StepTerms& t, float rpm) const
{
    using VehicleMath::FMax;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // An inverted range that no speed can fall into. The early returns below leave it so, and
    // every lookup then goes through the full search.
    t.curveFrom = kInf;
    t.curveTo = -kInf;
    t.curveLowRPM = t.curveSpan = t.curveLowTorque = t.curveRise = t.curveFlatTorque = 0.0f;
    t.curveFlat = false;
    if (curveSamples < 2) return;
    // The negated test also rejects NaN speeds. For samples out of order a segment's bounds would
    // not predict where the search stops.
    for (int j = 0; j + 1 < curveSamples; ++j)
        if (!(curveRPM[static_cast<size_t>(j)] <= curveRPM[static_cast<size_t>(j + 1)])) return;
    // In order, the search for rpm ends in segment i exactly where i is 0 or !(RPM[i] > rpm),
    // and i is the last or RPM[i + 1] > rpm.
    const int last = curveSamples - 2;
    int i = 0;
    while (i < last && !(curveRPM[static_cast<size_t>(i + 1)] > rpm)) ++i;
    const float low = curveRPM[static_cast<size_t>(i)];
    const float high = curveRPM[static_cast<size_t>(i + 1)];
    // For samples at 1000, 2000, 5000 and 8000 rpm, a speed of 3000 gives the range 2000 to 5000.
    // The outer segments are open-ended, as the search ends in them for any speed beyond.
    t.curveFrom = i == 0 ? -kInf : low;
    t.curveTo = i == last ? kInf : high;
    t.curveLowRPM = low;
    t.curveSpan = high - low;
    t.curveLowTorque = curveTorque[static_cast<size_t>(i)];
    t.curveRise = curveTorque[static_cast<size_t>(i + 1)] - t.curveLowTorque;
    t.curveFlat = !(high > low);
    t.curveFlatTorque = FMax(curveTorque[static_cast<size_t>(i + 1)], 0.0f);
}

RUVEX_SUBSTEP_INLINE float CarCore::EvalTorqueCurve(float rpm, const StepTerms& terms) const
{
    using VehicleMath::FMax;
    // The range includes its lower bound and excludes its upper one, just as the search does. A
    // NaN speed fails the second test and takes the full search.
    if (!(terms.curveFrom > rpm) && terms.curveTo > rpm) {
        // EvalTorqueCurve's steps after the search.
        if (rpm < terms.curveLowRPM) return terms.curveLowTorque;
        if (terms.curveFlat) return terms.curveFlatTorque;
        float t = (rpm - terms.curveLowRPM) / terms.curveSpan;
        return FMax(terms.curveLowTorque + terms.curveRise * t, 0.0f);
    }
    return EvalTorqueCurve(rpm);
}

// Evaluates rpm with the segment found at fromRpm, as happens when the engine speed has moved
// since the terms were taken. The result equals the plain lookup at rpm.
inline float CarCore::EvalTorqueCurveFrom(float fromRpm, float rpm) const
{
    StepTerms t;
    CurveSegmentTerms(t, fromRpm);
    return EvalTorqueCurve(rpm, t);
}

inline CarCore::StepTerms CarCore::TermsNow(const Slots& slots) const
{
    StepTerms t = TermsNow(slots.drivenLeft);
    if (slots.quad) {
        for (int i = 0; i < 4; ++i) {
            // Read once per set of terms, so a handbrake change reaches DriveQuad only with new
            // terms. DriveQuad loads both arrays with _mm_load_ps, which needs them 16-byte
            // aligned.
            t.quadInertia[i] = slots.quadWheel[i]->m_inertia;
            t.quadHandbrake[i] = slots.quadWheel[i]->m_handbrakeTorque;
        }
    }
    return t;
}

inline CarCore::GearTerms CarCore::GearTermsOf(int slot, float driveJ) const
{
    GearTerms g;
    g.slot = slot;
    g.G = gearRatios[static_cast<size_t>(slot)] * finalDrive;
    // A zero ratio in gear would divide by zero: it turns like neutral.
    g.coupled = !(slot == 1 || g.G == 0.0f);
    // With G at zero this is not a usable number, nor are the clutch terms made from it, so
    // coupled must be tested before either is used. For a driveJ of 4 and G of 10 it is 0.04.
    g.Jr = driveJ / (g.G * g.G);
    g.clutch = ClutchTermsOf(engineInertia, g.Jr);
    return g;
}

RUVEX_SUBSTEP_INLINE float CarCore::EngineTorque(float rpm, float curveTorque) const
{
    // Passes the current members and the general form, for callers that hold no StepTerms.
    return EngineTorqueWith(rpm, curveTorque, maxTorque * engineBrakeTorqueRatio, 1.0f - idleThrottle, false);
}

RUVEX_SUBSTEP_INLINE float CarCore::EngineTorqueWith(float rpm, float curveTorque, float engineBrake, float idleShare,
                                                     bool plain) const
{
    using VehicleMath::FMax;
    using VehicleMath::FMin;
    float C = curveTorque * 1.14f;
    if (plain) {
        // No turbo, starter or stall: the general sum with S = 0 (0 + x, as -0 + 0 is not -0).
        float B = 0.0f;
        if (rpm >= 10.0f) B = engineBrake * (1.5f * rpm / maxTorqueRPM + 0.5f);
        // Idle and driver throttle combine so that full throttle gives exactly 1: idle 0.01 with
        // throttle 0.5 makes 0.505.
        return 0.0f + throttleScale * C * (idleThrottle + throttle * idleShare) - B;
    }
    if (turboMaxPressure > 0.0f) C = C * (1.0f + 0.5f * turboPressure);

    float S = 0.0f;
    // Full starter torque up to 80 percent of starterMaxRPM, then a straight fall to zero at
    // starterMaxRPM. Above it the starter holds the engine back, by at most 0.3 of its torque from
    // 106 percent on.
    if (starter > 0.1f)
        S = starter * FMin(starterTorque, FMax(5.0f * starterTorque * (starterMaxRPM - rpm) / starterMaxRPM,
                                               -0.3f * starterTorque));

    float B = 0.0f;
    // Engine braking grows with speed and reaches twice engineBrake at maxTorqueRPM. Below 10 rpm
    // it is left out, so it cannot push a resting engine backwards.
    if (rpm >= 10.0f) B = engineBrake * (1.5f * rpm / maxTorqueRPM + 0.5f);

    if (engineStopped) return S - B;
    return S + throttleScale * C * (idleThrottle + throttle * idleShare) - B;
}

RUVEX_SUBSTEP_INLINE float CarCore::EngineTorqueNow(float& curveTorque)
{
    float rpm = engineSpeed * VehicleMath::kRadPerSecToRpm;
    curveTorque = EvalTorqueCurve(rpm);
    float Te = EngineTorque(rpm, curveTorque);
    engineTorque = Te;
    return Te;
}

RUVEX_SUBSTEP_INLINE float CarCore::EngineTorqueNow(float& curveTorque, const StepTerms& terms, bool last)
{
    float rpm = engineSpeed * VehicleMath::kRadPerSecToRpm;
    curveTorque = EvalTorqueCurve(rpm, terms);
    float Te = EngineTorqueWith(rpm, curveTorque, terms.engineBrake, terms.idleShare, terms.plainEngine);
    // Te itself is still returned in each sub-step; only the stored copy waits for the last.
    if (last) engineTorque = Te;
    return Te;
}

RUVEX_SUBSTEP_INLINE float CarCore::EvaluateEngine(float& curveTorque)
{
    float Te = EngineTorqueNow(curveTorque);
    // The added 5 keeps the division defined when the curve torque is zero.
    load = VehicleMath::FMax(Te / (curveTorque * 1.1f + 5.0f), 0.0f);
    return Te;
}

RUVEX_SUBSTEP_INLINE float CarCore::GetClutchTorque() const
{
    // 0 is fully closed and 0.8 or more fully open: a value of 0.4 leaves half of clutchMaxTorque.
    float share = clutch > 0.8f ? 0.0f : 1.0f - clutch / 0.8f;
    return VehicleMath::FMax(clutchMaxTorque * share, 0.0f);
}

// The gearbox loss, which depends on the direction of the flow: k with the drive side turning
// forward and not.
inline constexpr float kClutchLossForward = -0.03f;
inline constexpr float kClutchLossBack = 0.03f;

inline CarCore::ClutchTerms CarCore::ClutchTermsOf(float Ie, float Jr)
{
    ClutchTerms t;
    const float ks[2] = {kClutchLossForward, kClutchLossBack};
    for (int i = 0; i < 2; ++i) {
        // With positive inertias slip is always negative and grip always positive, as both k are
        // far smaller than 1, so SolveClutch can divide by them.
        t.slip[i] = (ks[i] - 1.0f) * Ie - Jr;
        t.grip[i] = (ks[i] + 1.0f) * Ie + Jr;
    }
    return t;
}

RUVEX_SUBSTEP_INLINE void CarCore::SolveClutch(float Kh, float E, float D, float Ie, float Jr, float we, float wd, float& engineSide,
                                 float& driveSide)
{
    SolveClutch(Kh, E, D, Ie, Jr, we, wd, ClutchTermsOf(Ie, Jr), engineSide, driveSide);
}

// Finds the impulse the clutch passes within one step. Kh is its capacity, E and D are the
// impulses on the engine and drive sides, we and wd their speeds, all at engine speed. It solves
// for equal end speeds twice, once for each sign of the gearbox loss, and takes the solution whose
// flow direction agrees with the sign assumed. Clamping to Kh then leaves the clutch slipping if
// the capacity is too small.
RUVEX_SUBSTEP_INLINE void CarCore::SolveClutch(float Kh, float E, float D, float Ie, float Jr, float we, float wd,
                                               const ClutchTerms& t, float& engineSide, float& driveSide)
{
    using VehicleMath::Clamp;
    const int back = wd > 0.0f ? 0 : 1;
    float k = back ? kClutchLossBack : kClutchLossForward;
    float c = k - 1.0f;
    float d = k + 1.0f;
    // The quotient is the common end speed of both sides; x2 is the clutch impulse that takes the
    // engine there.
    float x2 = ((Ie * we * c + c * E - Jr * wd - d * D) / t.slip[back] - we) * Ie - E;
    if (x2 + D >= 0.0f) {
        x2 = Clamp(x2, -Kh, Kh);
        engineSide = E + x2;
        driveSide = D - x2 + k * (x2 + D);
        return;
    }
    float y = ((Ie * we * d + (1.0f - k) * D + Jr * wd + d * E) / t.grip[back] - we) * Ie - E;
    if (y + D > 0.0f) {
        // Neither flow direction holds: the lossless lock of engine and drive train, limited by
        // the clutch capacity (worked out only here, where it is the answer).
        float x = Clamp((D * Ie + Ie * Jr * (wd - we) - E * Jr) / (Ie + Jr), -Kh, Kh);
        engineSide = E + x;
        driveSide = D - x;
        return;
    }
    // With Ie and Jr 1, we 100, wd 80, no E or D and Kh 4, the first trial gives -9.85 and fails
    // its sign test. The second gives -10.15 and is clamped to -4, so engineSide is -4 and
    // driveSide 3.88: the speeds end at 96 and 83.88.
    y = Clamp(y, -Kh, Kh);
    engineSide = E + y;
    driveSide = D - y - k * (y + D);
}

// Sets the clutch in three stages, where a later one overrides an earlier: the pull-away band,
// then a running shift, then full opening at low revs. It also moves gearSlot to its target.
RUVEX_SUBSTEP_INLINE void CarCore::AutoClutch(float h, float& tcCut, float down, float up, float band)
{
    using VehicleMath::Clamp;
    float rpm = engineSpeed * VehicleMath::kRadPerSecToRpm;
    // Without any other demand the clutch closes at 6 per second, the same rate that limits the
    // band's result below.
    float q = clutch - 6.0f * h;
    if (down <= rpm && rpm < up) {
        // Opens the clutch less as revs rise through the band: halfway with no cut gives 0.5, with
        // a cut of 0.4 it gives 0.7. The range test guarantees up above down, so band is not zero.
        float t = 1.0f - (1.0f - tcCut) * (rpm - down) / band;
        if (t >= clutch) q = t;
        // The clutch has taken over the traction cut. Clearing it through the reference keeps
        // RevLimiterAndThrottle from cutting the engine for it as well.
        tcCut = 0.0f;
    }
    q = VehicleMath::Clamp01(q);
    q = Clamp(q, clutch - 6.0f * h, clutch + 6.0f * h);
    clutch = q;

    if (shiftTimer != 0.0f) {
        // Progress of the shift from 0 to 1. At 0.15 the clutch is half open, from 0.3 to 0.7
        // fully open, and at 0.85 half closed again. The new gear goes in at 0.7, while the clutch
        // still carries no torque.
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

    // Comes last so that it wins over the shift stages too: below the band a closed clutch would
    // drag the engine down.
    if (rpm < down) clutch = 1.0f;
}

RUVEX_SUBSTEP_INLINE void CarCore::RevLimiterAndThrottle(float h, float tcCut)
{
    using VehicleMath::FMax;
    using VehicleMath::FMin;
    float rpm = engineSpeed * VehicleMath::kRadPerSecToRpm;
    if (rpm > revLimiter) limiterTime = 0.2f;
    // Over revLimiter the engine is cut fully for the first 0.1 s and comes back over the next 0.1
    // s; with 0.05 left the scale is 0.5. While this runs, tcCut is not looked at.
    float x = limiterTime > 0.0f ? limiterTime / 0.1f : tcCut;
    limiterTime = FMax(limiterTime - h, 0.0f);
    throttleScale = x > 0.0f ? 1.0f - FMin(x, 1.0f) : 1.0f;
    float target = accelerate * throttleScale;
    if (throttle < target)
        throttle = FMin(throttle + 5.0f * h, target);
    else
        throttle = FMax(throttle - 5.0f * h, accelerate);
}

// The drive train and the rest of the sub-step after the wheels, inline into the sub-step loop.

RUVEX_SUBSTEP_INLINE float CarCore::LimitWheelTorque(float d, float f, float h, float inertia, float w)
{
    using VehicleMath::Clamp;
    // The second term is the friction impulse that would stop the wheel exactly, limited to what
    // friction can give. With inertia 1, w 2, d 0 and h 0.01, an f of 100 slows the wheel to 1,
    // while 500 stops it at 0 instead of turning it backwards.
    float dh = d * h;
    float fh = std::fabs(f * h);
    return dh + Clamp(-dh - inertia * w, -fh, fh);
}

RUVEX_SUBSTEP_INLINE float CarCore::WheelExternalTorque(WheelSim& wheel, float lockTorque, float h, float invH) const
{
    float r = wheel.m_loadedRadius;
    float brakes = wheel.m_brakeTorque + wheel.m_handbrakeTorque;
    // LimitWheelTorque takes only the size of f, so the signs here decide whether brakes and
    // rolling resistance add up or oppose each other.
    float f = (wheel.m_w > 0.0f ? -brakes : brakes) - r * wheel.m_rollResistance;
    float d = wheel.m_driveTorque + lockTorque - r * wheel.m_longForceValue;
    float impulse = LimitWheelTorque(d, f, h, wheel.m_inertia, wheel.m_w);
    // The last step's drive torque is included while friction is limited, so brakes can hold
    // against the engine. It is removed again because the caller works out a new one.
    return impulse * invH - wheel.m_driveTorque;
}

RUVEX_SUBSTEP_INLINE void CarCore::FreeWheel(float h, float invH, WheelSim& wheel) { FreeWheel(h, invH, wheel, true); }

RUVEX_SUBSTEP_INLINE void CarCore::FreeWheel(float h, float invH, WheelSim& wheel, bool last)
{
    float r = wheel.m_loadedRadius;
    float brakes = wheel.m_brakeTorque + wheel.m_handbrakeTorque;
    float f = (wheel.m_w > 0.0f ? -brakes : brakes) - r * wheel.m_rollResistance;
    float d = -r * wheel.m_longForceValue;
    float impulse = LimitWheelTorque(d, f, h, wheel.m_inertia, wheel.m_w);
    // No shaft is attached, so the impulse turns this wheel directly and m_driveTorque is neither
    // read nor written.
    float accel = impulse * invH / wheel.m_inertia;
    if (last) wheel.m_angularAccel = accel;
    wheel.m_w += h * accel;
}

RUVEX_SUBSTEP_INLINE float CarCore::DeadBandLock(float delta) const
{
    // Differences up to 6 are free, and only the excess is resisted: 8 gives -2 times diffLockCoef
    // on the left wheel, and callers negate it for the right. Subtracting the 6 keeps the torque
    // from jumping at the edge.
    if (delta > 6.0f) return -diffLockCoef * (delta - 6.0f);
    if (delta < -6.0f) return -diffLockCoef * (delta + 6.0f);
    return 0.0f;
}

// The axle's two wheels take the differential's torque M, then turn at their shaft's speed.
RUVEX_SUBSTEP_INLINE void CarCore::TurnAxle(WheelSim& left, WheelSim& right, float M, float XL, float XR, float h,
                                            float shaft, bool last)
{
    left.m_driveTorque = -M;
    float accelLeft = (XL - M) / left.m_inertia;
    if (last) left.m_angularAccel = accelLeft;
    left.m_w += h * accelLeft;
    right.m_driveTorque = -M;
    float accelRight = (XR - M) / right.m_inertia;
    if (last) right.m_angularAccel = accelRight;
    right.m_w += h * accelRight;
    // Brings the mean to the shaft speed and keeps the difference: 52 and 50 with the shaft at 50
    // become 51 and 49. The stored acceleration is from before this correction.
    float shift = shaft - 0.5f * (left.m_w + right.m_w);
    left.m_w += shift;
    right.m_w += shift;
}

RUVEX_SUBSTEP_INLINE void CarCore::DriveAxle(float h, float invH, WheelSim& left, WheelSim& right, StepTerms& terms,
                                              bool last)
{
    float lock = DeadBandLock(left.m_w - right.m_w);
    // Both external torques are taken before either wheel turns, so the two sides see the same
    // state.
    float XL = WheelExternalTorque(left, lock, h, invH);
    float XR = WheelExternalTorque(right, -lock, h, invH);
    DriveAxleFrom(h, invH, left, right, XL, XR, terms, last);
}

RUVEX_SUBSTEP_INLINE void CarCore::DriveAxleFrom(float h, float invH, WheelSim& left, WheelSim& right, float XL,
                                                  float XR, StepTerms& terms, bool last)
{
    using VehicleMath::Clamp;
    using VehicleMath::FMax;
    float S = XL + XR;

    // The load is set once, by whichever branch runs.
    float C;
    float Te = EngineTorqueNow(C, terms, last);
    // AutoClutch or a manual shift can change gearSlot at the end of any sub-step; stale terms
    // would drive this one with the old ratio and inertia.
    if (gearSlot != terms.gear.slot) terms.gear = GearTermsOf(gearSlot, terms.driveJ);
    const GearTerms& gear = terms.gear;
    float G = gear.G;
    float Iw = left.m_inertia;
    float J = terms.driveJ;
    float Ie = engineInertia;

    float Td = 0.0f;
    if (!gear.coupled) {
        if (last) load = FMax(Te / (C * 1.1f + 5.0f), 0.0f);
        engineSpeed += Te * h / Ie;
        shaftSpeed += S / J * h;
    } else {
        float engineSide;
        float driveSide;
        // In gear a drag of 1.5 times shaftSpeed is taken off the wheel torque: 150 at a shaft
        // speed of 100. S itself stays unchanged for the split below.
        SolveClutch(GetClutchTorque() * h, Te * h, (S - 1.5f * shaftSpeed) * h / G, Ie, gear.Jr, engineSpeed,
                    G * shaftSpeed, gear.clutch, engineSide, driveSide);
        float TeOut = engineSide * invH;
        Td = driveSide * invH;
        shaftSpeed += G * Td / J * h;
        engineSpeed += TeOut * h / Ie;
        if (last) load = Clamp(FMax(TeOut, Te) / (C * 1.1f + 5.0f), 0.0f, 1.0f);
    }

    // driveSum was made from the driven left wheel's inertia, so terms must come from the same
    // axle that is passed in.
    float M = (0.5f * S * J - Iw * (G * Td - S)) / terms.driveSum;
    TurnAxle(left, right, M, XL, XR, h, shaftSpeed, last);
}

// WheelExternalTorque for the driven axle's wheels and FreeWheel for the free ones, in four
// lanes with the same operations: the free wheels' work comes first, which the axle's cannot
// see (the four wheels are apart).
RUVEX_SUBSTEP_INLINE void CarCore::DriveQuad(float h, float invH, const Slots& slots, StepTerms& terms, bool last)
{
#if defined(__SSE2__)
    WheelSim& left = *slots.quadWheel[0];
    WheelSim& right = *slots.quadWheel[1];
    WheelSim& free0 = *slots.quadWheel[2];
    WheelSim& free1 = *slots.quadWheel[3];
    auto gather = [&](float WheelSim::*field) RUVEX_SUBSTEP_INLINE_LAMBDA {
        return _mm_setr_ps(left.*field, right.*field, free0.*field, free1.*field);
    };
    // Only the sign bit is set: xor with it negates a lane, and andnot clears the sign to give the
    // absolute value.
    const __m128 sign = _mm_set1_ps(-0.0f);
    const float lock = DeadBandLock(left.m_w - right.m_w);
    const __m128 w = gather(&WheelSim::m_w);
    const __m128 r = gather(&WheelSim::m_loadedRadius);
    const __m128 inertia = _mm_load_ps(terms.quadInertia);
    const __m128 brakes = _mm_add_ps(gather(&WheelSim::m_brakeTorque), _mm_load_ps(terms.quadHandbrake));
    // (w > 0 ? -brakes : brakes) - r rollResistance
    const __m128 turning = _mm_and_ps(_mm_cmpgt_ps(w, _mm_setzero_ps()), sign);
    const __m128 f = _mm_sub_ps(_mm_xor_ps(brakes, turning), _mm_mul_ps(r, gather(&WheelSim::m_rollResistance)));
    // Driven: drive + lock - r longForce; free: -r longForce.
    const __m128 lfv = gather(&WheelSim::m_longForceValue);
    // Zeros in the free lanes let one subtraction at the end serve all four.
    const __m128 driveTorque = _mm_setr_ps(left.m_driveTorque, right.m_driveTorque, 0.0f, 0.0f);
    const __m128 driven = _mm_sub_ps(_mm_add_ps(driveTorque, _mm_setr_ps(lock, -lock, 0.0f, 0.0f)), _mm_mul_ps(r, lfv));
    const __m128 rolling = _mm_mul_ps(_mm_xor_ps(r, sign), lfv);
    // Lanes 0 and 1 come from driven, 2 and 3 from rolling. The free lanes negate r first, as
    // FreeWheel does, so that even the sign of a zero agrees.
    const __m128 d = _mm_shuffle_ps(driven, rolling, _MM_SHUFFLE(3, 2, 1, 0));
    // LimitWheelTorque: dh + Clamp(-dh - I w, -fh, fh). Against lo <= hi (fh is |f h|), a
    // clamp that tests v against each bound is max(lo, min(hi, v)) with the operands in this
    // order: v where it equals a bound or is not a number.
    const __m128 hv = _mm_set1_ps(h);
    const __m128 dh = _mm_mul_ps(d, hv);
    const __m128 fh = _mm_andnot_ps(sign, _mm_mul_ps(f, hv));
    const __m128 v = _mm_sub_ps(_mm_xor_ps(dh, sign), _mm_mul_ps(inertia, w));
    const __m128 impulse = _mm_add_ps(dh, _mm_max_ps(_mm_xor_ps(fh, sign), _mm_min_ps(fh, v)));
    const __m128 perH = _mm_mul_ps(impulse, _mm_set1_ps(invH));
    // Free: the spin takes impulse / h / I.
    const __m128 accel = _mm_div_ps(perH, inertia);
    alignas(16) float spin[4];
    _mm_store_ps(spin, _mm_add_ps(w, _mm_mul_ps(hv, accel)));
    free0.m_w = spin[2];
    free1.m_w = spin[3];
    if (last) {
        alignas(16) float a[4];
        _mm_store_ps(a, accel);
        free0.m_angularAccel = a[2];
        free1.m_angularAccel = a[3];
    }
    // Driven: impulse / h - drive.
    alignas(16) float x[4];
    _mm_store_ps(x, _mm_sub_ps(perH, driveTorque));
    // Goes on with the same code as the scalar path; x holds what WheelExternalTorque would have
    // returned for the two driven wheels.
    DriveAxleFrom(h, invH, left, right, x[0], x[1], terms, last);
#else
    (void)slots, (void)terms, (void)h, (void)invH, (void)last;
#endif
}

RUVEX_SUBSTEP_INLINE void CarCore::DriveWheels(float h, float invH, const Slots& slots, StepTerms& terms, bool last)
{
    // DriveQuad has a working body only with SSE2, so quad must be false in other builds, or
    // neither wheels nor engine would advance. It covers the free wheels itself, hence the return
    // before the list below.
    if (slots.quad) {
        DriveQuad(h, invH, slots, terms, last);
        return;
    }
    WheelSim* const* w = slots.wheel;
    switch (slots.drive) {
    // With nothing driven the engine speed is not advanced either; only the free wheels turn.
    case Drive::None: break;
    case Drive::FrontAxle: DriveAxle(h, invH, *w[0], *w[1], terms, last); break;
    case Drive::RearAxle: DriveAxle(h, invH, *w[2], *w[3], terms, last); break;
    case Drive::FourWheel: DriveTwoAxles(h, invH, *w[0], *w[1], *w[2], *w[3]); break;
    case Drive::AllWheel: DriveAwd(h, invH, *w[0], *w[1], *w[2], *w[3]); break;
    case Drive::Rear1Four: DriveTwoAxles(h, invH, *w[2], *w[3], *w[4], *w[5]); break;
    case Drive::Rear2Four: DriveTwoAxles(h, invH, *w[4], *w[5], *w[6], *w[7]); break;
    }
    for (int i = 0; i < slots.freeCount; ++i) FreeWheel(h, invH, *slots.freeWheel[i], last);
}

// Expects the wheel forces of this sub-step to be in place. The order matters: the wheels turn
// before traction control looks at them, and the clutch comes before the throttle because it may
// use up the cut. A gear, clutch or throttle change therefore acts from the next sub-step on.
RUVEX_SUBSTEP_INLINE void CarCore::StepAfterWheels(float h, float invH, const Slots& slots, StepTerms& terms,
                                                    ChassisBody::SubSteps& integration, bool last)
{
    if (simpleSimulation)
        DriveSimple(h, invH);
    else
        DriveWheels(h, invH, slots, terms, last);

    integration.Integrate();

    float cut = useTC ? TractionControlCut() : 0.0f;
    if (autoClutch)
        AutoClutch(h, cut, terms.clutchDown, terms.clutchUp, terms.clutchBand);
    else
        gearSlot = targetGearSlot;
    RevLimiterAndThrottle(h, cut);
}

} // namespace Ruvex
