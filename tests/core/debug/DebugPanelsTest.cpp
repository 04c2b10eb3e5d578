/*
 * Drives the debug components through a running Engine one frame at a time and checks the traces
 * they leave in labels, the log, the loaded scene, the frame rate cap, a car and the current
 * state. The usual path is to set a public flag or field, run a frame, then read both the effect
 * and whether the flag was used up. Application, Input, the race timer and the scene registry are
 * reached through static calls, so values set there outlive a single object. Local fakes stand in
 * for the race timer and the reputation source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/debug/DebugPanels.h"
#include "core/debug/DebugRaceTools.h"
#include "core/debug/DebugToolsConfig.h"
#include "core/states/StateTestSupport.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/input/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/canvas/CanvasGroup.h"
#include "vehicle/Car.h"

using namespace Platform;

namespace {

// Stand-ins for the game flow's race states, which live above this folder: the finish tool
// changes state by name.
class PlayStandIn : public BaseState {
    VEVOZER_STATE(PlayStandIn)
public:
    PlayStandIn() = default;
    PlayStandIn(const PlayStandIn&) = default;
    // The finish test names its objects "Play" and "Cooldown", so the long state name it compares
    // at the end can only come from these overrides.
    std::string GetStateName() const override { return "InGamePlayState"; }
};
class CooldownStandIn : public BaseState {
    VEVOZER_STATE(CooldownStandIn)
public:
    CooldownStandIn() = default;
    CooldownStandIn(const CooldownStandIn&) = default;
    std::string GetStateName() const override { return "InGameCooldownState"; }
};

// Members are built before the constructor body and destroyed after the destructor body, so both
// resets run while the engine exists. Resetting at both ends keeps a held key or a changed frame
// cap from leaking between tests.
class DebugPanels : public ::testing::Test {
protected:
    DebugPanels()
    {
        Application::Reset();
        Input::Reset();
    }
    ~DebugPanels() override
    {
        Application::Reset();
        Input::Reset();
    }
    // The default step of 0.02 s stands for 50 frames a second.
    void Frame(float dt = 0.02f) { engine.RunFrame(dt); }
    Engine engine;
};

// A defined VEVOZER_DEBUG_TOOLS decides alone, even in a release build; only without it does
// NDEBUG pick the expected value.
TEST(DebugToolsBuild, TheDangerousToolsFollowTheDebugFlag)
{
#if defined(VEVOZER_DEBUG_TOOLS)
    EXPECT_EQ(DebugTools::kBuilt, VEVOZER_DEBUG_TOOLS != 0);
#elif defined(NDEBUG)
    EXPECT_FALSE(DebugTools::kBuilt) << "a release build carries no money, backend, save or crash tools";
#else
    EXPECT_TRUE(DebugTools::kBuilt);
#endif
}

TEST_F(DebugPanels, TheFrameRateShowsTheRoundedUpAverageEveryNthFrame)
{
    auto object = SceneObject::Create("FPS");
    auto* label = object->AddComponent<UI::Label>().get();
    auto* fps = object->AddComponent<UIFramesPerSecond>().get();
    fps->updateEveryNthFrame = 3;
    Frame(0.02f); // 50
    Frame(0.02f);
    // The first two frames only collect samples; the text appears with the third, as
    // updateEveryNthFrame is 3.
    EXPECT_EQ(label->Text(), "");
    Frame(1.0f / 45.0f); // (50 + 50 + 45) / 3 = 48.33
    // Rounding up matters here: 48.33 would give 48 if rounded to the nearest whole number.
    EXPECT_EQ(label->Text(), "FPS: 49");

    // An interval of 0 acts as 1, so a single frame of 0.1 s shows 1 / 0.1 = 10. Samples left from
    // the earlier average of 48.33 would have pulled the number up.
    fps->updateEveryNthFrame = 0;
    Frame(0.1f);
    EXPECT_EQ(label->Text(), "FPS: 10");
    EXPECT_EQ(fps->updateEveryNthFrame, 1) << "clamped once it has shown";

    // The capture starts just before the component is added without a label beside it, so the one
    // warning belongs to that step. The frame at the end runs its update with no label to write
    // to.
    LogCapture log;
    auto bare = SceneObject::Create("Bare");
    bare->AddComponent<UIFramesPerSecond>();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    Frame();
}

TEST_F(DebugPanels, TheDebugLineGoesToItsLabel)
{
    auto object = SceneObject::Create("Debug");
    auto* label = object->AddComponent<UI::Label>().get();
    auto* debug = object->AddComponent<UIDebug>().get();
    // The component can be reached through Instance as soon as it is added, before a frame has
    // run.
    EXPECT_EQ(UIDebug::Instance(), debug);
    debug->SetText("grip 0.82");
    EXPECT_EQ(label->Text(), "grip 0.82");
    EXPECT_EQ(debug->Text(), "grip 0.82");
}

TEST_F(DebugPanels, TheLogListKeepsTheNewestLinesShownAsPlainText)
{
    auto panel = SceneObject::Create("Logs");
    auto content = SceneObject::Create("Content", panel.get());
    auto line = SceneObject::Create("Line", content.get());
    auto* reference = line->AddComponent<UI::Label>().get();
    line->SetActive(false);
    // The panel is inactive while the component is added and filled in, so TextRef and MaxLogCount
    // are set by the time it is switched on and starts listening.
    panel->SetActive(false);
    auto* logs = panel->AddComponent<UILogs>().get();
    logs->TextRef = reference;
    logs->MaxLogCount = 3;
    panel->SetActive(true);

    for (int i = 1; i <= 5; ++i)
        Log::Info("line " + std::to_string(i));
    Log::Warning("[ff0000]red");
    Frame();
    ASSERT_EQ(logs->Logs.size(), 3u);
    std::vector<std::string> texts;
    for (const auto& entry : logs->Logs)
        texts.push_back(entry->GetComponent<UI::Label>()->Text());
    // rfind with start position 0 matches only at the beginning, which makes this a prefix check.
    // The newline shows that the message ends there and that more text may follow in the entry.
    EXPECT_EQ(texts[0].rfind("line 4\n", 0), 0u) << texts[0];
    EXPECT_EQ(texts[1].rfind("line 5\n", 0), 0u) << texts[1];
    EXPECT_EQ(texts[2].find("[ff0000]red"), std::string::npos) << "markup in log text is escaped";
    // The 1 is the inactive reference line, the 3 are the entries kept by MaxLogCount.
    EXPECT_EQ(content->GetTransform().ChildCount(), 1 + 3) << "older entries are gone";

    logs->ClearLogs();
    // Children are counted after another frame, so the entry objects need not leave the hierarchy
    // inside ClearLogs itself.
    Frame();
    EXPECT_TRUE(logs->Logs.empty());
    EXPECT_EQ(content->GetTransform().ChildCount(), 1);

    panel->SetActive(false);
    Log::Info("unheard");
    EXPECT_TRUE(logs->Logs.empty()) << "a disabled list listens to nothing";
}

TEST_F(DebugPanels, ClickToolsToggleTheLogPanelAndLoadALevelOnce)
{
    auto object = SceneObject::Create("Tools");
    auto* group = object->AddComponent<UI::CanvasGroup>().get();
    auto* toggle = object->AddComponent<ToggleLogs>().get();
    toggle->CanvasGroup = group;
    // A half-visible group counts as not shown yet: 0.4 goes to 1 on the first click, and only a
    // full 1 goes to 0.
    group->alpha = 0.4f;
    toggle->OnClick();
    EXPECT_EQ(group->alpha, 1.0f);
    toggle->OnClick();
    EXPECT_EQ(group->alpha, 0.0f);

    int loads = 0;
    Scenes::Register("TestArena", [&] { ++loads; });
    auto* button = object->AddComponent<LevelChangeButton>().get();
    button->strTargetLevel = "TestArena";
    // Keeps the tools object through the level change, so the last click reaches the same button
    // in the new scene.
    SceneObject::KeepAcrossLoads(object.get());
    button->OnClick();
    // Two clicks before the frame and one after the load still add up to one load, so the button
    // takes only its first click.
    button->OnClick();
    Frame();
    button->OnClick();
    Frame();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Scenes::ActiveSceneName(), "TestArena");
}

// The key stays down for two frames but counts once. It must be released and pressed again for the
// second run, which gives 2 in total.
TEST_F(DebugPanels, TheHotKeyRunsTheTesterOncePerPress)
{
    struct Counter : FunctionTester {
        PLATFORM_CLONEABLE(Counter)
        Counter() = default;
        Counter(const Counter&) = default;
        int runs = 0;
        void Execute() override { ++runs; }
    };
    auto object = SceneObject::Create("Tester");
    auto* tester = object->AddComponent<Counter>().get();
    Input::PressKey(KeyCode::Question);
    Frame();
    Frame();
    Input::ReleaseKey(KeyCode::Question);
    Frame();
    Input::PressKey(KeyCode::Question);
    Frame();
    EXPECT_EQ(tester->runs, 2);
}

TEST_F(DebugPanels, TargetFpsLiftsTheCapEachFrame)
{
    auto object = SceneObject::Create("Uncapped");
    object->AddComponent<TargetFPS>();
    // The cap is set after the component was added, so the 20000 read below must come from the
    // frame and not from adding the component.
    Application::SetTargetFrameRate(30);
    Frame();
    EXPECT_EQ(Application::TargetFrameRate(), 20000);
}

// Writes each call down as text, so one comparison covers which calls came, their order and their
// arguments. std::to_string prints six decimals, hence 0.25 reads "0.250000".
class FakeTimer : public IDebugRaceTimer {
public:
    std::vector<std::string> calls;
    void TimerStart() override { calls.push_back("start"); }
    void TimerStop() override { calls.push_back("stop"); }
    void ResetTimeManager() override { calls.push_back("reset"); }
    void TimeScaleShift(float value, float duration) override
    {
        calls.push_back("shift " + std::to_string(value) + " " + std::to_string(duration));
    }
};

TEST_F(DebugPanels, RaceToolsActOnceInTheFrameAfterTheirFlags)
{
    FakeTimer timer;
    TimeManagerTEST::SetTimer(&timer);
    auto object = SceneObject::Create("Race tools");
    auto* tool = object->AddComponent<TimeManagerTEST>().get();
    tool->startTimer = true;
    tool->timeScaleB = true;
    tool->timeScaleValueB = 0.25f;
    Frame();
    // A second frame with no new flags: if the first had not cleared them, "start" and the shift
    // would be in the list twice.
    Frame();
    tool->resetTimer = true;
    Frame();
    EXPECT_EQ(timer.calls, (std::vector<std::string>{"start", "shift 0.250000 3.000000", "reset"}));
    EXPECT_FALSE(tool->startTimer);
    // The tool holds a static pointer to a local object, so it is taken back before the timer goes
    // out of scope. The same step sets up the case without a timer.
    TimeManagerTEST::SetTimer(nullptr);
    tool->stopTimer = true;
    Frame();
    EXPECT_FALSE(tool->stopTimer) << "without a timer the flag is still used up";

    struct Bonus : IReputationBonusSource {
        float GetReputationBonus(float score) const override { return score / 100.0f; }
    } bonus;
    LogCapture log;
    auto* rep = object->AddComponent<TestGetReputationBonus>().get();
    Frame();
    EXPECT_FALSE(log.Contains("Rep: ")) << "nothing without a reward manager";
    rep->rewardmanager = &bonus;
    // 250 / 100 gives the 2.5 expected in the log line.
    rep->score = 250.0f;
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Rep: 2.5"));
}

// The patch sits on a child of the car's object and adds one step to whatever the car has: 10
// becomes 11 in the first frame, stays 11 in the next, and becomes 12 when the flag is set.
TEST_F(DebugPanels, TheKitPatchRaisesTheCarsIntegrationStepsAtStartAndOnItsFlag)
{
    auto carObject = SceneObject::Create("Car");
    auto* car = carObject->AddComponent<Ruvex::Car>().get();
    car->integrationSteps(10);
    auto patchObject = SceneObject::Create("Patch", carObject.get());
    auto* patch = patchObject->AddComponent<RuvexErrorPatch>().get();
    Frame();
    EXPECT_EQ(car->integrationSteps(), 11);
    Frame();
    EXPECT_EQ(car->integrationSteps(), 11);
    patch->bPatch = true;
    Frame();
    EXPECT_EQ(car->integrationSteps(), 12);
    EXPECT_FALSE(patch->bPatch);
}

TEST_F(DebugPanels, FinishEventEndsTheRaceInTheCooldownState)
{
    StateTest::TreeBuilder tree;
    auto* play = tree.Add<PlayStandIn>("Play");
    tree.Add<CooldownStandIn>("Cooldown");
    tree.Start(play);
    auto object = SceneObject::Create("Finish");
    auto* finish = object->AddComponent<FinishEvent>().get();
    // A frame with the flag down comes first, to show that adding the component does not end the
    // race by itself.
    Frame();
    EXPECT_EQ(States::current(), play);
    finish->finishEvent = true;
    Frame();
    // Stops the test on null, because the next line dereferences the current state.
    ASSERT_NE(States::current(), nullptr);
    EXPECT_EQ(States::current()->GetStateName(), "InGameCooldownState");
    EXPECT_FALSE(finish->finishEvent);
}

} // namespace
