#include "vehicle/WheelLanes.h"

#include "vehicle/CarCore.h"
#include "vehicle/Lanes.h"
#include "vehicle/TyreLanes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Ruvex {

bool WheelLanes::allowAvx = true;

#if !defined(RUVEX_LANES)

bool WheelLanes::Begin(CarCore&, float) { return false; }
void WheelLanes::SubStep() {}
void WheelLanes::End() {}

#else

using namespace Lanes;
using Platform::Vec3;

namespace {

bool HasAvx()
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    return __builtin_cpu_supports("avx");
#else
    return false;
#endif
}

float MaskBits(bool b)
{
    std::uint32_t u = b ? 0xffffffffu : 0u;
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

bool MaskSet(float f)
{
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u != 0;
}

// The wheel of a lane: spare lanes repeat the first wheel.
template <class G>
const WheelSim& At(const G& g, int lane)
{
    return *g.wheel[lane < g.count ? lane : 0];
}

Vec3 Get3(const Lane3& l, int i) { return {l.x.v[i], l.y.v[i], l.z.v[i]}; }

} // namespace

bool WheelLanes::Begin(CarCore& car, float h)
{
    m_car = &car;
    m_h = h;
    m_useAbs = car.useABS;
    m_groupCount = 0;
    for (Group& g : m_groups) g.count = 0;
    for (int i = 0; i < CarCore::kMaxWheels; ++i) {
        WheelSim& wheel = car.wheels[static_cast<size_t>(i)];
        if (!wheel.m_enabled) continue;
        if (wheel.m_tyre.state.longStiffnessDecay != 0.0f) return false;
        Group& g = m_groups[m_groupCount];
        g.wheel[g.count] = &wheel;
        g.index[g.count] = i;
        if (++g.count == 4) ++m_groupCount;
    }
    if (m_groupCount < 2 && m_groups[m_groupCount].count > 0) ++m_groupCount;
    for (int i = 0; i < m_groupCount; ++i) Load(m_groups[i]);
    return true;
}

void WheelLanes::Load(Group& g)
{
    const ChassisBody& body = m_car->body;
    const Vec3 com = body.worldCenterOfMass();
    const bool extended = CarCore::extended;
    auto put3 = [](Lane3& l, int i, const Vec3& v) {
        l.x.v[i] = v.x;
        l.y.v[i] = v.y;
        l.z.v[i] = v.z;
    };
    alignas(16) float coefficients[18][4];
    for (int i = 0; i < 4; ++i) {
        const WheelSim& w = At(g, i);
        const TyreState& t = w.m_tyre.state;
        put3(g.rayFromCom, i, w.m_rayOrigin - com);
        put3(g.patchFromCom, i, w.m_patchCentre - com);
        put3(g.frameFromCom, i, w.m_frameCentre - com);
        put3(g.rayUp, i, w.m_rayUp);
        put3(g.patchNormal, i, w.m_patchNormal);
        put3(g.groundForward, i, w.m_groundForward);
        put3(g.groundLateral, i, w.m_groundLateral);
        put3(g.patchCentre, i, w.m_patchCentre);
        put3(g.frameCentre, i, w.m_frameCentre);
        g.radius.v[i] = w.m_radius;
        g.sidewall.v[i] = w.m_sidewallHeight;
        float p = extended ? w.m_tyrePressure : 200000.0f;
        float k = p * (w.m_width * 0.5f) / w.m_sidewallHeight;
        g.stiffness.v[i] = k;
        g.damping.v[i] = 0.01f * k;
        g.invMass.v[i] = w.m_invMass;
        g.springCoef.v[i] = w.m_springCoef;
        g.maxSpringLen.v[i] = w.m_maxSpringLen;
        g.antiPitch.v[i] = w.m_antiPitchFactor;
        g.slowBump.v[i] = w.m_slowBump;
        g.fastBump.v[i] = w.m_fastBump;
        g.slowRebound.v[i] = w.m_slowRebound;
        g.fastRebound.v[i] = w.m_fastRebound;
        g.upAlongNormal.v[i] = VehicleMath::Dot(w.m_rayUp, w.m_patchNormal);
        g.camberDeg.v[i] = w.m_groundCamber * VehicleMath::kRadToDeg;
        g.brakeRequest.v[i] = w.m_brakeTorqueRequest;
        bool soft = false;
        g.mu.v[i] = 0.0f;
        g.rollFriction.v[i] = 0.0f;
        if (const IMaterial* m = w.m_patchMaterial) {
            // The tyre's grip and softness go by the patch material, as SurfaceTerms reads them.
            SurfaceType type = m->surfaceType();
            g.mu.v[i] = w.m_tyre.SurfaceGrip(type) * m->friction() * t.frictionMultiplier;
            g.rollFriction.v[i] = m->rollFriction();
            soft = type == SurfaceType::Sand || type == SurfaceType::Grass;
        }
        g.sinkFactor.v[i] = (w.m_sinkDepth * 40.0f + 1.0f) * 10.0f;
        g.steerAngle.v[i] = w.m_steerAngle;
        g.shapeLow.v[i] = t.longShapeLow;
        g.shapeHigh.v[i] = t.longShapeHigh;
        g.frictionLow.v[i] = t.longFrictionLow;
        g.frictionHigh.v[i] = t.longFrictionHigh;
        g.contact.v[i] = MaskBits(m_car->wheelContact[static_cast<size_t>(g.index[i < g.count ? i : 0])]);
        g.axesValid.v[i] = MaskBits(w.m_groundAxesValid);
        g.soft.v[i] = MaskBits(soft);
        g.onSoft.v[i] = MaskBits(w.m_onSoftSurface);

        const float c[18] = {t.nominalLoad,        t.longFrictionLoad,  t.longStiffnessQuad,  t.longStiffnessLin,
                             t.longCurvatureQuad,  t.longCurvatureLoad, t.longCurvature,      t.latFriction,
                             t.latFrictionLoad,    t.latShape,          t.latStiffnessLoad,   t.latStiffnessCamber,
                             t.latStiffnessMax,    t.latCamberShift,    t.latCurvatureLoad,   t.latCurvature,
                             t.latCamberLiftLoad,  t.latCamberLift};
        for (int k2 = 0; k2 < 18; ++k2) coefficients[k2][i] = c[k2];

        // State read by the sub-steps.
        g.w0.v[i] = w.m_w0;
        g.sr.v[i] = w.m_sr;
        g.sa.v[i] = w.m_sa;
        g.rayDistance.v[i] = w.m_rayDistance;
        g.loadedRadius.v[i] = w.m_loadedRadius;
        g.springLength.v[i] = w.m_springLength;
        g.hubVelocity.v[i] = w.m_hubVelocity;
        g.longForceValue.v[i] = w.m_longForceValue;
        g.rollResistance.v[i] = w.m_rollResistance;
        g.alignMom.v[i] = w.m_alignMom;
        g.lateralDeflection.v[i] = w.m_lateralDeflection;
        g.lateralAnchor.v[i] = w.m_lateralAnchor;
        g.rollAngle.v[i] = w.m_rollAngle;
        g.rollAnchor.v[i] = w.m_rollAnchor;
        g.srVol.v[i] = w.m_srVol;
        g.saVol.v[i] = w.m_saVol;
        g.srVolTarget.v[i] = w.m_srVolTarget;
        g.saVolTarget.v[i] = w.m_saVolTarget;
        put3(g.vertForce, i, w.m_vertForce);
        put3(g.longForce, i, w.m_longForce);
        put3(g.latForce, i, w.m_latForce);
        g.bestSlipRatio.v[i] = t.bestSlipRatio;
        g.bestSlipAngle.v[i] = t.bestSlipAngle;
        g.longShape.v[i] = t.longShape;
        g.longFriction.v[i] = t.longFriction;
        g.longPhiC[i] = t.m_longPhiC;
        g.longPhi[i] = t.m_longPhi;
        g.latPhiC[i] = t.m_latPhiC;
        g.latPhi[i] = t.m_latPhi;
    }
    g.touchEver = Lane{};
    g.tyreEver = Lane{};
    for (int k = 0; k < 18; ++k)
        for (int i = 0; i < 4; ++i) g.tyre[k].v[i] = k == 0 ? 1.5f * coefficients[0][i] : coefficients[k][i];
    for (int i = 0; i < 4; ++i) g.latShape[i] = coefficients[9][i];
}

void WheelLanes::SubStep()
{
    static const bool hasAvx = HasAvx();
    const bool avx = hasAvx && allowAvx;
    for (int i = 0; i < m_groupCount; ++i) {
        if (avx)
            StepAvx(m_groups[i]);
        else
            StepSse2(m_groups[i]);
    }
}

void WheelLanes::End()
{
    for (int i = 0; i < m_groupCount; ++i) Store(m_groups[i]);
    m_groupCount = 0;
}

void WheelLanes::Store(Group& g)
{
    for (int i = 0; i < g.count; ++i) {
        WheelSim& w = *g.wheel[i];
        TyreState& t = w.m_tyre.state;
        w.m_sa = g.sa.v[i];
        w.m_hasContact = MaskSet(g.hasContact.v[i]);
        w.m_rayDistance = g.rayDistance.v[i];
        w.m_hubVelocity = g.hubVelocity.v[i];
        w.m_alignMom = g.alignMom.v[i];
        w.m_lateralDeflection = g.lateralDeflection.v[i];
        w.m_lateralAnchor = g.lateralAnchor.v[i];
        w.m_rollAngle = g.rollAngle.v[i];
        w.m_rollAnchor = g.rollAnchor.v[i];
        w.m_srVol = g.srVol.v[i];
        w.m_saVol = g.saVol.v[i];
        w.m_srVolTarget = g.srVolTarget.v[i];
        w.m_saVolTarget = g.saVolTarget.v[i];
        w.m_verticalImpulse = Get3(g.verticalImpulse, i);
        w.m_vertForce = Get3(g.vertForce, i);
        w.m_longForce = Get3(g.longForce, i);
        w.m_latForce = Get3(g.latForce, i);
        w.m_heldImpulse = Get3(g.heldImpulse, i);
        w.m_heldImpulsePoint = MaskSet(g.heldFromPatch.v[i]) ? Get3(g.patchCentre, i) : Get3(g.frameCentre, i);
        w.m_hasHeldImpulse = false;
        w.m_holdImpulse = false;
        if (MaskSet(g.touchEver.v[i])) {
            w.m_patchVelocity = Get3(g.patchVelocity, i);
            w.m_verticalStiffness = w.m_lateralStiffness = w.m_longStiffness = g.stiffness.v[i];
            w.m_verticalDamping = w.m_lateralDamping = w.m_longDamping = g.damping.v[i];
        }
        if (MaskSet(g.tyreEver.v[i])) {
            w.m_smokeVelocity = Get3(g.smokeVelocity, i);
            w.m_stickyGrip = MaskSet(g.sticky.v[i]);
            w.m_tyreVelocity = Get3(g.tyreVelocity, i);
            w.m_tyreDirection = Get3(g.tyreDirection, i);
            w.m_tyreLateralSpeed = g.tyreLateralSpeed.v[i];
            w.m_tyreSlipRatio = g.tyreSlipRatio.v[i];
            w.m_tyreLoad = g.tyreLoad.v[i];
            t.kappa = g.kappa.v[i];
            t.alpha = g.alpha.v[i];
            t.gamma = g.camberDeg.v[i];
            t.fz = g.fz.v[i];
            t.skidTarget[0] = t.skidTarget[1] = g.skid.v[i];
            t.normSlipAngle = g.normSlipAngle.v[i];
            t.normSlipRatio = g.normSlipRatio.v[i];
            t.bestSlipRatio = g.bestSlipRatio.v[i];
            t.bestSlipAngle = g.bestSlipAngle.v[i];
            t.m_longPhiC = g.longPhiC[i];
            t.m_longPhi = g.longPhi[i];
            t.m_latPhiC = g.latPhiC[i];
            t.m_latPhi = g.latPhi[i];
            t.fx = g.fx.v[i];
            t.fy = g.fy.v[i];
        }
        t.longShape = g.longShape.v[i];
        t.longFriction = g.longFriction.v[i];
    }
    g.count = 0;
}

#endif

} // namespace Ruvex

#if defined(RUVEX_LANES)
#define RUVEX_WHEEL_STEP StepSse2
#include "vehicle/WheelLanesStep.inl"
#undef RUVEX_WHEEL_STEP
#endif
