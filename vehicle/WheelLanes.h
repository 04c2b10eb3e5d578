#pragma once

#include "vehicle/LaneStore.h"

namespace Ruvex {

class CarCore;
class WheelSim;

// The wheels of one or two cars in N lanes, four lanes a car: lanes 4c .. 4c + count[c] - 1
// hold car c's wheels in index order; spare lanes repeat their car's first wheel and are never
// written back.
template <int N>
struct WheelGroup {
    static constexpr int kCars = N / 4;
    WheelSim* wheel[N] = {};
    int index[N] = {};
    CarCore* car[kCars] = {};
    int count[kCars] = {};
    int cars = 0;

    // Fixed over the physics step.
    Lane3Of<N> rayFromCom, patchFromCom, frameFromCom;  // points less the world centre of mass
    Lane3Of<N> rayUp, patchNormal, groundForward, groundLateral;
    LaneOf<N> radius, sidewall, stiffness, damping, invMass, springCoef, maxSpringLen, antiPitch;
    LaneOf<N> slowBump, fastBump, slowRebound, fastRebound;
    LaneOf<N> upAlongNormal, camberDeg, brakeRequest, mu, rollFriction, sinkFactor, steerAngle;
    LaneOf<N> shapeLow, shapeHigh, frictionLow, frictionHigh;
    // Masks: soft by the tyre's reading of the patch material, onSoft by the contact's.
    LaneOf<N> contact, axesValid, soft, onSoft, absOn;
    // The tyre coefficients in the order of TyreCoefficients.
    LaneOf<N> tyre[18];

    // Carried over the sub-steps; the masks say which lanes wrote the fields that are set only
    // when the wheel touches or its tyre works.
    LaneOf<N> w0, sr, sa, hasContact, touchEver, tyreEver;
    LaneOf<N> contactCount;  // sub-steps the wheel touched, added to the car's counts at the end
    LaneOf<N> rayDistance, loadedRadius, springLength, hubVelocity, longForceValue, rollResistance, alignMom, sticky;
    LaneOf<N> lateralDeflection, lateralAnchor, rollAngle, rollAnchor, srVol, saVol, srVolTarget, saVolTarget;
    LaneOf<N> tyreLoad;
    Lane3Of<N> patchVelocity, verticalImpulse, vertForce, longForce, latForce, smokeVelocity;
    LaneOf<N> kappa, alpha, fz, fx, fy, bestSlipRatio, bestSlipAngle, skid, normSlipAngle, normSlipRatio;
    LaneOf<N> longShape, longFriction;
    float longPhiC[N] = {}, longPhi[N] = {}, latPhiC[N] = {}, latPhi[N] = {};
};

// The full model's wheel work of the sub-steps (ABS gate, restored contact, suspension, tyre,
// soft-surface drag, skid smoothing, spin), four wheels at a time with the operations of
// WheelSim's one-wheel steps, so the results are the same to the bit; where the processor has
// AVX2, two cars' wheels go eight at a time. The bodies still take the impulses in wheel order.
// The wheels' fields that the rest of the sub-step reads are written back after every
// sub-step, the rest once after the last. Not handed back: the wheel's scratch that its own
// sub-step writes before it reads it (the tyre and suspension stiffnesses and dampings, the
// tyre's velocity, direction, lateral speed and slip ratio, a held impulse and its point).
class WheelLanes {
public:
    // Takes the enabled wheels of car for one physics step of sub-steps of h. False when they
    // have to be stepped one by one instead (no four-lane maths, or a tyre with a stiffness
    // decay).
    bool Begin(CarCore& car, float h);
    // Takes the wheels of two cars with the same sub-steps of h. False (nothing taken) without
    // AVX2 or when a car has more than four enabled wheels or a tyre with a stiffness decay.
    bool BeginPair(CarCore& a, CarCore& b, float h);
    // One sub-step of every taken wheel. Inline: the step function is chosen as the step begins,
    // so a sub-step costs the car one call.
    void SubStep()
    {
        if (m_paired) {
            m_step8(m_pair, m_h);
            return;
        }
        for (int i = 0; i < m_groupCount; ++i) m_step4(m_groups[i], m_h);
    }
    // Hands the wheels their state back.
    void End();

    // Lets the AVX2 builds run where the processor has them; off keeps to the plain one (tests
    // compare the two).
    static bool allowAvx;
    static bool AvxAvailable();

private:
    template <int N>
    static void Load(WheelGroup<N>& g);
    template <int N>
    static void Store(WheelGroup<N>& g);
    template <int N>
    static void StoreLane(WheelGroup<N>& g, int i, bool rows, bool tyreRows);

    WheelGroup<4> m_groups[2];
    int m_groupCount = 0;
    WheelGroup<8> m_pair;
    bool m_paired = false;
    void (*m_step4)(WheelGroup<4>&, float) = nullptr;  // the instruction set's build, as the step began
    void (*m_step8)(WheelGroup<8>&, float) = nullptr;
    float m_h = 0.0f;
};

} // namespace Ruvex
