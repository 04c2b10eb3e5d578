/*
 * Gathers the wheel and tyre state of one car, or of two side by side, into lanes of floats and
 * scatters the results back after the sub-steps. Begin or BeginPair picks the enabled wheels,
 * Place assigns them to lanes, Load fills the lanes and a step function is chosen; End writes back
 * through Store and StoreLane. In between, the wheels' own fields may lag behind the lanes. Runs
 * of neighbouring fields move by 4x4 transposition, so the code depends on the declaration order
 * in WheelSim and TyreState, which static assertions check. Without SSE2 both begin calls refuse.
 */
#include "vehicle/WheelLanes.h"

#include "vehicle/CarCore.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace Ruvex {

// Combined with the processor test in AvxAvailable. When false, Begin takes the plain four-lane
// step and BeginPair refuses, so cars go one at a time.
bool WheelLanes::allowAvx = true;

#if !defined(__SSE2__)

// Without SSE2 nothing is ever loaded: both begin calls return false, so the caller has to step
// the wheels another way, and End has nothing to write back.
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
// Same signature as the one in Lanes; the namespace keeps the two builds apart. Begin takes this
// one only when AvxAvailable says so, since the processor must know the instructions.
void StepGroup(WheelGroup<4>& g, float h);
}
namespace Lanes8 {
// Eight lanes hold two cars of four wheels. Only BeginPair selects this build, after it has
// checked AvxAvailable.
void StepGroup(WheelGroup<8>& g, float h);
}

using Platform::Vec3;

namespace {

// A lane mask is all ones or all zeros, the form SSE comparisons produce. All ones read as a float
// is a NaN, so the value is only good for bitwise use and must not enter arithmetic.
float MaskBits(bool b)
{
    std::uint32_t u = b ? 0xffffffffu : 0u;
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Looks at the bits and not at the float's value, so any set bit counts: even negative zero, which
// equals 0.0f as a number, would read as true.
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

// The car's enabled wheels in index order, or false when the lanes cannot take them.
bool EnabledWheels(CarCore& car, WheelSim* (&out)[CarCore::kMaxWheels], int (&index)[CarCore::kMaxWheels], int& count)
{
    count = 0;
    for (int i = 0; i < CarCore::kMaxWheels; ++i) {
        WheelSim& wheel = car.wheels[static_cast<size_t>(i)];
        // Skipped before the tyre is looked at, so a disabled wheel cannot make the car be
        // refused.
        if (!wheel.m_enabled) continue;
        // Load gives this coefficient no lane, so one enabled wheel with a non-zero decay turns
        // the whole car away. The output arrays may be partly filled by then and are not to be
        // used.
        if (wheel.m_tyre.state.longStiffnessDecay != 0.0f) return false;
        out[count] = &wheel;
        // Disabled wheels close up the lanes, so the wheel's own number is kept beside it: with
        // wheels 0, 2 and 3 enabled, index holds 0, 2, 3. Per-wheel arrays of the car are
        // addressed by it.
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
        // Spare lanes repeat the first wheel, so Load can read four wheels without a test: three
        // wheels fill the lanes as 0, 1, 2, 0. Store goes by count and writes no spare lane back.
        // A count of 0 leaves null wheels, which Load must not be given; both callers pass at
        // least one.
        int from = k < count ? k : 0;
        g.wheel[4 * c + k] = count > 0 ? wheels[from] : nullptr;
        g.index[4 * c + k] = count > 0 ? index[from] : 0;
    }
}

} // namespace

// Four floats in a row of each of a car's four lane wheels (from at(wheel)), handed to their
// lanes 4c .. 4c + 3 as four vectors: a load a wheel and a transposition instead of a load and
// a store a value. A null destination takes nothing.
template <int N, class At>
RUVEX_LANES_INLINE void Columns(const WheelGroup<N>& g, int c, At at, float* d0, float* d1, float* d2, float* d3)
{
    // One register a wheel before the transposition, one field a register after it. Each load
    // takes 16 bytes from the field named by at, so the three floats behind it must be the ones
    // meant for d1, d2 and d3. The destinations already point at the car's first lane.
    __m128 r0 = _mm_loadu_ps(at(*g.wheel[4 * c]));
    __m128 r1 = _mm_loadu_ps(at(*g.wheel[4 * c + 1]));
    __m128 r2 = _mm_loadu_ps(at(*g.wheel[4 * c + 2]));
    __m128 r3 = _mm_loadu_ps(at(*g.wheel[4 * c + 3]));
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    if (d0) _mm_storeu_ps(d0, r0);
    if (d1) _mm_storeu_ps(d1, r1);
    if (d2) _mm_storeu_ps(d2, r2);
    if (d3) _mm_storeu_ps(d3, r3);
}

// A vector field of each of car c's four lane wheels (less o for a point), handed to its lanes
// as x, y and z: one load, a subtraction and a transposition a wheel. The loads take the float
// after z, which Load checks is the wheel's own.
template <bool Point, int N, class At>
RUVEX_LANES_INLINE void Columns3(const WheelGroup<N>& g, int c, At at, __m128 o, Lane3Of<N>& d)
{
    // Unlike Columns, this takes the whole lane vector and adds the car's offset 4c itself. The
    // fourth float of each load ends up in r3 after the transposition and is dropped.
    __m128 r0 = _mm_loadu_ps(&at(*g.wheel[4 * c]).x);
    __m128 r1 = _mm_loadu_ps(&at(*g.wheel[4 * c + 1]).x);
    __m128 r2 = _mm_loadu_ps(&at(*g.wheel[4 * c + 2]).x);
    __m128 r3 = _mm_loadu_ps(&at(*g.wheel[4 * c + 3]).x);
    // Decided at compile time: directions skip the subtraction, and the o passed for them has no
    // effect.
    if constexpr (Point) {
        r0 = _mm_sub_ps(r0, o);
        r1 = _mm_sub_ps(r1, o);
        r2 = _mm_sub_ps(r2, o);
        r3 = _mm_sub_ps(r3, o);
    }
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    _mm_storeu_ps(d.x.v + 4 * c, r0);
    _mm_storeu_ps(d.y.v + 4 * c, r1);
    _mm_storeu_ps(d.z.v + 4 * c, r2);
}

template <int N>
void WheelLanes::Load(WheelGroup<N>& g)
{
    // The runs of fields the columns take, in declaration order.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#define RUVEX_RUN(T, a, b, c, d)                                                                            \
    static_assert(offsetof(T, b) == offsetof(T, a) + 4 && offsetof(T, c) == offsetof(T, a) + 8 &&          \
                  offsetof(T, d) == offsetof(T, a) + 12)
    // Each line proves that four floats lie 4 bytes apart in this order. Moving or inserting a
    // field within a run stops the build, where otherwise Columns would quietly load a neighbour
    // into the wrong lane.
    RUVEX_RUN(WheelSim, m_radius, m_loadedRadius, m_width, m_maxSpringLen);
    RUVEX_RUN(WheelSim, m_springCoef, m_slowBump, m_fastBump, m_slowRebound);
    RUVEX_RUN(WheelSim, m_fastRebound, m_rollAngle, m_rollAnchor, m_lateralDeflection);
    RUVEX_RUN(WheelSim, m_lateralAnchor, m_steerAngle, m_steerRate, m_angularAccel);
    RUVEX_RUN(WheelSim, m_brakeTorqueRequest, m_handbrakeTorque, m_springLength, m_rayDistance);
    RUVEX_RUN(WheelSim, m_sinkDepth, m_w0, m_w, m_hubVelocity);
    RUVEX_RUN(WheelSim, m_srVol, m_saVol, m_srVolTarget, m_saVolTarget);
    RUVEX_RUN(WheelSim, m_sr, m_sa, m_antiRollForce, m_alignMom);
    RUVEX_RUN(TyreState, latShape, latFrictionLoad, latFriction, latStiffnessMax);
    RUVEX_RUN(TyreState, latStiffnessLoad, latStiffnessCamber, latCurvatureLoad, latCurvature);
    RUVEX_RUN(TyreState, latCamberShift, latCamberLiftLoad, latCamberLift, longShape);
    RUVEX_RUN(TyreState, longFrictionLoad, longFriction, longStiffnessQuad, longStiffnessLin);
    RUVEX_RUN(TyreState, longStiffnessDecay, longCurvatureQuad, longCurvatureLoad, longCurvature);
    RUVEX_RUN(TyreState, longShapeLow, longFrictionLow, longShapeHigh, longFrictionHigh);
    RUVEX_RUN(TyreState, bestSlipRatio, bestSlipAngle, skidTarget[0], skidTarget[1]);
    RUVEX_RUN(TyreState, m_latPhiC, m_latPhi, m_longPhiC, m_longPhi);
#undef RUVEX_RUN
    // Columns3 loads a vector with the float after it, which has to be the wheel's own.
    static_assert(offsetof(WheelSim, m_rayOrigin) + 16 <= sizeof(WheelSim) &&
                  offsetof(WheelSim, m_patchCentre) + 16 <= sizeof(WheelSim) &&
                  offsetof(WheelSim, m_frameCentre) + 16 <= sizeof(WheelSim) &&
                  offsetof(WheelSim, m_rayUp) + 16 <= sizeof(WheelSim) &&
                  offsetof(WheelSim, m_patchNormal) + 16 <= sizeof(WheelSim) &&
                  offsetof(WheelSim, m_groundForward) + 16 <= sizeof(WheelSim) &&
                  offsetof(WheelSim, m_groundLateral) + 16 <= sizeof(WheelSim) &&
                  offsetof(WheelSim, m_vertForce) + 16 <= sizeof(WheelSim) &&
                  offsetof(WheelSim, m_longForce) + 16 <= sizeof(WheelSim) &&
                  offsetof(WheelSim, m_latForce) + 16 <= sizeof(WheelSim));
#pragma GCC diagnostic pop

    // Runs over N / 4 cars and not g.cars, so each four-lane block must have been through Place
    // before Load is called.
    for (int c = 0; c < N / 4; ++c) {
        // The car's first lane: 0 for the first car, 4 for the second.
        const int l = 4 * c;
        auto tyre = [](const WheelSim& w) -> const TyreState& { return w.m_tyre.state; };
        // The width gets no lane of its own; the loop over single lanes below reads it for the
        // stiffness.
        Columns(g, c, [](const WheelSim& w) { return &w.m_radius; }, g.radius.v + l, g.loadedRadius.v + l, nullptr,
                g.maxSpringLen.v + l);
        Columns(g, c, [](const WheelSim& w) { return &w.m_springCoef; }, g.springCoef.v + l, g.slowBump.v + l,
                g.fastBump.v + l, g.slowRebound.v + l);
        Columns(g, c, [](const WheelSim& w) { return &w.m_fastRebound; }, g.fastRebound.v + l, g.rollAngle.v + l,
                g.rollAnchor.v + l, g.lateralDeflection.v + l);
        Columns(g, c, [](const WheelSim& w) { return &w.m_lateralAnchor; }, g.lateralAnchor.v + l, g.steerAngle.v + l,
                nullptr, nullptr);
        Columns(g, c, [](const WheelSim& w) { return &w.m_brakeTorqueRequest; }, g.brakeRequest.v + l, nullptr,
                g.springLength.v + l, g.rayDistance.v + l);
        Columns(g, c, [](const WheelSim& w) { return &w.m_sinkDepth; }, nullptr, g.w0.v + l, nullptr, g.hubVelocity.v + l);
        Columns(g, c, [](const WheelSim& w) { return &w.m_srVol; }, g.srVol.v + l, g.saVol.v + l, g.srVolTarget.v + l,
                g.saVolTarget.v + l);
        Columns(g, c, [](const WheelSim& w) { return &w.m_sr; }, g.sr.v + l, g.sa.v + l, nullptr, g.alignMom.v + l);
        // The slots in g.tyre do not follow the declaration order: latShape goes to 9,
        // latFrictionLoad to 8, latFriction to 7 and latStiffnessMax to 12. Slot 0 is filled
        // further down from the nominal load.
        Columns(g, c, [&](const WheelSim& w) { return &tyre(w).latShape; }, g.tyre[9].v + l, g.tyre[8].v + l,
                g.tyre[7].v + l, g.tyre[12].v + l);
        Columns(g, c, [&](const WheelSim& w) { return &tyre(w).latStiffnessLoad; }, g.tyre[10].v + l, g.tyre[11].v + l,
                g.tyre[14].v + l, g.tyre[15].v + l);
        // longShape, the last of this run, has a lane outside the coefficient array, as
        // longFriction has in the next one, because StoreLane writes both back.
        Columns(g, c, [&](const WheelSim& w) { return &tyre(w).latCamberShift; }, g.tyre[13].v + l, g.tyre[16].v + l,
                g.tyre[17].v + l, g.longShape.v + l);
        Columns(g, c, [&](const WheelSim& w) { return &tyre(w).longFrictionLoad; }, g.tyre[1].v + l,
                g.longFriction.v + l, g.tyre[2].v + l, g.tyre[3].v + l);
        // The decay has no destination because EnabledWheels lets in only tyres where it is zero.
        Columns(g, c, [&](const WheelSim& w) { return &tyre(w).longStiffnessDecay; }, nullptr, g.tyre[4].v + l,
                g.tyre[5].v + l, g.tyre[6].v + l);
        Columns(g, c, [&](const WheelSim& w) { return &tyre(w).longShapeLow; }, g.shapeLow.v + l, g.frictionLow.v + l,
                g.shapeHigh.v + l, g.frictionHigh.v + l);
        Columns(g, c, [&](const WheelSim& w) { return &tyre(w).bestSlipRatio; }, g.bestSlipRatio.v + l,
                g.bestSlipAngle.v + l, nullptr, nullptr);
        Columns(g, c, [&](const WheelSim& w) { return &tyre(w).m_latPhiC; }, g.latPhiC + l, g.latPhi + l, g.longPhiC + l,
                g.longPhi + l);

        // The points from the car's world centre of mass, the directions as they are.
        const Vec3 com = g.car[c]->body.worldCenterOfMass();
        // The zero in the fourth place belongs to the float after z, which Columns3 drops.
        const __m128 o = _mm_setr_ps(com.x, com.y, com.z, 0.0f);
        Columns3<true>(g, c, [](const WheelSim& w) -> const Vec3& { return w.m_rayOrigin; }, o, g.rayFromCom);
        Columns3<true>(g, c, [](const WheelSim& w) -> const Vec3& { return w.m_patchCentre; }, o, g.patchFromCom);
        Columns3<true>(g, c, [](const WheelSim& w) -> const Vec3& { return w.m_frameCentre; }, o, g.frameFromCom);
        Columns3<false>(g, c, [](const WheelSim& w) -> const Vec3& { return w.m_rayUp; }, o, g.rayUp);
        Columns3<false>(g, c, [](const WheelSim& w) -> const Vec3& { return w.m_patchNormal; }, o, g.patchNormal);
        Columns3<false>(g, c, [](const WheelSim& w) -> const Vec3& { return w.m_groundForward; }, o, g.groundForward);
        Columns3<false>(g, c, [](const WheelSim& w) -> const Vec3& { return w.m_groundLateral; }, o, g.groundLateral);
        Columns3<false>(g, c, [](const WheelSim& w) -> const Vec3& { return w.m_vertForce; }, o, g.vertForce);
        Columns3<false>(g, c, [](const WheelSim& w) -> const Vec3& { return w.m_longForce; }, o, g.longForce);
        Columns3<false>(g, c, [](const WheelSim& w) -> const Vec3& { return w.m_latForce; }, o, g.latForce);
    }

    // Null at first, so the first wheel that has a patch material reads its values. The cached
    // values carry over from one car of a pair to the next.
    const IMaterial* material = nullptr;
    SurfaceType type = SurfaceType::Asphalt;
    float friction = 0.0f, rollFriction = 0.0f;
    for (int i = 0; i < N; ++i) {
        const WheelSim& w = *g.wheel[i];
        const CarCore& car = *g.car[i / 4];
        const TyreState& t = w.m_tyre.state;
        g.sidewall.v[i] = w.m_sidewallHeight;
        float p = CarCore::extended ? w.m_tyrePressure : 200000.0f;
        // The sidewall height is a divisor and must not be zero. At 200000 with a width of 0.2 and
        // a sidewall of 0.1, k is 200000 * 0.1 / 0.1 = 200000 and the damping 2000.
        float k = p * (w.m_width * 0.5f) / w.m_sidewallHeight;
        g.stiffness.v[i] = k;
        g.damping.v[i] = 0.01f * k;
        g.invMass.v[i] = w.m_invMass;
        g.antiPitch.v[i] = w.m_antiPitchFactor;
        g.upAlongNormal.v[i] = VehicleMath::Dot(w.m_rayUp, w.m_patchNormal);
        // Held in degrees, and handed back in the same unit as the tyre's gamma.
        g.camberDeg.v[i] = w.m_groundCamber * VehicleMath::kRadToDeg;
        bool soft = false;
        // A wheel without a patch material keeps these zeros: no grip, no rolling friction and not
        // soft.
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
        // Grows linearly with the sink depth: 0 gives 10, 0.025 gives 20 and 0.05 gives 30.
        g.sinkFactor.v[i] = (w.m_sinkDepth * 40.0f + 1.0f) * 10.0f;
        // Contact comes from the car's array, so it goes by the wheel's own number and not by the
        // lane, which differs once a wheel is disabled.
        g.contact.v[i] = MaskBits(car.wheelContact[static_cast<size_t>(g.index[i])]);
        g.absOn.v[i] = MaskBits(car.useABS);
        g.axesValid.v[i] = MaskBits(w.m_groundAxesValid);
        g.soft.v[i] = MaskBits(soft);
        g.onSoft.v[i] = MaskBits(w.m_onSoftSurface);
        g.tyre[0].v[i] = 1.5f * t.nominalLoad;

        // State read by the sub-steps.
        g.longForceValue.v[i] = w.m_longForceValue;
        g.rollResistance.v[i] = w.m_rollResistance;
        // The lateral shape stays over the step: its tangent is the one the first tyre
        // evaluation would cache, and it is handed back only after one.
        if (t.latShape != g.latPhiC[i]) {
            // latPhiC is the shape that latPhi was worked out for, so an unchanged shape skips the
            // tangent. A new shape of 1.5 gives tan(1.0472), about 1.732.
            g.latPhiC[i] = t.latShape;
            g.latPhi[i] = std::tan(1.5707964f / t.latShape);
        }
    }
    // These three describe one step only. The groups are used again for later steps, and a
    // leftover mark would make StoreLane hand back results the new step did not produce.
    g.touchEver = LaneOf<N>{};
    g.tyreEver = LaneOf<N>{};
    g.contactCount = LaneOf<N>{};
}

// The way back: four lane vectors of car c, transposed, as four floats in a row of each of its
// four wheels (at at(wheel)).
template <int N, class At>
RUVEX_LANES_INLINE void Rows(WheelGroup<N>& g, int c, At at, const float* s0, const float* s1, const float* s2,
                             const float* s3)
{
    // The reverse of Columns, but without null sources: all four floats are written in each wheel.
    // The four wheels must also be different ones, since a spare lane repeating the first wheel
    // would overwrite that wheel's result.
    __m128 r0 = _mm_loadu_ps(s0);
    __m128 r1 = _mm_loadu_ps(s1);
    __m128 r2 = _mm_loadu_ps(s2);
    __m128 r3 = _mm_loadu_ps(s3);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    _mm_storeu_ps(at(*g.wheel[4 * c]), r0);
    _mm_storeu_ps(at(*g.wheel[4 * c + 1]), r1);
    _mm_storeu_ps(at(*g.wheel[4 * c + 2]), r2);
    _mm_storeu_ps(at(*g.wheel[4 * c + 3]), r3);
}

template <int N>
void WheelLanes::Store(WheelGroup<N>& g)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// Checks only the distance here: field b lies n floats after field a. The fields between them must
// keep the order in which Store passes its sources to Rows.
#define RUVEX_RUN(T, a, n, b) static_assert(offsetof(T, b) == offsetof(T, a) + 4 * (n))
    RUVEX_RUN(WheelSim, m_rollAngle, 3, m_lateralAnchor);
    RUVEX_RUN(WheelSim, m_srVol, 3, m_saVolTarget);
    RUVEX_RUN(WheelSim, m_verticalImpulse, 3, m_longForce);
    RUVEX_RUN(WheelSim, m_verticalImpulse, 6, m_latForce);
    RUVEX_RUN(WheelSim, m_verticalImpulse, 9, m_vertForce);
    RUVEX_RUN(TyreState, gamma, 11, normSlipRatio);
    RUVEX_RUN(TyreState, gamma, 8, skidTarget[0]);
    RUVEX_RUN(TyreState, m_latPhiC, 3, m_longPhi);
#undef RUVEX_RUN
#pragma GCC diagnostic pop
    // Only the lanes of cars in the group are written.
    for (int c = 0; c < g.cars; ++c) {
        // A car with four wheels in its lanes takes the runs of neighbouring fields by rows; its
        // tyre's runs too when every tyre has worked this step.
        const int l = 4 * c;
        // With fewer than four wheels the spare lanes alias the first wheel, so such a car goes
        // through StoreLane field by field.
        const bool rows = g.count[c] == 4;
        bool tyreRows = false;
        if (rows) {
            Rows(g, c, [](WheelSim& w) { return &w.m_rollAngle; }, g.rollAngle.v + l, g.rollAnchor.v + l,
                 g.lateralDeflection.v + l, g.lateralAnchor.v + l);
            Rows(g, c, [](WheelSim& w) { return &w.m_srVol; }, g.srVol.v + l, g.saVol.v + l, g.srVolTarget.v + l,
                 g.saVolTarget.v + l);
            // Four vectors stand back to back, 12 floats in all, and three calls of four floats
            // cut across them: this one takes the vertical impulse and the x of the longitudinal
            // force, the next starts at that force's y.
            Rows(g, c, [](WheelSim& w) { return &w.m_verticalImpulse.x; }, g.verticalImpulse.x.v + l,
                 g.verticalImpulse.y.v + l, g.verticalImpulse.z.v + l, g.longForce.x.v + l);
            Rows(g, c, [](WheelSim& w) { return &w.m_longForce.y; }, g.longForce.y.v + l, g.longForce.z.v + l,
                 g.latForce.x.v + l, g.latForce.y.v + l);
            Rows(g, c, [](WheelSim& w) { return &w.m_latForce.z; }, g.latForce.z.v + l, g.vertForce.x.v + l,
                 g.vertForce.y.v + l, g.vertForce.z.v + l);
            // A tyre that did not work in this step must keep its old state, and Rows cannot leave
            // out a wheel. A single unmarked lane therefore sends the tyre state of all four
            // wheels through StoreLane, while the wheel rows above still stand.
            tyreRows = MaskSet(g.tyreEver.v[l]) && MaskSet(g.tyreEver.v[l + 1]) && MaskSet(g.tyreEver.v[l + 2]) &&
                       MaskSet(g.tyreEver.v[l + 3]);
        }
        if (tyreRows) {
            auto tyre = [](WheelSim& w) -> TyreState& { return w.m_tyre.state; };
            Rows(g, c, [&](WheelSim& w) { return &tyre(w).gamma; }, g.camberDeg.v + l, g.alpha.v + l, g.kappa.v + l,
                 g.fz.v + l);
            Rows(g, c, [&](WheelSim& w) { return &tyre(w).fx; }, g.fx.v + l, g.fy.v + l, g.bestSlipRatio.v + l,
                 g.bestSlipAngle.v + l);
            // The one skid value fills both skidTarget entries, as StoreLane does for a single
            // lane.
            Rows(g, c, [&](WheelSim& w) { return &tyre(w).skidTarget[0]; }, g.skid.v + l, g.skid.v + l,
                 g.normSlipAngle.v + l, g.normSlipRatio.v + l);
            Rows(g, c, [&](WheelSim& w) { return &tyre(w).m_latPhiC; }, g.latPhiC + l, g.latPhi + l, g.longPhiC + l,
                 g.longPhi + l);
        }
        // Runs to the wheel count and not to 4, which keeps spare lanes out of the wheels and out
        // of the contact count.
        for (int k = 0; k < g.count[c]; ++k) StoreLane(g, l + k, rows, tyreRows);
    }
}

// What the rows did not take of lane i.
template <int N>
void WheelLanes::StoreLane(WheelGroup<N>& g, int i, bool rows, bool tyreRows)
{
    WheelSim& w = *g.wheel[i];
    TyreState& t = w.m_tyre.state;
    // Counted as a float in the lane and added to the car's total, not assigned, under the wheel's
    // own number.
    g.car[i / 4]->contactSubSteps[static_cast<size_t>(g.index[i])] += static_cast<int>(g.contactCount.v[i]);
    // These go one at a time even after rows: several have neighbours that are not handed back,
    // such as the brake torque request in the run that ends with m_rayDistance.
    w.m_sa = g.sa.v[i];
    w.m_hasContact = MaskSet(g.hasContact.v[i]);
    w.m_rayDistance = g.rayDistance.v[i];
    w.m_hubVelocity = g.hubVelocity.v[i];
    w.m_alignMom = g.alignMom.v[i];
    // The same fields as the wheel rows in Store. A field added to one path has to be added to the
    // other, or cars with fewer than four wheels would lose it.
    if (!rows) {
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
    }
    // Nothing held (the body took every impulse), so neither the held impulse nor its point.
    w.m_hasHeldImpulse = false;
    w.m_holdImpulse = false;
    // A lane that was not marked as touching leaves the wheel's earlier patch velocity in place.
    if (MaskSet(g.touchEver.v[i])) {
        w.m_patchVelocity = Get3(g.patchVelocity, i);
    }
    // Unmarked lanes keep the wheel's previous tyre results; the tangent that Load may have
    // renewed is dropped with them and worked out again next time.
    if (MaskSet(g.tyreEver.v[i])) {
        w.m_smokeVelocity = Get3(g.smokeVelocity, i);
        w.m_stickyGrip = MaskSet(g.sticky.v[i]);
        w.m_tyreLoad = g.tyreLoad.v[i];
        if (!tyreRows) {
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
    }
    // Written whether or not the tyre worked: both lanes were filled from these same fields, so a
    // value the sub-steps left alone returns unchanged.
    t.longShape = g.longShape.v[i];
    t.longFriction = g.longFriction.v[i];
}

bool WheelLanes::AvxAvailable()
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // The processor is asked once, on the first call, but allowAvx is read each time, so switching
    // it takes effect at the next Begin or BeginPair.
    static const bool has = __builtin_cpu_supports("avx2");
    return has && allowAvx;
#else
    return false;
#endif
}

// Loads one car in groups of four lanes and returns false, with no group loaded, when
// EnabledWheels refuses it. A car without enabled wheels still gives true, with zero groups.
bool WheelLanes::Begin(CarCore& car, float h)
{
    m_h = h;
    // Chosen once here, so the car's groups share one build until the next Begin, whatever happens
    // to allowAvx meanwhile.
    m_step4 = AvxAvailable() ? LanesAvx::StepGroup : Lanes::StepGroup;
    m_paired = false;
    // Cleared before the wheels are examined, so End after a refusal finds nothing to write.
    m_groupCount = 0;
    WheelSim* wheels[CarCore::kMaxWheels];
    int index[CarCore::kMaxWheels];
    int count = 0;
    if (!EnabledWheels(car, wheels, index, count)) return false;
    // Six enabled wheels make two groups, one with 4 wheels and one with 2; the second fills its
    // other two lanes with its own first wheel.
    for (int first = 0; first < count; first += 4) {
        WheelGroup<4>& g = m_groups[m_groupCount++];
        g.cars = 1;
        Place(g, 0, car, wheels + first, index + first, count - first < 4 ? count - first : 4);
        Load(g);
    }
    return true;
}

// Loads two cars into one eight-lane group, or neither: each refusal comes before Place, so the
// cars are untouched and can be stepped singly. They must be two different cars, or both halves
// would write the same wheels.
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
    // Each car has four lanes in the pair, so a fifth wheel has no place, and a car with none
    // would give Load null wheels.
    if (countA < 1 || countA > 4 || countB < 1 || countB > 4) return false;
    m_pair.cars = 2;
    Place(m_pair, 0, a, wheelsA, indexA, countA);
    Place(m_pair, 1, b, wheelsB, indexB, countB);
    Load(m_pair);
    m_step8 = Lanes8::StepGroup;
    // Set last, once the group is loaded, as it is what makes End store the pair.
    m_paired = true;
    return true;
}

// Hands the lanes back to the wheels; until then the results exist only in the groups. The groups
// hold plain pointers, so the cars must outlive this call. Begin clears the pair mark and
// BeginPair the group count, so only one kind is stored, and the resets make a second call do
// nothing.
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
