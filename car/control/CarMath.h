#pragma once

#include "platform/math/Vec3.h"

// Angle and direction helpers the car's rules share.
namespace CarMath {

// Degrees between a and b; 0 when the product of their squared lengths is below 1e-15.
float UnsignedAngle(const Platform::Vec3& a, const Platform::Vec3& b);
// a normalised; zero when shorter than 0.00001.
Platform::Vec3 NormalisedOrZero(const Platform::Vec3& a);
// An angle in degrees taken into -180..180 (above 180 minus 360).
float Signed180(float degrees);

} // namespace CarMath
