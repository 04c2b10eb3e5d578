#include "vehicle/WheelLanes.h"

#include "vehicle/CarCore.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Ruvex {

bool WheelLanes::allowAvx = true;

#if !defined(__SSE2__)

bool WheelLanes::AvxAvailable() { return false; }
bool WheelLanes::Begin(CarCore&, float) { return false; }
bool WheelLanes::BeginPair(CarCore&, CarCore&, float) { return false; }
void WheelLanes::End() {}

#else

// The sub-step of a group, built once per instruction set (WheelLanesStep.inl).
namespace Lanes {
void StepGroup(WheelGroup<4>& g, float h);
}
namespace LanesAvx {
void StepGroup(WheelGroup<4>& g, float h);
}
namespace Lanes8 {
void StepGroup(WheelGroup<8>& g, float h);
}

using Platform::Vec3;

namespace {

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

template <int N>
Vec3 Get3(const Lane3Of<N>& l, int i)
{
    return {l.x.v[i], l.y.v[i], l.z.v[i]};
}
template <int N>
void Put3(Lane3Of<N>& l, int i, const Vec3& v)
{
    l.x.v[i] = v.x;
    l.y.v[i] = v.y;
    l.z.v[i] = v.z;
}

// The car's enabled wheels in index order, or false when the lanes cannot take them.
bool EnabledWheels(CarCore& car, WheelSim* (&out)[CarCore::kMaxWheels], int (&index)[CarCore::kMaxWheels], int& count)
{
    count = 0;
    for (int i = 0; i < CarCore::kMaxWheels; ++i) {
        WheelSim& wheel = car.wheels[static_cast<size_t>(i)];
        if (!wheel.m_enabled) continue;
        if (wheel.m_tyre.state.longStiffnessDecay != 0.0f) return false;
        out[count] = &wheel;
        index[count] = i;
        ++count;
    }
    return true;
}

// Car c of the group takes lanes 4c .. 4c + 3 with these wheels (at most four).
template <int N>
void Place(WheelGroup<N>& g, int c, CarCore& car, WheelSim* const* wheels, const int* index, int count)
{
    g.car[c] = &car;
    g.count[c] = count;
    for (int k = 0; k < 4; ++k) {
        int from = k < count ? k : 0;
        g.wheel[4 * c + k] = count > 0 ? wheels[from] : nullptr;
        g.index[4 * c + k] = count > 0 ? index[from] : 0;
    }
}

} // namespace

template <int N>
void WheelLanes::Load(WheelGroup<N>& g)
{
    const IMaterial* material = nullptr;
    SurfaceType type = SurfaceType::Asphalt;
    float friction = 0.0f, rollFriction = 0.0f;
    for (int i = 0; i < N; ++i) {
        const WheelSim& w = *g.wheel[i];
        const CarCore& car = *g.car[i / 4];
        const Vec3 com = car.body.worldCenterOfMass();
        const TyreState& t = w.m_tyre.state;
        Put3(g.rayFromCom, i, w.m_rayOrigin - com);
        Put3(g.patchFromCom, i, w.m_patchCentre - com);
        Put3(g.frameFromCom, i, w.m_frameCentre - com);
        Put3(g.rayUp, i, w.m_rayUp);
        Put3(g.patchNormal, i, w.m_patchNormal);
        Put3(g.groundForward, i, w.m_groundForward);
        Put3(g.groundLateral, i, w.m_groundLateral);
        g.radius.v[i] = w.m_radius;
        g.sidewall.v[i] = w.m_sidewallHeight;
        float p = CarCore::extended ? w.m_tyrePressure : 200000.0f;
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
            // The wheels mostly stand on one material: its values are read once.
            if (m != material) {
                material = m;
                type = m->surfaceType();
                friction = m->friction();
                rollFriction = m->rollFriction();
            }
            g.mu.v[i] = w.m_tyre.SurfaceGrip(type) * friction * t.frictionMultiplier;
            g.rollFriction.v[i] = rollFriction;
            soft = type == SurfaceType::Sand || type == SurfaceType::Grass;
        }
        g.sinkFactor.v[i] = (w.m_sinkDepth * 40.0f + 1.0f) * 10.0f;
        g.steerAngle.v[i] = w.m_steerAngle;
        g.shapeLow.v[i] = t.longShapeLow;
        g.shapeHigh.v[i] = t.longShapeHigh;
        g.frictionLow.v[i] = t.longFrictionLow;
        g.frictionHigh.v[i] = t.longFrictionHigh;
        g.contact.v[i] = MaskBits(car.wheelContact[static_cast<size_t>(g.index[i])]);
        g.absOn.v[i] = MaskBits(car.useABS);
        g.axesValid.v[i] = MaskBits(w.m_groundAxesValid);
        g.soft.v[i] = MaskBits(soft);
        g.onSoft.v[i] = MaskBits(w.m_onSoftSurface);

        // In the order of TyreCoefficients, each straight into its lane.
        g.tyre[0].v[i] = 1.5f * t.nominalLoad;
        g.tyre[1].v[i] = t.longFrictionLoad;
        g.tyre[2].v[i] = t.longStiffnessQuad;
        g.tyre[3].v[i] = t.longStiffnessLin;
        g.tyre[4].v[i] = t.longCurvatureQuad;
        g.tyre[5].v[i] = t.longCurvatureLoad;
        g.tyre[6].v[i] = t.longCurvature;
        g.tyre[7].v[i] = t.latFriction;
        g.tyre[8].v[i] = t.latFrictionLoad;
        g.tyre[9].v[i] = t.latShape;
        g.tyre[10].v[i] = t.latStiffnessLoad;
        g.tyre[11].v[i] = t.latStiffnessCamber;
        g.tyre[12].v[i] = t.latStiffnessMax;
        g.tyre[13].v[i] = t.latCamberShift;
        g.tyre[14].v[i] = t.latCurvatureLoad;
        g.tyre[15].v[i] = t.latCurvature;
        g.tyre[16].v[i] = t.latCamberLiftLoad;
        g.tyre[17].v[i] = t.latCamberLift;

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
        Put3(g.vertForce, i, w.m_vertForce);
        Put3(g.longForce, i, w.m_longForce);
        Put3(g.latForce, i, w.m_latForce);
        g.bestSlipRatio.v[i] = t.bestSlipRatio;
        g.bestSlipAngle.v[i] = t.bestSlipAngle;
        g.longShape.v[i] = t.longShape;
        g.longFriction.v[i] = t.longFriction;
        g.longPhiC[i] = t.m_longPhiC;
        g.longPhi[i] = t.m_longPhi;
        g.latPhiC[i] = t.m_latPhiC;
        g.latPhi[i] = t.m_latPhi;
        // The lateral shape stays over the step: its tangent is the one the first tyre
        // evaluation would cache, and it is handed back only after one.
        if (t.latShape != g.latPhiC[i]) {
            g.latPhiC[i] = t.latShape;
            g.latPhi[i] = std::tan(1.5707964f / t.latShape);
        }
    }
    g.touchEver = LaneOf<N>{};
    g.tyreEver = LaneOf<N>{};
}

template <int N>
void WheelLanes::Store(WheelGroup<N>& g)
{
    for (int c = 0; c < g.cars; ++c)
        for (int k = 0; k < g.count[c]; ++k) StoreLane(g, 4 * c + k);
}

template <int N>
void WheelLanes::StoreLane(WheelGroup<N>& g, int i)
{
    {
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
        // Nothing held (the body took every impulse), so neither the held impulse nor its point.
        w.m_hasHeldImpulse = false;
        w.m_holdImpulse = false;
        if (MaskSet(g.touchEver.v[i])) {
            w.m_patchVelocity = Get3(g.patchVelocity, i);
        }
        if (MaskSet(g.tyreEver.v[i])) {
            w.m_smokeVelocity = Get3(g.smokeVelocity, i);
            w.m_stickyGrip = MaskSet(g.sticky.v[i]);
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
}


bool WheelLanes::AvxAvailable()
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    static const bool has = __builtin_cpu_supports("avx2");
    return has && allowAvx;
#else
    return false;
#endif
}

bool WheelLanes::Begin(CarCore& car, float h)
{
    m_h = h;
    m_step4 = AvxAvailable() ? LanesAvx::StepGroup : Lanes::StepGroup;
    m_paired = false;
    m_groupCount = 0;
    WheelSim* wheels[CarCore::kMaxWheels];
    int index[CarCore::kMaxWheels];
    int count = 0;
    if (!EnabledWheels(car, wheels, index, count)) return false;
    for (int first = 0; first < count; first += 4) {
        WheelGroup<4>& g = m_groups[m_groupCount++];
        g.cars = 1;
        Place(g, 0, car, wheels + first, index + first, count - first < 4 ? count - first : 4);
        Load(g);
    }
    return true;
}

bool WheelLanes::BeginPair(CarCore& a, CarCore& b, float h)
{
    m_h = h;
    m_paired = false;
    m_groupCount = 0;
    if (!AvxAvailable()) return false;
    WheelSim* wheelsA[CarCore::kMaxWheels];
    WheelSim* wheelsB[CarCore::kMaxWheels];
    int indexA[CarCore::kMaxWheels], indexB[CarCore::kMaxWheels];
    int countA = 0, countB = 0;
    if (!EnabledWheels(a, wheelsA, indexA, countA) || !EnabledWheels(b, wheelsB, indexB, countB)) return false;
    if (countA < 1 || countA > 4 || countB < 1 || countB > 4) return false;
    m_pair.cars = 2;
    Place(m_pair, 0, a, wheelsA, indexA, countA);
    Place(m_pair, 1, b, wheelsB, indexB, countB);
    Load(m_pair);
    m_step8 = Lanes8::StepGroup;
    m_paired = true;
    return true;
}

void WheelLanes::End()
{
    if (m_paired) Store(m_pair);
    for (int i = 0; i < m_groupCount; ++i) Store(m_groups[i]);
    m_paired = false;
    m_groupCount = 0;
}

#endif

} // namespace Ruvex

#if defined(__SSE2__)
#include "vehicle/Lanes.h"
#include "vehicle/TyreLanes.h"

namespace Ruvex::Lanes {
#include "vehicle/WheelLanesStep.inl"
} // namespace Ruvex::Lanes
#endif
