#pragma once

namespace Ruvex {

// Four floats for four wheels (or tyres), aligned for one vector load.
struct alignas(16) Lane {
    float v[4] = {};
};

struct Lane3 {
    Lane x, y, z;
};

} // namespace Ruvex
