#pragma once

#include "vehicle/LaneStore.h"

namespace Ruvex {

class CarCore;
class WheelSim;

// The full model's wheel work of the sub-steps (ABS gate, restored contact, suspension, tyre,
// soft-surface drag, skid smoothing, spin), four wheels at a time with the operations of
// WheelSim's one-wheel steps, so the results are the same to the bit. The body still takes
// the impulses in wheel order. The wheels' fields that the rest of the sub-step reads are
// written back after every sub-step, the rest once after the last.
class WheelLanes {
public:
    // Takes the enabled wheels of car for one physics step of sub-steps of h. False when they
    // have to be stepped one by one instead (no four-lane maths, or a tyre with a stiffness
    // decay).
    bool Begin(CarCore& car, float h);
    // One sub-step of every taken wheel.
    void SubStep();
    // Hands the wheels their state back.
    void End();

    // Lets the AVX build run where the processor has it; off keeps to the plain one (tests
    // compare the two).
    static bool allowAvx;

private:

    // Up to four wheels in index order; spare lanes repeat the first and are never written.
    struct Group {
        WheelSim* wheel[4] = {};
        int index[4] = {};
        int count = 0;

        // Fixed over the physics step.
        Lane3 rayFromCom, patchFromCom, frameFromCom;  // points less the world centre of mass
        Lane3 rayUp, patchNormal, groundForward, groundLateral, patchCentre, frameCentre;
        Lane radius, sidewall, stiffness, damping, invMass, springCoef, maxSpringLen, antiPitch;
        Lane slowBump, fastBump, slowRebound, fastRebound;
        Lane upAlongNormal, camberDeg, brakeRequest, mu, rollFriction, sinkFactor, steerAngle;
        Lane shapeLow, shapeHigh, frictionLow, frictionHigh;
        Lane contact, axesValid, soft, onSoft;  // masks: soft by the tyre's reading, onSoft by the contact's
        // The tyre coefficients in the order of Lanes::TyreCoefficients.
        Lane tyre[18];

        // Carried over the sub-steps; the masks say which lanes wrote the fields that are set
        // only when the wheel touches or its tyre works.
        Lane w0, sr, sa, hasContact, touchEver, tyreEver, heldFromPatch;
        Lane rayDistance, loadedRadius, springLength, hubVelocity, longForceValue, rollResistance, alignMom, sticky;
        Lane lateralDeflection, lateralAnchor, rollAngle, rollAnchor, srVol, saVol, srVolTarget, saVolTarget;
        Lane tyreLateralSpeed, tyreSlipRatio, tyreLoad;
        Lane3 patchVelocity, verticalImpulse, vertForce, longForce, latForce, smokeVelocity, tyreVelocity, tyreDirection;
        Lane3 heldImpulse;
        Lane kappa, alpha, fz, fx, fy, bestSlipRatio, bestSlipAngle, skid, normSlipAngle, normSlipRatio;
        Lane longShape, longFriction;
        float latShape[4] = {};
        float longPhiC[4] = {}, longPhi[4] = {}, latPhiC[4] = {}, latPhi[4] = {};
    };

    void Load(Group& g);
    // The same sub-step built for two instruction sets; the second only runs where the
    // processor has it.
    void StepSse2(Group& g);
    void StepAvx(Group& g);
    void Store(Group& g);

    Group m_groups[2];
    int m_groupCount = 0;
    CarCore* m_car = nullptr;
    float m_h = 0.0f;
    bool m_useAbs = false;
};

} // namespace Ruvex
