/*
 * Drives small debug components in a headless engine: a test sets a public flag on a tool, runs
 * frames and checks what came of it. The effect is read from the component the tool acts on, or
 * from captured log entries where the log is the only trace. The delegate tools have no flag; they
 * are tested by raising the callbacks they listen to. Each test builds its objects under one root
 * panel, and a frame lasts 0.02 s, so frame counts stand for fixed times.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/CenterOnChild.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "ui/debug/UIDebugTools.h"
#include "ui/numbers/UILabelPunch.h"
#include "ui/numbers/UINumber.h"
#include "ui/scroll/UISnapToTarget.h"

using namespace Platform;

namespace {

class UIDebugTools : public ::testing::Test {
protected:
    UIDebugTools()
    {
        root = SceneObject::Create("UIRoot");
        root->AddComponent<UI::Panel>();
    }
    std::shared_ptr<SceneObject> Make(const std::string& name) { return SceneObject::Create(name, root.get()); }
    void Frames(int n) { engine.RunFrames(n, 0.02f); }
    // Matches the level and the whole text, and returns a number, so a message logged twice fails
    // a test that a plain contains check would pass.
    static long Count(const LogCapture& log, LogLevel level, const std::string& text)
    {
        const auto& e = log.Entries();
        return std::count_if(e.begin(), e.end(), [&](const LogEntry& x) { return x.level == level && x.text == text; });
    }

    // Declared before root, so the engine exists before any object is created and is destroyed
    // only after root has been released.
    Engine engine;
    std::shared_ptr<SceneObject> root;
};

TEST_F(UIDebugTools, NumberTestAddsSetsAndFadesOnceTheCountEnds)
{
    auto object = Make("Money");
    object->AddComponent<UI::Label>();
    auto* number = object->AddComponent<UINumber>().get();
    auto* tool = object->AddComponent<UINumberTest>().get();
    // At 0.02 s a frame, the waits are 5 frames before the fade out and 25 before the fade in.
    tool->secondsTillFadeOut = 0.1f;
    tool->secondsTillFadeIn = 0.5f;
    Frames(1);
    tool->addNumber = true;
    Frames(1);
    EXPECT_FALSE(tool->addNumber);
    EXPECT_FLOAT_EQ(number->numberTarget, 5.0f);

    // No screen fade in this scene: each fade call says so, which shows when it was made.
    const std::string noFade = "Couldn't find UIUniversalFade";
    // Capturing starts after the addNumber step, so only messages from the setNumber sequence are
    // counted.
    LogCapture log;
    tool->setNumber = true;
    Frames(1);
    EXPECT_FLOAT_EQ(number->numberTarget, 1000.0f);
    EXPECT_EQ(Count(log, LogLevel::Error, noFade), 0) << "the fade waits for the count";
    int frames = 0;
    // The bound of 500 frames (10 s) makes a count that never ends fail the checks below instead
    // of hanging the run.
    while (number->IsUpdating() && frames++ < 500)
        Frames(1);
    Frames(10); // 0.2 s: past the wait before the fade out
    EXPECT_EQ(Count(log, LogLevel::Error, noFade), 1);
    Frames(30); // 0.6 s: past the wait before the fade in
    EXPECT_EQ(Count(log, LogLevel::Error, noFade), 2);
    Frames(50);
    EXPECT_EQ(Count(log, LogLevel::Error, noFade), 2) << "one sequence per set";
}

TEST_F(UIDebugTools, LabelPunchTestPunchesHello)
{
    auto object = Make("Punch");
    auto* punch = object->AddComponent<UILabelPunch>().get();
    punch->poolSize = 0; // every punch waits in the queue, where it can be read
    auto* tool = object->AddComponent<UILabelPunchTest>().get();
    tool->test = true;
    Frames(1);
    EXPECT_FALSE(tool->test);
    ASSERT_EQ(punch->queue.size(), 1u);
    EXPECT_EQ(punch->queue.front(), "Hello!");
}

TEST_F(UIDebugTools, ShowItemTestWithoutItsScrollerSaysSo)
{
    auto object = Make("Lonely");
    LogCapture log;
    object->AddComponent<UIScrollViewShowItemTest>()->test = true;
    Frames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No UIScrollViewShowItem found on Lonely."));
}

TEST_F(UIDebugTools, GridTestingRepositionsOnce)
{
    auto object = Make("Grid");
    auto* grid = object->AddComponent<UI::Grid>().get();
    auto* tool = object->AddComponent<UIGridTesting>().get();
    tool->uigGridToTest = grid;
    Frames(2);
    // The grid may already have repositioned itself in the first frames, so the test compares
    // against this baseline. Three frames follow the flag; a tool that left it set would
    // reposition more than once.
    const int before = grid->RepositionCount();
    tool->bReposittionGrid = true;
    Frames(3);
    EXPECT_EQ(grid->RepositionCount(), before + 1);
    EXPECT_FALSE(tool->bReposittionGrid);
}

TEST_F(UIDebugTools, DelegateTestsLogTheirScrollersCallbacksWhileEnabled)
{
    auto object = Make("Scroller");
    // Inactive while it is put together, so both scroller components are present by the time the
    // two listeners are enabled.
    object->SetActive(false);
    auto* snap = object->AddComponent<UISnapToTarget>().get();
    auto* center = object->AddComponent<UI::CenterOnChild>().get();
    auto* finished = object->AddComponent<DelegateTest>().get();
    object->AddComponent<DelegateTest2>();
    object->SetActive(true);
    auto item = Make("Item7");

    LogCapture log;
    snap->onFinished.Raise();
    center->onCenter.Raise(item.get());
    EXPECT_EQ(Count(log, LogLevel::Info, "FINISHED!"), 1);
    EXPECT_EQ(Count(log, LogLevel::Info, "NAME: Item7"), 1);

    // Disabling must end the subscriptions: the same two callbacks are raised again and the counts
    // stay at 1 instead of reaching 2.
    finished->SetEnabled(false);
    object->GetComponent<DelegateTest2>()->SetEnabled(false);
    snap->onFinished.Raise();
    center->onCenter.Raise(item.get());
    EXPECT_EQ(Count(log, LogLevel::Info, "FINISHED!"), 1);
    EXPECT_EQ(Count(log, LogLevel::Info, "NAME: Item7"), 1);
}

} // namespace
