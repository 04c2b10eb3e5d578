/*
 * Selects gears and carries torque between engine, shafts and wheels for the different drive
 * layouts. A shift only sets a target slot and timers; gearSlot itself follows later, in the
 * sub-step's clutch handling. Each layout first works out the wheels' external torques, then
 * solves the clutch between engine and drive train, then advances the engine and shaft speeds and
 * finally turns the wheels. The layouts share engineSpeed, shaftSpeed and each wheel's
 * m_driveTorque, which carries over into the next step.
 */
#include "vehicle/CarCore.h"

#include <cmath>

// Gear table, shifting, drive layouts and differentials of the car core.
namespace Ruvex {

using namespace VehicleMath;

// ---------------------------------------------------------------------------------------------
// Gear table and shifting

void CarCore::SetGearRatio(int n, float ratio)
{
    // Slot 0 is reverse, slot 1 neutral and slot 2 first gear, so n of 1 lands in slot 2 and
    // neutral is never written here. The reverse ratio is stored negative, which makes the same
    // drive equations run backwards.
    int slot = n <= 0 ? 0 : n + 1;
    if (slot > kGearSlots - 1) return;
    gearRatios[static_cast<size_t>(slot)] = slot == 0 ? -std::fabs(ratio) : std::fabs(ratio);
}

float CarCore::GetGearRatio(int n) const
{
    int slot = n < 1 ? 0 : n + 1;
    if (slot >= kGearSlots) return 0.0f;
    return std::fabs(gearRatios[static_cast<size_t>(slot)]);
}

void CarCore::SetNumGears(int n) { numGears = Clamp(n, 1, kMaxGears); }

void CarCore::SetGear(int gear)
{
    // Here -1 is reverse, 0 neutral and 1 first gear, unlike SetGearRatio, where 0 also means
    // reverse. Asking for the gear already engaged changes nothing, so a shift that is still
    // pending goes on.
    int slot = gear + 1;
    if (slot < 0 || slot == gearSlot || slot > numGears + 1) return;
    targetGearSlot = slot;
    shiftTimer = gearShiftingDelay;
    clutchShiftTimer = gearShiftingDelay;
}

void CarCore::GearUp()
{
    if (gearSlot == numGears + 1) return;
    // Counted from the engaged slot, not the target: a second call before the gear has changed
    // asks for the same gear again and restarts the timers.
    targetGearSlot = gearSlot + 1;
    shiftTimer = gearShiftingDelay;
    clutchShiftTimer = gearShiftingDelay;
}

void CarCore::GearDown()
{
    if (gearSlot == 0) return;
    targetGearSlot = gearSlot - 1;
    shiftTimer = gearShiftingDelay;
    clutchShiftTimer = gearShiftingDelay;
}

void CarCore::ResetTransmission()
{
    // engineSpeed is left alone. m_driveTorque must go too, as WheelExternalTorque feeds the last
    // step's value into the next one.
    shaftSpeed = 0.0f;
    frontShaftSpeed = 0.0f;
    rearAxleSpeed = 0.0f;
    for (WheelSim& wheel : wheels) {
        wheel.m_w = 0.0f;
        wheel.m_driveTorque = 0.0f;
    }
}

void CarCore::AutoGearbox(float dt)
{
    // Neutral returns before the lock counts down, so the wait is kept until a gear is engaged.
    // Reverse passes through but matches neither branch below.
    if (gearSlot == 1) return;
    autoShiftLock -= dt;
    if (autoShiftLock < 0.0f) autoShiftLock = 0.0f;
    if (autoShiftLock > 0.0f) return;

    float rpm = engineSpeed * kRadPerSecToRpm;
    if (gearSlot > 1 && rpm > gearUpRPM && clutch < 0.7f && shiftTimer == 0.0f && clutchShiftTimer == 0.0f) {
        if (gearSlot < numGears + 1) {
            targetGearSlot = gearSlot + 1;
            shiftTimer = gearShiftingDelay;
            clutchShiftTimer = gearShiftingDelay;
        }
        // Set even in top gear, where no shift follows; the next check then comes after one second
        // of dt.
        autoShiftLock = 1.0f;
    }
    // First gear is slot 2, so the gearbox never drops to neutral by itself.
    if (rpm < gearDownRPM && gearSlot > 2 && shiftTimer == 0.0f && clutchShiftTimer == 0.0f) {
        targetGearSlot = gearSlot - 1;
        autoShiftLock = 1.0f;
        shiftTimer = gearShiftingDelay;
        clutchShiftTimer = gearShiftingDelay;
    }
}

// ---------------------------------------------------------------------------------------------
// Wheel torques

// ---------------------------------------------------------------------------------------------
// Drive layouts

void CarCore::DriveWheels(float h, float invH)
{
    const Slots& slots = TakeSlots();
    StepTerms terms = TermsNow(slots);
    DriveWheels(h, invH, slots, terms, true);
}

void CarCore::DriveAxle(float h, float invH, WheelSim& left, WheelSim& right)
{
    StepTerms terms = TermsNow(&left);
    DriveAxle(h, invH, left, right, terms, true);
}

void CarCore::DriveSimple(float h, float invH)
{
    // Any type other than rear drive turns the front axle here, four-wheel and all-wheel types
    // included.
    bool rwd = gearType == GearType::GEAR_RWD;
    Axle driven = rwd ? Axle::Rear : Axle::Front;
    Axle other = rwd ? Axle::Front : Axle::Rear;
    int d = static_cast<int>(driven) * 2;
    int o = static_cast<int>(other) * 2;

    for (int slot = o; slot <= o + 1; ++slot) {
        WheelSim* wheel = SlotWheel(slot);
        if (wheel && wheel->m_enabled) FreeWheel(h, invH, *wheel);
    }
    for (int slot = 4; slot < 8; ++slot) {
        Axle extra = slot < 6 ? Axle::Rear1 : Axle::Rear2;
        if (PairExists(extra)) FreeWheel(h, invH, *SlotWheel(slot));
    }
    // Without a driven pair the engine and shaft speeds stay as they are for this step.
    if (!PairExists(driven)) return;

    WheelSim& left = *SlotWheel(d);
    WheelSim& right = *SlotWheel(d + 1);
    float lock = DeadBandLock(left.m_w - right.m_w);
    float XL = WheelExternalTorque(left, lock, h, invH);
    float XR = WheelExternalTorque(right, -lock, h, invH);
    float S = XL + XR;

    float C;
    float Te = EvaluateEngine(C);
    float G = gearRatios[static_cast<size_t>(gearSlot)] * finalDrive;
    float Iw = left.m_inertia;
    float J = gearboxInertia + shaftInertia + 2.0f * Iw;
    float Ie = engineInertia;

    float Td = 0.0f;
    if (gearSlot == 1 || G == 0.0f) {
        engineSpeed += Te * h / Ie;
        shaftSpeed += S / J * h;
    } else {
        float engineSide;
        float driveSide;
        // SolveClutch works in impulses at engine speed: torques are multiplied by h, the wheel
        // side is divided by G, and its inertia by G squared. Its results go back to torques
        // through invH, and G * Td is the torque on the shaft.
        SolveClutch(GetClutchTorque() * h, Te * h, S * h / G, Ie, J / (G * G), engineSpeed, G * shaftSpeed,
                    engineSide, driveSide);
        float TeOut = engineSide * invH;
        Td = driveSide * invH * (1.0f - clutchSlipDamping);
        shaftSpeed += G * Td / J * h;
        engineSpeed += TeOut * h / Ie;
    }

    // M is what the differential takes from each wheel. In neutral Td is 0 and M becomes S / 2,
    // which leaves just the difference between the wheels; TurnAxle then brings their mean to the
    // shaft speed.
    float M = (0.5f * S * J - Iw * (G * Td - S)) / (2.0f * Iw + J);
    TurnAxle(left, right, M, XL, XR, h, shaftSpeed, true);
}

void CarCore::DriveTwoAxles(float h, float invH, WheelSim& firstLeft, WheelSim& firstRight, WheelSim& secondLeft,
                            WheelSim& secondRight)
{
    // The shaft speeds are rebuilt from the wheels on each call, so the shaftSpeed advanced
    // further down does not carry over into the next one.
    rearAxleSpeed = 0.5f * (secondLeft.m_w + secondRight.m_w);
    frontShaftSpeed = 0.5f * (firstLeft.m_w + firstRight.m_w);
    shaftSpeed = 0.5f * (frontShaftSpeed + rearAxleSpeed);

    float k = diffLockCoef;
    float l = -k * (secondLeft.m_w - secondRight.m_w);
    float m = -0.25f * k * (firstLeft.m_w - firstRight.m_w);
    float t = -0.25f * k * (frontShaftSpeed - rearAxleSpeed);

    WheelSim* wheels4[4] = {&firstLeft, &firstRight, &secondLeft, &secondRight};
    // The four terms add up to zero, so the locks only move torque between wheels. With k 10 and
    // the first axle 2 faster, t is -5: its wheels lose 5 each and the second axle's gain 5 each.
    float locks[4] = {t + m, t - m, l - t, -l - t};
    float X[4];
    for (int i = 0; i < 4; ++i) X[i] = WheelExternalTorque(*wheels4[i], locks[i], h, invH);
    float S = 0.5f * (X[0] + X[1]) + 0.5f * (X[2] + X[3]);

    // The load is set once, by whichever branch runs.
    float C;
    float Te = EngineTorqueNow(C);
    float G = gearRatios[static_cast<size_t>(gearSlot)] * finalDrive;
    float Iw = firstLeft.m_inertia;
    float J = gearboxInertia + shaftInertia + 4.0f * Iw;
    float Ie = engineInertia;

    float M = 0.0f;
    if (gearSlot == 1 || G == 0.0f) {
        load = FMax(Te / (C * 1.1f + 5.0f), 0.0f);
        engineSpeed += Te * h / Ie;
        shaftSpeed += S / J * h;
    } else {
        float engineSide;
        float driveSide;
        SolveClutch(GetClutchTorque() * h, Te * h, S * h / G, Ie, J / (G * G), engineSpeed, G * shaftSpeed,
                    engineSide, driveSide);
        float TeOut = engineSide * invH;
        float Td = driveSide * invH;
        shaftSpeed += G * Td / J * h;
        engineSpeed += TeOut * h / Ie;
        load = Clamp(FMax(TeOut, Te) / (C * 1.1f + 5.0f), 0.0f, 1.0f);
        // What the shaft receives beyond the wheels' own external torque, split evenly. It is
        // added to the wheels, whereas TurnAxle subtracts its M.
        M = (G * Td - S) / 4.0f;
    }

    for (int i = 0; i < 4; ++i) {
        WheelSim& wheel = *wheels4[i];
        wheel.m_driveTorque = M;
        wheel.m_angularAccel = (X[i] + M) / wheel.m_inertia;
        wheel.m_w += h * wheel.m_angularAccel;
    }
}

void CarCore::DriveAwd(float h, float invH, WheelSim& fl, WheelSim& fr, WheelSim& rl, WheelSim& rr)
{
    float k = diffLockCoef;
    float frontLock = -k * (fl.m_w - fr.m_w);
    float rearLock = -k * (rl.m_w - rr.m_w);
    float XFL = WheelExternalTorque(fl, frontLock, h, invH);
    float XFR = WheelExternalTorque(fr, -frontLock, h, invH);
    float XRL = WheelExternalTorque(rl, rearLock, h, invH);
    float XRR = WheelExternalTorque(rr, -rearLock, h, invH);
    float P = XRL + XRR;
    float O = XFL + XFR;

    float rpm = engineSpeed * kRadPerSecToRpm;
    float C = EvalTorqueCurve(rpm);
    float Te = EngineTorque(rpm, C);
    engineTorque = Te;
    // No constant pads the divisor here as in the other layouts, so a zero curve torque needs its
    // own case.
    load = C > 0.0f ? FMax(Te / C, 0.0f) : 0.0f;

    float T = 0.0f;
    if (load > 0.5f && frontShaftSpeed > 1.0f) {
        // The coupling sends torque forward only while the rear shaft runs faster. Front 50 and
        // rear 50.75 give q 0.015 and T 1500; from 3 percent on it stays at 3000. The test above
        // keeps the divisor above 1.
        float q = (shaftSpeed - frontShaftSpeed) / frontShaftSpeed;
        if (q > 0.0f) T = FMin(q / 0.03f, 1.0f) * 3000.0f;
    }

    float G = gearRatios[static_cast<size_t>(gearSlot)] * finalDrive;
    float Iw = fl.m_inertia;
    float J = gearboxInertia + shaftInertia + 2.0f * Iw;
    float Ie = engineInertia;

    float L;
    if (gearSlot == 1 || G == 0.0f) {
        shaftSpeed += (P - T) / J * h;
        frontShaftSpeed += (T + O) / J * h;
        engineSpeed += Te * h / Ie;
        // This is G * Td - P with Td at 0, so one formula for R serves both branches.
        L = -P;
    } else {
        float engineSide;
        float driveSide;
        SolveClutch(GetClutchTorque() * h, Te * h, (P - T) * h / G, Ie, J / (G * G), engineSpeed, G * shaftSpeed,
                    engineSide, driveSide);
        float TeOut = engineSide * invH;
        float Td = driveSide * invH;
        shaftSpeed += G * Td / J * h;
        frontShaftSpeed += (T + O) / J * h;
        engineSpeed += TeOut * h / Ie;
        L = G * Td - P;
    }

    float R = (0.5f * J * P - L * Iw) / (2.0f * Iw + J);
    TurnAxle(rl, rr, R, XRL, XRR, h, shaftSpeed, true);

    // The same split as for the rear, with T as the torque the front shaft gets beyond its own
    // wheels.
    float W = (0.5f * O * J - T * Iw) / (2.0f * Iw + J);
    TurnAxle(fl, fr, W, XFL, XFR, h, frontShaftSpeed, true);
}

} // namespace Ruvex
