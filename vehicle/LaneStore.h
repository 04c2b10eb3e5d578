#pragma once

// For the lane helpers that the compiler would leave out of line for their size: a call on the
// tyre's chain passes its vectors through memory and hides the work around it from the
// processor's reordering.
#if defined(__GNUC__)
#define RUVEX_LANES_INLINE inline __attribute__((always_inline))
#define RUVEX_LANES_INLINE_LAMBDA __attribute__((always_inline))
#else
#define RUVEX_LANES_INLINE inline
#define RUVEX_LANES_INLINE_LAMBDA
#endif

namespace Ruvex {

// N floats for N wheels (or tyres), aligned for one vector load.
template <int N>
struct alignas(4 * N) LaneOf {
    float v[N] = {};
};

template <int N>
struct Lane3Of {
    LaneOf<N> x, y, z;
};

using Lane = LaneOf<4>;
using Lane3 = Lane3Of<4>;

} // namespace Ruvex
