#pragma once

// The lane helpers eight lanes wide (AVX2), for two cars' wheels at once. Only a source file
// built for AVX2 includes this, inside its target pragma.

#include "vehicle/LaneStore.h"

#include <immintrin.h>

#include <cmath>

#define RUVEX_LANES8 1

namespace Ruvex::Lanes8 {

using V = __m256;
inline constexpr int kLanes = 8;

inline V Set(float v) { return _mm256_set1_ps(v); }
inline V Zero() { return _mm256_setzero_ps(); }
// Unaligned forms: as fast on aligned data, and safe where an owner is placed less aligned.
inline V Load(const float* p) { return _mm256_loadu_ps(p); }
inline V LoadUnaligned(const float* p) { return _mm256_loadu_ps(p); }
inline void Store(float* p, V v) { _mm256_storeu_ps(p, v); }
inline V Add(V a, V b) { return _mm256_add_ps(a, b); }
inline V Sub(V a, V b) { return _mm256_sub_ps(a, b); }
inline V Mul(V a, V b) { return _mm256_mul_ps(a, b); }
inline V Div(V a, V b) { return _mm256_div_ps(a, b); }
inline V Sqrt(V a) { return _mm256_sqrt_ps(a); }
// The predicates of the four-lane compares (ordered, false for a NaN; not-equal true for one).
inline V Gt(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GT_OS); }
inline V Ge(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GE_OS); }
inline V Lt(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LT_OS); }
inline V Le(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LE_OS); }
inline V NotEqual(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_NEQ_UQ); }
inline V Unordered(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_UNORD_Q); }
inline V And(V a, V b) { return _mm256_and_ps(a, b); }
inline V AndNot(V a, V b) { return _mm256_andnot_ps(a, b); }  // (not a) and b
inline V Or(V a, V b) { return _mm256_or_ps(a, b); }
inline V Xor(V a, V b) { return _mm256_xor_ps(a, b); }
// As in Lanes.h: a where a > b (a < b), else b.
inline V PickGreater(V a, V b) { return _mm256_max_ps(a, b); }
inline V PickLess(V a, V b) { return _mm256_min_ps(a, b); }
// a where mask (all bits of a lane set), else b; as one blend, for the reason in Lanes.h.
#if defined(__GNUC__) && !defined(__clang__)
inline V Sel(V mask, V a, V b)
{
    V r;
    __asm__("vblendvps %3, %2, %1, %0" : "=x"(r) : "x"(b), "xm"(a), "x"(mask));
    return r;
}
#else
inline V Sel(V mask, V a, V b) { return _mm256_blendv_ps(b, a, mask); }
#endif
inline int Bits(V mask) { return _mm256_movemask_ps(mask); }
// As in Lanes.h: values put together in registers.
template <class F>
inline V Gather(F f)
{
    return _mm256_setr_ps(f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7));
}
template <class F>
inline V PerCar(F f)
{
    return _mm256_setr_m128(_mm_set1_ps(f(0)), _mm_set1_ps(f(1)));
}

#include "vehicle/LanesCommon.inl"

} // namespace Ruvex::Lanes8
