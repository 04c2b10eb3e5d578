/*
 * Pins the scalar helpers to exact results at the places where plain formulas go astray: ties,
 * values outside int's range, angle wrap, negative inputs and zero widths. Most tests walk a table
 * of inputs and expected results and print the failing input. The SmoothDamp test instead carries
 * position and velocity from call to call, because the function keeps its progress in the velocity
 * passed by reference.
 */
#include "platform/math/Scalar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace Platform;

TEST(MathScalar, RoundHalfEvenSendsHalvesToTheEvenNeighbour) {
    struct Case { float in; float out; };
    // The last row guards against rounding by adding 0.5: at 10000001 floats are 1 apart, so the
    // sum 10000001.5 would itself round to 10000002. Results compare with ==, which takes -0 and 0
    // as equal, so the sign of a zero is not checked.
    const Case cases[] = {
        {0.5f, 0.0f}, {1.5f, 2.0f}, {2.5f, 2.0f}, {3.5f, 4.0f}, {-0.5f, 0.0f}, {-1.5f, -2.0f},
        {-2.5f, -2.0f}, {0.49f, 0.0f}, {0.51f, 1.0f}, {-0.51f, -1.0f}, {7.0f, 7.0f}, {-3.2f, -3.0f},
        {1e7f + 1.0f, 1e7f + 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
        EXPECT_EQ(RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
}

TEST(MathScalar, WholeNumberConversionsOutOfRangeGiveIntsMinimum) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float in; int round; int floor; int ceil; };
    // A plain cast of NaN or of a float outside int's range is undefined in C++, so one fixed
    // answer is required instead. INT_MIN is also the true result for -2^31, so a caller cannot
    // take it as proof of a failed conversion.
    const Case cases[] = {
        {nan, INT_MIN, INT_MIN, INT_MIN},
        {inf, INT_MIN, INT_MIN, INT_MIN},
        {-inf, INT_MIN, INT_MIN, INT_MIN},
        {3e9f, INT_MIN, INT_MIN, INT_MIN},
        {-3e9f, INT_MIN, INT_MIN, INT_MIN},
        // The largest float below 2^31, and -2^31 itself, still convert.
        {2147483520.0f, 2147483520, 2147483520, 2147483520},
        {-2147483648.0f, INT_MIN, INT_MIN, INT_MIN},
        {-1.5f, -2, -2, -1},
        {2.25f, 2, 2, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToInt(c.in), c.round) << c.in;
        EXPECT_EQ(FloorToInt(c.in), c.floor) << c.in;
        EXPECT_EQ(CeilToInt(c.in), c.ceil) << c.in;
    }
}

TEST(MathScalar, DeltaAngleIsTheShortestSignedTurn) {
    struct Case { float from; float to; float delta; };
    // Differences wrap into (-180, 180]: 0 to 181 is 181 - 360 = -179, while a half turn comes out
    // as +180 from either side, as the rows 0 to 180 and 0 to -180 show.
    const Case cases[] = {
        {0, 90, 90}, {90, 0, -90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 181, -179},
        {-720, 30, 30}, {1080, -30, -30}, {45, 45, 0}, {0, -180, 180},
    };
    for (const Case& c : cases) {
        float d = DeltaAngle(c.from, c.to);
        EXPECT_NEAR(d, c.delta, 1e-4f) << c.from << " -> " << c.to;
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

TEST(MathScalar, RepeatAndPingPongWrapNegativeAndLargeValues) {
    struct Case { float t; float length; float repeat; float pingPong; };
    // Repeat shifts t by whole lengths into [0, length): -3.5 + 6 = 2.5 for length 3. PingPong
    // folds a period of twice the length: -0.5 + 6 = 5.5, which is past 3 and comes back as 6 -
    // 5.5 = 0.5.
    const Case cases[] = {
        {0.0f, 3.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 1.0f, 1.0f}, {3.5f, 3.0f, 0.5f, 2.5f},
        {-0.5f, 3.0f, 2.5f, 0.5f}, {-3.5f, 3.0f, 2.5f, 2.5f}, {7.0f, 3.0f, 1.0f, 1.0f},
        {-360.0f, 360.0f, 0.0f, 360.0f}, {-1.0f, 360.0f, 359.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Repeat(c.t, c.length), c.repeat, 1e-4f) << c.t;
        EXPECT_NEAR(PingPong(c.t, c.length), c.pingPong, 1e-4f) << c.t;
    }
}

TEST(MathScalar, ApproximatelyUsesARelativeToleranceWithATinyFloor) {
    struct Case { float a; float b; bool same; };
    // The tolerance grows with the larger magnitude: at 1000 it is about 0.001, so a gap of 0.0005
    // passes and 0.01 does not.
    const Case cases[] = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0f + 5e-7f, true},
        {1.0f, 1.0f + 2e-6f, false},
        {1000.0f, 1000.0005f, true},
        {1000.0f, 1000.01f, false},
        {0.0f, 0.0f, true},
        {0.0f, 1e-45f, true},     // the subnormal floor: 8 x 1.4e-45
        {0.0f, 1e-40f, false},    // far above the floor, and 1e-6 x 1e-40 is below it
        {-1.0f, 1.0f, false},
        {0.1f + 0.2f, 0.3f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(Approximately(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

TEST(MathScalar, SmoothDampApproachesWithoutOvershootAndRespectsMaxSpeed) {
    // From far away with a head start towards the target: never passes it.
    float x = 0.0f, v = 50.0f;
    float previous = x;
    // The 400 steps cover 8 seconds, over 26 smooth times. With w = 2/0.3 the starting speed 50
    // stays below w times the distance, 66.7, beyond which a critically damped spring would cross
    // its target.
    for (int i = 0; i < 400; ++i) {
        x = SmoothDamp(x, 10.0f, v, 0.3f, 0.02f);
        EXPECT_LE(x, 10.0f) << "step " << i;
        EXPECT_GE(x, previous - 1e-6f) << "moved away at step " << i;
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    EXPECT_NEAR(v, 0.0f, 1e-2f);

    // One step by hand: w = 2/T, x = w dt, e = 1/(1 + x + 0.48x^2 + 0.235x^3).
    float vel = 0.0f;
    float out = SmoothDamp(0.0f, 1.0f, vel, 1.0f, 0.1f);
    // In numbers: k = 0.2, e = 0.819 and temp = -0.2, so the position becomes 1 - 1.2 * 0.819 =
    // 0.017 and the velocity 0.4 * 0.819 = 0.328.
    float w = 2.0f, k = w * 0.1f;
    float e = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    float temp = (0.0f + w * -1.0f) * 0.1f;
    EXPECT_NEAR(out, 1.0f + (-1.0f + temp) * e, 1e-6f);
    EXPECT_NEAR(vel, (0.0f - w * temp) * e, 1e-6f);

    // Speed limit: a change of at most maxSpeed * smoothTime is considered per call.
    float limitedV = 0.0f, limited = 0.0f;
    // The distance of 1000 is cut to 5 * 0.5 = 2.5 for the calculation. Ten steps last 0.2
    // seconds, at most 1 unit of travel at speed 5.
    for (int i = 0; i < 10; ++i) limited = SmoothDamp(limited, 1000.0f, limitedV, 0.5f, 0.02f, 5.0f);
    EXPECT_LT(limited, 2.0f);
    EXPECT_LE(limitedV, 5.0f + 1e-3f);

    // No time passes: nothing changes.
    float still = 3.0f;
    EXPECT_EQ(SmoothDamp(still, 7.0f, still, 0.2f, 0.0f), 3.0f);
}

TEST(MathScalar, SmallHelpersEdgeCases) {
    // Equal ends would divide by zero, so the answer is fixed at 0.
    EXPECT_EQ(InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
    EXPECT_FLOAT_EQ(InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    EXPECT_EQ(Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_EQ(MoveTowards(0.0f, 1.0f, 5.0f), 1.0f);
    EXPECT_EQ(MoveTowards(0.0f, -10.0f, 2.0f), -2.0f);
    // The turn takes the short way through 0 and the result is not wrapped: 350 + 20 / 2 = 360,
    // not 0.
    EXPECT_NEAR(LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    EXPECT_EQ(Sign(0.0f), 1.0f);
    EXPECT_EQ(Sign(-0.1f), -1.0f);
    EXPECT_FLOAT_EQ(SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_FLOAT_EQ(kDeg2Rad * kRad2Deg, 1.0f);
}
