#pragma once

// TyreState::Solve for four tyres at once (no stiffness decay), lane by lane with the scalar
// operations in their order. Shared by TyreBatch and the four-lane wheel step.

#include "vehicle/Lanes.h"

#if defined(RUVEX_LANES)

namespace Ruvex::RUVEX_LANES_NAMESPACE {

// The fixed coefficients of four tyres.
struct TyreCoefficients {
    V nominal15;  // 1.5 x nominal load
    V longFrictionLoad, longStiffnessQuad, longStiffnessLin, longCurvatureQuad, longCurvatureLoad, longCurvature;
    V latFriction, latFrictionLoad, latShape, latStiffnessLoad, latStiffnessCamber, latStiffnessMax;
    V latCamberShift, latCurvatureLoad, latCurvature, latCamberLiftLoad, latCamberLift;
};

struct TyreInput {
    V kappa, alpha, bestSlipRatio, bestSlipAngle, fz, gamma;
    V longShape, longFriction;
    V mu, sf, soft;        // soft: a mask
    V longPhi, latPhi;     // tan(pi / 2C) of each curve's shape
};

struct TyreResult {
    V skid, alpha, kappa, normSlipAngle, normSlipRatio, fx, fy, bestSlipRatio, bestSlipAngle;
};

// TyreState::PeakSlipCached with the lanes' tangents.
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

inline TyreResult SolveTyres(const TyreCoefficients& t, const TyreInput& in)
{
    const V one = Set(1.0f);
    const V mu = in.mu;
    const V sf = in.sf;
    const V soft = in.soft;
    const V fz = in.fz;
    const V gamma = in.gamma;
    const V bsr = in.bestSlipRatio;
    const V bsa = in.bestSlipAngle;
    V kappa = in.kappa;
    V alpha = in.alpha;

    // Solve: the combined slip.
    const V kn = _mm_div_ps(kappa, bsr);
    const V an = _mm_div_ps(alpha, bsa);
    const V c = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(kn, kn), _mm_mul_ps(an, an)));
    const V skid = Sel(_mm_cmple_ps(c, Set(0.9f)), _mm_setzero_ps(),
                       Min(_mm_mul_ps(_mm_sub_ps(c, Set(0.9f)), Set(0.7f)), Set(1.5f)));
    const V beyond = _mm_cmpgt_ps(c, one);
    alpha = Sel(beyond, CopySign(_mm_mul_ps(c, bsa), an), alpha);
    kappa = Sel(beyond, CopySign(_mm_mul_ps(c, bsr), kn), kappa);
    const V nsa = an;

    // Longitudinal force.
    const V nominal15 = t.nominal15;
    V fx, bestRatio;
    {
        const V lf = in.longFriction;
        const V lfl = t.longFrictionLoad;
        V ideal = _mm_mul_ps(Set(-2.0f), Clamp(nsa, Set(-1.0f), one));
        V loaded = _mm_add_ps(
            lf, _mm_mul_ps(_mm_mul_ps(lfl, _mm_sub_ps(fz, nominal15)),
                           _mm_add_ps(one, _mm_mul_ps(Set(0.025f), Min(Abs(_mm_sub_ps(gamma, ideal)), Set(10.0f))))));
        V m = Sel(_mm_cmpge_ps(fz, nominal15), loaded, lf);
        m = Max(m, _mm_mul_ps(Set(0.5f), lf));
        m = Sel(soft, lf, m);
        V D = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(m, mu), sf), fz);
        V C = in.longShape;
        V CD = _mm_mul_ps(C, D);
        V stiff = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(t.longStiffnessQuad, fz), fz), _mm_mul_ps(t.longStiffnessLin, fz));
        V B = Sel(_mm_cmpgt_ps(Abs(CD), Set(0.001f)), _mm_div_ps(_mm_mul_ps(stiff, one), CD), Set(100000.0f));
        V E = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(t.longCurvatureQuad, fz), fz), _mm_mul_ps(t.longCurvatureLoad, fz)),
                         t.longCurvature);
        V k = Clamp(kappa, Set(-100.0f), Set(100.0f));
        V Bk = _mm_mul_ps(B, k);
        V inner = _mm_add_ps(_mm_mul_ps(Bk, _mm_sub_ps(one, E)), _mm_mul_ps(E, Atan(Bk)));
        fx = _mm_mul_ps(D, Sin(_mm_mul_ps(C, Atan(inner))));
        bestRatio = PeakSlip(B, E, _mm_setzero_ps(), in.longPhi);
    }

    // Lateral force.
    V fy, bestAngle;
    {
        const V lf = t.latFriction;
        const V lfl = t.latFrictionLoad;
        V m = Sel(_mm_cmplt_ps(fz, nominal15), lf, _mm_add_ps(lf, _mm_mul_ps(lfl, _mm_sub_ps(fz, nominal15))));
        m = Max(m, _mm_mul_ps(Set(0.5f), lf));
        m = Sel(soft, _mm_sub_ps(lf, _mm_mul_ps(lfl, fz)), m);
        V D = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(m, mu), sf), fz);
        V C = t.latShape;
        V CD = _mm_mul_ps(C, D);
        V lsl = t.latStiffnessLoad;
        V q = _mm_div_ps(fz, lsl);
        V curve = _mm_div_ps(_mm_mul_ps(Set(2.0f), q), _mm_add_ps(one, _mm_mul_ps(q, q)));
        V camberTerm = _mm_sub_ps(one, _mm_mul_ps(t.latStiffnessCamber, Abs(gamma)));
        V stiff = _mm_div_ps(_mm_mul_ps(_mm_mul_ps(t.latStiffnessMax, curve), camberTerm), CD);
        V useStiff = _mm_and_ps(_mm_cmpgt_ps(Abs(CD), Set(0.001f)), _mm_cmpgt_ps(Abs(lsl), Set(0.001f)));
        V B = Sel(useStiff, stiff, Set(100000.0f));

        const V zero = _mm_setzero_ps();
        V g = gamma;
        g = Sel(_mm_and_ps(_mm_cmpgt_ps(gamma, zero), _mm_cmpgt_ps(alpha, zero)), _mm_div_ps(gamma, Set(2.0f)), g);
        g = Sel(_mm_and_ps(_mm_cmplt_ps(g, zero), _mm_cmplt_ps(alpha, zero)), _mm_div_ps(g, Set(2.0f)), g);
        g = Sel(_mm_and_ps(_mm_cmplt_ps(g, Set(-2.0f)), _mm_cmpgt_ps(alpha, zero)), _mm_sub_ps(Set(-4.0f), g), g);
        g = Sel(_mm_and_ps(_mm_cmplt_ps(alpha, zero), _mm_cmpgt_ps(g, Set(2.0f))), _mm_sub_ps(Set(4.0f), g), g);

        V Sh = _mm_mul_ps(t.latCamberShift, gamma);
        V x = _mm_add_ps(alpha, Sh);
        V E = _mm_add_ps(_mm_mul_ps(t.latCurvatureLoad, fz), t.latCurvature);
        V Sv = _mm_mul_ps(_mm_mul_ps(fz, g), _mm_add_ps(_mm_mul_ps(t.latCamberLiftLoad, fz), t.latCamberLift));
        V Bx = _mm_mul_ps(B, x);
        V inner = _mm_add_ps(_mm_mul_ps(Bx, _mm_sub_ps(one, E)), _mm_mul_ps(E, Atan(Bx)));
        fy = _mm_add_ps(_mm_mul_ps(D, Sin(_mm_mul_ps(C, Atan(inner)))), Sv);
        bestAngle = PeakSlip(B, E, Sh, in.latPhi);
    }

    fx = Sel(beyond, _mm_mul_ps(fx, _mm_div_ps(Abs(kn), c)), fx);
    fy = Sel(beyond, _mm_mul_ps(fy, _mm_div_ps(Abs(an), c)), fy);
    return {skid, alpha, kappa, an, kn, fx, fy, bestRatio, bestAngle};
}

} // namespace Ruvex::RUVEX_LANES_NAMESPACE

#endif
