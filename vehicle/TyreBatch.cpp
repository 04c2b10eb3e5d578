#include "vehicle/TyreBatch.h"

#include "vehicle/VehicleMath.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Ruvex {

bool TyreBatch::Add(TyreModel& tyre, const IMaterial& material, float treadSpeed)
{
    if (m_count == kLanes) return false;
    tyre.SurfaceTerms(material, treadSpeed, m_mu[m_count], m_sf[m_count], m_soft[m_count]);
    m_states[m_count] = &tyre.state;
    ++m_count;
    return true;
}

#if !defined(__SSE2__)

void TyreBatch::Evaluate()
{
    for (int i = 0; i < m_count; ++i) m_states[i]->Solve(m_mu[i], m_sf[i], m_soft[i]);
    m_count = 0;
}

#else

namespace {

// Four lanes of the scalar operations, in the same order, so each lane rounds as the scalar
// code does.
using V = __m128;

inline V Set(float v) { return _mm_set1_ps(v); }
inline V Sel(V mask, V a, V b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
inline V SignMask() { return _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(0x80000000u))); }
inline V Abs(V x) { return _mm_andnot_ps(SignMask(), x); }
inline V CopySign(V magnitude, V sign)
{
    return _mm_or_ps(_mm_andnot_ps(SignMask(), magnitude), _mm_and_ps(SignMask(), sign));
}
inline V IsNan(V x) { return _mm_cmpunord_ps(x, x); }
inline bool Any(V mask) { return _mm_movemask_ps(mask) != 0; }

// VehicleMath::Max and Min.
inline V Max(V a, V b)
{
    V r = Sel(_mm_cmplt_ps(a, b), b, a);
    r = Sel(IsNan(b), a, r);
    return Sel(IsNan(a), b, r);
}
inline V Min(V a, V b)
{
    V r = Sel(_mm_cmplt_ps(b, a), b, a);
    r = Sel(IsNan(b), a, r);
    return Sel(IsNan(a), b, r);
}
// VehicleMath::Clamp: below lo gives lo, above hi gives hi.
inline V Clamp(V v, V lo, V hi)
{
    V r = Sel(_mm_cmpgt_ps(v, hi), hi, v);
    return Sel(_mm_cmplt_ps(v, lo), lo, r);
}

// VehicleMath::Atan.
inline V Atan(V x)
{
    V ax = Abs(x);
    V big = _mm_cmpgt_ps(ax, Set(2.4142137f));
    V mid = _mm_andnot_ps(big, _mm_cmpgt_ps(ax, Set(0.41421357f)));
    V base = Sel(big, Set(1.5707964f), Sel(mid, Set(0.78539819f), _mm_setzero_ps()));
    // One division for all three ranges: x / 1 is x exactly.
    V numerator = Sel(big, Set(-1.0f), Sel(mid, _mm_sub_ps(ax, Set(1.0f)), ax));
    V denominator = Sel(big, ax, Sel(mid, _mm_add_ps(ax, Set(1.0f)), Set(1.0f)));
    V reduced = _mm_div_ps(numerator, denominator);
    V z = _mm_mul_ps(reduced, reduced);
    V p = _mm_sub_ps(_mm_mul_ps(Set(8.05374449538e-2f), z), Set(1.38776856032e-1f));
    p = _mm_add_ps(_mm_mul_ps(p, z), Set(1.99777106478e-1f));
    p = _mm_sub_ps(_mm_mul_ps(p, z), Set(3.33329491539e-1f));
    p = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(p, z), reduced), reduced);
    return CopySign(_mm_add_ps(base, p), x);
}

// VehicleMath::Sin; lanes outside its range go to the library one by one.
inline V Sin(V x)
{
    const float kPiF = 3.14159265f;
    const float kHalfPi = 1.57079633f;
    V inRange = _mm_cmple_ps(Abs(x), Set(kPiF));
    V y = x;
    y = Sel(_mm_cmpgt_ps(y, Set(kHalfPi)), _mm_sub_ps(Set(kPiF), y), y);
    y = Sel(_mm_cmplt_ps(y, Set(-kHalfPi)), _mm_sub_ps(Set(-kPiF), y), y);
    V z = _mm_mul_ps(y, y);
    V p = _mm_add_ps(Set(2.75573192e-6f), _mm_mul_ps(z, Set(-2.50521084e-8f)));
    p = _mm_add_ps(Set(-1.98412698e-4f), _mm_mul_ps(z, p));
    p = _mm_add_ps(Set(8.33333333e-3f), _mm_mul_ps(z, p));
    p = _mm_add_ps(Set(-1.66666667e-1f), _mm_mul_ps(z, p));
    V r = _mm_add_ps(y, _mm_mul_ps(_mm_mul_ps(y, z), p));
    if (_mm_movemask_ps(inRange) != 0xf) {
        alignas(16) float xs[4];
        alignas(16) float rs[4];
        _mm_store_ps(xs, x);
        _mm_store_ps(rs, r);
        for (int i = 0; i < 4; ++i)
            if (!(std::fabs(xs[i]) <= kPiF)) rs[i] = std::sin(xs[i]);
        r = _mm_load_ps(rs);
    }
    return r;
}

struct Lanes {
    V v[4];
};

// Gathers one field of the four states.
#define GATHER(field) _mm_setr_ps(s[0]->field, s[1]->field, s[2]->field, s[3]->field)

inline void Store(V value, float* out) { _mm_storeu_ps(out, value); }

// TyreState::PeakSlipCached with the lanes' cached tangents.
inline V PeakSlip(V B, V E, V Sh, V phi)
{
    V scale = _mm_mul_ps(_mm_sub_ps(Set(1.0f), E), B);
    V inverse = _mm_div_ps(Set(1.0f), scale);
    V shift = _mm_mul_ps(scale, Sh);
    V x1 = _mm_mul_ps(
        _mm_sub_ps(_mm_sub_ps(phi, _mm_mul_ps(E, Atan(_mm_mul_ps(B, _mm_add_ps(Sh, Set(10.0f)))))), shift), inverse);
    V x2 = _mm_mul_ps(
        _mm_sub_ps(_mm_sub_ps(phi, _mm_mul_ps(E, Atan(_mm_mul_ps(B, _mm_add_ps(x1, Sh))))), shift), inverse);
    return Sel(IsNan(x2), Set(0.001f), Clamp(x2, Set(0.001f), Set(20.0f)));
}

} // namespace

void TyreBatch::Evaluate()
{
    if (m_count == 0) return;
    // Spare lanes repeat the first tyre and are not written back.
    TyreState* s[kLanes];
    float muIn[kLanes], sfIn[kLanes], softIn[kLanes];
    for (int i = 0; i < kLanes; ++i) {
        int from = i < m_count ? i : 0;
        s[i] = m_states[from];
        muIn[i] = m_mu[from];
        sfIn[i] = m_sf[from];
        softIn[i] = m_soft[from] ? 1.0f : 0.0f;
    }
    // A stiffness decay needs the exponential: such tyres take the scalar road.
    bool decay = false;
    for (int i = 0; i < m_count; ++i) decay = decay || s[i]->longStiffnessDecay != 0.0f;
    if (decay) {
        for (int i = 0; i < m_count; ++i) m_states[i]->Solve(m_mu[i], m_sf[i], m_soft[i]);
        m_count = 0;
        return;
    }

    const V one = Set(1.0f);
    const V mu = _mm_loadu_ps(muIn);
    const V sf = _mm_loadu_ps(sfIn);
    const V soft = _mm_cmpneq_ps(_mm_loadu_ps(softIn), _mm_setzero_ps());

    // Solve: the combined slip.
    V kappa = GATHER(kappa);
    V alpha = GATHER(alpha);
    const V bsr = GATHER(bestSlipRatio);
    const V bsa = GATHER(bestSlipAngle);
    const V fz = GATHER(fz);
    const V gamma = GATHER(gamma);
    const V kn = _mm_div_ps(kappa, bsr);
    const V an = _mm_div_ps(alpha, bsa);
    const V c = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(kn, kn), _mm_mul_ps(an, an)));
    const V skid = Sel(_mm_cmple_ps(c, Set(0.9f)), _mm_setzero_ps(),
                       Min(_mm_mul_ps(_mm_sub_ps(c, Set(0.9f)), Set(0.7f)), Set(1.5f)));
    const V beyond = _mm_cmpgt_ps(c, one);
    alpha = Sel(beyond, CopySign(_mm_mul_ps(c, bsa), an), alpha);
    kappa = Sel(beyond, CopySign(_mm_mul_ps(c, bsr), kn), kappa);
    const V nsa = an;

    // Tangents of pi / 2C, cached per tyre as the scalar code does.
    float longPhi[kLanes], latPhi[kLanes];
    for (int i = 0; i < kLanes; ++i) {
        TyreState& t = *s[i];
        if (t.longShape != t.m_longPhiC) {
            t.m_longPhiC = t.longShape;
            t.m_longPhi = std::tan(1.5707964f / t.longShape);
        }
        if (t.latShape != t.m_latPhiC) {
            t.m_latPhiC = t.latShape;
            t.m_latPhi = std::tan(1.5707964f / t.latShape);
        }
        longPhi[i] = t.m_longPhi;
        latPhi[i] = t.m_latPhi;
    }

    // Longitudinal force.
    const V nominal15 = _mm_mul_ps(Set(1.5f), GATHER(nominalLoad));
    V fx, bestRatio;
    {
        const V lf = GATHER(longFriction);
        const V lfl = GATHER(longFrictionLoad);
        V ideal = _mm_mul_ps(Set(-2.0f), Clamp(nsa, Set(-1.0f), one));
        V loaded = _mm_add_ps(
            lf, _mm_mul_ps(_mm_mul_ps(lfl, _mm_sub_ps(fz, nominal15)),
                           _mm_add_ps(one, _mm_mul_ps(Set(0.025f), Min(Abs(_mm_sub_ps(gamma, ideal)), Set(10.0f))))));
        V m = Sel(_mm_cmpge_ps(fz, nominal15), loaded, lf);
        m = Max(m, _mm_mul_ps(Set(0.5f), lf));
        m = Sel(soft, lf, m);
        V D = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(m, mu), sf), fz);
        V C = GATHER(longShape);
        V CD = _mm_mul_ps(C, D);
        V stiff = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(GATHER(longStiffnessQuad), fz), fz),
                             _mm_mul_ps(GATHER(longStiffnessLin), fz));
        V B = Sel(_mm_cmpgt_ps(Abs(CD), Set(0.001f)), _mm_div_ps(_mm_mul_ps(stiff, one), CD), Set(100000.0f));
        V E = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(GATHER(longCurvatureQuad), fz), fz),
                                    _mm_mul_ps(GATHER(longCurvatureLoad), fz)),
                         GATHER(longCurvature));
        V k = Clamp(kappa, Set(-100.0f), Set(100.0f));
        V Bk = _mm_mul_ps(B, k);
        V inner = _mm_add_ps(_mm_mul_ps(Bk, _mm_sub_ps(one, E)), _mm_mul_ps(E, Atan(Bk)));
        fx = _mm_mul_ps(D, Sin(_mm_mul_ps(C, Atan(inner))));
        bestRatio = PeakSlip(B, E, _mm_setzero_ps(), _mm_loadu_ps(longPhi));
    }

    // Lateral force.
    V fy, bestAngle;
    {
        const V lf = GATHER(latFriction);
        const V lfl = GATHER(latFrictionLoad);
        V m = Sel(_mm_cmplt_ps(fz, nominal15), lf, _mm_add_ps(lf, _mm_mul_ps(lfl, _mm_sub_ps(fz, nominal15))));
        m = Max(m, _mm_mul_ps(Set(0.5f), lf));
        m = Sel(soft, _mm_sub_ps(lf, _mm_mul_ps(lfl, fz)), m);
        V D = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(m, mu), sf), fz);
        V C = GATHER(latShape);
        V CD = _mm_mul_ps(C, D);
        V lsl = GATHER(latStiffnessLoad);
        V q = _mm_div_ps(fz, lsl);
        V curve = _mm_div_ps(_mm_mul_ps(Set(2.0f), q), _mm_add_ps(one, _mm_mul_ps(q, q)));
        V camberTerm = _mm_sub_ps(one, _mm_mul_ps(GATHER(latStiffnessCamber), Abs(gamma)));
        V stiff = _mm_div_ps(_mm_mul_ps(_mm_mul_ps(GATHER(latStiffnessMax), curve), camberTerm), CD);
        V useStiff = _mm_and_ps(_mm_cmpgt_ps(Abs(CD), Set(0.001f)), _mm_cmpgt_ps(Abs(lsl), Set(0.001f)));
        V B = Sel(useStiff, stiff, Set(100000.0f));

        const V zero = _mm_setzero_ps();
        V g = gamma;
        g = Sel(_mm_and_ps(_mm_cmpgt_ps(gamma, zero), _mm_cmpgt_ps(alpha, zero)), _mm_div_ps(gamma, Set(2.0f)), g);
        g = Sel(_mm_and_ps(_mm_cmplt_ps(g, zero), _mm_cmplt_ps(alpha, zero)), _mm_div_ps(g, Set(2.0f)), g);
        g = Sel(_mm_and_ps(_mm_cmplt_ps(g, Set(-2.0f)), _mm_cmpgt_ps(alpha, zero)), _mm_sub_ps(Set(-4.0f), g), g);
        g = Sel(_mm_and_ps(_mm_cmplt_ps(alpha, zero), _mm_cmpgt_ps(g, Set(2.0f))), _mm_sub_ps(Set(4.0f), g), g);

        V Sh = _mm_mul_ps(GATHER(latCamberShift), gamma);
        V x = _mm_add_ps(alpha, Sh);
        V E = _mm_add_ps(_mm_mul_ps(GATHER(latCurvatureLoad), fz), GATHER(latCurvature));
        V Sv = _mm_mul_ps(_mm_mul_ps(fz, g),
                          _mm_add_ps(_mm_mul_ps(GATHER(latCamberLiftLoad), fz), GATHER(latCamberLift)));
        V Bx = _mm_mul_ps(B, x);
        V inner = _mm_add_ps(_mm_mul_ps(Bx, _mm_sub_ps(one, E)), _mm_mul_ps(E, Atan(Bx)));
        fy = _mm_add_ps(_mm_mul_ps(D, Sin(_mm_mul_ps(C, Atan(inner)))), Sv);
        bestAngle = PeakSlip(B, E, Sh, _mm_loadu_ps(latPhi));
    }

    fx = Sel(beyond, _mm_mul_ps(fx, _mm_div_ps(Abs(kn), c)), fx);
    fy = Sel(beyond, _mm_mul_ps(fy, _mm_div_ps(Abs(an), c)), fy);

    float out[12][kLanes];
    Store(skid, out[0]);
    Store(alpha, out[1]);
    Store(kappa, out[2]);
    Store(an, out[3]);
    Store(kn, out[4]);
    Store(fx, out[5]);
    Store(fy, out[6]);
    Store(bestRatio, out[7]);
    Store(bestAngle, out[8]);
    for (int i = 0; i < m_count; ++i) {
        TyreState& t = *m_states[i];
        t.skidTarget[0] = t.skidTarget[1] = out[0][i];
        t.alpha = out[1][i];
        t.kappa = out[2][i];
        t.normSlipAngle = out[3][i];
        t.normSlipRatio = out[4][i];
        t.fx = out[5][i];
        t.fy = out[6][i];
        t.bestSlipRatio = out[7][i];
        t.bestSlipAngle = out[8][i];
    }
    m_count = 0;
}

#undef GATHER

#endif

} // namespace Ruvex
