// TyreState::Solve for a lane's worth of tyres (no stiffness decay), lane by lane with the
// scalar operations in their order. Included inside the namespace of a lane width, after its
// helpers (Lanes.h or Lanes8.h).

// The fixed coefficients of the lanes' tyres.
struct TyreCoefficients {
    V nominal15;  // 1.5 x nominal load
    V longFrictionLoad, longStiffnessQuad, longStiffnessLin, longCurvatureQuad, longCurvatureLoad, longCurvature;
    V latFriction, latFrictionLoad, latShape, latStiffnessLoad, latStiffnessCamber, latStiffnessMax;
    V latCamberShift, latCurvatureLoad, latCurvature, latCamberLiftLoad, latCamberLift;
};

// The same read from a group's lanes where the solve uses them: no copies of them live
// through it. Coef gives either's value.
template <int N>
struct TyreCoefficientLanes {
    const LaneOf<N>& nominal15;
    const LaneOf<N>&longFrictionLoad, &longStiffnessQuad, &longStiffnessLin, &longCurvatureQuad, &longCurvatureLoad,
        &longCurvature;
    const LaneOf<N>&latFriction, &latFrictionLoad, &latShape, &latStiffnessLoad, &latStiffnessCamber, &latStiffnessMax;
    const LaneOf<N>&latCamberShift, &latCurvatureLoad, &latCurvature, &latCamberLiftLoad, &latCamberLift;
};
inline V Coef(V v) { return v; }
inline V Coef(const LaneOf<kLanes>& l) { return Load(l.v); }

struct TyreInput {
    V kappa, alpha, bestSlipRatio, bestSlipAngle, fz, gamma;
    V longShape, longFriction;
    V mu, sf, soft;        // soft: a mask
    // tan(pi / 2C) of each curve's shape, four floats each: read where the curves join, so
    // they are not kept through the solve.
    const float* longPhi;
    const float* latPhi;
};

struct TyreResult {
    V skid, alpha, kappa, normSlipAngle, normSlipRatio, fx, fy, bestSlipRatio, bestSlipAngle;
    V beyond;  // mask: the combined slip is past the circle
};

// TyreState::PeakSlipCached with the lanes' tangents.
RUVEX_LANES_INLINE V PeakSlip(V B, V E, V Sh, V phi)
{
    V scale = Mul(Sub(Set(1.0f), E), B);
    V inverse = Div(Set(1.0f), scale);
    V shift = Mul(scale, Sh);
    V x1 = Mul(
        Sub(Sub(phi, Mul(E, Atan(Mul(B, Add(Sh, Set(10.0f)))))), shift), inverse);
    V x2 = Mul(
        Sub(Sub(phi, Mul(E, Atan(Mul(B, Add(x1, Sh))))), shift), inverse);
    // A NaN gives 0.001 as well: x > 0.001 ? x : 0.001 is false for it.
    return PickLess(PickGreater(x2, Set(0.001f)), Set(20.0f));
}

// The shape of a curve, D sin(C atan(Bx (1 - E) + E atan(Bx))), for arg = Bx.
RUVEX_LANES_INLINE V Curve(V D, V C, V E, V arg)
{
    V inner = Add(Mul(arg, Sub(Set(1.0f), E)), Mul(E, Atan(arg)));
    return Mul(D, Sin(Mul(C, Atan(inner))));
}

// The factors of one curve for the lanes' tyres (phi as in TyreInput).
struct CurveTerms {
    V D, C, B, E, arg, Sh;
    const float* phi;
};

struct CurveResults {
    V fLong, fLat, peakLong, peakLat;
};

// Both curves' shapes and peak slips.
RUVEX_LANES_INLINE CurveResults Curves(const CurveTerms& lon, const CurveTerms& lat)
{
#if defined(RUVEX_TYRES_WIDE)
    // Four lanes with AVX2 at hand: the two curves side by side in eight lanes, the very
    // operations of each, in half the instructions (the chain of the sub-step runs through them).
    const Wide::V B = Join(lon.B, lat.B);
    const Wide::V E = Join(lon.E, lat.E);
    // The peak slips first: B is done with before the shapes' atans.
    const Wide::V peak = Wide::PeakSlip(B, E, Join(lon.Sh, lat.Sh), Join(LoadUnaligned(lon.phi), LoadUnaligned(lat.phi)));
    const Wide::V f = Wide::Curve(Join(lon.D, lat.D), Join(lon.C, lat.C), E, Join(lon.arg, lat.arg));
    return {LowHalf(f), HighHalf(f), LowHalf(peak), HighHalf(peak)};
#else
    return {Curve(lon.D, lon.C, lon.E, lon.arg), Curve(lat.D, lat.C, lat.E, lat.arg),
            PeakSlip(lon.B, lon.E, lon.Sh, LoadUnaligned(lon.phi)), PeakSlip(lat.B, lat.E, lat.Sh, LoadUnaligned(lat.phi))};
#endif
}

template <class Coefficients>
RUVEX_LANES_INLINE TyreResult SolveTyres(const Coefficients& t, const TyreInput& in)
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
    const V kn = Div(kappa, bsr);
    const V an = Div(alpha, bsa);
    const V squares = Add(Mul(kn, kn), Mul(an, an));
    // c > 1 exactly where the squares pass the float after 1 (whose root rounds down to 1), so
    // it is known before the root; within the circle nothing below waits for the root.
    const V beyond = Gt(squares, Set(1.0f + 0x1p-23f));
    const bool anyBeyond = Any(beyond);
    if (anyBeyond) {
        const V c = Sqrt(squares);
        alpha = Sel(beyond, CopySign(Mul(c, bsa), an), alpha);
        kappa = Sel(beyond, CopySign(Mul(c, bsr), kn), kappa);
    }
    const V nsa = an;

    // Longitudinal curve.
    CurveTerms lon;
    {
        const V lf = in.longFriction;
        const V lfl = Coef(t.longFrictionLoad);
        V ideal = Mul(Set(-2.0f), Clamp(nsa, -1.0f, 1.0f));
        V loaded = Add(
            lf, Mul(Mul(lfl, Sub(fz, Coef(t.nominal15))),
                           Add(one, Mul(Set(0.025f), Min(Abs(Sub(gamma, ideal)), 10.0f)))));
        V m = Sel(Ge(fz, Coef(t.nominal15)), loaded, lf);
        m = Max(m, Mul(Set(0.5f), lf));
        m = Sel(soft, lf, m);
        V D = Mul(Mul(Mul(m, mu), sf), fz);
        V C = in.longShape;
        V CD = Mul(C, D);
        V stiff = Add(Mul(Mul(Coef(t.longStiffnessQuad), fz), fz), Mul(Coef(t.longStiffnessLin), fz));
        V B = Sel(Gt(Abs(CD), Set(0.001f)), Div(Mul(stiff, one), CD), Set(100000.0f));
        V E = Add(Add(Mul(Mul(Coef(t.longCurvatureQuad), fz), fz), Mul(Coef(t.longCurvatureLoad), fz)),
                         Coef(t.longCurvature));
        V k = Clamp(kappa, -100.0f, 100.0f);
        lon = {D, C, B, E, Mul(B, k), Zero(), in.longPhi};
    }

    // Lateral curve.
    CurveTerms lat;
    V Sv;
    {
        const V lf = Coef(t.latFriction);
        const V lfl = Coef(t.latFrictionLoad);
        V m = Sel(Lt(fz, Coef(t.nominal15)), lf, Add(lf, Mul(lfl, Sub(fz, Coef(t.nominal15)))));
        m = Max(m, Mul(Set(0.5f), lf));
        m = Sel(soft, Sub(lf, Mul(lfl, fz)), m);
        V D = Mul(Mul(Mul(m, mu), sf), fz);
        V C = Coef(t.latShape);
        V CD = Mul(C, D);
        V lsl = Coef(t.latStiffnessLoad);
        V q = Div(fz, lsl);
        V curve = Div(Mul(Set(2.0f), q), Add(one, Mul(q, q)));
        V camberTerm = Sub(one, Mul(Coef(t.latStiffnessCamber), Abs(gamma)));
        V stiff = Div(Mul(Mul(Coef(t.latStiffnessMax), curve), camberTerm), CD);
        V useStiff = And(Gt(Abs(CD), Set(0.001f)), Gt(Abs(lsl), Set(0.001f)));
        V B = Sel(useStiff, stiff, Set(100000.0f));

        const V zero = Zero();
        V g = gamma;
        g = Sel(And(Gt(gamma, zero), Gt(alpha, zero)), Mul(gamma, Set(0.5f)), g);  // x * 0.5 is x / 2 exactly
        g = Sel(And(Lt(g, zero), Lt(alpha, zero)), Mul(g, Set(0.5f)), g);
        g = Sel(And(Lt(g, Set(-2.0f)), Gt(alpha, zero)), Sub(Set(-4.0f), g), g);
        g = Sel(And(Lt(alpha, zero), Gt(g, Set(2.0f))), Sub(Set(4.0f), g), g);

        V Sh = Mul(Coef(t.latCamberShift), gamma);
        V x = Add(alpha, Sh);
        V E = Add(Mul(Coef(t.latCurvatureLoad), fz), Coef(t.latCurvature));
        Sv = Mul(Mul(fz, g), Add(Mul(Coef(t.latCamberLiftLoad), fz), Coef(t.latCamberLift)));
        lat = {D, C, B, E, Mul(B, x), Sh, in.latPhi};
    }

    const CurveResults r = Curves(lon, lat);
    V fx = r.fLong;
    V fy = Add(r.fLat, Sv);
    const V bestRatio = r.peakLong;
    const V bestAngle = r.peakLat;

    // The combined slip's root after the curves: only the skid and the forces past the circle
    // take it, and waiting on it there would hold up the curves' start.
    const V c = Sqrt(squares);
    const V skid = Sel(Le(c, Set(0.9f)), Zero(),
                       Min(Mul(Sub(c, Set(0.9f)), Set(0.7f)), 1.5f));
    if (anyBeyond) {
        fx = Sel(beyond, Mul(fx, Div(Abs(kn), c)), fx);
        fy = Sel(beyond, Mul(fy, Div(Abs(an), c)), fy);
    }
    return {skid, alpha, kappa, an, kn, fx, fy, bestRatio, bestAngle, beyond};
}
