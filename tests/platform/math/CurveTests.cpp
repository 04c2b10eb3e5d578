/*
 * Curves are built from keys in code or JSON, then sampled at, between and beyond those keys.
 * Expected values come from the cubic Hermite formula worked by hand. Key edits are checked
 * through the index they return, where -1 means refused, and rejected JSON must also leave an
 * error in the log.
 */
#include "platform/engine/Log.h"
#include "platform/math/Curve.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using namespace Platform;

TEST(MathCurve, LinearAtKeysBetweenAndOutside) {
    Curve c = Curve::Linear(1, 10, 3, 20);
    struct Case { float t; float v; };
    // The slope is 10 / 2 = 5 per unit, so 1.5 gives 12.5. Times outside the keys hold the nearest
    // end value.
    const Case cases[] = {{1, 10}, {3, 20}, {2, 15}, {1.5f, 12.5f}, {0, 10}, {-100, 10}, {4, 20}, {1e9f, 20}};
    for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.v, 1e-4f) << k.t;
    EXPECT_EQ(c.KeyCount(), 2);
}

TEST(MathCurve, EaseInOutHasFlatEndsAndIsSymmetric) {
    Curve c = Curve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 1.0f);
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-6f);
    // Flat ends: the slope near each end goes to zero (3 s^2 - 2 s^3).
    EXPECT_NEAR(c.Evaluate(0.01f), 3e-4f - 2e-6f, 1e-6f);
    EXPECT_NEAR(1.0f - c.Evaluate(0.99f), c.Evaluate(0.01f), 1e-5f);
    EXPECT_NEAR(c.Evaluate(0.25f) + c.Evaluate(0.75f), 1.0f, 1e-5f);
}

TEST(MathCurve, HermiteUsesOutTangentOfTheLeftKeyAndInTangentOfTheRight) {
    // s = 0.5: h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125; span 2.
    Curve c({Keyframe{0, 0, 99, 2}, Keyframe{2, 1, -1, 99}});
    // The sum is 0.5 + 0.5 + 0.25 = 1.25. The two 99s are the tangents facing away from the span;
    // using either would throw the result far off.
    EXPECT_NEAR(c.Evaluate(1.0f), 0.5f + 0.125f * 2 * 2 - 0.125f * 2 * -1, 1e-5f);
    // Three keys given out of order: sorted, and each span uses its own pair.
    Curve three({Keyframe{2, 4, 0, 0}, Keyframe{0, 0, 0, 0}, Keyframe{1, 2, 0, 0}});
    EXPECT_EQ(three.Key(0).time, 0.0f);
    EXPECT_EQ(three.Key(2).time, 2.0f);
    // With flat tangents the middle of a span is the mean of its two values: (0 + 2) / 2 = 1.
    EXPECT_NEAR(three.Evaluate(0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(three.Evaluate(1.5f), 3.0f, 1e-5f);
    EXPECT_NEAR(three.Evaluate(1.0f), 2.0f, 1e-6f);
}

TEST(MathCurve, DegenerateCurves) {
    EXPECT_EQ(Curve().Evaluate(3), 0.0f);
    EXPECT_EQ(Curve().KeyCount(), 0);
    Curve single({Keyframe{5, 7, 1, 1}});
    EXPECT_EQ(single.Evaluate(-1), 7.0f);
    EXPECT_EQ(single.Evaluate(9), 7.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent makes the span a step: the left value holds until the right key's own
    // time.
    Curve step({Keyframe{0, 1, 0, inf}, Keyframe{1, 5, inf, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(step.Evaluate(std::nanf("")), 1.0f);

    Curve edit = Curve::Linear(0, 0, 1, 1);
    EXPECT_EQ(edit.AddKey(0.5f, 9), 1);
    // A second key at the same time is refused, and the first one keeps its value 9.
    EXPECT_EQ(edit.AddKey(0.5f, 3), -1);
    EXPECT_EQ(edit.Evaluate(0.5f), 9.0f);
    // Moving the key from 0.5 to 2 carries it past the key at 1, so it returns with the new index
    // 2.
    EXPECT_EQ(edit.MoveKey(1, Keyframe{2, 4, 0, 0}), 2);
    EXPECT_EQ(edit.MoveKey(2, Keyframe{0, 4, 0, 0}), -1);  // clashes with the first key: unchanged
    EXPECT_EQ(edit.Key(2).time, 2.0f);
    edit.RemoveKey(0);
    // An index past the end is ignored, leaving two keys.
    edit.RemoveKey(10);
    EXPECT_EQ(edit.KeyCount(), 2);
}

TEST(MathCurve, JsonLoadAndSave) {
    // A key is time, value, in tangent, out tangent; the last one here leaves out both tangents.
    auto c = Curve::FromJson(nlohmann::json::parse(R"({"keys":[[0,0,0,1],[1,1,1,0],[2,0.5]]})"));
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->KeyCount(), 3);
    EXPECT_EQ(c->Key(2).value, 0.5f);
    EXPECT_EQ(c->Key(2).inTangent, 0.0f);
    auto again = Curve::FromJson(c->ToJson());
    ASSERT_TRUE(again.has_value());
    for (float t : {0.2f, 0.7f, 1.4f}) EXPECT_EQ(again->Evaluate(t), c->Evaluate(t));

    const char* bad[] = {R"([])", R"({"keys":5})", R"({"keys":[[0]]})", R"({"keys":[[0,"x"]]})",
                         R"({"keys":[[0,1,2,3,4]]})", R"({})"};
    for (const char* text : bad) {
        // A fresh capture for each text keeps an earlier error from satisfying this check.
        LogCapture log;
        EXPECT_FALSE(Curve::FromJson(nlohmann::json::parse(text)).has_value()) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "[Curve]")) << text;
    }
}
