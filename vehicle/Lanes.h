#pragma once

// Four-lane single-precision helpers for the kit's batched steps. Each helper does, lane by
// lane, the very operations of its scalar counterpart in VehicleMath (or of the library), in
// the same order, so every lane rounds as the scalar code does.
//
// A source file may build them a second time for another instruction set: it defines
// RUVEX_LANES_NAMESPACE (and RUVEX_LANES_BLEND for SSE4.1 blends, RUVEX_LANES_VEX as well where
// the three-operand AVX encoding is on) before the first include, inside its target pragma, so
// the two builds never share a symbol.

#if defined(__SSE2__)
#define RUVEX_LANES 1

#include "vehicle/LaneStore.h"

#include <emmintrin.h>
#if defined(RUVEX_LANES_BLEND)
#include <smmintrin.h>
#endif

#include <cmath>

#if !defined(RUVEX_LANES_NAMESPACE)
#define RUVEX_LANES_NAMESPACE Lanes
#endif

namespace Ruvex::RUVEX_LANES_NAMESPACE {

using V = __m128;
inline constexpr int kLanes = 4;

inline V Set(float v) { return _mm_set1_ps(v); }
inline V Zero() { return _mm_setzero_ps(); }
inline V Load(const float* p) { return _mm_load_ps(p); }
inline V LoadUnaligned(const float* p) { return _mm_loadu_ps(p); }
inline void Store(float* p, V v) { _mm_store_ps(p, v); }
inline V Add(V a, V b) { return _mm_add_ps(a, b); }
inline V Sub(V a, V b) { return _mm_sub_ps(a, b); }
inline V Mul(V a, V b) { return _mm_mul_ps(a, b); }
inline V Div(V a, V b) { return _mm_div_ps(a, b); }
inline V Sqrt(V a) { return _mm_sqrt_ps(a); }
inline V Gt(V a, V b) { return _mm_cmpgt_ps(a, b); }
inline V Ge(V a, V b) { return _mm_cmpge_ps(a, b); }
inline V Lt(V a, V b) { return _mm_cmplt_ps(a, b); }
inline V Le(V a, V b) { return _mm_cmple_ps(a, b); }
inline V NotEqual(V a, V b) { return _mm_cmpneq_ps(a, b); }
inline V Unordered(V a, V b) { return _mm_cmpunord_ps(a, b); }
inline V And(V a, V b) { return _mm_and_ps(a, b); }
inline V AndNot(V a, V b) { return _mm_andnot_ps(a, b); }  // (not a) and b
inline V Or(V a, V b) { return _mm_or_ps(a, b); }
inline V Xor(V a, V b) { return _mm_xor_ps(a, b); }
// The instructions' own max and min: a where a > b (a < b), else b, also where either is NaN.
inline V PickGreater(V a, V b) { return _mm_max_ps(a, b); }
inline V PickLess(V a, V b) { return _mm_min_ps(a, b); }
// a where mask (all bits of a lane set), else b.
#if defined(RUVEX_LANES_BLEND) && defined(RUVEX_LANES_VEX) && defined(__GNUC__) && !defined(__clang__)
// One blend as written: g++ would merge chains of blends into integer mask logic that takes
// more steps than it saves, on the tyre's longest chain.
inline V Sel(V mask, V a, V b)
{
    V r;
    __asm__("vblendvps %3, %2, %1, %0" : "=x"(r) : "x"(b), "xm"(a), "x"(mask));
    return r;
}
#elif defined(RUVEX_LANES_BLEND)
inline V Sel(V mask, V a, V b) { return _mm_blendv_ps(b, a, mask); }
#else
inline V Sel(V mask, V a, V b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
#endif
inline int Bits(V mask) { return _mm_movemask_ps(mask); }
// One value per lane, f(i) for lane i, put together in registers: no narrow stores followed by
// a wide load, which the processor cannot forward and which would stall the reader.
template <class F>
inline V Gather(F f)
{
    return _mm_setr_ps(f(0), f(1), f(2), f(3));
}
// Car c's value f(c) in each of its four lanes.
template <class F>
inline V PerCar(F f)
{
    return _mm_set1_ps(f(0));
}

#include "vehicle/LanesCommon.inl"

} // namespace Ruvex::RUVEX_LANES_NAMESPACE

#endif
