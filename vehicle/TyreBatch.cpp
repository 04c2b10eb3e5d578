/*
 * Collects up to four tyres with their surface terms, solves them together and writes the results
 * back into their states. Add keeps a pointer to each state, so the tyre must stay alive and in
 * place until Evaluate, which reads slips, load and coefficients only then. Without RUVEX_LANES
 * the states are solved one by one; with it, four lanes go through SolveTyres. Evaluate leaves the
 * batch empty on either path.
 */
#include "vehicle/TyreBatch.h"

#include "vehicle/TyreLanes.h"
#include "vehicle/VehicleMath.h"

#include <cmath>

namespace Ruvex {

bool TyreBatch::Add(TyreModel& tyre, const IMaterial& material, float treadSpeed)
{
    // A fifth tyre is refused and nothing of it is stored, so it needs another Add after Evaluate.
    if (m_count == kLanes) return false;
    // Grip, speed factor and softness are fixed here; a later change of frictionMultiplier does
    // not reach this batch.
    tyre.SurfaceTerms(material, treadSpeed, m_mu[m_count], m_sf[m_count], m_soft[m_count]);
    m_states[m_count] = &tyre.state;
    ++m_count;
    return true;
}

#if !defined(RUVEX_LANES)

void TyreBatch::Evaluate()
{
    for (int i = 0; i < m_count; ++i) m_states[i]->Solve(m_mu[i], m_sf[i], m_soft[i]);
    m_count = 0;
}

#else

using namespace Lanes;

// Gathers one field of the four states.
#define GATHER(field) _mm_setr_ps(s[0]->field, s[1]->field, s[2]->field, s[3]->field)

void TyreBatch::Evaluate()
{
    // With no tyre added there is no first state for the spare lanes to repeat.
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
    // One tyre with a decay sends the whole batch to Solve.
    for (int i = 0; i < m_count; ++i) decay = decay || s[i]->longStiffnessDecay != 0.0f;
    if (decay) {
        for (int i = 0; i < m_count; ++i) m_states[i]->Solve(m_mu[i], m_sf[i], m_soft[i]);
        m_count = 0;
        return;
    }

    // Tangents of pi / 2C, cached per tyre as the scalar code does.
    float longPhi[kLanes], latPhi[kLanes];
    for (int i = 0; i < kLanes; ++i) {
        TyreState& t = *s[i];
        // The cached shape starts at -1, so the first use computes the tangent. Spare lanes find
        // the first tyre's values already filled in by lane 0.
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

    TyreCoefficients c;
    c.nominal15 = _mm_mul_ps(Set(1.5f), GATHER(nominalLoad));
    c.longFrictionLoad = GATHER(longFrictionLoad);
    c.longStiffnessQuad = GATHER(longStiffnessQuad);
    c.longStiffnessLin = GATHER(longStiffnessLin);
    c.longCurvatureQuad = GATHER(longCurvatureQuad);
    c.longCurvatureLoad = GATHER(longCurvatureLoad);
    c.longCurvature = GATHER(longCurvature);
    c.latFriction = GATHER(latFriction);
    c.latFrictionLoad = GATHER(latFrictionLoad);
    c.latShape = GATHER(latShape);
    c.latStiffnessLoad = GATHER(latStiffnessLoad);
    c.latStiffnessCamber = GATHER(latStiffnessCamber);
    c.latStiffnessMax = GATHER(latStiffnessMax);
    c.latCamberShift = GATHER(latCamberShift);
    c.latCurvatureLoad = GATHER(latCurvatureLoad);
    c.latCurvature = GATHER(latCurvature);
    c.latCamberLiftLoad = GATHER(latCamberLiftLoad);
    c.latCamberLift = GATHER(latCamberLift);

    TyreInput in;
    in.kappa = GATHER(kappa);
    in.alpha = GATHER(alpha);
    // These are the peaks left by the previous evaluation; the new ones come back in r and are
    // stored for the next.
    in.bestSlipRatio = GATHER(bestSlipRatio);
    in.bestSlipAngle = GATHER(bestSlipAngle);
    in.fz = GATHER(fz);
    in.gamma = GATHER(gamma);
    in.longShape = GATHER(longShape);
    in.longFriction = GATHER(longFriction);
    // _mm_loadu_ps puts muIn[0] in the lowest lane, as _mm_setr_ps does with s[0], so the lanes
    // line up.
    in.mu = _mm_loadu_ps(muIn);
    in.sf = _mm_loadu_ps(sfIn);
    // The comparison turns 1 into an all-ones lane mask and 0 into zeros.
    in.soft = _mm_cmpneq_ps(_mm_loadu_ps(softIn), _mm_setzero_ps());
    in.longPhi = longPhi;
    in.latPhi = latPhi;
    TyreResult r = SolveTyres(c, in);

    // _mm_store_ps needs addresses aligned to 16 bytes; each row is four floats, so all nine rows
    // are aligned.
    alignas(16) float out[9][kLanes];
    _mm_store_ps(out[0], r.skid);
    _mm_store_ps(out[1], r.alpha);
    _mm_store_ps(out[2], r.kappa);
    _mm_store_ps(out[3], r.normSlipAngle);
    _mm_store_ps(out[4], r.normSlipRatio);
    _mm_store_ps(out[5], r.fx);
    _mm_store_ps(out[6], r.fy);
    _mm_store_ps(out[7], r.bestSlipRatio);
    _mm_store_ps(out[8], r.bestSlipAngle);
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
