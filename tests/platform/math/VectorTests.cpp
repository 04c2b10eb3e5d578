/*
 * Checks vector products, angles, projections and stepping against results worked out by hand,
 * along with the degenerate inputs that would otherwise divide by zero. Comparisons mostly go
 * through Near, which takes an optional tolerance; the last test covers the tolerance built into
 * == itself.
 */
#include "MathExpect.h"

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

using namespace Platform;
using MathExpect::Near;

TEST(MathVec, CrossFollowsThePlainFormula) {
    struct Case { Vec3 a; Vec3 b; Vec3 c; };
    // The axes follow the cycle right, up, forward. The last row written out: (2*6 - 3*5, 3*4 -
    // 1*6, 1*5 - 2*4) = (-3, 6, -3).
    const Case cases[] = {
        {Vec3::Right(), Vec3::Up(), Vec3::Forward()},
        {Vec3::Up(), Vec3::Forward(), Vec3::Right()},
        {Vec3::Forward(), Vec3::Right(), Vec3::Up()},
        {Vec3::Back(), Vec3::Up(), Vec3::Right()},  // the car's right side from its back and up
        {Vec3(1, 2, 3), Vec3(4, 5, 6), Vec3(-3, 6, -3)},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(Vec3::Cross(c.a, c.b), c.c));
}

TEST(MathVec, AnglesProjectionsAndLengths) {
    EXPECT_NEAR(Vec3::Angle(Vec3::Forward(), Vec3::Right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::Angle(Vec3(1, 0, 0), Vec3(-2, 0, 0)), 180.0f, 1e-3f);
    // A zero vector has no direction; the angle is defined as 0 so that no NaN reaches the caller.
    EXPECT_EQ(Vec3::Angle(Vec3::Zero(), Vec3::Up()), 0.0f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Left(), Vec3::Up()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vec2::SignedAngle(Vec2::Right(), Vec2::Up()), 90.0f, 1e-4f);

    EXPECT_TRUE(Near(Vec3::Project(Vec3(3, 4, 5), Vec3(0, 2, 0)), Vec3(0, 4, 0)));
    EXPECT_TRUE(Near(Vec3::ProjectOnPlane(Vec3(3, 4, 5), Vec3::Up()), Vec3(3, 0, 5)));
    EXPECT_TRUE(Near(Vec3::Project(Vec3(3, 4, 5), Vec3::Zero()), Vec3::Zero()));
    EXPECT_TRUE(Near(Vec3::Reflect(Vec3(1, -1, 0), Vec3::Up()), Vec3(1, 1, 0)));
    EXPECT_TRUE(Near(Vec3::ClampMagnitude(Vec3(0, 0, 10), 2.0f), Vec3(0, 0, 2)));
    EXPECT_TRUE(Near(Vec3::ClampMagnitude(Vec3(0, 1, 0), 2.0f), Vec3(0, 1, 0)));
    // Vectors this short normalize to zero instead of having their rounding noise blown up to unit
    // length.
    EXPECT_TRUE(Near(Vec3(1e-7f, 0, 0).Normalized(), Vec3::Zero()));
    EXPECT_TRUE(Near(Vec3(0, 3, 4).Normalized(), Vec3(0, 0.6f, 0.8f)));
    EXPECT_FLOAT_EQ(Vec4(1, 2, 2, 4).Magnitude(), 5.0f);
}

TEST(MathVec, MoveTowardsStopsOnTheTarget) {
    EXPECT_TRUE(Near(Vec3::MoveTowards(Vec3::Zero(), Vec3(0, 0, 10), 3.0f), Vec3(0, 0, 3)));
    EXPECT_TRUE(Near(Vec3::MoveTowards(Vec3::Zero(), Vec3(0, 0, 1), 3.0f), Vec3(0, 0, 1)));
    // Start and target coincide and the step is zero, so scaling by step over distance would be
    // 0/0.
    EXPECT_TRUE(Near(Vec3::MoveTowards(Vec3::One(), Vec3::One(), 0.0f), Vec3::One()));
    // The distance is 5, so a step of 2.5 covers half of (3, 4).
    Vec2 m = Vec2::MoveTowards(Vec2(0, 0), Vec2(3, 4), 2.5f);
    EXPECT_NEAR(m.x, 1.5f, 1e-5f);
    EXPECT_NEAR(m.y, 2.0f, 1e-5f);
}

TEST(MathVec, SmoothDampVectorSettlesWithoutPassing) {
    Vec3 p = Vec3::Zero(), v = Vec3::Zero();
    const Vec3 goal(4, -2, 8);
    for (int i = 0; i < 300; ++i) {
        p = Vec3::SmoothDamp(p, goal, v, 0.25f, 0.02f);
        // The path starts at the origin, so what remains, goal - p, points along goal until p
        // passes it; then the dot product turns negative.
        EXPECT_GE(Vec3::Dot(goal - p, goal), -1e-3f) << "passed the goal at step " << i;
    }
    EXPECT_TRUE(Near(p, goal, 1e-3f));
}

TEST(MathVec, EqualityToleratesRoundingOnly) {
    EXPECT_EQ(Vec3(1, 2, 3), Vec3(1, 2, 3.000001f));
    EXPECT_NE(Vec3(1, 2, 3), Vec3(1, 2, 3.001f));
    EXPECT_EQ(Vec3(Vec2(1, 2)), Vec3(1, 2, 0));
    Vec2 back = static_cast<Vec2>(Vec3(5, 6, 7));
    EXPECT_EQ(back, Vec2(5, 6));
}
