/*
 * A four-float vector passed by value that starts at zero. Normalized, Distance and MoveTowards
 * all take their length from Magnitude, and so from SqrMagnitude. The free operators take their
 * left operand by copy and run the matching compound assignment on it, so a change to operator+=
 * also changes operator+. Normalized, Project and MoveTowards test the length before dividing,
 * while operator/ leaves the divisor to the caller.
 */
#pragma once

#include "platform/math/Scalar.h"
#include "platform/math/Vec3.h"

#include <cmath>

namespace Platform {

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr explicit Vec4(const Vec3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr explicit operator Vec3() const { return {x, y, z}; }

    static constexpr Vec4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vec4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // An index other than 0, 1 or 2 lands on w, so callers must keep i within 0..3.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec4 Normalized() const {
        float m = Magnitude();
        // Lengths of 1e-5 or less give zero instead of a blown-up direction; (3, 0, 4, 0) has
        // length 5 and gives (0.6, 0, 0.8, 0).
        return m > 1e-5f ? Vec4(x / m, y / m, z / m, w / m) : Zero();
    }
    void Normalize() { *this = Normalized(); }

    static float Dot(const Vec4& a, const Vec4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vec4& a, const Vec4& b) {
        return Vec4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).Magnitude();
    }
    static Vec4 Scale(const Vec4& a, const Vec4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static Vec4 Min(const Vec4& a, const Vec4& b) {
        // fmin returns the other operand when one is NaN, so a NaN component does not spread.
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z), std::fmin(a.w, b.w)};
    }
    static Vec4 Max(const Vec4& a, const Vec4& b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z), std::fmax(a.w, b.w)};
    }
    static Vec4 LerpUnclamped(const Vec4& a, const Vec4& b, float t) {
        // t outside 0..1 extrapolates: from 2 to 6 with t = 1.5 gives 8.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }
    static Vec4 Lerp(const Vec4& a, const Vec4& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    static Vec4 MoveTowards(const Vec4& current, const Vec4& target, float maxDelta) {
        Vec4 d(target.x - current.x, target.y - current.y, target.z - current.z, target.w - current.w);
        float m = d.Magnitude();
        // Returning target itself avoids overshoot and rounding drift. The zero test matters when
        // maxDelta is negative, where it prevents 0 / 0.
        if (m <= maxDelta || m == 0.0f) return target;
        // With 10 units to go and maxDelta 4, k is 0.4 and the step is 4 units long.
        float k = maxDelta / m;
        return {current.x + d.x * k, current.y + d.y * k, current.z + d.z * k, current.w + d.w * k};
    }
    static Vec4 Project(const Vec4& v, const Vec4& onNormal) {
        float sq = Dot(onNormal, onNormal);
        if (sq < 1e-15f) return Zero();
        // Dividing by the squared length means onNormal need not be unit: (3, 4, 0, 0) onto (2, 0,
        // 0, 0) gives k = 6 / 4 and the result (3, 0, 0, 0).
        float k = Dot(v, onNormal) / sq;
        return {onNormal.x * k, onNormal.y * k, onNormal.z * k, onNormal.w * k};
    }

    Vec4 operator-() const { return {-x, -y, -z, -w}; }
    Vec4& operator+=(const Vec4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    Vec4& operator-=(const Vec4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    Vec4& operator*=(float k) { x *= k; y *= k; z *= k; w *= k; return *this; }
    Vec4& operator/=(float k) { x /= k; y /= k; z /= k; w /= k; return *this; }
};

inline Vec4 operator+(Vec4 a, const Vec4& b) { return a += b; }
inline Vec4 operator-(Vec4 a, const Vec4& b) { return a -= b; }
inline Vec4 operator*(Vec4 a, float k) { return a *= k; }
inline Vec4 operator*(float k, Vec4 a) { return a *= k; }
inline Vec4 operator/(Vec4 a, float k) { return a /= k; }
// Equal means closer than about 1e-5, so equality is not transitive and must not back a hash or an
// ordering.
inline bool operator==(const Vec4& a, const Vec4& b) { return (a - b).SqrMagnitude() < 1e-10f; }
inline bool operator!=(const Vec4& a, const Vec4& b) { return !(a == b); }

} // namespace Platform
