/*
 * Computes angles and directions, guarding the inputs that would divide by zero or leave a
 * function's domain.
 */
#include "car/control/CarMath.h"

#include "platform/math/Scalar.h"

#include <cmath>

namespace CarMath {

float UnsignedAngle(const Platform::Vec3& a, const Platform::Vec3& b)
{
    float product = a.SqrMagnitude() * b.SqrMagnitude();
    if (product < 1e-15f) return 0.0f;
    float cosine = Platform::Vec3::Dot(a, b) / std::sqrt(product);
    // Rounding can push the cosine just past 1, where acos gives NaN.
    return std::acos(Platform::Clamp(cosine, -1.0f, 1.0f)) * Platform::kRad2Deg;
}

Platform::Vec3 NormalisedOrZero(const Platform::Vec3& a)
{
    float length = a.Magnitude();
    if (length < 0.00001f) return Platform::Vec3::Zero();
    return a / length;
}

float Signed180(float degrees)
{
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // 350 becomes -10, -190 becomes 170, and both 180 and -180 become 180.
    return d > 180.0f ? d - 360.0f : d;
}

} // namespace CarMath
