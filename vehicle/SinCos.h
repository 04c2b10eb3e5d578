#pragma once

#include <cmath>

#if defined(__GNUC__) && defined(__x86_64__)
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#define RUVEX_SINCOS_FMA 1
#endif

// The C library's single-precision sine and cosine, inline. The wheel poses take two of them a
// wheel and frame; the library's call costs more than its arithmetic. On x86-64 the library runs
// its FMA build where the processor has FMA and AVX2: the same steps here give the same bits
// below 120 in magnitude (checked for every such float by vehicle.SinCos tests); larger
// arguments, infinities and NaNs, and processors without those units, go to the library.
// The steps and coefficients are the GNU C library's sincosf, which comes from Arm's optimized
// routines (MIT licence); a new library release may change them, and the tests then say so.
namespace Ruvex::SinCos {

// The library's sincosf.
inline void Library(float x, float& s, float& c)
{
    s = std::sin(x);
    c = std::cos(x);
}

#if defined(RUVEX_SINCOS_FMA)

// Whether the library takes its FMA build (its resolver asks for both units). Read before it is
// set, while static objects are built, it is false: the library then runs, as it would anyway.
inline const bool fmaBuild = (__builtin_cpu_init(), __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx2"));

namespace Detail {

// The polynomial's coefficients: for quadrants 0 and 1, and with the cosine's negated for 2 and 3.
struct Table {
    double sign[4];
    double hpiInv;  // 2 / pi * 2^24
    double hpi;     // pi / 2
    double c0, c1, s1, c2, s2, c3, s3, c4;
};
inline constexpr Table kTables[2] = {
    {{1.0, -1.0, -1.0, 1.0}, 0x1.45f306dc9c883p+23, 0x1.921fb54442d18p+0, 0x1p+0, -0x1.ffffffd0c621cp-2,
     -0x1.555545995a603p-3, 0x1.55553e1068f19p-5, 0x1.1107605230bc4p-7, -0x1.6c087e89a359dp-10,
     -0x1.994eb3774cf24p-13, 0x1.99343027bf8c3p-16},
    {{1.0, -1.0, -1.0, 1.0}, 0x1.45f306dc9c883p+23, 0x1.921fb54442d18p+0, -0x1p+0, 0x1.ffffffd0c621cp-2,
     -0x1.555545995a603p-3, -0x1.55553e1068f19p-5, 0x1.1107605230bc4p-7, 0x1.6c087e89a359dp-10,
     -0x1.994eb3774cf24p-13, -0x1.99343027bf8c3p-16},
};

[[gnu::always_inline, gnu::target("fma,avx2")]] inline void Poly(double x, double x2, const Table& p, bool swap, float& s,
                                                                  float& c)
{
    const double x3 = x2 * x;
    const double x4 = x2 * x2;
    const double s1 = std::fma(x2, p.s3, p.s2);
    const double c2 = std::fma(x2, p.c4, p.c3);
    const double c1 = std::fma(x2, p.c1, p.c0);
    const double x5 = x2 * x3;
    const double x6 = x2 * x4;
    const double sr = std::fma(x3, p.s1, x);
    const double cr = std::fma(x4, p.c2, c1);
    const float a = static_cast<float>(std::fma(x5, s1, sr));
    const float b = static_cast<float>(std::fma(x6, c2, cr));
    // Chosen without a branch: the quadrant's parity follows the angle, and a wheel's roll angle
    // sweeps through them all.
    const __m128 pick = _mm_castsi128_ps(_mm_set1_epi32(-static_cast<int>(swap)));
    const __m128 va = _mm_set_ss(a), vb = _mm_set_ss(b);
    s = _mm_cvtss_f32(_mm_blendv_ps(va, vb, pick));
    c = _mm_cvtss_f32(_mm_blendv_ps(vb, va, pick));
}

} // namespace Detail

// The library's FMA build for |x| < 120; the library itself beyond. Only where fmaBuild.
[[gnu::always_inline, gnu::target("fma,avx2")]] inline void Fma(float y, float& s, float& c)
{
    std::uint32_t bits;
    std::memcpy(&bits, &y, sizeof bits);
    const std::uint32_t top = (bits >> 20) & 0x7ff;
    const double x = y;
    if (top < 0x398) {  // below 2^-12
        s = y;
        c = 1.0f;
        return;
    }
    // Below 0.75 the library takes the polynomial of x itself. The reduction gives it the same:
    // n is 0 there, r is x (-0 pi / 2 + x, x not zero) and r * 1 is r. One branch fewer, where
    // the angle crosses 0.75 unpredictably.
    if (top < 0x42f) {  // below 120
        const Detail::Table& p0 = Detail::kTables[0];
        const int n = (static_cast<std::int32_t>(x * p0.hpiInv) + 0x800000) >> 24;
        const double r = std::fma(-static_cast<double>(n), p0.hpi, x);
        Detail::Poly(r * p0.sign[n & 3], r * r, Detail::kTables[(n & 2) ? 1 : 0], (n & 1) != 0, s, c);
        return;
    }
    Library(y, s, c);
}

#endif

} // namespace Ruvex::SinCos
