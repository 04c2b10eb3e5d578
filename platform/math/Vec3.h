/*
 * Provides 3D float vector arithmetic, from basic operators to projection, reflection and smoothed
 * movement. Methods return new values, apart from Normalize, the compound operators and
 * SmoothDamp, which also updates the caller's velocity. Lengths build on SqrMagnitude, and
 * direction-dependent methods return a defined result for vectors too short to have a direction.
 * Reflect is the exception in needing a unit normal, while Project accepts other lengths.
 */
#pragma once

#include "platform/math/Scalar.h"
#include "platform/math/Vec2.h"

#include <cmath>

namespace Platform {

// +x right, +y up, +z forward.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Explicit in both directions, so code cannot gain or lose a z by accident.
    constexpr explicit Vec3(const Vec2& v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}
    constexpr explicit operator Vec2() const { return {x, y}; }

    static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vec3 Back() { return {0.0f, 0.0f, -1.0f}; }

    // Index 0 is x, 1 is y and any other index is z; there is no range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Zero for vectors too short to have a direction.
    Vec3 Normalized() const {
        float m = Magnitude();
        // The threshold is on the length itself: anything of 1e-5 or shorter becomes exactly zero,
        // which callers can test with SqrMagnitude() == 0.
        return m > 1e-5f ? Vec3(x / m, y / m, z / m) : Zero();
    }
    void Normalize() { *this = Normalized(); }

    static float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Plain formula: Cross(Right, Up) = Forward, Cross(Back, Up) = Right.
    static Vec3 Cross(const Vec3& a, const Vec3& b) {
        // Operand order matters, as swapping a and b negates the result. Parallel vectors give
        // zero, and the length is otherwise the product of both lengths and the sine of the angle.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vec3& a, const Vec3& b) {
        return Vec3(a.x - b.x, a.y - b.y, a.z - b.z).Magnitude();
    }
    static Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vec3 Min(const Vec3& a, const Vec3& b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vec3 Max(const Vec3& a, const Vec3& b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
    static Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Clamping t means the result never extrapolates beyond a or b.
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
        Vec3 d(target.x - current.x, target.y - current.y, target.z - current.z);
        float m = d.Magnitude();
        // Snaps to target when it is within reach, so repeated calls end exactly on it. The zero
        // test protects the division below when maxDelta is negative.
        if (m <= maxDelta || m == 0.0f) return target;
        float k = maxDelta / m;
        return {current.x + d.x * k, current.y + d.y * k, current.z + d.z * k};
    }
    static Vec3 Project(const Vec3& v, const Vec3& onNormal) {
        float sq = Dot(onNormal, onNormal);
        // This is a squared length, so normals shorter than about 3e-8 count as having no
        // direction.
        if (sq < 1e-15f) return Zero();
        // Dividing by the squared length lets onNormal have other lengths than 1: (3, 4, 0) onto
        // (2, 0, 0) gives k = 6 / 4 = 1.5 and the result (3, 0, 0).
        float k = Dot(v, onNormal) / sq;
        return {onNormal.x * k, onNormal.y * k, onNormal.z * k};
    }
    static Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
        // For a zero normal Project returns zero, so v comes back unchanged.
        Vec3 p = Project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }
    // Unsigned angle in degrees, 0..180; 0 when either vector is zero.
    static float Angle(const Vec3& from, const Vec3& to) {
        float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // The clamp keeps a cosine that rounding pushed past 1 from turning into NaN.
        return std::acos(Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
    }
    // Angle signed by the side of axis that Cross(from, to) falls on.
    static float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
        // Right to Up is +90 about Forward and -90 about Back. When the dot is 0, as for opposite
        // vectors, the sign is positive.
        return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
    }
    static Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
        float sq = v.SqrMagnitude();
        // Also takes the zero vector out before the division; an infinite maxLength leaves finite
        // vectors unchanged.
        if (sq <= maxLength * maxLength) return v;
        float k = maxLength / std::sqrt(sq);
        return {v.x * k, v.y * k, v.z * k};
    }
    static Vec3 Reflect(const Vec3& direction, const Vec3& normal) {
        // Removes the part along normal twice, which flips it and keeps the rest; this holds only
        // for a unit normal.
        float k = -2.0f * Dot(normal, direction);
        return {direction.x + k * normal.x, direction.y + k * normal.y, direction.z + k * normal.z};
    }
    // Per-component critically damped approach; see the scalar SmoothDamp. maxSpeed caps
    // the length of the change, not each component.
    static Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity,
                           float smoothTime, float deltaTime, float maxSpeed = kInfinity);

    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float k) { x *= k; y *= k; z *= k; return *this; }
    // k is not checked: zero gives infinities, or NaN for components that are zero.
    Vec3& operator/=(float k) { x /= k; y /= k; z /= k; return *this; }
};

inline Vec3 operator+(Vec3 a, const Vec3& b) { return a += b; }
inline Vec3 operator-(Vec3 a, const Vec3& b) { return a -= b; }
inline Vec3 operator*(Vec3 a, float k) { return a *= k; }
inline Vec3 operator*(float k, Vec3 a) { return a *= k; }
inline Vec3 operator/(Vec3 a, float k) { return a /= k; }
// Equal within a distance of 1e-5, as game code compares positions.
inline bool operator==(const Vec3& a, const Vec3& b) { return (a - b).SqrMagnitude() < 1e-10f; }
// Defined through ==, so it has the same tolerance and the two cannot disagree.
inline bool operator!=(const Vec3& a, const Vec3& b) { return !(a == b); }

// Advances a critically damped spring by one step. The caller must pass the same velocity variable
// on each call, as it holds the motion between steps.
inline Vec3 Vec3::SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity,
                             float smoothTime, float deltaTime, float maxSpeed) {
    // Written as a negation so that a NaN deltaTime returns here too, with velocity untouched.
    if (!(deltaTime > 0.0f)) return current;
    // The lower bound keeps the division on the next line finite for zero or negative times.
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    // Equals target up to rounding unless the change was shortened, in which case the step heads
    // for a nearer point on the same line.
    Vec3 goal = current - change;
    // Needs the incoming velocity, so it must be computed before velocity is overwritten below;
    // output then reuses temp.
    Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    Vec3 output = goal + (change + temp) * e;
    // Passed the original target: stop on it.
    if (Dot(target - current, output - target) > 0.0f) {
        // The dot is positive once output lies beyond target as seen from current: going from 0 to
        // 10, an output of 10.5 gives 10 * 0.5 = 5, while 9 gives -10 and is kept.
        output = target;
        // Any speed left over would carry the next call past the target again.
        velocity = Zero();
    }
    return output;
}

} // namespace Platform
