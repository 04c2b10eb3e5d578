#pragma once

#include "platform/math/Vec3.h"

#include <cmath>

namespace Platform {

// Rotation quaternion; (x, y, z) is the vector part. a * b applies b first.
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Degrees; turns z about Z, then x about X, then y about Y: Y * X * Z.
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat Euler(const Vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Inverse of Euler; each angle in [0, 360).
    Vec3 EulerAngles() const;

    // Right-handed turn of angleDeg about axis (need not be unit length; zero gives identity).
    static Quat AngleAxis(float angleDeg, const Vec3& axis);
    void ToAngleAxis(float& angleDeg, Vec3& axis) const;

    // +z along forward and +y as close to up as possible; identity for a zero forward.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
    // Rotation whose matrix has these columns (an orthonormal right-handed basis).
    static Quat FromBasis(const Vec3& right, const Vec3& up, const Vec3& forward);
    // Shortest turn taking from's direction onto to's.
    static Quat FromToRotation(const Vec3& from, const Vec3& to);

    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
    // Normalised linear blend along the shorter arc.
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    static Quat LerpUnclamped(const Quat& a, const Quat& b, float t);
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta);

    static Quat Inverse(const Quat& q);
    static float Dot(const Quat& a, const Quat& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two orientations, 0..180.
    static float Angle(const Quat& a, const Quat& b);

    // A quat often arrives stored as two 8-byte halves (how it is returned and passed); a 16-byte
    // load of it waits until both stores are written. So each part is read on its own (the empty
    // asm keeps the compiler from fusing the four reads into one), and the function is inline so
    // a quat in registers stays there. Always inlined: no out-of-line copy built for a wider
    // target (or with contraction) can stand in for the plain one.
    [[gnu::always_inline]] Quat Normalized() const {
        float qx = x, qy = y, qz = z, qw = w;
        asm("" : "+x"(qx), "+x"(qy), "+x"(qz), "+x"(qw));
        float n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
        if (n < 1e-12f) return Identity();
        return {qx / n, qy / n, qz / n, qw / n};
    }
    void Normalize() { *this = Normalized(); }
    Quat Inverse() const { return Inverse(*this); }
};

inline Quat operator*(const Quat& a, const Quat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by q.
inline Vec3 operator*(const Quat& q, const Vec3& v) {
    // v + 2w(u x v) + 2 u x (u x v), u the vector part.
    Vec3 u(q.x, q.y, q.z);
    Vec3 t = 2.0f * Vec3::Cross(u, v);
    return v + q.w * t + Vec3::Cross(u, t);
}

inline Quat& operator*=(Quat& a, const Quat& b) { return a = a * b; }

// Same orientation to within a dot of 0.999999 (q and -q count as equal).
inline bool operator==(const Quat& a, const Quat& b) {
    float d = Quat::Dot(a, b);
    return d > 0.999999f || d < -0.999999f;
}
inline bool operator!=(const Quat& a, const Quat& b) { return !(a == b); }

} // namespace Platform
