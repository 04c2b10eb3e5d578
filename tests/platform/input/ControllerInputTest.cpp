/*
 * Checks how joystick and key states turn into named actions per player, how the mapper rebinds an
 * action, how bindings are read back from stored settings, and what a new engine starts with. A
 * test sets device or scripted state, runs a frame and then reads the actions, since presses and
 * releases are reported for a single frame. Bindings sit in controller maps, which the tests hold
 * by reference and edit in place, so saving, loading and restoring defaults show up in the same
 * map object.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/Input.h"
#include "InputReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Platform;

namespace {

using InputTestSupport::Reader;

class ControllerInputTest : public ::testing::Test {
protected:
    ControllerInputTest()
    {
        // The engine member is already built when this body runs, so the static calls and the
        // Reader object go to it.
        Input::Reset();
        ControllerInput::Reset();
        ControllerInput::SetActions({{0, "Steer", "Action_Steer", InputActionType::Axis},
                                     {1, "Nitro", "Action_Nitro", InputActionType::Button},
                                     {2, "Pause", "Action_Pause", InputActionType::Button}});
        // The first number is the action id from the list above: Axis 0 steers and Button 2 fires
        // Nitro. Pause gets no joystick default, so the first test has to bind a key for it.
        ControllerInput::SetDefaultJoystickBindings({{0, "Axis 0", true, 0, AxisRange::Full, false},
                                                     {1, "Button 2", false, 2, AxisRange::Positive, false}});
        reader = SceneObject::Create("Reader")->AddComponent<Reader>().get();
    }
    ~ControllerInputTest() override
    {
        for (ControllerMap* m : ControllerInput::Maps(0)) (void)m;
        Input::Reset();
        ControllerInput::Reset();
    }
    Engine engine;
    Reader* reader = nullptr;
};

TEST_F(ControllerInputTest, JoysticksAndKeysDriveNamedActionsPerPlayer)
{
    int connected = -1;
    ControllerInput::JoystickConnected().Subscribe(&connected, [&](int id) { connected = id; });
    ControllerInput::ConnectJoystick(4, "Pad");
    ControllerMap& keys = ControllerInput::GetMap(0, ControllerType::Keyboard, 0);
    // In a keyboard map the element index holds the key code. The binding works from the next
    // frame on, without a save.
    keys.bindings.push_back({2, "Escape", false, static_cast<int>(KeyCode::Escape), AxisRange::Positive, false});
    std::vector<std::string> log;
    reader->read = [&] {
        std::string s;
        if (ControllerInput::GetButtonDown(0, "Nitro")) s += "nitro-down ";
        if (ControllerInput::GetButton(0, "Nitro")) s += "nitro ";
        if (ControllerInput::GetButtonUp(0, "Nitro")) s += "nitro-up ";
        if (ControllerInput::GetButtonDown(0, "Pause")) s += "pause ";
        // Scaled by ten and cut to an int so that the log can be compared as text: -0.5 becomes
        // -5.
        s += "steer=" + std::to_string(static_cast<int>(ControllerInput::GetAxis(0, "Steer") * 10));
        log.push_back(s);
    };
    engine.RunFrame(0.1f);
    EXPECT_EQ(connected, 4);
    ControllerInput::SetJoystickAxis(4, 0, -0.5f);
    ControllerInput::SetJoystickButton(4, 2, true);
    engine.RunFrame(0.1f);
    Input::PressKey(KeyCode::Escape);
    engine.RunFrame(0.1f);
    ControllerInput::SetJoystickButton(4, 2, false);
    engine.RunFrame(0.1f);
    // One entry per frame. The press gives down and held together in frame 2, only held remains in
    // frame 3 while Escape adds pause, and the release in frame 4 gives up without held.
    EXPECT_EQ(log, (std::vector<std::string>{"steer=0", "nitro-down nitro steer=-5", "nitro pause steer=-5", "nitro-up steer=-5"}));
    EXPECT_FLOAT_EQ(ControllerInput::GetAxis(1, "Steer"), 0.0f) << "player 1 has no bindings";
    // A scripted value needs no binding, but it is read only after the next frame has run.
    ControllerInput::SetAxis(1, "Steer", 0.25f);
    engine.RunFrame(0.1f);
    EXPECT_FLOAT_EQ(ControllerInput::GetAxis(1, "Steer"), 0.25f);
}

TEST_F(ControllerInputTest, TheMapperBindsTheNextButtonAndBindingsSurviveInStoredSettings)
{
    ControllerInput::ConnectJoystick(1, "Pad");
    engine.RunFrame(0.1f);
    ControllerMap& map = ControllerInput::GetMap(0, ControllerType::Joystick, 1);
    // Connecting the joystick was enough to fill this map from the defaults.
    ASSERT_NE(map.FirstBinding(1), nullptr);
    EXPECT_EQ(map.FirstBinding(1)->elementName, "Button 2");
    ActionElementMap seen;
    int mapped = 0;
    ControllerInput::InputMapped().Subscribe(&mapped, [&](const ActionElementMap& m) { ++mapped; seen = m; });
    // The last field names the binding to replace, which is why the map still has two bindings
    // afterwards instead of three.
    ASSERT_TRUE(ControllerInput::StartMapping({1, &map, AxisRange::Positive, map.FirstBinding(1)}));
    // With nothing pressed the mapper goes on waiting; these frames must not end it.
    engine.RunFrames(3, 0.1f);
    EXPECT_TRUE(ControllerInput::IsMapping());
    ControllerInput::SetJoystickButton(1, 7, true);
    engine.RunFrame(0.1f);
    EXPECT_EQ(mapped, 1);
    EXPECT_FALSE(ControllerInput::IsMapping());
    EXPECT_EQ(seen.elementName, "Button 7");
    EXPECT_EQ(map.FirstBinding(1)->elementIndex, 7) << "the old binding was replaced";
    EXPECT_EQ(map.bindings.size(), 2u);

    ControllerInput::SaveMaps();
    // Emptied so that what the load brings back can only come from the stored copy.
    map.bindings.clear();
    ControllerInput::LoadMaps();
    ASSERT_NE(map.FirstBinding(1), nullptr);
    EXPECT_EQ(map.FirstBinding(1)->elementName, "Button 7");
    ControllerInput::LoadDefaultMaps(0, ControllerType::Joystick);
    EXPECT_EQ(map.FirstBinding(1)->elementName, "Button 2");
    StoredSettings::SetString("ControllerMap.0.1.1.Default.Default", "{not json");
    ControllerInput::LoadMaps();
    EXPECT_EQ(map.FirstBinding(1)->elementName, "Button 2") << "bad stored data keeps the bindings";
    StoredSettings::DeleteKey("ControllerMap.0.1.1.Default.Default");
}

// Stored bindings come from a file anyone can edit: a field of the wrong type, or a number no
// int holds, drops that binding alone (it aborted the game); nesting too deep drops the list.
TEST_F(ControllerInputTest, StoredBindingsWithWrongTypedFieldsAreSkippedOneByOne)
{
    ControllerInput::ConnectJoystick(1, "Pad");
    engine.RunFrame(0.1f);
    ControllerMap& map = ControllerInput::GetMap(0, ControllerType::Joystick, 1);
    const std::string key = "ControllerMap.0.1.1.Default.Default";
    // The index is written as 3.0 on purpose: a whole number in floating form is accepted, while
    // 2.5 in the list below is not.
    const std::string good = R"({"action": 0, "element": "Axis 3", "axis": true, "index": 3.0, "range": 1})";
    // Each entry breaks one field. 4294967296 is 2 to the power 32, which would wrap to a
    // believable 0 if it were cut to 32 bits. The last two are a bare number in place of an object
    // and a binding without an action, the one field that has no default.
    const char* bad[] = {
        R"({"action": 1, "element": 7})",       R"({"action": 1, "index": 1e300})",
        R"({"action": 1, "index": "3"})",       R"({"action": 1, "index": 2.5})",
        R"({"action": 1, "index": 4294967296})", R"({"action": 1e300})",
        R"({"action": "1"})",                   R"({"action": 1, "axis": "yes"})",
        R"({"action": 1, "range": 1e300})",     R"({"action": 1, "invert": 1})",
        R"(5)",                                 R"({"element": "Button 1"})",
    };
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        // The bad entry stands first, so the good one is kept only if reading goes on after a
        // skip.
        StoredSettings::SetString(key, std::string(R"({"bindings": [)") + b + ", " + good + "]}");
        LogCapture log;
        ControllerInput::LoadMaps();
        ASSERT_EQ(map.bindings.size(), 1u);
        EXPECT_EQ(map.bindings[0].actionId, 0);
        EXPECT_EQ(map.bindings[0].elementName, "Axis 3");
        EXPECT_TRUE(map.bindings[0].isAxis);
        EXPECT_EQ(map.bindings[0].elementIndex, 3);
        EXPECT_EQ(map.bindings[0].axisRange, AxisRange::Positive);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Skipped 1 unreadable bindings under " + key));
    }
    // Missing fields take their defaults; a range beyond the three is clamped as before.
    StoredSettings::SetString(key, R"({"bindings": [{"action": 2, "range": 9}]})");
    ControllerInput::LoadMaps();
    ASSERT_EQ(map.bindings.size(), 1u);
    EXPECT_EQ(map.bindings[0].elementIndex, 0);
    // The good binding above shows that 1 is Positive; 9 lies past the end and becomes the last
    // value, Negative.
    EXPECT_EQ(map.bindings[0].axisRange, AxisRange::Negative);

    // The brackets balance, so it is the depth and not the syntax that makes this unreadable.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    StoredSettings::SetString(key, R"({"bindings": [)" + good + ", " + deep + "]}");
    ControllerInput::LoadMaps();
    ASSERT_EQ(map.bindings.size(), 1u);
    // The stored list also holds the good binding for action 0. Still seeing action 2 from the
    // previous load shows that the whole list was dropped, not just the deep entry.
    EXPECT_EQ(map.bindings[0].actionId, 2) << "unreadable: the current bindings stay";
    StoredSettings::DeleteKey(key);
}

} // namespace

namespace {

// A later run (the next race) makes a new engine: what the last run's script held must not
// carry over into it, while the engine still running keeps its own.
TEST_F(ControllerInputTest, ANewEngineStartsWithNothingScriptedHeld)
{
    ControllerInput::SetAxis(0, "Steer", 0.75f);
    ControllerInput::SetButton(0, "Nitro", true);
    engine.RunFrame(0.1f);
    ASSERT_FLOAT_EQ(ControllerInput::GetAxis(0, "Steer"), 0.75f);
    std::vector<std::string> log;
    {
        // Becomes the current engine for this block, so the reads, the new Reader and the scripted
        // press below belong to it.
        Engine next;
        EXPECT_FLOAT_EQ(ControllerInput::GetAxis(0, "Steer"), 0.0f) << "before its first frame";
        SceneObject::Create("Reader")->AddComponent<Reader>()->read = [&] {
            std::string s;
            if (ControllerInput::GetButtonDown(0, "Nitro")) s += "nitro-down ";
            s += "steer=" + std::to_string(static_cast<int>(ControllerInput::GetAxis(0, "Steer") * 100));
            log.push_back(s);
        };
        next.RunFrame(0.1f);
        // Nitro is still held in the outer engine. Had that carried over, this press would be no
        // change and no nitro-down would be logged.
        ControllerInput::SetButton(0, "Nitro", true);
        next.RunFrame(0.1f);
    }
    // A steer value carried over would show as 75 here.
    EXPECT_EQ(log, (std::vector<std::string>{"steer=0", "nitro-down steer=0"}));
    ASSERT_EQ(Engine::Current(), &engine);
    // No frame of the outer engine has run since, so these are the values it kept for itself while
    // the other one was current.
    EXPECT_FLOAT_EQ(ControllerInput::GetAxis(0, "Steer"), 0.75f);
    EXPECT_TRUE(ControllerInput::GetButton(0, "Nitro"));
}

} // namespace
