/*
 * Provides 2D float vector arithmetic that works on values and keeps no shared state. Lengths,
 * distances and normalising build on SqrMagnitude, and the free operators build on the compound
 * members. Normalising, angles and equality treat very small quantities as zero, so results near
 * those limits are not exact.
 */
#pragma once

#include "platform/math/Scalar.h"

#include <cmath>

namespace Platform {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vec2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vec2 One() { return {1.0f, 1.0f}; }
    static constexpr Vec2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vec2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vec2 Right() { return {1.0f, 0.0f}; }
    static constexpr Vec2 Left() { return {-1.0f, 0.0f}; }

    // Index 0 is x and any other index is y; there is no range check.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Zero for vectors too short to have a direction.
    Vec2 Normalized() const {
        float m = Magnitude();
        // Example: (3, 4) has length 5 and becomes (0.6, 0.8).
        return m > 1e-5f ? Vec2(x / m, y / m) : Zero();
    }
    void Normalize() { *this = Normalized(); }

    static float Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vec2& a, const Vec2& b) { return Vec2(a.x - b.x, a.y - b.y).Magnitude(); }
    static Vec2 Scale(const Vec2& a, const Vec2& b) { return {a.x * b.x, a.y * b.y}; }
    // fmin and fmax ignore a NaN when the other operand is a number.
    static Vec2 Min(const Vec2& a, const Vec2& b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
    static Vec2 Max(const Vec2& a, const Vec2& b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
    static Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t) {
        // t outside 0..1 extrapolates: from 1 to 3 with t = 2 gives 5.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    static Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDelta) {
        Vec2 d(target.x - current.x, target.y - current.y);
        float m = d.Magnitude();
        // Returning target itself makes arrival exact, with no rounding left over. The zero test
        // matters for a negative maxDelta, which would otherwise divide by zero; at other
        // distances a negative maxDelta moves away from target.
        if (m <= maxDelta || m == 0.0f) return target;
        return {current.x + d.x / m * maxDelta, current.y + d.y / m * maxDelta};
    }
    static Vec2 ClampMagnitude(const Vec2& v, float maxLength) {
        float sq = v.SqrMagnitude();
        // Comparing squares saves the root for short vectors, and a zero vector leaves here before
        // the division.
        if (sq <= maxLength * maxLength) return v;
        float k = maxLength / std::sqrt(sq);
        return {v.x * k, v.y * k};
    }
    static Vec2 Reflect(const Vec2& direction, const Vec2& normal) {
        // normal must have unit length. Example: (1, -1) against (0, 1) has dot -1, so k is 2 and
        // the result is (1, 1).
        float k = -2.0f * Dot(normal, direction);
        return {direction.x + k * normal.x, direction.y + k * normal.y};
    }
    // A quarter turn counter-clockwise: (1, 0) becomes (0, 1). The length is unchanged.
    static Vec2 Perpendicular(const Vec2& v) { return {-v.y, v.x}; }
    // Unsigned angle in degrees, 0..180.
    static float Angle(const Vec2& from, const Vec2& to) {
        float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        // denom is the product of both lengths, so two tiny but non-zero vectors can also end up
        // here.
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the cosine just past 1, where acos would return NaN.
        return std::acos(Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
    }
    // Positive when to lies counter-clockwise of from.
    static float SignedAngle(const Vec2& from, const Vec2& to) {
        // The z part of the 3D cross product. It is 0 for parallel vectors and Sign(0) is 1, so
        // exactly opposite vectors give +180.
        float s = from.x * to.y - from.y * to.x;
        return Angle(from, to) * Sign(s);
    }

    Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float k) { x *= k; y *= k; return *this; }
    Vec2& operator/=(float k) { x /= k; y /= k; return *this; }
};

// a is taken by value, so the compound operator changes a copy and the caller's vector stays as it
// was.
inline Vec2 operator+(Vec2 a, const Vec2& b) { return a += b; }
inline Vec2 operator-(Vec2 a, const Vec2& b) { return a -= b; }
inline Vec2 operator*(Vec2 a, float k) { return a *= k; }
inline Vec2 operator*(float k, Vec2 a) { return a *= k; }
inline Vec2 operator/(Vec2 a, float k) { return a /= k; }
// Equal within a distance of 1e-5, as game code compares positions.
inline bool operator==(const Vec2& a, const Vec2& b) { return (a - b).SqrMagnitude() < 1e-10f; }
// Shares the tolerance of ==, which does not chain: with x at 0, 0.8e-5 and 1.6e-5, neighbours are
// equal but the ends are not.
inline bool operator!=(const Vec2& a, const Vec2& b) { return !(a == b); }

} // namespace Platform
