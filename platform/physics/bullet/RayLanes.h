#pragma once

#include <emmintrin.h>
#include <xmmintrin.h>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet/MeshRays.h"

namespace Platform::PhysicsInternal {

// Four rays' starts and direction terms side by side, for Bullet's ray-box test on all four
// at once.
struct RayLanes {
    __m128 from[3];
    __m128 to[3];
    __m128 inverse[3];
    __m128 negative[3];  // all bits set where the setup's sign is 1
    __m128 lambdaMax;

    // Lane r from from[r], to[r] and setups[r]; a null one leaves its lane at zero (its
    // answers are not to be read).
    static RayLanes Of(const btVector3* const from[4], const btVector3* const to[4],
                       const RaySetup* const setups[4]) {
        alignas(16) float f[3][4] = {}, t[3][4] = {}, inv[3][4] = {}, lambda[4] = {};
        alignas(16) int neg[3][4] = {};
        for (int r = 0; r < 4; ++r) {
            if (from[r] == nullptr)
                continue;
            for (int k = 0; k < 3; ++k) {
                f[k][r] = (*from[r])[k];
                t[k][r] = (*to[r])[k];
                inv[k][r] = setups[r]->inverse[k];
                neg[k][r] = setups[r]->sign[k] != 0 ? -1 : 0;
            }
            lambda[r] = setups[r]->lambdaMax;
        }
        RayLanes out;
        for (int k = 0; k < 3; ++k) {
            out.from[k] = _mm_load_ps(f[k]);
            out.to[k] = _mm_load_ps(t[k]);
            out.inverse[k] = _mm_load_ps(inv[k]);
            out.negative[k] = _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(neg[k])));
        }
        out.lambdaMax = _mm_load_ps(lambda);
        return out;
    }
};

// btRayAabb2(from, inverse, sign, bounds, tmin, 0, lambdaMax) for each lane, a bit per lane
// that passes. Each lane does the test's operations; its early outs become masks, and its
// "if (a > b) b = a" steps are max and min, which pick as it does (the second operand when
// neither is larger).
inline int RayBoxes(const RayLanes& rays, const btVector3 bounds[2]) {
    __m128 near[3], far[3];
    for (int k = 0; k < 3; ++k) {
        const __m128 lo = _mm_set1_ps(bounds[0][k]), hi = _mm_set1_ps(bounds[1][k]);
        const __m128 neg = rays.negative[k];
        const __m128 nearBound = _mm_or_ps(_mm_and_ps(neg, hi), _mm_andnot_ps(neg, lo));  // bounds[sign]
        const __m128 farBound = _mm_or_ps(_mm_and_ps(neg, lo), _mm_andnot_ps(neg, hi));   // bounds[1 - sign]
        near[k] = _mm_mul_ps(_mm_sub_ps(nearBound, rays.from[k]), rays.inverse[k]);
        far[k] = _mm_mul_ps(_mm_sub_ps(farBound, rays.from[k]), rays.inverse[k]);
    }
    __m128 tmin = near[0], tmax = far[0];
    __m128 fail = _mm_or_ps(_mm_cmpgt_ps(tmin, far[1]), _mm_cmpgt_ps(near[1], tmax));
    tmin = _mm_max_ps(near[1], tmin);
    tmax = _mm_min_ps(far[1], tmax);
    fail = _mm_or_ps(fail, _mm_or_ps(_mm_cmpgt_ps(tmin, far[2]), _mm_cmpgt_ps(near[2], tmax)));
    tmin = _mm_max_ps(near[2], tmin);
    tmax = _mm_min_ps(far[2], tmax);
    const __m128 pass = _mm_and_ps(_mm_cmplt_ps(tmin, rays.lambdaMax), _mm_cmpgt_ps(tmax, _mm_setzero_ps()));
    return _mm_movemask_ps(_mm_andnot_ps(fail, pass));
}

} // namespace Platform::PhysicsInternal
