/*
 * Turns the brake, handbrake and steering inputs into per-wheel values, and works out how far
 * wheelspin should cut the engine. Wheels are reached through SlotWheel, which can give null, so
 * an incomplete car is handled slot by slot; slots 0 and 1 are the front left and right, and the
 * rear pair follows. The setters store values and turn no wheel themselves, while
 * TractionControlCut is asked in each sub-step after the wheels have turned.
 */
#include "vehicle/CarCore.h"

#include <cmath>

// Brakes, handbrake, traction control and steering geometry of the car core.
namespace Ruvex {

using namespace VehicleMath;

void CarCore::SetBrake(float b)
{
    brake = b;
    // Squaring the input softens light braking: b of 0.5 with a front share of 0.6 gives 0.15
    // front and 0.10 rear, a quarter of the full 0.6 and 0.4.
    frontBrakeFactor = b * b * brakeFrontShare;
    rearBrakeFactor = b * b * (1.0f - brakeFrontShare);
    for (int slot = 0; slot < kMaxWheels; ++slot) {
        WheelSim* wheel = SlotWheel(slot);
        if (!wheel) continue;
        wheel->m_brakeTorqueRequest = (slot < 2 ? frontBrakeFactor : rearBrakeFactor) * brakeTorque;
    }
}

void CarCore::SetHandbrake(float h)
{
    handbrake = h;
    for (int slot = 2; slot < kMaxWheels; ++slot) {
        WheelSim* wheel = SlotWheel(slot);
        if (wheel) wheel->m_handbrakeTorque = h * brakeTorque;
    }
    // A clutch value of 0.8 or more carries no torque, so a hard handbrake also frees the engine.
    // FMax keeps a clutch that is already further open.
    clutch = FMax(h, clutch);
}

void CarCore::SetSteerAngle(float delta)
{
    steerAngle = delta;
    WheelSim* fl = SlotWheel(0);
    WheelSim* fr = SlotWheel(1);
    WheelSim* rl = SlotWheel(2);
    WheelSim* rr = SlotWheel(3);
    if (!fl || !fr) return;

    float deltaLeft = delta;
    float deltaRight = delta;
    if (std::fabs(delta) > 0.001f && rl) {
        float L = fl->m_topPos.z - rl->m_topPos.z;
        float e = (fr->m_topPos.x - fl->m_topPos.x) * 0.5f;
        // With L 2.6, e 0.75 and delta 0.3 the radius is about 8.4, which gives about 0.33 left
        // and 0.28 right: the inner wheel turns more.
        float turnRadius = L / std::tan(delta);
        deltaLeft = std::atan(L / (turnRadius - e));
        deltaRight = std::atan(L / (turnRadius + e));
    }

    // An ackerman of 1 gives both wheels delta, 0 the full geometric difference. Toe-in is in
    // degrees and mirrored between the sides.
    fl->m_steerAngle = delta * ackerman + deltaLeft * (1.0f - ackerman) - fl->m_toeIn * kDegToRad +
                       fl->m_addSteerAngle * kDegToRad;
    fr->m_steerAngle = delta * ackerman + deltaRight * (1.0f - ackerman) + fr->m_toeIn * kDegToRad +
                       fr->m_addSteerAngle * kDegToRad;
    if (rl) rl->m_steerAngle = (rl->m_addSteerAngle - rl->m_toeIn) * kDegToRad;
    if (rr) rr->m_steerAngle = (rr->m_toeIn + rr->m_addSteerAngle) * kDegToRad;
}

float CarCore::GetSteerAlignMoment() const
{
    float sum = 0.0f;
    for (int slot = 0; slot < 2; ++slot)
        if (const WheelSim* wheel = SlotWheel(slot)) sum += wheel->m_alignMom;
    return sum;
}

void CarCore::GetFrontAxleWheels(int& left, int& right) const
{
    left = wheelIndexOf[0];
    right = wheelIndexOf[1];
}

float CarCore::TractionControlCut() const
{
    Axle watched;
    switch (gearType) {
    case GearType::GEAR_FWD: watched = Axle::Front; break;
    case GearType::GEAR_RWD:
    case GearType::GEAR_4WD:
    case GearType::GEAR_AWD: watched = Axle::Rear; break;
    default: return 0.0f;
    }
    const WheelSim* left = SlotWheel(static_cast<int>(watched) * 2);
    const WheelSim* right = SlotWheel(static_cast<int>(watched) * 2 + 1);
    if (!left || !right) return 0.0f;

    bool slow = speed < 20.0f;
    float sL = slow ? left->m_w - left->m_w0 : left->m_sr;
    float sR = slow ? right->m_w - right->m_w0 : right->m_sr;
    float m = FMax(std::fabs(sL), std::fabs(sR));
    // Below 20 the spin difference must therefore pass 2 before anything is cut: at speed 5 a
    // difference of 4 leaves m at 3 and cuts 0.5. The negated test below also returns 0 for a NaN.
    if (slow) m -= 1.0f;
    if (!(m > 1.0f)) return 0.0f;
    float g = speed < 10.0f ? 0.25f : (speed < 20.0f ? 0.35f : 0.5f);
    return FMin((m - 1.0f) * g, 0.8f);
}

} // namespace Ruvex
