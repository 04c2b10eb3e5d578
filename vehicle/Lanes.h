#pragma once

// Four-lane single-precision helpers for the kit's batched steps. Each helper does, lane by
// lane, the very operations of its scalar counterpart in VehicleMath (or of the library), in
// the same order, so every lane rounds as the scalar code does.
//
// A source file may build them a second time for another instruction set: it defines
// RUVEX_LANES_NAMESPACE (and RUVEX_LANES_BLEND for SSE4.1 blends) before the first include,
// inside its target pragma, so the two builds never share a symbol.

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

inline V Set(float v) { return _mm_set1_ps(v); }
inline V Zero() { return _mm_setzero_ps(); }
inline V Load(const float* p) { return _mm_load_ps(p); }
inline void Store(float* p, V v) { _mm_store_ps(p, v); }
inline V Add(V a, V b) { return _mm_add_ps(a, b); }
inline V Sub(V a, V b) { return _mm_sub_ps(a, b); }
inline V Mul(V a, V b) { return _mm_mul_ps(a, b); }
inline V Div(V a, V b) { return _mm_div_ps(a, b); }
inline V Sqrt(V a) { return _mm_sqrt_ps(a); }
inline V Neg(V a) { return _mm_xor_ps(a, _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(0x80000000u)))); }
inline V Gt(V a, V b) { return _mm_cmpgt_ps(a, b); }
inline V Ge(V a, V b) { return _mm_cmpge_ps(a, b); }
inline V Lt(V a, V b) { return _mm_cmplt_ps(a, b); }
inline V Le(V a, V b) { return _mm_cmple_ps(a, b); }
inline V And(V a, V b) { return _mm_and_ps(a, b); }
inline V AndNot(V a, V b) { return _mm_andnot_ps(a, b); }  // (not a) and b
inline V Or(V a, V b) { return _mm_or_ps(a, b); }
// a where mask (all bits of a lane set), else b.
#if defined(RUVEX_LANES_BLEND)
inline V Sel(V mask, V a, V b) { return _mm_blendv_ps(b, a, mask); }
#else
inline V Sel(V mask, V a, V b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
#endif
inline V SignMask() { return _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(0x80000000u))); }
inline V Abs(V x) { return _mm_andnot_ps(SignMask(), x); }
inline V CopySign(V magnitude, V sign)
{
    return _mm_or_ps(_mm_andnot_ps(SignMask(), magnitude), _mm_and_ps(SignMask(), sign));
}
inline V IsNan(V x) { return _mm_cmpunord_ps(x, x); }
inline bool Any(V mask) { return _mm_movemask_ps(mask) != 0; }
inline int Bits(V mask) { return _mm_movemask_ps(mask); }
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
// VehicleMath::FMax and FMin (the library's fmax and fmin) for quiet NaNs: a NaN gives way to
// the other value, two NaNs give their sum.
inline V FMax(V x, V y)
{
    V r = Sel(_mm_cmpgt_ps(x, y), x, y);
    r = Sel(IsNan(y), x, r);
    return Sel(IsNan(x), Sel(IsNan(y), _mm_add_ps(x, y), y), r);
}
inline V FMin(V x, V y)
{
    V r = Sel(_mm_cmplt_ps(x, y), x, y);
    r = Sel(IsNan(y), x, r);
    return Sel(IsNan(x), Sel(IsNan(y), _mm_add_ps(x, y), y), r);
}
// VehicleMath::Clamp: below lo gives lo, above hi gives hi.
inline V Clamp(V v, V lo, V hi)
{
    V r = Sel(_mm_cmpgt_ps(v, hi), hi, v);
    return Sel(_mm_cmplt_ps(v, lo), lo, r);
}
// VehicleMath::SignOrZero.
inline V SignOrZero(V v)
{
    return Sel(_mm_cmpgt_ps(v, Zero()), Set(1.0f), Sel(_mm_cmplt_ps(v, Zero()), Set(-1.0f), Zero()));
}
// Platform::MoveTowards.
inline V MoveTowards(V current, V target, V maxDelta)
{
    V d = _mm_sub_ps(target, current);
    V sign = Sel(_mm_cmpge_ps(d, Zero()), Set(1.0f), Set(-1.0f));
    return Sel(_mm_cmple_ps(Abs(d), maxDelta), target, _mm_add_ps(current, _mm_mul_ps(sign, maxDelta)));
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

// VehicleMath::Atan2Positive (y >= 0, x >= 0), with one division.
inline V Atan2Positive(V y, V x)
{
    V low = _mm_cmple_ps(y, x);
    V a = Atan(_mm_div_ps(Sel(low, y, x), Sel(low, x, y)));
    return Sel(low, Sel(_mm_cmpgt_ps(x, Zero()), a, Zero()), _mm_sub_ps(Set(1.5707964f), a));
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

// Three lanes of vectors, with the operations of Platform::Vec3 and VehicleMath.
struct V3 {
    V x, y, z;
};
inline V3 Splat(float x, float y, float z) { return {Set(x), Set(y), Set(z)}; }
inline V3 Add(const V3& a, const V3& b) { return {_mm_add_ps(a.x, b.x), _mm_add_ps(a.y, b.y), _mm_add_ps(a.z, b.z)}; }
inline V3 Sub(const V3& a, const V3& b) { return {_mm_sub_ps(a.x, b.x), _mm_sub_ps(a.y, b.y), _mm_sub_ps(a.z, b.z)}; }
inline V3 Mul(const V3& a, V k) { return {_mm_mul_ps(a.x, k), _mm_mul_ps(a.y, k), _mm_mul_ps(a.z, k)}; }
inline V3 Neg(const V3& a) { return {Neg(a.x), Neg(a.y), Neg(a.z)}; }
inline V3 Sel(V mask, const V3& a, const V3& b) { return {Sel(mask, a.x, b.x), Sel(mask, a.y, b.y), Sel(mask, a.z, b.z)}; }
inline V Dot(const V3& a, const V3& b)
{
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a.x, b.x), _mm_mul_ps(a.y, b.y)), _mm_mul_ps(a.z, b.z));
}
inline V3 Cross(const V3& a, const V3& b)
{
    return {_mm_sub_ps(_mm_mul_ps(a.y, b.z), _mm_mul_ps(a.z, b.y)), _mm_sub_ps(_mm_mul_ps(a.z, b.x), _mm_mul_ps(a.x, b.z)),
            _mm_sub_ps(_mm_mul_ps(a.x, b.y), _mm_mul_ps(a.y, b.x))};
}
inline V Length(const V3& v) { return _mm_sqrt_ps(Dot(v, v)); }
inline V3 ProjectOnPlane(const V3& v, const V3& unitNormal) { return Sub(v, Mul(unitNormal, Dot(v, unitNormal))); }

// Lane storage in and out.
inline V Get(const Lane& l) { return _mm_load_ps(l.v); }
inline void Put(Lane& l, V x) { _mm_store_ps(l.v, x); }
inline V3 Get(const Lane3& l) { return {Get(l.x), Get(l.y), Get(l.z)}; }
inline void Put(Lane3& l, const V3& a)
{
    Put(l.x, a.x);
    Put(l.y, a.y);
    Put(l.z, a.z);
}

} // namespace Ruvex::RUVEX_LANES_NAMESPACE

#endif
