/*
 * Converts vectors, quaternions and poses between the engine's types and Bullet's, component by
 * component, and holds the small float tests that guard values before they reach Bullet.
 */
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

// Same axes on both sides: no flip at the Bullet boundary.
namespace Platform::PhysicsInternal {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// btTransform takes the rotation first, the reverse of this function's parameters.
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.x(), q.y(), q.z(), q.w()); }

inline bool IsFinite(float f) { return std::isfinite(f); }
inline bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// Finite and far enough from zero length to normalise.
inline bool IsUsableRotation(const Quat& q) {
    // The limit is on the squared length, so lengths up to about 0.001 are refused: (0, 0, 0,
    // 0.0005) gives 2.5e-7 and fails.
    return IsFinite(q) && (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w) > 1e-6f;
}
// Exact test: -0 counts as zero, NaN does not.
inline bool IsZero(const Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Bit-exact equality, to notice any change at all (NaN included).
inline bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
// Here 0 and -0 differ, unlike with ==.
inline bool SameBits(const Vec3& a, const Vec3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
// q and -q differ too, though they turn alike.
inline bool SameBits(const Quat& a, const Quat& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

} // namespace Platform::PhysicsInternal
