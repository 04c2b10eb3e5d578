/*
 * Each function starts from a zero matrix and fills in only the entries its projection needs; n
 * and f must differ and aspect must be non-zero, as both are divided by.
 */
#include "platform/math/Projection.h"

#include "platform/math/Scalar.h"

#include <cmath>

namespace Platform {

Mat4 PerspectiveProjection(float fieldOfView, float aspect, float n, float f)
{
    Mat4 p = Mat4::Zero();
    float k = 1.0f / std::tan(fieldOfView * 0.5f * kDeg2Rad);
    p(0, 0) = k / aspect;
    p(1, 1) = k;
    p(2, 2) = -(f + n) / (f - n);
    p(2, 3) = -2.0f * f * n / (f - n);
    // Copies -z into w for the perspective divide: at z = -n, clip z is -n and w is n, giving -1.
    p(3, 2) = -1.0f;
    return p;
}

Mat4 OrthographicProjection(float halfHeight, float aspect, float n, float f)
{
    Mat4 p = Mat4::Zero();
    p(0, 0) = 1.0f / (halfHeight * aspect);
    p(1, 1) = 1.0f / halfHeight;
    p(2, 2) = -2.0f / (f - n);
    p(2, 3) = -(f + n) / (f - n);
    p(3, 3) = 1.0f;
    return p;
}

} // namespace Platform
