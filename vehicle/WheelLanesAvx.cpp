// WheelLanes' sub-step built for AVX2: four lanes for one car in the three-operand encoding
// with blends (its tyre curves eight lanes wide), and eight lanes for two cars. No fused
// multiply-add is enabled, so every lane still rounds as the scalar code does. Everything
// shared is included before the target switch, so only this file's own lane helpers are built
// for AVX2.

#include "vehicle/WheelLanes.h"

#include "vehicle/CarCore.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "vehicle/Lanes8.h"

// Both builds here sum the wheels' impulses eight lanes wide (WheelLanesStep.inl).
#define RUVEX_LANES_SUMS8 1

namespace Ruvex::Lanes8 {
#include "vehicle/TyreLanes.inl"
#define RUVEX_LANES_PAIR_SUMS 1  // two cars' impulses summed side by side
#include "vehicle/WheelLanesStep.inl"
#undef RUVEX_LANES_PAIR_SUMS
} // namespace Ruvex::Lanes8

#define RUVEX_LANES_NAMESPACE LanesAvx
#define RUVEX_LANES_BLEND 1
#define RUVEX_LANES_VEX 1
#include "vehicle/Lanes.h"

namespace Ruvex::LanesAvx {
// The four-lane tyres evaluate their two curves eight lanes wide (TyreLanes.inl).
namespace Wide = Lanes8;
inline Wide::V Join(V low, V high) { return _mm256_setr_m128(low, high); }
inline V LowHalf(Wide::V x) { return _mm256_castps256_ps128(x); }
inline V HighHalf(Wide::V x) { return _mm256_extractf128_ps(x, 1); }
} // namespace Ruvex::LanesAvx

#define RUVEX_TYRES_WIDE 1
#include "vehicle/TyreLanes.h"

namespace Ruvex::LanesAvx {
#include "vehicle/WheelLanesStep.inl"
} // namespace Ruvex::LanesAvx

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#elif defined(__SSE2__)

namespace Ruvex {

// Never chosen without AVX2.
namespace Lanes {
void StepGroup(WheelGroup<4>& g, float h);
}
namespace LanesAvx {
void StepGroup(WheelGroup<4>& g, float h) { Lanes::StepGroup(g, h); }
}
namespace Lanes8 {
void StepGroup(WheelGroup<8>&, float) {}
}

} // namespace Ruvex

#endif
