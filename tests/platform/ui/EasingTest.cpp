/*
 * Checks the Ease function, which maps a factor in 0..1 to an eased value, without any scene or
 * frames. A parameterised table pins chosen points of the curves to their formulas, while the
 * other cases sample the curves for general properties: fixed ends, range, steepness and monotonic
 * growth.
 */
#include "platform/ui/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

using Platform::UI::Ease;
using Platform::UI::TweenMethod;

namespace {

struct EaseCase {
    TweenMethod method;
    float factor;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchesTheCurveAtChosenFactors)
{
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Ease(c.method, c.factor), c.expected, 1e-4f);
}

// Expected values are written as formulas so they can be compared with the curve. EaseIn at 0.5,
// for example, is 1 - sin(pi/4), about 0.2929, and EaseInOut at 0.25 is 0.25 - 0.1592, about
// 0.0908.
INSTANTIATE_TEST_SUITE_P(
    Methods, EaseValues,
    ::testing::Values(
        EaseCase{TweenMethod::Linear, 0.25f, 0.25f},
        EaseCase{TweenMethod::Linear, 0.7f, 0.7f},
        // 1 - sin(pi/2 * (1 - f))
        EaseCase{TweenMethod::EaseIn, 0.5f, 1.0f - std::sin(3.14159265f * 0.25f)},
        EaseCase{TweenMethod::EaseIn, 0.25f, 1.0f - std::sin(3.14159265f * 0.375f)},
        // sin(pi/2 * f)
        EaseCase{TweenMethod::EaseOut, 0.5f, std::sin(3.14159265f * 0.25f)},
        // f - sin(2 pi f) / (2 pi): symmetric about the middle
        EaseCase{TweenMethod::EaseInOut, 0.5f, 0.5f},
        EaseCase{TweenMethod::EaseInOut, 0.25f, 0.25f - 1.0f / (2.0f * 3.14159265f)},
        EaseCase{TweenMethod::EaseInOut, 0.75f, 0.75f + 1.0f / (2.0f * 3.14159265f)},
        EaseCase{TweenMethod::BounceOut, 1.0f, 1.0f},
        EaseCase{TweenMethod::BounceIn, 0.0f, 0.0f},
        // outside 0..1 the factor is clamped
        EaseCase{TweenMethod::EaseInOut, -0.5f, 0.0f},
        EaseCase{TweenMethod::EaseOut, 1.5f, 1.0f}));

TEST(Easing, EveryMethodStartsAtZeroEndsAtOneAndStaysInRange)
{
    for (TweenMethod m : {TweenMethod::Linear, TweenMethod::EaseIn, TweenMethod::EaseOut,
                          TweenMethod::EaseInOut, TweenMethod::BounceIn, TweenMethod::BounceOut}) {
        for (bool steeper : {false, true}) {
            // Both ends are compared exactly, so a curve that stops at 0.99999 fails. Samples in
            // between get a slack of 1e-3.
            EXPECT_EQ(Ease(m, 0.0f, steeper), 0.0f);
            EXPECT_EQ(Ease(m, 1.0f, steeper), 1.0f);
            for (int i = 1; i < 100; ++i) {
                float v = Ease(m, i / 100.0f, steeper);
                EXPECT_GE(v, -1e-3f);
                EXPECT_LE(v, 1.0f + 1e-3f);
            }
        }
    }
}

TEST(Easing, SteeperCurvesApplyTheEasingTwice)
{
    for (float f : {0.1f, 0.3f, 0.5f, 0.8f}) {
        // Steeper means feeding the eased result through the same curve once more, not using
        // another formula.
        EXPECT_NEAR(Ease(TweenMethod::EaseInOut, f, true),
                    Ease(TweenMethod::EaseInOut, Ease(TweenMethod::EaseInOut, f)), 1e-6f);
        EXPECT_NEAR(Ease(TweenMethod::EaseIn, f, true), Ease(TweenMethod::EaseIn, Ease(TweenMethod::EaseIn, f)), 1e-6f);
    }
    // Linear has nothing to sharpen.
    EXPECT_FLOAT_EQ(Ease(TweenMethod::Linear, 0.3f, true), 0.3f);
    // Steeper ease-in-out is slower at the start.
    EXPECT_LT(Ease(TweenMethod::EaseInOut, 0.2f, true), Ease(TweenMethod::EaseInOut, 0.2f));
}

TEST(Easing, EaseInOutIsMonotonic)
{
    float last = 0.0f;
    for (int i = 1; i <= 200; ++i) {
        float v = Ease(TweenMethod::EaseInOut, i / 200.0f, true);
        // The doubled curve is almost flat near both ends, where neighbouring samples differ so
        // little that float rounding could reverse them; the tolerance absorbs that.
        EXPECT_GE(v, last - 1e-6f);
        last = v;
    }
}

} // namespace
