/*
 * Converts rotations to and from Euler angles, axis and angle, basis vectors and directions, and
 * blends between them. LookRotation builds a basis for FromBasis and falls back on FromToRotation,
 * which in turn uses AngleAxis for opposite directions. The clamped blends and RotateTowards all
 * end in the unclamped ones. Since q and -q are the same rotation, several methods flip a sign
 * first to get the shorter turn. Angles are degrees at the interface and radians inside.
 */
#include "platform/math/Quat.h"

#include <cmath>

namespace Platform {

namespace {

// Degrees folded into [0, 360); float rounding can land exactly on 360.
float WrapDegrees(float deg) {
    float r = Repeat(deg, 360.0f);
    return r >= 360.0f ? 0.0f : r;
}

} // namespace

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    float hx = xDeg * kDeg2Rad * 0.5f;
    float hy = yDeg * kDeg2Rad * 0.5f;
    float hz = zDeg * kDeg2Rad * 0.5f;
    Quat qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    Quat qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    Quat qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    // EulerAngles decomposes exactly this product, so the order here and the formulas there must
    // change together.
    return qy * qx * qz;
}

Vec3 Quat::EulerAngles() const {
    // The matrix formulas below hold only for a unit quaternion.
    Quat q = Normalized();
    // Matrix entries of R = Ry * Rx * Rz that the decomposition needs (row, column).
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);

    // m12 = -sin(x); the cosine from the other two entries of the row keeps precision near 90.
    float cosX = std::sqrt(m10 * m10 + m11 * m11);
    // cosX is never negative, so ax stays within -90..90 and wraps to 0..90 or 270..360. Other
    // inputs come back as an equal rotation with different angles: Euler(120, 0, 0) reads back as
    // (60, 180, 180).
    float ax = std::atan2(-m12, cosX);
    float ay;
    float az;
    // Both entries of each pair carry the factor cos(x), which cancels in atan2; near zero only
    // rounding noise would be left to divide.
    if (cosX > 1e-6f) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: z and y turn about the same axis; give it all to y.
        az = 0.0f;
        ay = std::atan2(-m20, m00);
    }
    return {WrapDegrees(ax * kRad2Deg), WrapDegrees(ay * kRad2Deg), WrapDegrees(az * kRad2Deg)};
}

Quat Quat::AngleAxis(float angleDeg, const Vec3& axis) {
    Vec3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return Identity();
    float h = angleDeg * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

void Quat::ToAngleAxis(float& angleDeg, Vec3& axis) const {
    Quat q = Normalized();
    // A non-negative w keeps the angle within 0..180: 270 degrees about +y comes back as 90 about
    // -y.
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    // For a unit quaternion this is the length of the vector part; fmax stops rounding from
    // putting a negative number under the root.
    float s = std::sqrt(std::fmax(0.0f, 1.0f - q.w * q.w));
    angleDeg = 2.0f * std::acos(Clamp(q.w, -1.0f, 1.0f)) * kRad2Deg;
    // With almost no turn the axis cannot be recovered, so report a zero angle and a valid unit
    // axis.
    if (s < 1e-6f) {
        angleDeg = 0.0f;
        axis = Vec3::Right();
        return;
    }
    axis = Vec3(q.x / s, q.y / s, q.z / s);
}

Quat Quat::FromBasis(const Vec3& r, const Vec3& u, const Vec3& f) {
    // Columns r, u, f: m00 = r.x, m10 = r.y, m20 = r.z, m01 = u.x, ...
    float trace = r.x + u.y + f.z;
    Quat q;
    // Each branch takes its root from a component known to be large, since s is four times that
    // component and divides the others. A positive trace means |w| > 0.5; for identity the trace
    // is 3, s is 4 and w is 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    Vec3 r = Vec3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) {
        // Up along forward: no roll is defined, take the shortest turn from +z.
        return FromToRotation(Vec3::Forward(), f);
    }
    r.Normalize();
    // Recomputed from f and r, so it is perpendicular to both even when up was tilted towards
    // forward.
    Vec3 u = Vec3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = from.Normalized();
    Vec3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
    float d = Vec3::Dot(a, b);
    // Here the cross product and 1 + d both approach zero, so the general formula below would have
    // no axis left.
    if (d < -0.999999f) {
        // Opposite: half a turn about any axis perpendicular to from.
        Vec3 axis = Vec3::Cross(Vec3::Right(), a);
        // from lies along x, so the first cross product vanished; +y is certain to be
        // perpendicular enough.
        if (axis.SqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::Cross(a, b);
    // Cross length sin(a) and 1 + cos(a) are sin(a/2) and cos(a/2), both scaled by 2cos(a/2);
    // normalising removes that factor without any trigonometry.
    return Quat(c.x, c.y, c.z, 1.0f + d).Normalized();
}

Quat Quat::SlerpUnclamped(const Quat& a, const Quat& bIn, float t) {
    Quat b = bIn;
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // The division by sin(theta) loses precision as theta nears zero, where a normalised linear
    // blend is practically the same.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    float theta = std::acos(Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quat(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
        .Normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat Quat::LerpUnclamped(const Quat& a, const Quat& b, float t) {
    float k = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    Quat r(a.x + (k * b.x - a.x) * t, a.y + (k * b.y - a.y) * t, a.z + (k * b.z - a.z) * t,
           a.w + (k * b.w - a.w) * t);
    return r.Normalized();
}

Quat Quat::Lerp(const Quat& a, const Quat& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // The zero test also prevents a division by zero when maxDegreesDelta is negative. Otherwise
    // the step is a fraction of the angle: 10 of 40 degrees gives t = 0.25, and a negative step
    // turns away from the target.
    if (angle == 0.0f || angle <= maxDegreesDelta) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Quat Quat::Inverse(const Quat& q) {
    float n = Dot(q, q);
    if (n == 0.0f) return Identity();
    // Dividing by the squared length makes this a true inverse for non-unit quaternions too.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quat::Angle(const Quat& a, const Quat& b) {
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    // Turns below roughly 0.16 degrees count as exactly zero, so RotateTowards snaps to its target
    // there.
    if (d > 0.999999f) return 0.0f;
    return 2.0f * std::acos(std::fmin(d, 1.0f)) * kRad2Deg;
}

} // namespace Platform
