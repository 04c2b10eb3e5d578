#include "MathExpect.h"

#include "platform/math/Quat.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace Platform;
using MathExpect::Near;
using MathExpect::SameRotation;

// Expected results worked out by hand from the right-hand rule about each axis.
TEST(MathQuat, EulerTurnsZThenXThenY) {
    struct Case { Vec3 euler; Vec3 in; Vec3 out; };
    const Case cases[] = {
        {{90, 0, 0}, Vec3::Forward(), Vec3::Down()},    // pitch: nose goes down
        {{0, 90, 0}, Vec3::Forward(), Vec3::Right()},   // yaw: turns right
        {{0, 0, 90}, Vec3::Right(), Vec3::Up()},        // roll: right side goes up
        {{-90, 0, 0}, Vec3::Forward(), Vec3::Up()},
        {{0, 180, 0}, Vec3::Right(), Vec3::Left()},
        // Order: z before x (x-first would leave the right axis alone and give up).
        {{90, 0, 90}, Vec3::Right(), Vec3::Forward()},
        // z before y (y-first would send right to back, which z then keeps).
        {{0, 90, 90}, Vec3::Right(), Vec3::Up()},
        // x before y (y-first would leave up alone, then x sends it forward).
        {{90, 90, 0}, Vec3::Up(), Vec3::Right()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quat::Euler(c.euler) * c.in, c.out))
            << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
    }
    Vec3 e(20, 30, 40);
    Quat composed = Quat::AngleAxis(e.y, Vec3::Up()) * Quat::AngleAxis(e.x, Vec3::Right()) *
                    Quat::AngleAxis(e.z, Vec3::Forward());
    EXPECT_TRUE(SameRotation(Quat::Euler(e), composed));
}

TEST(MathQuat, EulerAnglesReadBackInZeroTo360) {
    struct Case { Vec3 in; Vec3 expected; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 40, 50}, {30, 40, 50}},
        {{-30, -40, -50}, {330, 320, 310}},
        {{10, 400, 0}, {10, 40, 0}},
        {{0, 0, 359.5f}, {0, 0, 359.5f}},
        {{89, 10, 20}, {89, 10, 20}},
        {{-89, 200, 300}, {271, 200, 300}},
        // Past straight down the same orientation reads with x folded back.
        {{120, 0, 0}, {60, 180, 180}},
        // Straight down: y and z share an axis; everything goes to y.
        {{90, 10, 20}, {90, 350, 0}},
        {{270, 30, 0}, {270, 30, 0}},
    };
    for (const Case& c : cases) {
        Vec3 got = Quat::Euler(c.in).EulerAngles();
        EXPECT_TRUE(Near(got, c.expected, 2e-2f)) << "in (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(got[i], 0.0f);
            EXPECT_LT(got[i], 360.0f);
        }
        EXPECT_TRUE(SameRotation(Quat::Euler(got), Quat::Euler(c.in)));
    }
}

TEST(MathQuat, ProductAppliesTheRightHandFactorFirst) {
    Quat yaw = Quat::AngleAxis(90, Vec3::Up());
    Quat pitch = Quat::AngleAxis(90, Vec3::Right());
    // pitch first sends forward down, yaw keeps it down.
    EXPECT_TRUE(Near((yaw * pitch) * Vec3::Forward(), Vec3::Down()));
    // yaw first sends forward right, pitch keeps it right.
    EXPECT_TRUE(Near((pitch * yaw) * Vec3::Forward(), Vec3::Right()));
    Vec3 v(0.3f, -1.2f, 2.0f);
    EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v)));
    EXPECT_TRUE(Near((Quat::Inverse(yaw) * yaw) * v, v));
    EXPECT_TRUE(SameRotation(yaw * yaw.Inverse(), Quat::Identity()));
}

TEST(MathQuat, LookRotationPointsPlusZAlongForward) {
    struct Case { Vec3 forward; Vec3 up; Vec3 expectedEuler; };
    const Case cases[] = {
        {Vec3::Forward(), Vec3::Up(), {0, 0, 0}},
        {Vec3::Right(), Vec3::Up(), {0, 90, 0}},
        {Vec3::Back(), Vec3::Up(), {0, 180, 0}},
        {Vec3(0, -1, 1), Vec3::Up(), {45, 0, 0}},
        {Vec3(0, 0, 5), Vec3::Right(), {0, 0, 270}},  // roll: up points along the given right
    };
    for (const Case& c : cases) {
        Quat q = Quat::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * Vec3::Forward(), c.forward.Normalized()));
        EXPECT_TRUE(SameRotation(q, Quat::Euler(c.expectedEuler)));
    }
    // Up tilted but not along forward: the result's up stays in the plane of forward and up.
    Quat tilted = Quat::LookRotation(Vec3::Forward(), Vec3(0.2f, 1, 0.5f));
    EXPECT_NEAR(Vec3::Dot(tilted * Vec3::Right(), Vec3(0.2f, 1, 0.5f)), 0.0f, 1e-5f);
    EXPECT_GT((tilted * Vec3::Up()).y, 0.9f);

    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Zero()), Quat::Identity()));
    // Up along forward is degenerate; forward must still be honoured.
    EXPECT_TRUE(Near(Quat::LookRotation(Vec3::Down()) * Vec3::Forward(), Vec3::Down()));
    EXPECT_TRUE(Near(Quat::LookRotation(Vec3::Up()) * Vec3::Forward(), Vec3::Up()));
}

TEST(MathQuat, FromToRotationIncludingOppositeVectors) {
    struct Case { Vec3 from; Vec3 to; };
    const Case cases[] = {
        {Vec3::Forward(), Vec3::Right()}, {Vec3(1, 2, 3), Vec3(-2, 0.5f, 1)},
        {Vec3::Up(), Vec3::Up()}, {Vec3::Right(), Vec3::Left()}, {Vec3::Forward(), Vec3::Back()},
        {Vec3(0, 2, 0), Vec3(0, -3, 0)},
    };
    for (const Case& c : cases) {
        Quat q = Quat::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
        EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), Vec3::Angle(c.from, c.to), 1e-2f);
    }
}

TEST(MathQuat, SlerpClampsAndTakesTheShortArc) {
    Quat a = Quat::Identity();
    Quat b = Quat::AngleAxis(90, Vec3::Up());
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.0f), a));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 1.0f), b));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.5f), Quat::AngleAxis(45, Vec3::Up())));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.25f), Quat::AngleAxis(22.5f, Vec3::Up())));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 3.0f), b));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, -1.0f), a));
    EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(a, b, 2.0f), Quat::AngleAxis(180, Vec3::Up())));
    EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(a, b, -0.5f), Quat::AngleAxis(-45, Vec3::Up())));
    // The same orientation with opposite sign must not send the blend the long way round.
    Quat negB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, negB, 0.5f), Quat::AngleAxis(45, Vec3::Up())));
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, negB, 0.5f), Quat::AngleAxis(45, Vec3::Up())));
    // Nearly equal inputs stay finite.
    Quat c = Quat::AngleAxis(0.001f, Vec3::Right());
    Quat mid = Quat::Slerp(a, c, 0.5f);
    EXPECT_TRUE(std::isfinite(mid.w));
    EXPECT_TRUE(SameRotation(mid, a));
}

TEST(MathQuat, AngleAxisRotateTowardsAndAngle) {
    float angle = 0;
    Vec3 axis;
    Quat::AngleAxis(70, Vec3(0, 0, 2)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vec3::Forward()));
    EXPECT_TRUE(SameRotation(Quat::AngleAxis(30, Vec3::Zero()), Quat::Identity()));

    Quat from = Quat::Identity();
    Quat to = Quat::AngleAxis(100, Vec3::Right());
    EXPECT_NEAR(Quat::Angle(from, to), 100.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(from, Quat::RotateTowards(from, to, 30)), 30.0f, 1e-2f);
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(from, to, 500), to));
    EXPECT_EQ(Quat::Angle(to, to), 0.0f);
    EXPECT_TRUE(Quat::AngleAxis(10, Vec3::Up()) == Quat::AngleAxis(10, Vec3::Up()));
    EXPECT_TRUE(Quat::AngleAxis(10, Vec3::Up()) != Quat::AngleAxis(11, Vec3::Up()));
}

// Normalized's bits: the squares summed x, y, z, w from the left, one square root, each part
// divided by it; below 1e-12 the identity. x = 1 with three parts of 2^-12 tells the summing
// order apart (from the left each small square rounds away, summed first they do not).
TEST(MathQuat, NormalizedSumsTheSquaresInOrderAndDividesEachPart) {
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    const float small = std::ldexp(1.0f, -12);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Quat cases[] = {
        {1.0f, small, small, small}, {small, small, small, 1.0f}, {0.3f, -0.5f, 0.7f, 0.1f},
        {-0.0f, 0.0f, -2.0f, 0.0f},  {1e-13f, 1e-13f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
        {nan, 1.0f, 0.0f, 0.0f},     {3e19f, 4e19f, 0.0f, 0.0f},
    };
    for (const Quat& q : cases) {
        float sum = q.x * q.x;
        sum += q.y * q.y;
        sum += q.z * q.z;
        sum += q.w * q.w;
        const float n = std::sqrt(sum);
        const Quat expected = n < 1e-12f ? Quat::Identity() : Quat(q.x / n, q.y / n, q.z / n, q.w / n);
        const Quat got = q.Normalized();
        EXPECT_TRUE(bits(got.x) == bits(expected.x) && bits(got.y) == bits(expected.y) &&
                    bits(got.z) == bits(expected.z) && bits(got.w) == bits(expected.w))
            << q << " gave " << got << ", expected " << expected;
    }
    // The order shows: summed from the left, 1 + three squares of 2^-12 stays 1.
    EXPECT_EQ(Quat(1.0f, small, small, small).Normalized().x, 1.0f);
}
