#pragma once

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
