/*
 * Turns a steering input into a wheel angle, either directly or step by step, and hands it to the
 * core when one is set. The stepwise path asks for slip-based limits around the direction of
 * travel and compares the body's yaw rate with one derived from the input. It then moves the
 * stored angle, which carries over between calls.
 */
#include "vehicle/SteerAssistant.h"

#include "vehicle/CarCore.h"

#include <cmath>

namespace Ruvex {

using Platform::Vec3;
using namespace VehicleMath;

void SteerAssistant::SetInput(float s)
{
    angle = maxAngle * s;
    if (m_core) m_core->SetSteerAngle(angle);
}

void SteerAssistant::SetAngle(float a)
{
    angle = a;
    if (m_core) m_core->SetSteerAngle(angle);
}

void SteerAssistant::GetSteerLimits(float& low, float& high) const
{
    // Full lock goes in first, so the early returns below leave that range in place.
    low = -maxAngle;
    high = maxAngle;
    const WheelSim* left = m_core->SlotWheel(0);
    const WheelSim* right = m_core->SlotWheel(1);
    if (!left || !right) return;

    const ChassisBody& body = m_core->body;
    const Pose& pose = body.pose();
    Vec3 vl = pose.InverseVector(body.PointVelocity(pose.Point(left->m_topPos)));
    Vec3 vr = pose.InverseVector(body.PointVelocity(pose.Point(right->m_topPos)));

    float e = FMax(std::fabs(left->m_tyre.state.bestSlipAngle), std::fabs(right->m_tyre.state.bestSlipAngle));
    if (std::fabs((vl.z + vr.z) * 0.5f) < 5.0f || m_core->targetGearSlot == 0) return;

    // Taking |z| and flipping x in reverse gives the slope x/z within a quarter turn: x 1 and z
    // -10 give about -0.1 rad.
    float aL = std::atan2(vl.z < 0.0f ? -vl.x : vl.x, std::fabs(vl.z));
    float aR = std::atan2(vr.z < 0.0f ? -vr.x : vr.x, std::fabs(vr.z));
    float centre = (-aL / std::cos(left->m_caster * kDegToRad) - aR / std::cos(right->m_caster * kDegToRad)) * 0.5f;
    float margin = FMax(e, 6.0f) * kDegToRad * 1.2f;
    low = centre - margin;
    high = centre + margin;
}

void SteerAssistant::Steer(float input, float frameTime)
{
    if (!m_core) return;
    const float a0 = angle;
    const float t = frameTime;

    float low;
    float high;
    GetSteerLimits(low, high);
    float centre = (low + high) / 2.0f;
    float f = (high - low) / 2.0f;

    float s = input;
    // Any nonzero input counts as at least full: 0.2 becomes 1.
    if (s > 0.0f && s < 1.0f) s = 1.0f;
    if (s < 0.0f && s > -1.0f) s = -1.0f;

    const ChassisBody& body = m_core->body;
    float v = FMax(Length(body.velocity()), 1.0f);
    float u = 10.0f / v;
    float r = s * u;
    float y = body.angularVelocity().y;
    float w = y + r;

    float k = m_core->angAccel;
    // A is the time until y, changing at k, reaches -r. With r 0.5, y -0.3 and k -1, w is 0.2, A
    // is 0.2 and o comes out at 0.5, equal to r.
    float A = std::fabs(k) > 0.001f ? w / -k : 0.0f;
    float o = FMin(FMax(A, 0.0f), 0.2f) * -k - y;

    float B = FMin(std::fabs(r - o) + 1.0f, 3.0f);
    float D = 7.0f / (0.05f * v + 10.0f);

    float as = std::fabs(s);
    if (s > 0.0f) {
        if (r > o) D = (1.0f - as) * D + as * D * B;
        if (o > 1.2f * r) high = FMin(high, 0.8f * f);
    } else if (s < 0.0f) {
        if (r < o) D = (1.0f - as) * D + as * D * B;
        if (o < 1.2f * r) low = FMax(low, -0.8f * f);
    }

    float q = s * D;
    if (driftMode) {
        D = D * 10.5f;
    } else {
        float z = std::sqrt(std::fabs(w / u));
        if (z > 1.0f) q = q * z;
        D = 2.0f;
        if (z < 1.5f) {
            q = q * 0.5f;
            D = (0.5f * high > angle && angle > 0.5f * low) ? 1.0f : 2.0f;
        }
    }

    angle += q * t;
    if (q == 0.0f) angle = Platform::MoveTowards(angle, 0.3f * centre, D * t);

    angle = Clamp(angle, low, high);
    angle = Clamp(angle, -maxAngle, maxAngle);
    // The rate limit comes last and so wins over the range: in a 0.02 s frame the angle moves at
    // most 0.04 rad, even when the limits jump.
    angle = Clamp(angle, a0 - 2.0f * t, a0 + 2.0f * t);
    m_core->SetSteerAngle(angle);
}

} // namespace Ruvex
