#pragma once

#include "platform/math/Quat.h"
#include "platform/math/Scalar.h"
#include "platform/math/Vec3.h"

#include <cmath>

// Small pieces of camera maths shared by the behaviours.
namespace CameraMath {

inline Platform::Vec3 Flat(Platform::Vec3 v)
{
    v.y = 0.0f;
    return v;
}

// Look rotation along v with world up; identity for a zero vector.
inline Platform::Quat LookAlong(const Platform::Vec3& v)
{
    return Platform::Quat::LookRotation(v, Platform::Vec3::Up());
}

// The y Euler angle of a rotation, 0..360.
inline float YawOf(const Platform::Quat& q)
{
    return q.EulerAngles().y;
}

// Critically damped approach to an angle the shorter way round.
inline float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime)
{
    return Platform::SmoothDamp(current, current + Platform::DeltaAngle(current, target), velocity, smoothTime, deltaTime);
}

// The same per Euler axis of two rotations.
inline Platform::Quat SmoothDampRotation(const Platform::Quat& current, const Platform::Quat& target, Platform::Vec3& velocity,
                                         float smoothTime, float deltaTime)
{
    Platform::Vec3 c = current.EulerAngles(), t = target.EulerAngles();
    return Platform::Quat::Euler(SmoothDampAngle(c.x, t.x, velocity.x, smoothTime, deltaTime),
                                 SmoothDampAngle(c.y, t.y, velocity.y, smoothTime, deltaTime),
                                 SmoothDampAngle(c.z, t.z, velocity.z, smoothTime, deltaTime));
}

// Beyond a limit: eased toward limit ± width × π/2 while soft (how far past goes to `over`),
// else held at the limit; inside the limits the value itself.
inline float SoftLimit(float value, float min, float max, float minWidth, float maxWidth, bool soft, float& over)
{
    if (value < min) {
        over = min - value;
        return soft && minWidth > 0.0f ? min - minWidth * std::atan(over / minWidth) : min;
    }
    if (value > max) {
        over = value - max;
        return soft && maxWidth > 0.0f ? max + maxWidth * std::atan(over / maxWidth) : max;
    }
    return value;
}

// Linear zoom: near is wide, far is narrow.
inline float ZoomTarget(float distance, float minDistance, float maxDistance, float zoomMin, float zoomMax)
{
    float d = Platform::Clamp(distance, minDistance, maxDistance);
    return zoomMin + (d - minDistance) * (zoomMax - zoomMin) / (maxDistance - minDistance);
}

} // namespace CameraMath
