/*
 * Steps one car wheel through a physics step, in a full model and a simpler one. A ray cast from
 * the wheel's mount gives a hit, the contact update turns it into a patch with ground axes, and
 * the suspension, tyre and soft-ground steps turn that into forces. The wheel frame has to be
 * updated before the contact, because the ground axes are projected from it. In a sub-step the
 * suspension goes before the tyre, which reads the load impulse and stiffnesses it leaves. Forces
 * reach the shared chassis body as impulses at points, so the order of the wheels affects the
 * result.
 */
#include "vehicle/WheelSim.h"

#include "platform/engine/Log.h"
#include "vehicle/CarCore.h"
#include "vehicle/Lanes.h"
#include "vehicle/SinCos.h"
#include "vehicle/SurfaceBumpMap.h"
#include "vehicle/WheelLanes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Ruvex {

using Platform::Vec3;
using namespace VehicleMath;

namespace {

// The car's local axes. Right x up gives forward, and UpdateFrame relies on that handedness when
// it builds the forward axis from the axle and the up axis.
const Vec3 kRight{1.0f, 0.0f, 0.0f};
const Vec3 kUp{0.0f, 1.0f, 0.0f};
const Vec3 kForward{0.0f, 0.0f, 1.0f};

// The vector must not be zero: 1/0 times zero gives NaN in every component. Code that can meet a
// vanishing vector, such as PrepareGroundAxes, measures the length itself and gives up below
// 0.001.
inline Vec3 Normalise(const Vec3& v) { return v * (1.0f / Length(v)); }

// The wheel's spin about its axle from the roll angle's sine and cosine (RotationX laid out);
// a left-handed wheel is turned half round about up.
inline Rot3 RollTurn(float s, float c, bool leftHanded)
{
    // Columns of a turn about x: at angle 0 this is the identity, at a quarter turn up goes to
    // forward. Negating the first and third columns is the half turn about up applied before the
    // spin, so a left-handed wheel still rolls in the same direction.
    Rot3 spin{{1.0f, 0.0f, 0.0f}, {0.0f, c, s}, {0.0f, -s, c}};
    if (leftHanded) spin = Rot3{-spin.c0, spin.c1, -spin.c2};
    return spin;
}

inline Rot3 RollTurn(float rollAngle, bool leftHanded)
{
    float s, c;
    SinCos::Library(rollAngle, s, c);
    return RollTurn(s, c, leftHanded);
}

#if defined(__SSE2__)
// A rotation's columns in lanes, for several products with one matrix: each lane adds its
// column terms as Rot3's product does, (c0 x + c1 y) + c2 z, so the results are its own.
struct Columns {
    __m128 c0, c1, c2;
};

// Reads exactly twelve bytes and leaves the fourth lane zero, so it can be used on a vector at the
// very end of an object.
inline __m128 Load3(const Vec3& v)
{
    // x and y as one 8-byte load; through memcpy, as a Vec3 is only 4-byte aligned.
    double pair;
    std::memcpy(&pair, &v.x, sizeof pair);
    __m128 xy = _mm_castpd_ps(_mm_set_sd(pair));
    return _mm_movelh_ps(xy, _mm_load_ss(&v.z));
}

// Writes exactly twelve bytes. A full 16-byte store would overwrite whichever field lies behind
// the vector.
inline void Store3(Vec3& out, __m128 r)
{
    const double pair = _mm_cvtsd_f64(_mm_castps_pd(r));
    std::memcpy(&out.x, &pair, sizeof pair);
    _mm_store_ss(&out.z, _mm_movehl_ps(r, r));
}

inline Columns ColumnsOf(const Rot3& r) { return {Load3(r.c0), Load3(r.c1), Load3(r.c2)}; }

inline __m128 Times(const Columns& m, float x, float y, float z)
{
    __m128 s = _mm_add_ps(_mm_mul_ps(m.c0, _mm_set1_ps(x)), _mm_mul_ps(m.c1, _mm_set1_ps(y)));
    return _mm_add_ps(s, _mm_mul_ps(m.c2, _mm_set1_ps(z)));
}

inline __m128 Times(const Columns& m, const Vec3& v) { return Times(m, v.x, v.y, v.z); }

// The same with the vector in lanes.
inline __m128 Times(const Columns& m, __m128 v)
{
    __m128 s = _mm_add_ps(_mm_mul_ps(m.c0, _mm_shuffle_ps(v, v, 0x00)), _mm_mul_ps(m.c1, _mm_shuffle_ps(v, v, 0x55)));
    return _mm_add_ps(s, _mm_mul_ps(m.c2, _mm_shuffle_ps(v, v, 0xaa)));
}
#endif

// Platform's Mat4 product (each entry 0 + a(r,0) b(0,c) + ... + a(r,3) b(3,c), in that order),
// four rows at a time.
Platform::Mat4 MatrixProduct(const Platform::Mat4& a, const Platform::Mat4& b)
{
#if defined(__SSE2__)
    Platform::Mat4 r;
    const __m128 a0 = _mm_loadu_ps(a.m), a1 = _mm_loadu_ps(a.m + 4), a2 = _mm_loadu_ps(a.m + 8), a3 = _mm_loadu_ps(a.m + 12);
    for (int col = 0; col < 4; ++col) {
        const float* bc = b.m + col * 4;
        // The sum starts from +0 on purpose: +0 plus a -0 term is +0, so dropping this start could
        // change the sign of a zero entry against the plain product.
        __m128 s = _mm_setzero_ps();
        s = _mm_add_ps(s, _mm_mul_ps(a0, _mm_set1_ps(bc[0])));
        s = _mm_add_ps(s, _mm_mul_ps(a1, _mm_set1_ps(bc[1])));
        s = _mm_add_ps(s, _mm_mul_ps(a2, _mm_set1_ps(bc[2])));
        s = _mm_add_ps(s, _mm_mul_ps(a3, _mm_set1_ps(bc[3])));
        _mm_storeu_ps(r.m + col * 4, s);
    }
    return r;
#else
    return a * b;
#endif
}

// R(forward, gamma) R(right, -caster) R(up, -steer) R(right, caster) x right, the frame's axle,
// in few operations and equal to the full product to the bit: R(right, caster) leaves right
// as it is, and the other turns' exact zeros only add signed zeros, which decide nothing but
// the sign of a zero result; with the three cosines positive that zero is +0 (as adding +0
// gives). False elsewhere: the caller multiplies out.
bool ShortAxle(const Rot3& camber, const Rot3& casterBack, const Rot3& steer, Vec3& a)
{
    // Written as a negated test so that a NaN cosine is refused too, and so is the x test below. A
    // refusal leaves the output untouched.
    if (!(camber.c0.x > 0.0f && casterBack.c1.y > 0.0f && steer.c0.x > 0.0f)) return false;
    float x = camber.c0.x * steer.c0.x + (camber.c1.x * casterBack.c2.y) * steer.c0.z;
    float y = camber.c0.y * steer.c0.x + (camber.c1.y * casterBack.c2.y) * steer.c0.z;
    float z = casterBack.c2.z * steer.c0.z;
    if (!(std::fabs(x) > 0.0f) || !std::isfinite(y) || !std::isfinite(z)) return false;
    a = {x + 0.0f, y + 0.0f, z + 0.0f};
    return true;
}

void Refuse(const char* what, float value)
{
    char text[128];
    std::snprintf(text, sizeof text, "[WheelSim] Refused %s %g; kept the previous value", what, static_cast<double>(value));
    Platform::Log::Warning(text);
}

bool Positive(float value, const char* what)
{
    // NaN fails both tests, and infinity passes the second one, so the finite test is needed as
    // well. A refused value is logged and the setter returns without touching its field.
    if (std::isfinite(value) && value > 0.0f) return true;
    Refuse(what, value);
    return false;
}

bool Finite(float value, const char* what)
{
    if (std::isfinite(value)) return true;
    Refuse(what, value);
    return false;
}

void KeepIfFinite(float& field, float value, const char* what)
{
    // Zero and negative values are accepted here, unlike in the setters that use Positive: toe,
    // camber and caster need both signs.
    if (Finite(value, what)) field = value;
}

// Damper force on the hub from its speed relative to the mount (positive = compression).
float HubDamper(float v, float slowBump, float fastBump, float slowRebound, float fastRebound)
{
    // Two slopes on each side, meeting at 0.1 m/s so the force has no jump. With slow bump 4000
    // and fast bump 2000, a compression speed of 0.3 gives -0.1 * 4000 - 0.2 * 2000 = -800. The
    // force is negative in compression because it pushes the hub back down.
    if (v > 0.0f && v < 0.1f) return -slowBump * v;
    if (v >= 0.1f) return -0.1f * slowBump - (v - 0.1f) * fastBump;
    if (v > -0.1f) return -slowRebound * v;
    return 0.1f * slowRebound - (v + 0.1f) * fastRebound;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

void WheelSim::radius(float value)
{
    if (!Positive(value, "wheel radius")) return;
    m_radius = value;
    // The sidewall is worked out from the dimensions, so the setters of radius, pressure and width
    // each refresh it. The suspension steps divide by the sidewall height and the full one also
    // caps the tyre's squash with it.
    UpdateSidewall();
}

void WheelSim::mass(float value)
{
    if (!Positive(value, "wheel mass")) return;
    m_mass = value;
    // The inertia takes the radius as it stands at this call, so the radius is to be set before
    // the mass. With radius 0.3 and mass 20 it is 0.7 * 0.09 * 20 = 1.26.
    m_inertia = 0.7f * m_radius * m_radius * value;
    m_invMass = 1.0f / value;
}

void WheelSim::tyrePressure(float pascals)
{
    if (!Positive(pascals, "tyre pressure")) return;
    m_tyrePressure = pascals;
    UpdateSidewall();
}

void WheelSim::SetWidth(float metres)
{
    if (!Positive(metres, "tyre width")) return;
    m_width = metres;
    UpdateSidewall();
}

void WheelSim::frictionMultiplier(float value) { KeepIfFinite(m_tyre.state.frictionMultiplier, value, "friction multiplier"); }
void WheelSim::toeIn(float degrees) { KeepIfFinite(m_toeIn, degrees, "toe-in"); }
void WheelSim::camber(float degrees) { KeepIfFinite(m_camber, degrees, "camber"); }
void WheelSim::caster(float degrees) { KeepIfFinite(m_caster, degrees, "caster"); }
void WheelSim::springCoef(float value) { KeepIfFinite(m_springCoef, value, "spring stiffness"); }
void WheelSim::slowBump(float value) { KeepIfFinite(m_slowBump, value, "slow bump"); }
void WheelSim::fastBump(float value) { KeepIfFinite(m_fastBump, value, "fast bump"); }
void WheelSim::slowRebound(float value) { KeepIfFinite(m_slowRebound, value, "slow rebound"); }
void WheelSim::fastRebound(float value) { KeepIfFinite(m_fastRebound, value, "fast rebound"); }

void WheelSim::maxSpringLen(float value)
{
    // Must stay above zero: the camber blend divides the spring length by this travel.
    if (Positive(value, "spring travel")) m_maxSpringLen = value;
}

void WheelSim::topPos(const Vec3& local)
{
    // All or nothing: one bad component keeps the whole previous position. The tests stop at the
    // first failure, so one warning is logged even when several components are bad.
    if (Finite(local.x, "top position x") && Finite(local.y, "top position y") && Finite(local.z, "top position z"))
        m_topPos = local;
}

// ---------------------------------------------------------------------------------------------
// Ray and contact

const WheelSim::SteerTurns& WheelSim::RebuildTurns() const
{
    // Rebuilds the turns that depend on the caster and steer angles and keeps them in the wheel,
    // though the method is const. The turns about the caster-tilted axis are casterBack * steer *
    // casterOn; the simple model uses the plain steer turn alone.
    float caster = m_caster * kDegToRad;
    m_turns.casterBack = RotationX(-caster);
    m_turns.steer = RotationY(-m_steerAngle);
    m_turns.casterOn = RotationX(caster);
    m_turns.turn = m_turns.casterBack * m_turns.steer * m_turns.casterOn;
    m_turns.steerUp = m_turns.steer * kUp;
    for (int side = 0; side < 2; ++side) {
        Vec3 pivot = kRight * PivotOffsetOf(side);
        m_turns.steerPivot[side] = m_turns.steer * pivot;
        // What remains of turning about a point beside the wheel: shifting by the pivot, turning
        // and shifting back equals the turn plus this translation. At zero steer and caster it is
        // zero.
        m_turns.turnPivot[side] = m_turns.turn * pivot - pivot;
    }
    // The keys hold the exact bits of the angles, so even the smallest change of either one counts
    // as a new angle. They have to be set together with the turns they describe.
    m_turns.casterKey = Bits(m_caster);
    m_turns.steerKey = Bits(m_steerAngle);
    m_turns.valid = true;
    return m_turns;
}

Rot3 WheelSim::CamberTurn(float gamma) const
{
    // The sine and cosine are worked out again only when the angle differs from the kept one.
    // CamberRotation reads the kept pair and takes no angle, so it is valid only after the pair
    // has been brought up to date.
    if (!CamberKept(gamma)) {
        float s, c;
        SinCos::Library(gamma, s, c);
        KeepCamber(gamma, s, c);
    }
    return CamberRotation();
}

Rot3 WheelSim::CamberRotation() const
{
    // RotationZ(gamma), laid out here so the products see its exact zeros and one.
    const float c = m_camberCos, s = m_camberSin;
    return {{c, s, 0.0f}, {-s, c, 0.0f}, {0.0f, 0.0f, 1.0f}};
}

void WheelSim::UpdateRayFrame()
{
    // Steering swings the mount about a pivot beside it: the pivot offset turned by the steer,
    // less the offset itself, is the shift of the mount. With no steer the two cancel and the
    // origin is the top position plus the outward offset.
    float c = PivotOffset();
    const SteerTurns& turns = Turns();
    Vec3 local = m_topPos + OutwardOffset() + turns.steerPivot[Side()] - kRight * c;
    const Pose& B = m_car->body.pose();
#if defined(__SSE2__)
    // The body's rotation is loaded once and used for both products.
    const Columns R = ColumnsOf(B.r);
    Store3(m_rayUp, Times(R, turns.steerUp));
    Store3(m_rayOrigin, _mm_add_ps(Times(R, local), Load3(B.p)));
#else
    m_rayUp = B.r * turns.steerUp;
    m_rayOrigin = B.Point(local);
#endif
}

bool WheelSim::GetRayTracePoints(Vec3& from, Vec3& to)
{
    // The old hit is dropped as soon as new points are asked for, so SetRayTraceResult has to be
    // called before the next contact update, which otherwise sees a wheel in the air. A disabled
    // wheel gives two zero points and false.
    m_rayHit = false;
    from = Vec3::Zero();
    to = Vec3::Zero();
    if (!m_enabled) return false;
    UpdateRayFrame();
    from = m_rayOrigin;
    // The ray goes 0.15 past the wheel's full reach. With radius 0.3 and travel 0.2 it is 0.65
    // long; a hit at 0.55 under a bump 0.06 high still counts, since 0.55 - 0.06 = 0.49 is within
    // the reach of 0.5.
    to = m_rayOrigin - m_rayUp * (m_radius + m_maxSpringLen + 0.15f);
    return true;
}

void WheelSim::SetRayTraceResult(bool hit, const RayTraceInfo& info)
{
    m_rayHit = hit;
    if (hit)
        m_rayResult = info;
    else
        m_rayResult.Clear();
}

void WheelSim::UpdateContact()
{
    // A true result means that the ray hit, not that the wheel touches. PrepareGroundAxes tests
    // the contact itself and marks the axes invalid without one.
    if (UpdateContactBeforeAxes()) PrepareGroundAxes();
}

bool WheelSim::UpdateContactBeforeAxes()
{
    // Cleared before the early return, so a wheel whose ray misses carries no skid target, drive
    // force or rolling resistance over from the last step. The loaded radius goes back to the free
    // radius, which the sink depth below relies on.
    m_srVolTarget = 0.0f;
    m_saVolTarget = 0.0f;
    m_longForceValue = 0.0f;
    m_rollResistance = 0.0f;
    m_hasContact = false;
    m_onSoftSurface = false;
    m_loadedRadius = m_radius;
    m_patchMaterial = nullptr;
    if (!m_rayHit) return false;

    m_markPoint = m_rayResult.target;
    m_markNormal = m_rayResult.normal;
    // A hit without a material gets the shared default, so the pointer is never null past this
    // line.
    if (!m_rayResult.material) m_rayResult.material = &DefaultSurfaceMaterial::Shared();
    const IMaterial& material = *m_rayResult.material;
    m_patchMaterial = &material;

    const Vec3& hit = m_rayResult.target;
    float bumpMin = material.bumpMin();
    float bumpMax = material.bumpMax();
    float h0;
    if (bumpMin == bumpMax) {
        // A flat field: the samples are all bumpMin and the gradient is zero.
        h0 = bumpMin;
        const Vec3& n = m_rayResult.normal;
        // The unit normal is kept between steps and recomputed only when the hit normal's bits
        // change, as on flat ground it tends to stay the same. Comparing bits keeps the result
        // identical to a fresh computation.
        if (!m_hitNormalValid || Bits(n.x) != Bits(m_hitNormalKey.x) || Bits(n.y) != Bits(m_hitNormalKey.y) ||
            Bits(n.z) != Bits(m_hitNormalKey.z)) {
            m_hitNormalKey = n;
            m_hitNormalUnit = Normalise(n);
            m_hitNormalValid = true;
        }
        m_patchNormal = m_hitNormalUnit;
    } else {
        const SurfaceBumpMap& map = SurfaceBumpMap::Shared();
        Platform::Vec2 scale{material.bumpScale(), material.bumpScale()};
        Platform::Vec2 offset{0.0f, 0.0f};
        h0 = map.Sample(hit.x, hit.z, bumpMin, bumpMax, offset, scale);
        float hx = map.Sample(hit.x + 0.01f, hit.z, bumpMin, bumpMax, offset, scale);
        float hz = map.Sample(hit.x, hit.z + 0.01f, bumpMin, bumpMax, offset, scale);
        // The slope comes from height differences over 0.01 along x and z. The constant third
        // component keeps the vector from being zero on level samples; only the first two
        // components tilt the normal. Ground rising along x makes g.x negative and leans the
        // normal back against the rise.
        Vec3 g = Normalise(Vec3(h0 - hx, h0 - hz, 0.005f));
        m_patchNormal = Normalise(m_rayResult.normal + kRight * g.x + kForward * g.y);
    }

    SurfaceType type = material.surfaceType();
    m_onSoftSurface = type == SurfaceType::Sand || type == SurfaceType::Grass;
    float reach = m_maxSpringLen + m_radius;
    if (!m_onSoftSurface) {
        m_patchCentre = hit + m_rayUp * h0;
        // The bump height is taken off the distance along the ray, so raised ground meets the
        // wheel earlier. If the result is beyond the reach, the material is cleared again and the
        // wheel counts as airborne.
        m_rayDistance = Dot(m_patchCentre - m_rayOrigin, -m_rayUp);
        if (m_rayDistance <= reach)
            m_hasContact = true;
        else
            m_patchMaterial = nullptr;
    } else {
        float d = Dot((hit + m_rayUp * h0) - m_rayOrigin, -m_rayUp);
        m_patchCentre = m_rayOrigin - m_rayUp * (d + 0.05f);
        m_rayDistance = d + 0.05f;
        // On sand and grass the wheel sinks in. With spring length 0.2, radius 0.3 and ground at
        // 0.46 the depth is 0.2 + 0.3 - 0.46 = 0.04. The patch lies a further 0.05 below the
        // surface, so the tyre is squashed less than on hard ground. A negative depth means the
        // wheel hangs above the surface.
        m_sinkDepth = m_springLength + m_loadedRadius - d;
        if (d > reach || m_sinkDepth < 0.0f)
            m_patchMaterial = nullptr;
        else
            m_hasContact = true;
    }
    return true;
}

void WheelSim::PrepareGroundAxes()
{
    // Cleared first, so both early returns leave the axes marked invalid; the tyre and drag steps
    // then do nothing.
    m_groundAxesValid = false;
    if (!m_hasContact) return;
    const Vec3 n = m_patchNormal;
    Vec3 fwd = ProjectOnPlane(m_frameForward, n);
    float fwdLen = Length(fwd);
    // With the wheel's forward axis almost along the normal there is no usable rolling direction,
    // and dividing by such a length would blow up.
    if (fwdLen < 0.001f) return;
    m_groundForward = fwd * (1.0f / fwdLen);
    m_groundLateral = Cross(n, m_groundForward);
    // The angle between the normal and the wheel's up axis, taken with absolute values so it lies
    // between 0 and 90 degrees. The sign comes from the side the axle leans to: negative when the
    // wheel's right axis points into the ground.
    float camber = Atan2Positive(Length(Cross(n, m_frameUp)), std::fabs(Dot(n, m_frameUp)));
    if (Dot(m_frameRight, n) < 0.0f) camber = -camber;
    m_groundCamber = camber;
    m_groundAxesValid = true;
}

#if defined(RUVEX_LANES)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// The flag only gives each of the two builds an instance of its own; the body does the same work
// for both. Any change to PrepareGroundAxes has to be made here too, operation for operation, or
// wheels stepped in fours would differ from single ones.
template <bool Vex>
[[gnu::always_inline]] inline void WheelSim::PrepareGroundAxes4With(WheelSim* const* wheels)
{
    using namespace Lanes;
    // The four wheels' vectors in lanes: one load (with the float after, the wheel's own) and a
    // transposition.
    static_assert(offsetof(WheelSim, m_patchNormal) + 16 <= sizeof(WheelSim) &&
                  offsetof(WheelSim, m_frameForward) + 16 <= sizeof(WheelSim) &&
                  offsetof(WheelSim, m_frameUp) + 16 <= sizeof(WheelSim) &&
                  offsetof(WheelSim, m_frameRight) + 16 <= sizeof(WheelSim));
    // After the transposition the first three rows hold x, y and z of the four wheels; the fourth
    // holds the stray floats behind each vector and is dropped.
    auto lanes = [wheels](Vec3 WheelSim::*field) -> V3 {
        V r0 = _mm_loadu_ps(&(wheels[0]->*field).x);
        V r1 = _mm_loadu_ps(&(wheels[1]->*field).x);
        V r2 = _mm_loadu_ps(&(wheels[2]->*field).x);
        V r3 = _mm_loadu_ps(&(wheels[3]->*field).x);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        return {r0, r1, r2};
    };
    const V3 n = lanes(&WheelSim::m_patchNormal);
    const V3 fwd = ProjectOnPlane(lanes(&WheelSim::m_frameForward), n);
    const V fwdLen = Length(fwd);
    const V3 forward = Mul(fwd, Div(Set(1.0f), fwdLen));
    const V3 lateral = Cross(n, forward);
    const V3 up = lanes(&WheelSim::m_frameUp);
    V camber = Atan2Positive(Length(Cross(n, up)), Abs(Dot(n, up)));
    camber = Sel(Lt(Dot(lanes(&WheelSim::m_frameRight), n), Zero()), Neg(camber), camber);
    // One bit a wheel. A lane with a tiny length can hold infinities or NaN from the division
    // above, which does no harm because the loop below never stores that lane.
    const int shortForward = Lanes::Bits(Lt(fwdLen, Set(0.001f)));

    // Back by wheel: the forward axis, and the lateral axis with the camber after it, as they lie
    // in the wheel (the forward axis's fourth float is overwritten by the second store).
    static_assert(offsetof(WheelSim, m_groundLateral) == offsetof(WheelSim, m_groundForward) + 12 &&
                  offsetof(WheelSim, m_groundCamber) == offsetof(WheelSim, m_groundLateral) + 12);
    V f0 = forward.x, f1 = forward.y, f2 = forward.z, f3 = Zero();
    V l0 = lateral.x, l1 = lateral.y, l2 = lateral.z, l3 = camber;
    _MM_TRANSPOSE4_PS(f0, f1, f2, f3);
    _MM_TRANSPOSE4_PS(l0, l1, l2, l3);
    const V forwardOf[4] = {f0, f1, f2, f3};
    const V lateralOf[4] = {l0, l1, l2, l3};
    for (int i = 0; i < 4; ++i) {
        WheelSim& w = *wheels[i];
        // As PrepareGroundAxes leaves the axes of a wheel off the ground or with the forward
        // axis (almost) along the normal.
        w.m_groundAxesValid = w.m_hasContact && !(shortForward & (1 << i));
        if (!w.m_groundAxesValid) continue;
        // The order matters: this store spills a fourth float into the lateral axis, which the
        // next store then puts right.
        _mm_storeu_ps(&w.m_groundForward.x, forwardOf[i]);
        _mm_storeu_ps(&w.m_groundLateral.x, lateralOf[i]);
    }
}
#pragma GCC diagnostic pop

// Built a second time with the three-operand AVX encoding (fewer register copies), where the
// processor has it; the operations are the same.
[[gnu::target("avx")]] void WheelSim::PrepareGroundAxes4Vex(WheelSim* const* wheels) { PrepareGroundAxes4With<true>(wheels); }

// All four pointers are followed, so the array needs four real wheels. They may have different
// contacts; a wheel without one only gets its axes marked invalid.
void WheelSim::PrepareGroundAxes4(WheelSim* const* wheels)
{
    if (WheelLanes::AvxAvailable())
        PrepareGroundAxes4Vex(wheels);
    else
        PrepareGroundAxes4With<false>(wheels);
}
#else
void WheelSim::PrepareGroundAxes4(WheelSim* const* wheels)
{
    for (int i = 0; i < 4; ++i) wheels[i]->PrepareGroundAxes();
}
#endif

void WheelSim::UpdateContactSimple()
{
    // The same reset as in the full model. Here the loaded radius then keeps the free radius for
    // the whole step, as the simple suspension treats the tyre as rigid.
    m_srVolTarget = 0.0f;
    m_saVolTarget = 0.0f;
    m_longForceValue = 0.0f;
    m_rollResistance = 0.0f;
    m_hasContact = false;
    m_onSoftSurface = false;
    m_loadedRadius = m_radius;
    m_patchMaterial = nullptr;
    if (!m_rayHit) return;

    m_markPoint = m_rayResult.target;
    m_markNormal = m_rayResult.normal;
    if (!m_rayResult.material) m_rayResult.material = &DefaultSurfaceMaterial::Shared();
    m_patchMaterial = m_rayResult.material;
    // The hit is used as it comes: no bumps, no sinking on soft ground and no normalising of the
    // normal.
    m_patchCentre = m_rayResult.target;
    m_patchNormal = m_rayResult.normal;
    m_rayDistance = Dot(m_rayResult.target - m_rayOrigin, -m_rayUp);
    if (m_rayDistance > m_maxSpringLen + m_radius) {
        m_patchMaterial = nullptr;
        return;
    }
    // The simple tyre reads this velocity, and StepSuspensionSimple does not renew it, so it stays
    // as it was at the contact update. The full suspension refreshes it in every sub-step with
    // contact.
    m_patchVelocity = m_car->body.PointVelocity(m_patchCentre);
    m_hasContact = true;
    PrepareGroundAxes();
}

// ---------------------------------------------------------------------------------------------
// Force frame

namespace {

// FrameCamber, inline in the frame and pose updates that take it every step.
[[gnu::always_inline]] inline float CamberOf(const WheelSim& w)
{
    float gamma = 0.0f;
    if (CarCore::extended) {
        // The share of the spring travel in use: 1 when fully extended, 0 when fully compressed.
        // At length 0.05 of 0.2 it is 0.25, so a quarter of the extended camber is mixed with
        // three quarters of the compressed one. The result is in radians and mirrored between the
        // two sides.
        float b = w.m_springLength / w.m_maxSpringLen;
        gamma = (w.m_axleCamber + w.m_camber + b * w.m_camberExtended + (1.0f - b) * w.m_camberCompressed) * kDegToRad;
    }
    return w.m_isLeftSide ? gamma : -gamma;
}

} // namespace

float WheelSim::FrameCamber() const { return CamberOf(*this); }

Vec3 WheelSim::FrameAxle() const
{
    const SteerTurns& turns = Turns();
    const Rot3 camber = CamberTurn(CamberOf(*this));
    Vec3 a;
    // The short form covers ordinary angles. When it refuses, for instance at a steer angle of 90
    // degrees or more, the whole chain is multiplied out.
    if (!ShortAxle(camber, turns.casterBack, turns.steer, a)) {
        Rot3 chain = camber * turns.casterBack * turns.steer * turns.casterOn;
        a = chain * kRight;
    }
    return a;
}

void WheelSim::UpdateFrame()
{
    const Vec3 a = FrameAxle();
    // Up with its part along the axle removed, so the frame is square to the axle. The wheel's
    // roll does not enter: the frame leans and steers with the wheel but does not spin.
    Vec3 u = Normalise(kUp - a * Dot(a, kUp));
    Vec3 f = Cross(a, u);
    Vec3 P = m_topPos + OutwardOffset() - kUp * m_springLength;
    const Pose& B = m_car->body.pose();
#if defined(__SSE2__)
    const Columns R = ColumnsOf(B.r);
    Store3(m_frameRight, Times(R, a));
    Store3(m_frameUp, Times(R, u));
    Store3(m_frameForward, Times(R, f));
    Store3(m_frameCentre, _mm_add_ps(Times(R, P), Load3(B.p)));
#else
    m_frameRight = B.r * a;
    m_frameUp = B.r * u;
    m_frameForward = B.r * f;
    m_frameCentre = B.Point(P);
#endif
}

#if defined(RUVEX_LANES)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
template <bool Vex>
[[gnu::always_inline]] inline void WheelSim::UpdateFrame4With(WheelSim* const* wheels)
{
    using namespace Lanes;
    // Each wheel's turns and camber turn (kept by wheel), the rest in lanes with UpdateFrame's
    // operations, the exact zeros and ones of right and up included. The axle takes ShortAxle's
    // steps; a lane it refuses takes the full product.
    alignas(16) float cosine[4], sine[4], steerX[4], steerZ[4], backY[4], backZY[4], backZZ[4], outward[4], spring[4];
    for (int i = 0; i < 4; ++i) {
        const WheelSim& w = *wheels[i];
        const SteerTurns& turns = w.Turns();
        const float gamma = CamberOf(w);
        // Called only to refresh the kept sine and cosine read just below; the returned matrix is
        // not needed.
        if (!w.CamberKept(gamma)) w.CamberTurn(gamma);
        cosine[i] = w.m_camberCos;
        sine[i] = w.m_camberSin;
        steerX[i] = turns.steer.c0.x;
        steerZ[i] = turns.steer.c0.z;
        backY[i] = turns.casterBack.c1.y;
        backZY[i] = turns.casterBack.c2.y;
        backZZ[i] = turns.casterBack.c2.z;
        outward[i] = w.OutwardOffset().x;
        spring[i] = w.m_springLength;
    }
    const V zero = Zero(), one = Set(1.0f);
    const V c = Load(cosine), sn = Load(sine), sx = Load(steerX), sz = Load(steerZ), by = Load(backY);
    const V bzy = Load(backZY);
    // camber.c1.x is -sine.
    const V x = Add(Mul(c, sx), Mul(Mul(Neg(sn), bzy), sz));
    const V y = Add(Mul(sn, sx), Mul(Mul(c, bzy), sz));
    const V z = Mul(Load(backZZ), sz);
    // A comparison with the largest float stands in for the finite test: infinity is greater, and
    // a NaN makes every comparison false, so both are refused as in ShortAxle.
    const V largest = Set(std::numeric_limits<float>::max());
    const V shortAxle = And(And(And(Gt(c, zero), Gt(by, zero)), Gt(sx, zero)),
                            And(Gt(Abs(x), zero), And(Le(Abs(y), largest), Le(Abs(z), largest))));
    V3 a = {Add(x, zero), Add(y, zero), Add(z, zero)};
    // Usually no lane is refused and this block is skipped. Otherwise the refused wheels alone
    // take the one-wheel path, and the other lanes go back unchanged.
    if (const int refused = ~Lanes::Bits(shortAxle) & 15) {
        alignas(16) float lx[4], ly[4], lz[4];
        Store(lx, a.x);
        Store(ly, a.y);
        Store(lz, a.z);
        for (int i = 0; i < 4; ++i) {
            if (!(refused & (1 << i))) continue;
            const Vec3 full = wheels[i]->FrameAxle();
            lx[i] = full.x;
            ly[i] = full.y;
            lz[i] = full.z;
        }
        a = {Load(lx), Load(ly), Load(lz)};
    }
    const V along = Add(Add(Mul(a.x, zero), Mul(a.y, one)), Mul(a.z, zero));  // Dot(a, up)
    const V3 v = {Sub(zero, Mul(a.x, along)), Sub(one, Mul(a.y, along)), Sub(zero, Mul(a.z, along))};
    const V3 u = Mul(v, Div(one, Length(v)));
    const V3 f = Cross(a, u);

    static_assert(offsetof(WheelSim, m_topPos) + 16 <= sizeof(WheelSim));
    V t0 = _mm_loadu_ps(&wheels[0]->m_topPos.x), t1 = _mm_loadu_ps(&wheels[1]->m_topPos.x);
    V t2 = _mm_loadu_ps(&wheels[2]->m_topPos.x), t3 = _mm_loadu_ps(&wheels[3]->m_topPos.x);
    _MM_TRANSPOSE4_PS(t0, t1, t2, t3);
    const V s = Load(spring);
    const V3 P = {Sub(Add(t0, Load(outward)), Mul(zero, s)), Sub(Add(t1, zero), Mul(one, s)),
                  Sub(Add(t2, zero), Mul(zero, s))};

    // One car's wheels: one body pose.
    const Pose& B = wheels[0]->m_car->body.pose();
    const V3 c0 = {Set(B.r.c0.x), Set(B.r.c0.y), Set(B.r.c0.z)};
    const V3 c1 = {Set(B.r.c1.x), Set(B.r.c1.y), Set(B.r.c1.z)};
    const V3 c2 = {Set(B.r.c2.x), Set(B.r.c2.y), Set(B.r.c2.z)};
    auto times = [&](const V3& x) -> V3 {
        return {Add(Add(Mul(c0.x, x.x), Mul(c1.x, x.y)), Mul(c2.x, x.z)),
                Add(Add(Mul(c0.y, x.x), Mul(c1.y, x.y)), Mul(c2.y, x.z)),
                Add(Add(Mul(c0.z, x.x), Mul(c1.z, x.y)), Mul(c2.z, x.z))};
    };
    const V3 centre = Add(times(P), V3{Set(B.p.x), Set(B.p.y), Set(B.p.z)});

    // Back by wheel, up, forward, right and centre in a row: each 16-byte store's fourth float
    // is overwritten by the next; the centre's goes as three.
    static_assert(offsetof(WheelSim, m_frameForward) == offsetof(WheelSim, m_frameUp) + 12 &&
                  offsetof(WheelSim, m_frameRight) == offsetof(WheelSim, m_frameForward) + 12 &&
                  offsetof(WheelSim, m_frameCentre) == offsetof(WheelSim, m_frameRight) + 12);
    auto rows = [](const V3& x, V (&out)[4]) {
        V r0 = x.x, r1 = x.y, r2 = x.z, r3 = _mm_setzero_ps();
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        out[0] = r0;
        out[1] = r1;
        out[2] = r2;
        out[3] = r3;
    };
    V upOf[4], forwardOf[4], rightOf[4], centreOf[4];
    rows(times(u), upOf);
    rows(times(f), forwardOf);
    rows(times(a), rightOf);
    rows(centre, centreOf);
    for (int i = 0; i < 4; ++i) {
        WheelSim& w = *wheels[i];
        // These stores have to run in this order, each repairing the float that the one before
        // spilled. The centre is stored as twelve bytes because nothing after it would repair the
        // field behind.
        _mm_storeu_ps(&w.m_frameUp.x, upOf[i]);
        _mm_storeu_ps(&w.m_frameForward.x, forwardOf[i]);
        _mm_storeu_ps(&w.m_frameRight.x, rightOf[i]);
        Store3(w.m_frameCentre, centreOf[i]);
    }
}
#pragma GCC diagnostic pop

[[gnu::target("avx")]] void WheelSim::UpdateFrame4Vex(WheelSim* const* wheels) { UpdateFrame4With<true>(wheels); }

void WheelSim::UpdateFrame4(WheelSim* const* wheels)
{
    if (WheelLanes::AvxAvailable())
        UpdateFrame4Vex(wheels);
    else
        UpdateFrame4With<false>(wheels);
}
#else
void WheelSim::UpdateFrame4(WheelSim* const* wheels)
{
    for (int i = 0; i < 4; ++i) wheels[i]->UpdateFrame();
}
#endif

void WheelSim::UpdateFrameSimple()
{
    float c = PivotOffset();
    const SteerTurns& turns = Turns();
    const Rot3& steer = turns.steer;
    // Unlike in UpdateFrame, the steer's pivot shift is part of the centre here, and camber and
    // caster are left out: the axes are the steer turn's columns brought into the world.
    Vec3 local = m_topPos + OutwardOffset() - kUp * m_springLength + turns.steerPivot[Side()] - kRight * c;
    const Pose& B = m_car->body.pose();
    m_frameRight = B.r * steer.c0;
    m_frameUp = B.r * steer.c1;
    m_frameForward = B.r * steer.c2;
    m_frameCentre = B.Point(local);
}

// ---------------------------------------------------------------------------------------------
// Suspension

void WheelSim::ApplyAbs()
{
    // Starts from the full request each time, so a release lasts until the next call. The ground
    // speed and slip are those the last tyre step left. At w0 = 60 and slip -1.4, a wheel at 57
    // has its brake released, while at 59 it is within the margin of 2 and stays braked.
    m_brakeTorque = m_brakeTorqueRequest;
    if (m_car->useABS && std::fabs(m_w) < std::fabs(m_w0) - 2.0f && std::fabs(m_sr) > 1.0f) m_brakeTorque = 0.0f;
}

void WheelSim::StepSuspension(float h)
{
    ChassisBody& body = m_car->body;
    Vec3 vm = body.PointVelocity(m_rayOrigin);
    float Ft = 0.0f;
    float a = 0.0f;

    if (m_hasContact) {
        // The mount's speed along the normal, positive when it moves away from the ground. Adding
        // it to the ray distance keeps the contact up to date between ray casts.
        a = Dot(vm, m_patchNormal);
        m_rayDistance += a * h;
        m_loadedRadius = m_rayDistance - m_springLength;
        float delta = m_radius - m_loadedRadius;
        // A tyre that lifts off here loses its contact for the following sub-steps too: this step
        // can clear the flag but not set it, which is left to the contact update.
        m_hasContact = delta > 0.0001f;
        if (m_hasContact) {
            m_patchVelocity = body.PointVelocity(m_patchCentre);
            delta = FMin(delta, m_sidewallHeight);
            float p = CarCore::extended ? m_tyrePressure : 200000.0f;
            // Stiffness from pressure and shape: 200000 * (0.2 * 0.5) / 0.1 = 200000 per metre.
            // Squashed by 0.02 the tyre pushes with 4000, and with the hub rising at 1 the damping
            // of 0.01 * 200000 takes 2000 off that. The squash is capped at the sidewall height.
            float k = p * (m_width * 0.5f) / m_sidewallHeight;
            m_verticalStiffness = m_lateralStiffness = m_longStiffness = k;
            m_verticalDamping = m_lateralDamping = m_longDamping = 0.01f * k;
            // A tyre pushes on the ground and never pulls: the hub leaving a landing fast
            // would give the damping term a negative load, and the tyre forces their sign.
            Ft = FMax(k * delta - 0.01f * k * m_hubVelocity, 0.0f);
        }
    }

    float Fd = HubDamper(m_hubVelocity - a, m_slowBump, m_fastBump, m_slowRebound, m_fastRebound);
    // Forces on the hub, positive up. A compressed spring is shorter than its travel, so its term
    // is negative and pushes the hub down. The long force is the one from the last tyre step, as
    // this step runs first.
    float Fs = m_antiRollForce + m_springCoef * (m_springLength - m_maxSpringLen) + m_longForceValue * m_antiPitchFactor;
    float Fb = 0.0f;
    // Bump stop at full compression. With tyre force 6000 and spring force -4000, Fb is 2000: the
    // hub's net force becomes zero and the body gets 4000 + 2000 = 6000, the tyre's whole push.
    // Damping is left out so that it cannot add to this.
    if (m_springLength <= 0.0f) {
        m_springLength = 0.0f;
        Fb = FMax(Ft + Fs, 0.0f);
        Fd = 0.0f;
    }

    m_hubVelocity += m_invMass * (Ft + Fs + Fd - Fb) * h;
    // A hub rising faster than the mount shortens the spring. The new hub velocity is used, not
    // the old one; swapping these two lines would change the integration and its stability.
    m_springLength -= (m_hubVelocity - a) * h;

    float F;
    // Fully extended, the hub is carried along at the mount's speed and hangs without force.
    // Clearing Ft also clears the load impulse below, so the tyre gets no grip in this sub-step.
    if (m_springLength > m_maxSpringLen) {
        m_springLength = m_maxSpringLen;
        m_hubVelocity = a;
        Ft = 0.0f;
        F = 0.0f;
    } else {
        F = -(Fs + Fd - Fb);
    }

    if (m_hasContact) {
        // The cosine between the ray and the ground normal, which reduces the forces when the
        // wheel leans against the ground. The load impulse stored here is what the tyre step
        // divides by h to get its load.
        float q = Dot(m_rayUp, m_patchNormal);
        m_verticalImpulse = m_patchNormal * (Ft * h * q);
        m_vertForce += m_patchNormal * (Ft * q);
        PushSuspensionImpulse(m_patchNormal * (F * q * h), m_patchCentre);
    } else {
        m_verticalImpulse = Vec3::Zero();
        PushSuspensionImpulse(m_rayUp * (F * h), m_frameCentre);
    }
}

void WheelSim::PushSuspensionImpulse(const Vec3& impulse, const Vec3& point)
{
    // Holding an impulse back keeps the body's velocity unchanged for whatever is stepped next.
    // There is room for one, so ReleaseHeldImpulse has to run before the next suspension step or
    // the held one is replaced.
    if (!m_holdImpulse) {
        m_car->body.AddImpulseAtPoint(impulse, point);
        return;
    }
    m_heldImpulse = impulse;
    m_heldImpulsePoint = point;
    m_hasHeldImpulse = true;
}

void WheelSim::ReleaseHeldImpulse()
{
    if (!m_hasHeldImpulse) return;
    m_car->body.AddImpulseAtPoint(m_heldImpulse, m_heldImpulsePoint);
    m_hasHeldImpulse = false;
}

void WheelSim::StepSuspensionSimple(float h)
{
    // In the air the spring simply goes to full length and nothing acts on the body.
    if (!m_hasContact) {
        m_springLength = m_maxSpringLen;
        return;
    }
    ChassisBody& body = m_car->body;
    float g = Dot(body.PointVelocity(m_rayOrigin), m_rayUp);
    m_rayDistance += g * h;
    // The tyre is rigid and the hub has no motion of its own: the spring fills whatever the radius
    // leaves of the ray distance. At distance 0.45 and radius 0.3 the spring is 0.15 long.
    m_springLength = m_rayDistance - m_radius;

    // Used for the tyre's sideways and lengthwise grip only, as nothing is squashed vertically:
    // 0.2 * 0.15 * 200000 / 0.1 = 60000.
    float f = m_width * 0.15f * m_tyrePressure / m_sidewallHeight;
    m_lateralStiffness = m_longStiffness = f;
    m_lateralDamping = m_longDamping = 0.03f * f;
    m_hubVelocity = 0.0f;

    // Positive while the mount sinks. The damper has the same two slopes as HubDamper but the
    // opposite sign, because here the force acts on the body and not on the hub.
    float v = -g;
    float Fd;
    if (v > 0.0f && v < 0.1f)
        Fd = m_slowBump * v;
    else if (v >= 0.1f)
        Fd = 0.1f * m_slowBump + (v - 0.1f) * m_fastBump;
    else if (v > -0.1f)
        Fd = m_slowRebound * v;
    else
        Fd = (v + 0.1f) * m_fastRebound - 0.1f * m_slowRebound;

    float F = Fd - (m_antiRollForce + m_springCoef * (m_springLength - m_maxSpringLen) +
                    m_longForceValue * m_antiPitchFactor);
    float q = Dot(m_rayUp, m_patchNormal);
    // The body takes J along the normal, while the load kept for the tyre has the cosine once
    // more. The sum of vertical forces is in force units, hence the division by h.
    float J = F * q * h;
    m_verticalImpulse = m_patchNormal * (J * q);
    m_vertForce += m_patchNormal * (J * q / h);
    body.AddImpulseAtPoint(m_patchNormal * J, m_patchCentre);
}

// ---------------------------------------------------------------------------------------------
// Tyre

void WheelSim::StepTyre(float h)
{
    // EndTyre works on what BeginTyre stored in the wheel and on the curves that Evaluate left in
    // the tyre state, so the three have to run in this order, and the last two only after a true
    // result.
    if (!BeginTyre(h)) return;
    m_tyre.Evaluate(*m_patchMaterial, m_w * m_loadedRadius);
    EndTyre(h);
}

bool WheelSim::BeginTyre(float h)
{
    if (!m_groundAxesValid) return false;
    const Vec3 n = m_patchNormal;
    const float r = m_loadedRadius;
    const Vec3 fwd = m_groundForward;

    Vec3 v = ProjectOnPlane(m_patchVelocity, n);
    float speed = Length(v);
    // Below 0.001 the direction stays the tiny velocity itself. That avoids a division by zero and
    // lets the rolling resistance fade out at standstill.
    Vec3 dir = v;
    float slipAngle = 0.0f;
    if (speed >= 0.001f) {
        dir = v * (1.0f / speed);
        // fwd and v lie in the contact plane, so fwd x v runs along n: the angle needs
        // neither the direction's length nor the cross product's.
        float across = Dot(Cross(fwd, v), n);
        // Absolute values keep the angle between 0 and 90 degrees, the same for rolling forwards
        // and backwards. Moving towards the lateral axis makes it negative: 10 forward and 1
        // lateral give about -5.7 degrees.
        slipAngle = Atan2Positive(std::fabs(across), std::fabs(Dot(fwd, v)));
        if (across > 0.0f) slipAngle = -slipAngle;
    }
    const float camber = m_groundCamber;

    m_smokeVelocity = -(v + fwd * (r * m_w));
    m_w0 = Dot(fwd, v) / r;
    const Vec3 lat = m_groundLateral;
    float vy = Dot(v, lat);

    // Near rest the slip curves are of little use, as their ratio divides by almost nothing, so a
    // spring between tyre and ground takes over. It needs low ground speed, little slip and little
    // sideways motion all at once.
    m_stickyGrip = std::fabs(m_w0) < 18.0f && std::fabs(m_w - m_w0) < 6.0f && std::fabs(vy) < 1.0f;
    // Outside sticky grip the springs are kept relaxed, so that they start without force when it
    // returns.
    if (!m_stickyGrip) {
        m_lateralDeflection = 0.0f;
        m_lateralAnchor = 0.0f;
        m_rollAnchor = m_rollAngle;
    }

    // The small term keeps the division finite at standstill. With w0 = 50 and w = 55 the slip is
    // 0.1, handed to the curves as 10 percent; the load goes in thousands and the angles in
    // degrees.
    float k = (m_w - m_w0) / (std::fabs(m_w0) + 0.001f);
    float Fz = Dot(n, m_verticalImpulse) / h;
    TyreState& ts = m_tyre.state;
    ts.kappa = 100.0f * k;
    ts.fz = Fz * 0.001f;
    ts.gamma = camber * kRadToDeg;
    ts.alpha = slipAngle * kRadToDeg;
    m_tyreVelocity = v;
    m_tyreDirection = dir;
    m_tyreLateralSpeed = vy;
    m_tyreSlipRatio = k;
    m_tyreLoad = Fz;
    return true;
}

void WheelSim::EndTyre(float h)
{
    const float r = m_loadedRadius;
    const Vec3 fwd = m_groundForward;
    const Vec3 lat = m_groundLateral;
    const Vec3 v = m_tyreVelocity;
    const Vec3 dir = m_tyreDirection;
    const float vy = m_tyreLateralSpeed;
    const float k = m_tyreSlipRatio;
    const float Fz = m_tyreLoad;
    TyreState& ts = m_tyre.state;
    m_srVolTarget = ts.skidTarget[0];
    m_saVolTarget = ts.skidTarget[1];

    // Friction that changes with the load, with a floor of 0.1. With a load factor of -50, a load
    // of 4 and a base of 1200 it is (-200 + 1200) * 0.001 = 1.0. The floor keeps the stretch
    // limits below from collapsing.
    float muy = FMax((ts.latFrictionLoad * ts.fz + ts.latFriction) * 0.001f, 0.1f);
    float mux = FMax((ts.longFrictionLoad * ts.fz + ts.longFriction) * 0.001f, 0.1f);

    float Fx;
    float Fy;
    if (m_stickyGrip) {
        m_saVolTarget = 0.0f;
        m_sa = 0.0f;
        m_lateralDeflection += vy * h;
        float Fmax = Fz * muy;
        // The longest stretch that the grip can hold. With 4000 of grip and stiffness 200000 it is
        // 0.02: at deflection 0.05 the anchor is dragged from 0 to 0.03, the spring gives -4000,
        // and the skid target rises because the tyre is slipping.
        float m = Fmax / m_lateralStiffness;
        if (m_lateralDeflection > m_lateralAnchor + m) {
            m_lateralAnchor = m_lateralDeflection - m;
            m_saVolTarget = 0.7f;
        }
        if (m_lateralDeflection < m_lateralAnchor - m) {
            m_lateralAnchor = m_lateralDeflection + m;
            m_saVolTarget = 0.7f;
        }
        Fy = Clamp((m_lateralAnchor - m_lateralDeflection) * m_lateralStiffness - vy * m_lateralDamping, -Fmax, Fmax);
        // Rolling lets the sideways stretch relax by a tenth of the distance rolled. A standing
        // wheel does not relax, so a car parked across a slope is held in place.
        m_lateralAnchor = Platform::MoveTowards(m_lateralAnchor, m_lateralDeflection, 0.1f * std::fabs(m_w) * r * h);

        m_srVolTarget = 0.0f;
        m_sr = k;
        float Wmax = Fz * mux;
        // The same limit as an angle of the wheel: 4000 / 200000 / 0.3 is about 0.067 radians. The
        // stretch is the wheel's turn less the ground's, as IntegrateRollAngle moves the anchor on
        // with the ground speed.
        float ml = Wmax / m_longStiffness / r;
        if (m_rollAngle > m_rollAnchor + ml) {
            m_rollAnchor = m_rollAngle - ml;
            m_srVolTarget = 0.7f;
            // A broken lengthwise hold reports a slip of 20, far above the 1 that ApplyAbs looks
            // for.
            m_sr = 20.0f;
        }
        if (m_rollAngle < m_rollAnchor - ml) {
            m_rollAnchor = m_rollAngle + ml;
            m_srVolTarget = 0.7f;
            m_sr = -20.0f;
        }
        Fx = Clamp(m_longStiffness * r * (m_rollAngle - m_rollAnchor) + r * (m_w - m_w0) * m_longDamping, -Wmax, Wmax);

        // Both directions share one limit from the mean friction. Forces of 3000 and 4000 add up
        // to 5000; with a limit of 4000 both are scaled by 0.8, to 2400 and 3200, so the direction
        // is kept.
        float limit = Fz * (muy + mux) / 2.0f;
        float magnitude = std::sqrt(Fx * Fx + Fy * Fy);
        if (magnitude > limit) {
            float s = limit / magnitude;
            Fx *= s;
            Fy *= s;
        }
    } else {
        m_sr = ts.normSlipRatio;
        m_sa = ts.normSlipAngle;
        ts.CombinedLimit(ts.fx, ts.fy, v, fwd, lat, r * m_w);
        Fx = ts.fx;
        Fy = ts.fy;
    }

    // This holds the latest force alone, for the suspension's anti-pitch term in the next
    // sub-step, while the vectors below add up from call to call.
    m_longForceValue = Fx;
    m_longForce += fwd * Fx;
    m_latForce += lat * Fy;
    if (CarCore::extended) m_alignMom += m_steerAngle * Length(m_verticalImpulse) / h * 0.2f;

    float Rr = Fz * m_patchMaterial->rollFriction();
    m_rollResistance = Rr;
    // Grip and rolling resistance go to the body as one impulse at the patch. The resistance acts
    // against the direction of travel, not against the wheel's forward axis.
    m_car->body.AddImpulseAtPoint((lat * Fy + fwd * Fx - dir * Rr) * h, m_patchCentre);
}

void WheelSim::StepTyreSimple(float h)
{
    if (!m_groundAxesValid) return;
    const Vec3 n = m_patchNormal;
    const float r = m_loadedRadius;
    const Vec3 fwd = m_groundForward;

    Vec3 v = ProjectOnPlane(m_patchVelocity, n);
    float speed = Length(v);
    Vec3 dir = v;
    float slipAngle = 0.0f;
    if (speed >= 0.001f) {
        dir = v * (1.0f / speed);
        float across = Dot(Cross(fwd, v), n);
        slipAngle = Atan2Positive(std::fabs(across), std::fabs(Dot(fwd, v)));
        if (across > 0.0f) slipAngle = -slipAngle;
    }

    m_smokeVelocity = -(v + fwd * (r * m_w));
    m_w0 = Dot(fwd, v) / r;
    const Vec3 lat = m_groundLateral;
    float vy = Dot(v, lat);

    m_stickyGrip = std::fabs(m_w0) < 18.0f && std::fabs(m_w - m_w0) < 6.0f && std::fabs(vy) < 1.0f;
    if (!m_stickyGrip) {
        m_lateralDeflection = 0.0f;
        m_lateralAnchor = 0.0f;
        m_rollAnchor = m_rollAngle;
    }

    // Below a ground speed of 4 the slip is a plain difference, since the ratio would grow far too
    // large: w0 = 2 and w = 5 give 0.3 instead of about 1.5.
    float s = std::fabs(m_w0) < 4.0f ? 0.1f * (m_w - m_w0) : (m_w - m_w0) / (std::fabs(m_w0) + 0.001f);
    // Scaled so that 1 is where the grip runs out: the force 2.4 * s reaches the limit of 1.2 at s
    // = 0.5, and 12 * angle reaches it at 0.1 radians. Only the part above 1 counts as skidding.
    m_sr = 2.0f * s;
    m_sa = slipAngle / 0.1f;
    m_srVolTarget = std::fabs(m_sr) > 1.0f ? std::fabs(m_sr) - 1.0f : 0.0f;
    m_saVolTarget = std::fabs(m_sa) > 1.0f ? std::fabs(m_sa) - 1.0f : 0.0f;

    // The load is also capped at 10000, so a hard landing cannot give unlimited grip.
    float Fz = FMin(FMax(Dot(n, m_verticalImpulse) / h, 0.0f), 10000.0f);  // the ground only pushes
    m_tyreLoad = Fz;
    float Fmax = 1.2f * Fz;
    float Fy0 = 12.0f * slipAngle * Fz;
    float Fx0 = 2.4f * s * Fz;

    float Fx;
    float Fy;
    if (m_stickyGrip) {
        m_saVolTarget = 0.0f;
        m_sa = 0.0f;
        m_lateralDeflection += vy * h;
        float m = Fmax / m_lateralStiffness;
        if (m_lateralDeflection > m_lateralAnchor + m) {
            m_lateralAnchor = m_lateralDeflection - m;
            m_saVolTarget = 0.7f;
        }
        if (m_lateralDeflection < m_lateralAnchor - m) {
            m_lateralAnchor = m_lateralDeflection + m;
            m_saVolTarget = 0.7f;
        }
        Fy = Clamp((m_lateralAnchor - m_lateralDeflection) * m_lateralStiffness - vy * m_lateralDamping, -Fmax, Fmax);
        m_lateralAnchor = Platform::MoveTowards(m_lateralAnchor, m_lateralDeflection, 0.1f * std::fabs(m_w) * r * h);

        m_srVolTarget = 0.0f;
        m_sr = s;
        float ml = Fmax / m_longStiffness / r;
        if (m_rollAngle > m_rollAnchor + ml) {
            m_rollAnchor = m_rollAngle - ml;
            m_srVolTarget = 0.7f;
            m_sr = 20.0f;
        }
        if (m_rollAngle < m_rollAnchor - ml) {
            m_rollAnchor = m_rollAngle + ml;
            m_srVolTarget = 0.7f;
            m_sr = -20.0f;
        }
        Fx = Clamp(m_longStiffness * r * (m_rollAngle - m_rollAnchor) + r * (m_w - m_w0) * m_longDamping, -Fmax, Fmax);
        float magnitude = std::sqrt(Fx * Fx + Fy * Fy);
        if (magnitude > Fmax) {
            float k = Fmax / magnitude;
            Fx *= k;
            Fy *= k;
        }
    } else {
        Fy = Clamp(Fy0, -Fmax, Fmax);
        Fx = Clamp(Fx0, -Fmax, Fmax);
        float slide = Dot(v, fwd) - m_w * r;
        float j = std::sqrt(vy * vy + slide * slide);
        // Past the friction circle the full grip is split by the sliding velocity. A lengthwise
        // slide of 3 and a sideways one of 4 give 0.6 and 0.8 of the limit. The last test avoids
        // dividing by a vanishing slide.
        if (Fx0 * Fx0 + Fy0 * Fy0 > Fmax * Fmax && j > 0.001f) {
            Fx = SignOrZero(Fx) * Fmax * std::fabs(slide) / j;
            Fy = SignOrZero(Fy) * Fmax * std::fabs(vy) / j;
        }
    }

    m_longForceValue = Fx;
    m_longForce += fwd * Fx;
    m_latForce += lat * Fy;

    float Rr = Fz * m_patchMaterial->rollFriction();
    m_rollResistance = Rr;
    m_car->body.AddImpulseAtPoint((lat * Fy + fwd * Fx - dir * Rr) * h, m_patchCentre);
}

void WheelSim::StepSoftSurfaceDrag(float h)
{
    if (!m_onSoftSurface || !m_groundAxesValid) return;
    const Vec3 n = m_patchNormal;
    const Vec3 fwd = m_groundForward;
    const Vec3 lat = -m_groundLateral;  // fwd x n
    // Drag grows with speed and depth: sunk by 0.05 it is (0.05 * 40 + 1) * 10 = 30 for each unit
    // of speed, so 300 at speed 10. It is added to the force sums but not to the value that feeds
    // the anti-pitch term.
    Vec3 D = ProjectOnPlane(m_patchVelocity, n) * ((m_sinkDepth * 40.0f + 1.0f) * 10.0f);
    float dLong = Dot(fwd, D);
    float dLat = Dot(lat, D);
    m_longForce += fwd * (-dLong);
    m_latForce += lat * (-dLat);
    m_car->body.AddImpulseAtPoint((fwd * (-dLong) - lat * dLat) * h, m_patchCentre);
}

// ---------------------------------------------------------------------------------------------
// Spin, skid amounts and poses

void WheelSim::StepSkidVolumes(float t)
{
    // Moves at most 20 a second, so a jump of the target from 0 to 0.7 takes 0.035 seconds.
    m_saVol = Platform::MoveTowards(m_saVol, m_saVolTarget, 20.0f * t);
    m_srVol = Platform::MoveTowards(m_srVol, m_srVolTarget, 20.0f * t);
}

void WheelSim::IntegrateRollAngle(float h)
{
    m_rollAngle += m_w * h;
    if (m_hasContact) {
        // On the ground the anchor advances with the ground speed, so a freely rolling wheel
        // builds up no stretch. In the air both anchors catch up with their values, and the wheel
        // lands with relaxed springs.
        m_rollAnchor += m_w0 * h;
    } else {
        m_rollAnchor = m_rollAngle;
        m_lateralAnchor = m_lateralDeflection;
    }
    // Wrapped in pairs because the tyre forces depend on the difference between a value and its
    // anchor, not on either alone.
    WrapAnglePair(m_rollAngle, m_rollAnchor);
    WrapAnglePair(m_lateralDeflection, m_lateralAnchor);
}

void WheelSim::UpdateWheelMatrixLibrary(const Platform::Mat4& body)
{
    WheelMatrixFrom(body, CamberTurn(CamberOf(*this)), RollTurn(m_rollAngle, m_leftHanded));
}

#if defined(RUVEX_SINCOS_FMA)
// The same with the library's sines and cosines inline, built for FMA and AVX2 for them only: no
// other product and sum may become a fused one.
[[gnu::target("fma,avx2"), gnu::optimize("fp-contract=off")]] void WheelSim::UpdateWheelMatrixFma(const Platform::Mat4& body)
{
    const float gamma = CamberOf(*this);
    // The kept sine and cosine are shared with CamberTurn and the four-wheel frame update, so this
    // routine must give the same bits as the library path it stands in for.
    if (!CamberKept(gamma)) {
        float s, c;
        SinCos::Fma(gamma, s, c);
        KeepCamber(gamma, s, c);
    }
    float s, c;
    SinCos::Fma(m_rollAngle, s, c);
    WheelMatrixFrom(body, CamberRotation(), RollTurn(s, c, m_leftHanded));
}
#endif

[[gnu::always_inline]] inline void WheelSim::WheelMatrixFrom(const Platform::Mat4& body, const Rot3& camber, const Rot3& spin)
{
    // The chain start, R(right, roll), T(c right), R(right, caster), R(up, -steer),
    // R(right, -caster), T(-c right), R(forward, camber), T(top - up x spring), with the
    // rotations multiplied out first; the pivot offsets leave only a translation behind.
    const SteerTurns& turns = Turns();
#if defined(__SSE2__)
    const Columns T = ColumnsOf(turns.turn);
    const Columns C{_mm_setr_ps(camber.c0.x, camber.c0.y, camber.c0.z, 0.0f),
                    _mm_setr_ps(camber.c1.x, camber.c1.y, camber.c1.z, 0.0f),
                    _mm_setr_ps(camber.c2.x, camber.c2.y, camber.c2.z, 0.0f)};
    // The spin acts first, then the steer and caster turn, then the camber. Another order would
    // tilt the wheel's spin axis as it rolls.
    Store3(m_wheelLocal.r.c0, Times(C, Times(T, spin.c0)));
    Store3(m_wheelLocal.r.c1, Times(C, Times(T, spin.c1)));
    Store3(m_wheelLocal.r.c2, Times(C, Times(T, spin.c2)));
    Vec3 pivot;
    Store3(pivot, Times(C, turns.turnPivot[Side()]));
    m_wheelLocal.p = m_topPos - kUp * m_springLength + pivot;
#else
    m_wheelLocal.r = camber * (turns.turn * spin);
    m_wheelLocal.p = m_topPos - kUp * m_springLength + camber * turns.turnPivot[Side()];
#endif
    // The body matrix is copied and the full product put off until someone asks for it.
    // WheelMatrix therefore shows the body as it was given here, even if it has moved since.
    m_poseBody = body;
    m_wheelMatrixStale = true;
}

void WheelSim::UpdateWheelMatrixSimple(const Platform::Mat4& body)
{
    float c = PivotOffset();
    const SteerTurns& turns = Turns();
    const Rot3& turn = turns.steer;
    const Rot3 spin = RollTurn(m_rollAngle, m_leftHanded);
    m_wheelLocal.r = turn * spin;
    // The simple pose has steer and spin only, so its pivot shift comes from the steer turn and
    // not from the caster-tilted one.
    m_wheelLocal.p = m_topPos - kUp * m_springLength + (turns.steerPivot[Side()] - kRight * c);
    m_poseBody = body;
    m_wheelMatrixStale = true;
}

const Platform::Mat4& WheelSim::WheelMatrix() const
{
    // The first call after a pose update writes the kept matrix, although the method is const;
    // later calls return it as it is. The reference stays tied to the wheel and its contents
    // change with the next update.
    if (m_wheelMatrixStale) {
        m_wheelMatrix = MatrixProduct(m_poseBody, Mat4FromPose(m_wheelLocal));
        m_wheelMatrixStale = false;
    }
    return m_wheelMatrix;
}

void WheelSim::GetRotationAndPosition(Platform::Quat& rotation, Vec3& position) const
{
    Pose pose = PoseFromMat4(WheelMatrix());
    position = pose.p;
    rotation = RotationToQuat(pose.r);
}

// ---------------------------------------------------------------------------------------------
// Footprints

bool WheelSim::Footprint(const Vec3& n, const Vec3& centre, Vec3& a, Vec3& b) const
{
    if (!m_hasContact) return false;
    Vec3 fwd = ProjectOnPlane(m_frameForward, n);
    float len = Length(fwd);
    // The outputs are left unset on a false result; the two callers zero them.
    if (len < 0.001f) return false;
    fwd = fwd * (1.0f / len);
    Vec3 dir = ProjectOnPlane(m_patchVelocity, n);
    float dirLen = Length(dir);
    dir = dirLen < 0.001f ? fwd : dir * (1.0f / dirLen);
    // The footprint lies across the direction of travel and narrows as the wheel slides sideways.
    // At width 0.2 the half length is 0.1 rolling straight and 0.03 sliding fully sideways. At
    // standstill the wheel's forward axis stands in for the direction.
    float half = (std::fabs(Dot(fwd, dir)) * 0.7f + 0.3f) * m_width * 0.5f;
    Vec3 o = Cross(dir, n) * half;
    a = centre + o;
    b = centre - o;
    return true;
}

bool WheelSim::GetPatch(Vec3& a, Vec3& b, Vec3& centre, Vec3& normal) const
{
    if (!Footprint(m_patchNormal, m_patchCentre, a, b)) {
        a = b = centre = normal = Vec3::Zero();
        return false;
    }
    // The centre is measured down from the drawn wheel by the loaded radius, while the two edge
    // points lie around the contact patch, so the three need not be in one line.
    centre = PoseFromMat4(WheelMatrix()).p - m_frameUp * m_loadedRadius;
    normal = m_patchNormal;
    return true;
}

bool WheelSim::GetMarkPatch(Vec3& a, Vec3& b, Vec3& point, Vec3& normal) const
{
    // Uses the ray's own hit point and normal, without bump height or sinking, so marks lie on the
    // surface that was hit.
    if (!Footprint(m_markNormal, m_markPoint, a, b)) {
        a = b = point = normal = Vec3::Zero();
        return false;
    }
    point = m_markPoint;
    normal = m_markNormal;
    return true;
}

bool WheelSim::GetUserData(int& userData) const
{
    // The hit's data is handed out only while the wheel touches; a ray that hits ground out of the
    // wheel's reach gives 0 and false.
    if (!m_hasContact) {
        userData = 0;
        return false;
    }
    userData = m_rayResult.userData;
    return true;
}

} // namespace Ruvex
