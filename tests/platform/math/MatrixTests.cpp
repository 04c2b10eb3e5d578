/*
 * Mat4 is checked against the quaternion and vector operations it should agree with, and against
 * products that must come out as the identity. The tests fix the conventions other code relies on:
 * columns hold the axes and position, storage runs column by column, and the right-hand factor of
 * a product acts first. Points, vectors and projective points are kept apart, because translation
 * and the divide by w apply to only some of them.
 */
#include "MathExpect.h"

#include "platform/math/Mat4.h"

using namespace Platform;
using MathExpect::Near;
using MathExpect::SameRotation;

namespace {

::testing::AssertionResult NearIdentity(const Mat4& m, float tol = 1e-4f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // Ones on the diagonal and zeros elsewhere; the first entry that is off is named in
            // the failure.
            float want = r == c ? 1.0f : 0.0f;
            if (std::fabs(m(r, c) - want) > tol)
                return ::testing::AssertionFailure() << "entry (" << r << ", " << c << ") = " << m(r, c);
        }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(MathMat4, TRSColumnsAreRightUpForwardAndPosition) {
    Quat rot = Quat::Euler(0, 90, 0);
    Mat4 m = Mat4::TRS(Vec3(1, 2, 3), rot, Vec3(2, 3, 4));
    EXPECT_TRUE(Near(Vec3(m.Column(0)), rot * Vec3::Right() * 2.0f));
    EXPECT_TRUE(Near(Vec3(m.Column(1)), rot * Vec3::Up() * 3.0f));
    EXPECT_TRUE(Near(Vec3(m.Column(2)), rot * Vec3::Forward() * 4.0f));
    EXPECT_TRUE(Near(Vec3(m.Column(3)), Vec3(1, 2, 3)));
    EXPECT_FLOAT_EQ(m.Column(3).w, 1.0f);
    // Storage is column by column.
    EXPECT_FLOAT_EQ(m.m[12], 1.0f);
    // Column 3 starts at index 3 * 4 = 12, so the position fills 12 to 14.
    EXPECT_FLOAT_EQ(m.m[13], 2.0f);
    EXPECT_FLOAT_EQ(m.m[14], 3.0f);

    Vec3 local(1, 1, 1);
    // Scale acts first, then rotation, then the move: (1, 1, 1) becomes (2, 3, 4), then (4, 3,
    // -2), then (5, 5, 1). As a vector it skips the move and stays at (4, 3, -2).
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(local), Vec3(1, 2, 3) + rot * Vec3::Scale(Vec3(2, 3, 4), local)));
    EXPECT_TRUE(Near(m.MultiplyPoint(local), m.MultiplyPoint3x4(local)));
    EXPECT_TRUE(Near(m.MultiplyVector(local), rot * Vec3::Scale(Vec3(2, 3, 4), local)));
    EXPECT_TRUE(SameRotation(m.Rotation(), rot));
    EXPECT_TRUE(Near(m.LossyScale(), Vec3(2, 3, 4)));
}

TEST(MathMat4, InverseUndoesTheTransform) {
    struct Case { Vec3 pos; Vec3 euler; Vec3 scale; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, {10, 20, 30}, {2, 3, 4}},
        {{-50, 0.5f, 7}, {170, -80, 5}, {0.1f, 1, 10}},
        {{3, 3, 3}, {0, 45, 0}, {-1, 1, 1}},  // mirrored
    };
    for (const Case& c : cases) {
        Mat4 m = Mat4::TRS(c.pos, Quat::Euler(c.euler), c.scale);
        Mat4 inv = m.Inverse();
        // Both orders are checked, as the inverse has to work from either side.
        EXPECT_TRUE(NearIdentity(m * inv));
        EXPECT_TRUE(NearIdentity(inv * m));
        Vec3 p(0.7f, -3, 12);
        // Looser than the default tolerance, since the point passes through two transforms with
        // scales up to 10 and offsets up to 50.
        EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-3f));
    }
    // A general (projective) matrix.
    Mat4 g;
    g.SetRow(0, {2, 0, 1, 0});
    g.SetRow(1, {0, 1, 0, 3});
    g.SetRow(2, {1, 0, 3, 0});
    // The last row is not 0, 0, 0, 1, so an inverse that assumed a plain move, turn and scale
    // would fail. The determinant is 5 * -0.5 = -2.5, and the inverse's is -0.4.
    g.SetRow(3, {0, 0.5f, 0, 1});
    EXPECT_TRUE(NearIdentity(g * g.Inverse()));
    EXPECT_NEAR(g.Determinant() * g.Inverse().Determinant(), 1.0f, 1e-4f);

    // Scaling y by 0 flattens space and cannot be undone; the inverse is then the zero matrix.
    Mat4 singular = Mat4::Scale(Vec3(1, 0, 1));
    EXPECT_EQ(singular.Determinant(), 0.0f);
    EXPECT_EQ(singular.Inverse(), Mat4::Zero());
}

TEST(MathMat4, ProductAppliesTheRightHandMatrixFirst) {
    Mat4 t = Mat4::Translate(Vec3(10, 0, 0));
    Mat4 r = Mat4::Rotate(Quat::Euler(0, 90, 0));
    // Rotate then move: forward becomes right, then shifts by 10.
    EXPECT_TRUE(Near((t * r).MultiplyPoint(Vec3::Forward()), Vec3(11, 0, 0)));
    // Move then rotate: (10, 0, 1) turned a quarter right.
    EXPECT_TRUE(Near((r * t).MultiplyPoint(Vec3::Forward()), Vec3(1, 0, -10)));
    EXPECT_TRUE(Near((t * r).MultiplyVector(Vec3::Forward()), Vec3::Right()));

    Mat4 a = Mat4::TRS(Vec3(1, 2, 3), Quat::Euler(10, 20, 30), Vec3(1, 2, 1));
    Vec4 v(1, 2, 3, 1);
    Vec4 byMatrix = (a * t) * v;
    Vec4 stepwise = a * (t * v);
    EXPECT_TRUE(Near(Vec3(byMatrix), Vec3(stepwise)));
    EXPECT_EQ(a.Transpose().Transpose(), a);
    EXPECT_FLOAT_EQ(a.Transpose()(0, 3), a(3, 0));
    EXPECT_TRUE(Mat4::Identity().IsIdentity());
}

TEST(MathMat4, MultiplyPointDividesByW) {
    // The other rows keep the identity a new matrix starts with. For (2, 4, 2) w is 2, which
    // halves the point; the 3x4 form ignores this row and returns it unchanged.
    Mat4 p;
    p.SetRow(3, {0, 0, 1, 0});  // w = z
    EXPECT_TRUE(Near(p.MultiplyPoint(Vec3(2, 4, 2)), Vec3(1, 2, 1)));
    EXPECT_TRUE(Near(p.MultiplyPoint3x4(Vec3(2, 4, 2)), Vec3(2, 4, 2)));
}
