#pragma once

#include "platform/math/Vec3.h"

namespace Ruvex {

// Inertia tensor of a body in its own axes, kg m^2. The kit uses the diagonal only.
struct Inertia {
    float Ixx = 0.0f;
    float Ixy = 0.0f;
    float Ixz = 0.0f;
    float Iyy = 0.0f;
    float Iyz = 0.0f;
    float Izz = 0.0f;

    Inertia() = default;
    explicit Inertia(const Platform::Vec3& diagonal) : Ixx(diagonal.x), Iyy(diagonal.y), Izz(diagonal.z) {}
};

} // namespace Ruvex
