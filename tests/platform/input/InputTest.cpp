/*
 * Scripted key, touch, mouse and text events go into the static Input state, the engine runs frame
 * by frame, and the tests check what a component sees from inside its own update. A test sets the
 * reader's callback, feeds events and runs a frame; the callback records into locals that the
 * expectations compare afterwards. Events have to be fed before the frame that should show them.
 * Input is shared by all the tests, so the fixture resets it before and after each one.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "InputReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Platform;

namespace {

using InputTestSupport::Reader;

class InputTest : public ::testing::Test {
protected:
    InputTest()
    {
        // The engine member is already built when this body runs, so it exists before the scene
        // object is created. Resetting first keeps events left by an earlier test out of the first
        // frame.
        Input::Reset();
        reader = SceneObject::Create("Reader")->AddComponent<Reader>().get();
    }
    // A destructor body runs before the members are destroyed, so Input is reset while the engine
    // still exists.
    ~InputTest() override { Input::Reset(); }
    Engine engine;
    Reader* reader = nullptr;
};

TEST_F(InputTest, KeysScriptedOverFramesReachTheReaderFrameByFrame)
{
    std::vector<std::string> seen;
    reader->read = [&] {
        std::string s;
        if (Input::GetKeyDown(KeyCode::Escape)) s += "down ";
        if (Input::GetKey(KeyCode::Escape)) s += "held ";
        if (Input::GetKeyUp(KeyCode::Escape)) s += "up ";
        seen.push_back(s);
    };
    Input::PressKey(KeyCode::Escape);
    // The count includes the coming frame: the release shows in the third of the four frames, and
    // the fourth has nothing left to report.
    Input::Schedule(3, [] { Input::ReleaseKey(KeyCode::Escape); });
    engine.RunFrames(4, 0.1f);
    EXPECT_EQ(seen, (std::vector<std::string>{"down held ", "held ", "up ", ""}));
}

TEST_F(InputTest, FramesNobodyReadAreStillReplayedInTurn)
{
    // With the reader off, the press and the release pass in two frames that no callback queries.
    // Were they merged into the next frame read, up would be true there along with down.
    reader->SetEnabled(false);
    Input::PressKey(KeyCode::K);
    engine.RunFrame(0.1f);
    Input::ReleaseKey(KeyCode::K);
    engine.RunFrame(0.1f);
    Input::PressKey(KeyCode::K);
    bool down = false, up = false, held = false;
    reader->read = [&] {
        down = Input::GetKeyDown(KeyCode::K);
        up = Input::GetKeyUp(KeyCode::K);
        held = Input::GetKey(KeyCode::K);
    };
    reader->SetEnabled(true);
    engine.RunFrame(0.1f);
    EXPECT_TRUE(down);
    EXPECT_FALSE(up) << "the earlier release belonged to an earlier frame";
    EXPECT_TRUE(held);
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesWithPressureAndRadius)
{
    std::vector<std::string> phases;
    Touch last;
    reader->read = [&] {
        for (const Touch& t : Input::Touches()) {
            // The phase's numeric value is the index, so the names must stay in the order of the
            // enum.
            const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
            phases.push_back(names[static_cast<int>(t.phase)]);
            last = t;
        }
    };
    Input::SetTouchPressureSupported(true, 6.0f);
    Input::BeginTouch(5, {10, 20}, 2.5f, 4.0f);
    engine.RunFrame(0.1f);
    EXPECT_FLOAT_EQ(last.pressure, 2.5f);
    EXPECT_FLOAT_EQ(last.maximumPossiblePressure, 6.0f);
    EXPECT_FLOAT_EQ(last.radius, 4.0f);
    engine.RunFrame(0.1f);
    Input::MoveTouch(5, {15, 20}, 3.0f);
    engine.RunFrame(0.1f);
    // The finger went from (10, 20) to (15, 20), so the frame's delta is (5, 0).
    EXPECT_EQ(last.deltaPosition, Vec2(5, 0));
    Input::EndTouch(5);
    engine.RunFrame(0.1f);
    // A frame after the end must list no touch; a leftover one would add a fifth phase.
    engine.RunFrame(0.1f);
    EXPECT_EQ(phases, (std::vector<std::string>{"Began", "Stationary", "Moved", "Ended"}));
    EXPECT_EQ(last.fingerId, 5);
}

TEST_F(InputTest, MouseAccelerationTextAndNamedButtons)
{
    Input::SetButtonKeys("Submit", {KeyCode::Return, KeyCode::Space});
    Input::SetAxisKeys("Horizontal", {KeyCode::A, KeyCode::LeftArrow}, {KeyCode::D, KeyCode::RightArrow});
    bool submit = false, mouseDown = false;
    float axis = 0.0f;
    std::string typed;
    Vec3 accel;
    reader->read = [&] {
        submit = Input::GetButtonDown("Submit");
        axis = Input::GetAxis("Horizontal");
        mouseDown = Input::GetMouseButtonDown(0);
        typed = Input::InputString();
        accel = Input::Acceleration();
    };
    Input::PressKey(KeyCode::Space);
    // LeftArrow is the second key on the negative side and no positive key is down, so the axis
    // reads the full -1 in its first frame, with no ramp.
    Input::PressKey(KeyCode::LeftArrow);
    Input::SetMousePosition({3, 4});
    Input::PressMouse(0);
    Input::TypeText("ab");
    Input::SetAcceleration({0.3f, 0, -1});
    engine.RunFrame(0.1f);
    EXPECT_TRUE(submit);
    EXPECT_FLOAT_EQ(axis, -1.0f);
    EXPECT_TRUE(mouseDown);
    EXPECT_EQ(typed, "ab");
    EXPECT_FLOAT_EQ(accel.x, 0.3f);
    EXPECT_EQ(Input::MousePosition(), Vec3(3, 4, 0));
    engine.RunFrame(0.1f);
    // Space was not released, so only the down edge has passed.
    EXPECT_FALSE(submit) << "down lasts one frame";
    EXPECT_TRUE(typed.empty());
    EXPECT_FALSE(Input::GetButton("Unknown"));
    EXPECT_EQ(KeyFromName("k"), KeyCode::K);
    EXPECT_EQ(KeyFromName("Escape"), KeyCode::Escape);
    EXPECT_EQ(KeyName(KeyCode::LeftShift), "LeftShift");
    EXPECT_FALSE(KeyFromName("Nope"));
}

} // namespace

namespace {

// Each race makes its engine in the same place: an engine at a destroyed one's address is a
// new engine, whose first frame takes what was fed for it, however few frames the last ran.
TEST_F(InputTest, AnEngineAtADestroyedOnesAddressTakesItsOwnFirstFrame)
{
    // The optional holds the engine in its own storage, so each emplace builds at the same
    // address.
    std::optional<Engine> run;
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        run.emplace();
        SceneObject::Create("Reader")->AddComponent<Reader>()->read = [&] {
            seen.push_back(Input::GetKey(KeyCode::Space) ? "held" : "-");
        };
        if (i == 0) Input::PressKey(KeyCode::Space);
        run->RunFrame(0.02f);
        Input::ReleaseKey(KeyCode::Space);
        run.reset();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"held", "-", "-"}));
}

} // namespace
