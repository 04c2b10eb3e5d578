#pragma once

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

namespace Platform {

// 4x4 matrix acting on column vectors, stored column by column. For a pose the columns
// are right, up, forward (scaled) and position: world = M * local.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr Mat4() = default;
    Mat4(const Vec4& c0, const Vec4& c1, const Vec4& c2, const Vec4& c3);

    static Mat4 Identity() { return Mat4(); }
    static Mat4 Zero();
    static Mat4 Translate(const Vec3& position);
    static Mat4 Rotate(const Quat& rotation);
    static Mat4 Scale(const Vec3& scale);
    // Translation * rotation * scale: scales first, then rotates, then moves.
    static Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

    float& operator()(int row, int column) { return m[column * 4 + row]; }
    float operator()(int row, int column) const { return m[column * 4 + row]; }

    Vec4 Column(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
    void SetColumn(int i, const Vec4& c);
    Vec4 Row(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
    void SetRow(int i, const Vec4& r);

    // Full projective transform (divides by w).
    Vec3 MultiplyPoint(const Vec3& p) const;
    // Affine transform; ignores the bottom row.
    Vec3 MultiplyPoint3x4(const Vec3& p) const;
    // Direction only: ignores the position column.
    Vec3 MultiplyVector(const Vec3& v) const;

    // General inverse; the zero matrix for a singular one.
    Mat4 Inverse() const;
    Mat4 Transpose() const;
    float Determinant() const;

    Vec3 Position() const { return {m[12], m[13], m[14]}; }
    // Rotation of the upper 3x3 with its scale removed.
    Quat Rotation() const;
    // Column lengths of the upper 3x3.
    Vec3 LossyScale() const;
    bool IsIdentity() const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& a, const Vec4& v);
bool operator==(const Mat4& a, const Mat4& b);
inline bool operator!=(const Mat4& a, const Mat4& b) { return !(a == b); }

} // namespace Platform
