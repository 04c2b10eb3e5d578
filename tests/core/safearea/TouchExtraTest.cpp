/*
 * Checks how a touch is found by its screen position and how its pressure and radius become
 * fractions between 0 and 1. Touches are fed to Input, and Sample then runs a frame so that
 * TouchExtra can see them. Input and TouchExtra::MaxRadius are global, so the fixture restores
 * them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/safearea/TouchExtra.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

using namespace Platform;

namespace {

class TouchPressure : public ::testing::Test {
protected:
    TouchPressure() { Input::Reset(); }
    ~TouchPressure() override
    {
        Input::Reset();
        TouchExtra::MaxRadius = 128.0f;
    }
    // Applies what was fed: it belongs to the next frame.
    void Sample() { engine.RunFrame(0.02f); }

    Engine engine;
};

TEST_F(TouchPressure, PositionsMatchAfterRoundingBothToWholePixelsHalfToEven)
{
    EXPECT_EQ(TouchExtra::PosToFingerID({10, 10}), -1) << "no touches";
    Input::BeginTouch(4, {300.0f, 200.0f});
    Input::BeginTouch(7, {10.5f, 20.0f}); // rounds to (10, 20)
    Input::BeginTouch(9, {11.5f, 20.0f}); // rounds to (12, 20)
    Sample();

    struct Row {
        Vec2 asked;
        int index;
    };
    // The result is the place in the touch list, not the finger id: ids 4, 7 and 9 are found as 0,
    // 1 and 2. An asked 9.5 rounds to 10 and 12.5 to 12, while 11 matches nothing.
    const std::vector<Row> rows = {
        {{300.0f, 200.0f}, 0}, {{299.6f, 200.4f}, 0}, {{10.0f, 20.0f}, 1}, {{9.5f, 20.0f}, 1},
        {{10.5f, 19.6f}, 1},   {{12.0f, 20.0f}, 2},   {{12.5f, 20.0f}, 2}, {{11.0f, 20.0f}, -1},
        {{300.0f, 201.0f}, -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TouchExtra::PosToFingerID(row.asked), row.index) << row.asked.x << ", " << row.asked.y;
}

TEST_F(TouchPressure, ForceIsPressureOverTheMaximumClampedToOne)
{
    Input::SetTouchPressureSupported(true, 4.0f);
    Input::BeginTouch(0, {100, 100}, 1.0f);
    Input::BeginTouch(1, {200, 100}, 6.0f);
    Input::BeginTouch(2, {300, 100}, -1.0f);
    Sample();

    EXPECT_TRUE(TouchExtra::CanUse3DTouch());
    // With a maximum of 4, a pressure of 1 gives 0.25, 6 gives 1.5 and is cut to 1, and -1 is
    // raised to 0.
    EXPECT_FLOAT_EQ(TouchExtra::GetForceForTouch(0), 0.25f);
    EXPECT_FLOAT_EQ(TouchExtra::GetForceForTouch(1), 1.0f);
    EXPECT_FLOAT_EQ(TouchExtra::GetForceForTouch(2), 0.0f);
    EXPECT_FLOAT_EQ(TouchExtra::GetForceForTouch(Vec2(100.4f, 99.6f)), 0.25f);
    EXPECT_FLOAT_EQ(TouchExtra::GetForceForTouch(Vec2(150, 100)), 0.0f) << "no touch there";
    EXPECT_FLOAT_EQ(TouchExtra::GetForceForTouch(-1), 0.0f);
    EXPECT_FLOAT_EQ(TouchExtra::GetForceForTouch(3), 0.0f) << "past the list";
}

TEST_F(TouchPressure, ADeviceWithoutAPressureRangeReadsNoForce)
{
    Input::SetTouchPressureSupported(false, 0.0f);
    Input::BeginTouch(0, {100, 100}, 0.0f);
    Sample();
    EXPECT_FALSE(TouchExtra::CanUse3DTouch());
    // Pressure and maximum are both 0 here, so a plain division would give NaN instead of 0.
    EXPECT_FLOAT_EQ(TouchExtra::GetForceForTouch(0), 0.0f);
}

TEST_F(TouchPressure, RadiusIsAFractionOfTheFullSizeRadius)
{
    Input::BeginTouch(0, {100, 100}, 1.0f, 32.0f);
    Input::BeginTouch(1, {200, 100}, 1.0f, 256.0f);
    Sample();
    EXPECT_TRUE(TouchExtra::CanUseTouchRadius());
    // MaxRadius is 128 at this point: 32 / 128 = 0.25, and 256 / 128 = 2 is cut to 1. The new
    // value of 64 applies to the next read without another frame.
    EXPECT_FLOAT_EQ(TouchExtra::GetRadiusForTouch(0), 0.25f);
    EXPECT_FLOAT_EQ(TouchExtra::GetRadiusForTouch(1), 1.0f);
    EXPECT_FLOAT_EQ(TouchExtra::GetRadiusForTouch(-1), 0.0f);
    TouchExtra::MaxRadius = 64.0f;
    EXPECT_FLOAT_EQ(TouchExtra::GetRadiusForTouch(0), 0.5f);
}

} // namespace
