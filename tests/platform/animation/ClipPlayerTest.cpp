/*
 * Plays short clips on a ClipPlayer and checks which events reach the object, in what order, and
 * how curves move its properties. MakeClip builds clips in code, and the EventLog component on the
 * same object writes received messages into the fixture's log. Tests step the engine by fixed
 * frames and compare that log with the expected list. Through its react hook EventLog can also
 * stop, replace or destroy things in the middle of a pass, which tests how the player copes with
 * handlers that change it.
 */
#include "platform/animation/ClipPlayer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Widget.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Records every named message it receives as "name(argument)".
class EventLog : public Component {
public:
    // Must point at a live vector before the first message arrives, as OnMessage uses it without a
    // null test.
    std::vector<std::string>* log = nullptr;
    // Optional hook, called after the message is recorded, so an event still shows in the log when
    // its handler ends the clip or destroys the object.
    std::function<void(std::string_view)> react;
    bool OnMessage(std::string_view name, std::string_view argument) override
    {
        std::string entry(name);
        if (!argument.empty()) entry += "(" + std::string(argument) + ")";
        log->push_back(entry);
        if (react) react(name);
        return true;
    }
};

// Adds the events in the order given, which need not be time order, and with empty arguments, so
// EventLog records bare names.
std::shared_ptr<AnimationClip> MakeClip(const std::string& name, float length, WrapMode wrap,
                                        std::vector<std::pair<float, std::string>> events)
{
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->wrapMode = wrap;
    for (auto& [t, f] : events) clip->AddEvent({t, f, {}});
    return clip;
}

class ClipPlayerTest : public ::testing::Test {
protected:
    ClipPlayerTest()
    {
        // The time scale is global and one test sets it to 0, so it is reset here to keep tests
        // independent of their order.
        Time::SetTimeScale(1.0f);
        object = SceneObject::Create("Alert");
        recorder = object->AddComponent<EventLog>().get();
        recorder->log = &log;
        player = object->AddComponent<ClipPlayer>().get();
        // Turned off so that a clip starts only when a test calls Play.
        player->playAutomatically = false;
    }

    Engine engine;
    std::shared_ptr<SceneObject> object;
    EventLog* recorder = nullptr;
    ClipPlayer* player = nullptr;
    std::vector<std::string> log;
};

using Log_ = std::vector<std::string>;

TEST_F(ClipPlayerTest, EventsFireInTimeOrderOncePerPassIncludingStartAndEnd)
{
    player->AddClip(MakeClip("Enter", 1.0f, WrapMode::Once,
                             {{0.5f, "Middle"}, {0.0f, "Start"}, {1.0f, "End"}, {0.25f, "Quarter"}}));
    ASSERT_TRUE(player->Play("Enter"));
    // Covers 0 to 0.2 s. The event at exactly 0 belongs to this first step and must not fire again
    // in the next one.
    engine.RunFrame(0.2f);
    EXPECT_EQ(log, (Log_{"Start"})) << "the first pass includes time 0";
    engine.RunFrame(0.2f);
    EXPECT_EQ(log, (Log_{"Start", "Quarter"}));
    engine.RunFrame(0.2f); // 0.6
    EXPECT_EQ(log, (Log_{"Start", "Quarter", "Middle"}));
    EXPECT_TRUE(player->IsPlaying("Enter"));
    engine.RunFrame(0.2f);
    engine.RunFrame(0.2f); // 1.0 exactly
    EXPECT_EQ(log, (Log_{"Start", "Quarter", "Middle", "End"})) << "the end event fires before the clip stops";
    EXPECT_FALSE(player->IsPlaying());
    engine.RunFrames(5, 0.2f);
    EXPECT_EQ(log.size(), 4u) << "a stopped clip fires nothing more";
}

TEST_F(ClipPlayerTest, OneLongPassFiresEveryEventPassedInOrderAndSameTimesKeepTheirOrder)
{
    // B1, B2 and B3 share the time 0.3, so they must come out in the order they were added, even
    // with A and C listed around them.
    player->AddClip(MakeClip("Clip", 0.5f, WrapMode::Once,
                             {{0.3f, "B1"}, {0.1f, "A"}, {0.3f, "B2"}, {0.3f, "B3"}, {0.45f, "C"}}));
    player->Play("Clip");
    engine.RunFrame(0.333f); // one pass reaching the end (the frame is capped at 0.333)
    engine.RunFrame(0.333f);
    EXPECT_EQ(log, (Log_{"A", "B1", "B2", "B3", "C"}));
}

TEST_F(ClipPlayerTest, LoopFiresOnEveryCycleIncludingTheWrapPoint)
{
    player->AddClip(MakeClip("Pulse", 1.0f, WrapMode::Loop, {{0.0f, "Zero"}, {0.5f, "Half"}}));
    player->Play("Pulse");
    engine.RunFrames(25, 0.1f); // 2.5 s: cycles start at 0, 1 and 2
    int zeros = 0, halves = 0;
    // Anything that isn't "Zero" counts as a half, which works because this clip has just two
    // event names.
    for (const auto& e : log) (e == "Zero" ? zeros : halves)++;
    EXPECT_EQ(zeros, 3);
    EXPECT_EQ(halves, 3);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ((Log_(log.begin(), log.begin() + 4)), (Log_{"Zero", "Half", "Zero", "Half"}));
    EXPECT_TRUE(player->IsPlaying());
    // 2.5 s in a 1 s loop leaves the clip time at 0.5.
    EXPECT_NEAR(player->State("Pulse")->Time(), 0.5f, 1e-4f);
}

TEST_F(ClipPlayerTest, FastPlaybackStillFiresEachEventOnEachLoop)
{
    player->AddClip(MakeClip("Spin", 0.1f, WrapMode::Loop, {{0.05f, "Tick"}}));
    // The playback state exists as soon as the clip is added, so its speed can be set before Play.
    player->State("Spin")->speed = 3.0f;
    player->Play("Spin");
    // One step spans several loops, so the player has to go through them cycle by cycle. Looking
    // at just the final position would fire Tick once at most.
    engine.RunFrame(0.25f); // 0.75 s of clip time: 7.5 loops
    EXPECT_EQ(log.size(), 7u);
}

// One run of the same three-event clip: its speed, its wrap mode, how many 0.1 s frames to run,
// and the log expected afterwards.
struct SpeedCase {
    float speed;
    WrapMode wrap;
    int frames;
    Log_ expected;
};

class ClipPlayerSpeeds : public ClipPlayerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ClipPlayerSpeeds, OrderFollowsThePlayDirection)
{
    const SpeedCase& c = GetParam();
    player->AddClip(MakeClip("Clip", 1.0f, c.wrap, {{0.2f, "a"}, {0.6f, "b"}, {1.0f, "c"}}));
    // Set before Play so that a clip with negative speed begins at its end.
    player->State("Clip")->speed = c.speed;
    player->Play("Clip");
    engine.RunFrames(c.frames, 0.1f);
    EXPECT_EQ(log, c.expected);
}

// At speed -1 the clip runs from 1.0 down to 0, so c comes first. PingPong covers 1.9 s: a at 0.2,
// b at 0.6, c once at the turn, then b at 1.4 and a at 1.8. ClampForever runs 3 s, yet c must not
// repeat while the end is held.
INSTANTIATE_TEST_SUITE_P(
    Directions, ClipPlayerSpeeds,
    ::testing::Values(SpeedCase{1.0f, WrapMode::Once, 12, {"a", "b", "c"}},
                      SpeedCase{2.0f, WrapMode::Once, 6, {"a", "b", "c"}},
                      SpeedCase{-1.0f, WrapMode::Once, 12, {"c", "b", "a"}},
                      SpeedCase{1.0f, WrapMode::PingPong, 19, {"a", "b", "c", "b", "a"}},
                      SpeedCase{1.0f, WrapMode::ClampForever, 30, {"a", "b", "c"}}));

TEST_F(ClipPlayerTest, ClampForeverHoldsTheLastFrameAndKeepsPlaying)
{
    player->AddClip(MakeClip("Hold", 0.5f, WrapMode::ClampForever, {{0.5f, "End"}}));
    player->Play("Hold");
    // Runs 1 s on a 0.5 s clip, so half of the frames pass while the end is held.
    engine.RunFrames(10, 0.1f);
    EXPECT_EQ(log, (Log_{"End"}));
    EXPECT_TRUE(player->IsPlaying("Hold"));
    EXPECT_FLOAT_EQ(player->State("Hold")->NormalizedTime(), 1.0f);
}

TEST_F(ClipPlayerTest, AHandlerThatStopsOrReplacesTheClipEndsThePass)
{
    // NotAfterStop shares Go's time, which shows that the pass ends right after the handler and
    // not at the next time step.
    player->AddClip(MakeClip("Enter", 1.0f, WrapMode::Once, {{0.1f, "Go"}, {0.1f, "NotAfterStop"}, {0.2f, "Late"}}));
    player->AddClip(MakeClip("Exit", 1.0f, WrapMode::Once, {{0.0f, "ExitStart"}}));
    recorder->react = [&](std::string_view name) {
        if (name == "Go") player->Play("Exit");
    };
    player->Play("Enter");
    engine.RunFrame(0.3f);
    EXPECT_EQ(log, (Log_{"Go"})) << "the rest of Enter's pass was dropped";
    EXPECT_TRUE(player->IsPlaying("Exit"));
    EXPECT_FALSE(player->IsPlaying("Enter"));
    // Exit was started inside Enter's pass, so its event at time 0 waits for this frame.
    engine.RunFrame(0.1f);
    EXPECT_EQ(log, (Log_{"Go", "ExitStart"}));
}

TEST_F(ClipPlayerTest, DestroyingTheObjectInAHandlerStopsEverything)
{
    player->AddClip(MakeClip("Exit", 1.0f, WrapMode::Once, {{0.1f, "SetStateDestroy"}, {0.2f, "AfterDestroy"}}));
    recorder->react = [&](std::string_view name) {
        if (name == "SetStateDestroy") SceneObject::DestroyImmediate(object.get());
    };
    player->Play("Exit");
    // The step covers both events, so AfterDestroy would fire here if the pass went on. From here
    // on the test reads just the log, which belongs to the fixture and not to the destroyed
    // object.
    engine.RunFrame(0.3f);
    EXPECT_EQ(log, (Log_{"SetStateDestroy"}));
    engine.RunFrame(0.3f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ClipPlayerTest, ClipTimeFollowsScaledTimeUnlessMarkedUnscaled)
{
    player->AddClip(MakeClip("Fade", 1.0f, WrapMode::Once, {{0.0f, "Begin"}, {0.5f, "Mid"}}));
    Time::SetTimeScale(0.0f);
    player->Play("Fade");
    engine.RunFrames(10, 0.1f);
    EXPECT_EQ(log, (Log_{"Begin"})) << "paused: only the start fires";
    EXPECT_FLOAT_EQ(player->State("Fade")->Time(), 0.0f);
    // Takes effect on the clip already playing: 0.6 s of unscaled time carries it from 0 past Mid
    // at 0.5.
    player->ignoreTimeScale = true;
    engine.RunFrames(6, 0.1f);
    EXPECT_EQ(log, (Log_{"Begin", "Mid"}));
}

TEST_F(ClipPlayerTest, PlayReportsWhetherItStarted)
{
    LogCapture capture;
    EXPECT_FALSE(player->Play("Missing"));
    EXPECT_TRUE(capture.Contains("Missing"));
    EXPECT_FALSE(player->Play()) << "no default clip";
    // Setting the default clip also makes it playable by name, without AddClip. The next Play
    // fails because the object is inactive.
    player->clip = MakeClip("Idle", 1.0f, WrapMode::Loop, {});
    object->SetActive(false);
    EXPECT_FALSE(player->Play("Idle"));
    object->SetActive(true);
    EXPECT_TRUE(player->Play());
    EXPECT_EQ(player->CurrentClipName(), "Idle");
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(ClipPlayerTest, PlaysOnEnableAndRestartsFromTheBeginning)
{
    auto other = SceneObject::Create("Auto");
    // Kept inactive while it is set up, so the clip and the log are in place when enabling starts
    // playback.
    other->SetActive(false);
    auto* rec = other->AddComponent<EventLog>().get();
    rec->log = &log;
    auto* auto_ = other->AddComponent<ClipPlayer>().get();
    auto_->clip = MakeClip("Show", 0.5f, WrapMode::Once, {{0.0f, "Shown"}});
    other->SetActive(true);
    EXPECT_TRUE(auto_->IsPlaying("Show"));
    // 1 s is enough for the 0.5 s clip to finish, so the second "Shown" can come only from the
    // restart.
    engine.RunFrames(10, 0.1f);
    other->SetActive(false);
    other->SetActive(true);
    engine.RunFrame(0.1f);
    EXPECT_EQ(log, (Log_{"Shown", "Shown"}));
}

TEST_F(ClipPlayerTest, ClipsFromDataCarryArgumentsAndCurves)
{
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({
        "name": "Pop", "length": 1, "wrapMode": "Once",
        "events": [{"time": 0.5, "function": "PlayAlertSound", "int": 1},
                   {"time": 0.2, "function": "Say", "string": "hi"},
                   {"time": 0.9, "function": "Scale", "float": 1.5},
                   {"function": "NoTime"}],
        "curves": [{"path": "", "property": "LocalScale.x", "keys": [[0, 0, 0, 0], [1, 2, 0, 0]]}]
    })"));
    ASSERT_TRUE(clip);
    // The entry without a time is dropped, leaving three of the four events.
    ASSERT_EQ(clip->Events().size(), 3u);
    player->AddClip(clip);
    player->Play("Pop");
    engine.RunFrames(10, 0.1f);
    // Events are sorted by time, not by their place in the data, and int and float arguments
    // arrive as text.
    EXPECT_EQ(log, (Log_{"Say(hi)", "PlayAlertSound(1)", "Scale(1.5)"}));
    EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 2.0f) << "the end pose stays after the clip stops";
    EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::array()));
}

TEST_F(ClipPlayerTest, CopiesOfATemplateGetTheirOwnStoppedClips)
{
    player->AddClip(MakeClip("Enter", 1.0f, WrapMode::Once, {{0.1f, "Enter"}}));
    player->Play("Enter");
    auto copy = SceneObject::Instantiate(*object);
    ClipPlayer* copied = copy->GetComponent<ClipPlayer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->IsPlaying());
    ASSERT_NE(copied->State("Enter"), nullptr);
    // The copy refers to the same clip object as the source; the clip data is shared, while
    // playback is not carried over.
    EXPECT_EQ(copied->GetClip("Enter"), player->GetClip("Enter"));
}

} // namespace

namespace {

TEST_F(ClipPlayerTest, CurvesAnimateWidgetsAndChildrenByPath)
{
    auto* widget = object->AddComponent<UI::Widget>().get();
    auto child = SceneObject::Create("Glow", object.get());
    auto* panel = child->AddComponent<UI::Panel>().get();
    auto clip = MakeClip("Fade", 1.0f, WrapMode::Once, {});
    // An empty path means the player's own object, and "Glow" means the child of that name.
    clip->curves.push_back({"", "Alpha", Curve::Linear(0, 1, 1, 0)});
    clip->curves.push_back({"", "Width", Curve::Linear(0, 100, 1, 300)});
    clip->curves.push_back({"Glow", "Alpha", Curve::Linear(0, 0, 1, 1)});
    clip->curves.push_back({"Glow", "Active", Curve::Constant(0, 1, 1)});
    player->AddClip(clip);
    player->Play("Fade");
    // Halfway through the clip, Alpha falls from 1 to 0.5, Width rises from 100 to 200 and the
    // child's Alpha rises from 0 to 0.5.
    engine.RunFrames(5, 0.1f);
    EXPECT_NEAR(widget->Alpha(), 0.5f, 1e-4f);
    EXPECT_EQ(widget->Width(), 200);
    EXPECT_NEAR(panel->Alpha(), 0.5f, 1e-4f);
    EXPECT_TRUE(child->ActiveSelf());
}

} // namespace
