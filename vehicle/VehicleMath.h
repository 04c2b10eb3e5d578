#pragma once

#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

#include <cmath>

// Small inline maths of the kit. The platform types carry the data; these helpers keep the
// per-sub-step work inline and in single precision.
namespace Ruvex::VehicleMath {

using Platform::Mat4;
using Platform::Quat;
using Platform::Vec3;

inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.295776f;
inline constexpr float kRadPerSecToRpm = 9.549296f;
inline constexpr float kTwentyPi = 62.831856f;

inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(const Vec3& a, const Vec3& b) { return Vec3::Cross(a, b); }
inline float Length(const Vec3& v) { return std::sqrt(Dot(v, v)); }

// Leaves a vector shorter than 0.0001 unchanged.
inline Vec3 SafeNormalize(const Vec3& v)
{
    float len = Length(v);
    if (len < 0.0001f) return v;
    return v * (1.0f / len);
}

inline Vec3 ProjectOnPlane(const Vec3& v, const Vec3& unitNormal)
{
    return v - unitNormal * Dot(v, unitNormal);
}

inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// Larger and smaller of two; a value that is not a number gives way to the other.
inline float Max(float a, float b)
{
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return a < b ? b : a;
}
inline float Min(float a, float b)
{
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return b < a ? b : a;
}
// std::fmax and std::fmin without the library call: for numbers the result is the library's,
// except that of two that compare equal (signed zeros) it is the second, whatever the library
// picks there (it differs between its inline and called forms). A NaN x gives y, as
// the library does, so only a NaN y goes to the library: against a constant y the test goes
// away and one maxss or minss is left.
// The library's call only for a bound that is not a number, out of line and cold: the call and
// the spills around it go out of the hot code instead of splitting it.
#if defined(__GNUC__)
[[gnu::cold, gnu::noinline]]
#endif
inline float FMaxNaN(float x, float y)
{
    return std::fmax(x, y);
}
#if defined(__GNUC__)
[[gnu::cold, gnu::noinline]]
#endif
inline float FMinNaN(float x, float y)
{
    return std::fmin(x, y);
}
inline float FMax(float x, float y)
{
    if (y == y) return x > y ? x : y;
    return FMaxNaN(x, y);
}
inline float FMin(float x, float y)
{
    if (y == y) return x < y ? x : y;
    return FMinNaN(x, y);
}
// Sign with 0 for 0.
inline float SignOrZero(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

// 3x3 rotation (or any linear map), column by column.
struct Rot3 {
    Vec3 c0{1.0f, 0.0f, 0.0f};
    Vec3 c1{0.0f, 1.0f, 0.0f};
    Vec3 c2{0.0f, 0.0f, 1.0f};

    Vec3 operator*(const Vec3& v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
    Rot3 operator*(const Rot3& o) const { return {(*this) * o.c0, (*this) * o.c1, (*this) * o.c2}; }
    Rot3 Transposed() const
    {
        return {{c0.x, c1.x, c2.x}, {c0.y, c1.y, c2.y}, {c0.z, c1.z, c2.z}};
    }
    // Transpose times v: the inverse of a rotation applied to v.
    Vec3 TransposeMul(const Vec3& v) const { return {Dot(c0, v), Dot(c1, v), Dot(c2, v)}; }
};

// Rotation about a unit axis; a positive angle about right turns up toward forward.
inline Rot3 AxisAngle(const Vec3& axis, float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    float t = 1.0f - c;
    float x = axis.x, y = axis.y, z = axis.z;
    return {{t * x * x + c, t * x * y + s * z, t * x * z - s * y},
            {t * x * y - s * z, t * y * y + c, t * y * z + s * x},
            {t * x * z + s * y, t * y * z - s * x, t * z * z + c}};
}

// The same turns about the body axes right (x), up (y) and forward (z).
inline Rot3 RotationX(float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    return {{1.0f, 0.0f, 0.0f}, {0.0f, c, s}, {0.0f, -s, c}};
}
inline Rot3 RotationY(float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    return {{c, 0.0f, -s}, {0.0f, 1.0f, 0.0f}, {s, 0.0f, c}};
}
inline Rot3 RotationZ(float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    return {{c, s, 0.0f}, {-s, c, 0.0f}, {0.0f, 0.0f, 1.0f}};
}

// Rigid transform: rotation then translation.
struct Pose {
    Rot3 r;
    Vec3 p;

    Vec3 Point(const Vec3& v) const { return r * v + p; }
    Vec3 Vector(const Vec3& v) const { return r * v; }
    Vec3 InversePoint(const Vec3& v) const { return r.TransposeMul(v - p); }
    Vec3 InverseVector(const Vec3& v) const { return r.TransposeMul(v); }
    Pose operator*(const Pose& o) const { return {r * o.r, r * o.p + p}; }
    Pose RigidInverse() const
    {
        Rot3 t = r.Transposed();
        return {t, -(t * p)};
    }
    static Pose Translation(const Vec3& t) { return {Rot3{}, t}; }
    static Pose Rotation(const Rot3& rot) { return {rot, Vec3::Zero()}; }
};

inline Pose PoseFromMat4(const Mat4& m)
{
    return {{{m.m[0], m.m[1], m.m[2]}, {m.m[4], m.m[5], m.m[6]}, {m.m[8], m.m[9], m.m[10]}},
            {m.m[12], m.m[13], m.m[14]}};
}

inline Mat4 Mat4FromPose(const Pose& pose)
{
    Mat4 m;
    const Vec3* cols[3] = {&pose.r.c0, &pose.r.c1, &pose.r.c2};
    for (int i = 0; i < 3; ++i) {
        m.m[i * 4 + 0] = cols[i]->x;
        m.m[i * 4 + 1] = cols[i]->y;
        m.m[i * 4 + 2] = cols[i]->z;
        m.m[i * 4 + 3] = 0.0f;
    }
    m.m[12] = pose.p.x;
    m.m[13] = pose.p.y;
    m.m[14] = pose.p.z;
    m.m[15] = 1.0f;
    return m;
}

// Standard conversion: trace branch when the trace is positive, else the largest diagonal.
inline Quat RotationToQuat(const Rot3& r)
{
    float m00 = r.c0.x, m11 = r.c1.y, m22 = r.c2.z;
    float m01 = r.c1.x, m02 = r.c2.x, m10 = r.c0.y, m12 = r.c2.y, m20 = r.c0.z, m21 = r.c1.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m21 - m12) / s;
        q.y = (m02 - m20) / s;
        q.z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q.w = (m21 - m12) / s;
        q.x = 0.25f * s;
        q.y = (m01 + m10) / s;
        q.z = (m02 + m20) / s;
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q.w = (m02 - m20) / s;
        q.x = (m01 + m10) / s;
        q.y = 0.25f * s;
        q.z = (m12 + m21) / s;
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q.w = (m10 - m01) / s;
        q.x = (m02 + m20) / s;
        q.y = (m12 + m21) / s;
        q.z = 0.25f * s;
    }
    return q;
}

// The arctangent's polynomial about an octant's base angle, for |r| up to tan(pi / 8). It is
// split in two halves (Estrin's form) whose products run side by side: its latency sits on the
// tyre forces' chain. The lane builds do the same steps.
inline float AtanFromOctant(float base, float r)
{
    float z = r * r;
    float rz = r * z;
    float low = rz * (1.99777106478e-1f * z - 3.33329491539e-1f);
    float high = rz * (z * z) * (8.05374449538e-2f * z - 1.38776856032e-1f);
    return (base + r) + (low + high);
}

// Single-precision arctangent within three units in the last place of the library's over the
// whole float range, several times faster: the tyre curves call it a few hundred times per car
// and physics step.
inline float Atan(float x)
{
    float ax = std::fabs(x);
    float base = 0.0f;
    float r = ax;
    if (ax > 2.4142137f) {
        base = 1.5707964f;
        r = -1.0f / ax;
    } else if (ax > 0.41421357f) {
        base = 0.78539819f;
        r = (ax - 1.0f) / (ax + 1.0f);
    }
    return std::copysign(AtanFromOctant(base, r), x);
}

// atan2 for y >= 0 and x >= 0 (0 for both 0), as close as Atan for arguments below 1e38. The
// octant's reduced argument comes in one division, y / x, (y - x) / (y + x) or -x / y, instead
// of a quotient that Atan divides again.
inline float Atan2Positive(float y, float x)
{
    float base = 0.0f;
    float n = y;
    float d = x;
    if (y > 2.4142137f * x) {
        base = 1.5707964f;
        n = -x;
        d = y;
    } else if (y > 0.41421357f * x) {
        base = 0.78539819f;
        n = y - x;
        d = y + x;
    } else if (!(x > 0.0f)) {
        return 0.0f;
    }
    return AtanFromOctant(base, n / d);
}

// Single-precision sine for the tyre curves (|x| up to about 3): absolute error below 2e-7 of
// the library's; other arguments go to the library. Estrin's form, as for Atan.
inline float Sin(float x)
{
    constexpr float kPiF = 3.14159265f;
    constexpr float kHalfPi = 1.57079633f;
    if (!(std::fabs(x) <= kPiF)) return std::sin(x);
    float y = x;
    if (x > kHalfPi) y = kPiF - x;
    else if (x < -kHalfPi) y = -kPiF - x;
    float z = y * y;
    float z2 = z * z;
    float yz = y * z;
    float low = yz * (-1.66666667e-1f + z * 8.33333333e-3f);
    float high = yz * z2 * ((-1.98412698e-4f + z * 2.75573192e-6f) + z2 * -2.50521084e-8f);
    return y + (low + high);
}

// Keeps a pair of spin angles within ten turns without changing their difference.
inline void WrapAnglePair(float& a, float& b)
{
    if (a > kTwentyPi && b > kTwentyPi) {
        a -= kTwentyPi;
        b -= kTwentyPi;
    }
    if (a < 0.0f && b < 0.0f) {
        a += kTwentyPi;
        b += kTwentyPi;
    }
}

} // namespace Ruvex::VehicleMath
