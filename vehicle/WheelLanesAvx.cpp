// WheelLanes' sub-step built for AVX: the same operations in the three-operand encoding with
// blends. No fused multiply-add is enabled, so every lane still rounds as the scalar code does.
// Everything shared is included before the target switch, so only this file's own lane helpers
// are built for AVX.

#include "vehicle/WheelLanes.h"

#include "vehicle/CarCore.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx")

#define RUVEX_LANES_NAMESPACE LanesAvx
#define RUVEX_LANES_BLEND 1
#include "vehicle/Lanes.h"
#include "vehicle/TyreLanes.h"

#define RUVEX_WHEEL_STEP StepAvx
#include "vehicle/WheelLanesStep.inl"
#undef RUVEX_WHEEL_STEP

#pragma GCC pop_options

#else

namespace Ruvex {

// Never chosen without AVX; the plain build stands in.
void WheelLanes::StepAvx(Group& g) { StepSse2(g); }

} // namespace Ruvex

#endif
