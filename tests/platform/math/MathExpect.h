/*
 * Shared helpers for the math tests: stream output for vectors and quaternions, and tolerant
 * comparisons whose failure messages use it.
 */
#pragma once

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace Platform {
// Being in the type's own namespace lets argument-dependent lookup find this from any test.
inline std::ostream& operator<<(std::ostream& os, const Vec3& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Quat& q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
} // namespace Platform

namespace MathExpect {

inline ::testing::AssertionResult Near(const Platform::Vec3& a, const Platform::Vec3& b, float tol = 1e-4f) {
    // Each axis is compared separately; a NaN fails every comparison and so counts as not near.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not within " << tol << " of " << b;
}

// Same rotation: q and -q both count.
inline ::testing::AssertionResult SameRotation(const Platform::Quat& a, const Platform::Quat& b,
                                               float tol = 1e-4f) {
    // For unit quaternions this is the cosine of half the angle between them.
    float d = std::fabs(Platform::Quat::Dot(a, b));
    if (d >= 1.0f - tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " and " << b << " differ (|dot| " << d << ")";
}

} // namespace MathExpect
