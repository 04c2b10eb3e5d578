#pragma once

#include "platform/math/Mat4.h"

namespace Platform {

// Projections of a view looking down -z into clip space (x, y, z in -1..1): a vertical field of
// view in degrees, or half the view height for the orthographic one.
Mat4 PerspectiveProjection(float fieldOfView, float aspect, float nearPlane, float farPlane);
Mat4 OrthographicProjection(float halfHeight, float aspect, float nearPlane, float farPlane);

} // namespace Platform
