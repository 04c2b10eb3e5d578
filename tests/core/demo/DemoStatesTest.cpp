/*
 * Reads the behaviour of the state machine from the lines that the demo states log on enter, exit,
 * pause and resume. A test builds a small state tree, starts it, empties the capture and then asks
 * for changes by name, comparing the lines in exact order. The later tests cover states that stop
 * or redirect a change on the way, and flags that are picked up by the next engine frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/demo/GenralTestingState.h"
#include "core/demo/LoggingDemoStates.h"
#include "core/states/StateTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

using namespace Platform;
using StateTest::TreeBuilder;

namespace {

using Lines = std::vector<std::string>;

// enableLogs is static, so it is put back at both ends for the test that turns it on. Members go
// in reverse order: the tree is destroyed before the capture and the engine.
class DemoStates : public ::testing::Test {
protected:
    DemoStates() { BaseState::enableLogs = false; }
    ~DemoStates() override { BaseState::enableLogs = false; }

    // Every line written since the last call.
    Lines TakeLines()
    {
        Lines out;
        for (const LogEntry& e : capture.Entries())
            out.push_back(e.text);
        capture.Clear();
        return out;
    }
    // Gives "none" when there is no current state, so a failed comparison prints a name instead of
    // dereferencing null.
    std::string CurrentName() const { return States::current() != nullptr ? States::current()->GetStateName() : "none"; }

    Engine engine;
    LogCapture capture;
    TreeBuilder tree;
};

TEST_F(DemoStates, TheWalkIntoAChildAndBackReadsOffTheLog)
{
    StateParent1* parent = tree.Add<StateParent1>("StateParent1");
    tree.Add<TestState3>("TestState3", tree.Object("StateParent1"));
    tree.Add<StateParent2>("StateParent2");
    // The logging states ignore the gate of the base hook lines, in both directions.
    BaseState::enableLogs = true;
    tree.Start(parent);
    // The leading space belongs to the text of the enter lines; the exit, pause and resume lines
    // have none.
    EXPECT_EQ(TakeLines(), (Lines{" StateParent1 Enter"}));

    struct Row {
        std::string target;
        Lines lines;
    };
    // The rows build on each other, each starting where the last one ended. Going down to a child
    // pauses the parent, and going back resumes it without a new entry. In the last row the target
    // lies under another parent, so that parent is entered and paused before the child is entered.
    const std::vector<Row> rows = {
        {"TestState3", {"StateParent1 Paused", " TestState3 Enter"}},
        {"StateParent1", {"TestState3 Exit", "StateParent1 Resume"}},
        {"StateParent2", {"StateParent1 Exit", " StateParent2 Enter"}},
        {"TestState3", {"StateParent2 Exit", " StateParent1 Enter", "StateParent1 Paused", " TestState3 Enter"}},
    };
    for (const Row& row : rows) {
        States::ChangeState(row.target);
        EXPECT_EQ(TakeLines(), row.lines) << "to " << row.target;
        EXPECT_EQ(CurrentName(), row.target);
    }
}

TEST_F(DemoStates, TestState1RedirectsItsOwnEntryToTestState2)
{
    tree.Add<TestState1>("TestState1");
    tree.Add<TestState2>("TestState2");
    StateParent2* start = tree.Add<StateParent2>("StateParent2");
    tree.Start(start);
    // Throws away the lines of the start, so the next comparison holds only those of the requested
    // change.
    TakeLines();

    States::ChangeState("TestState1");
    // TestState1 is fully entered and then left again; the redirect does not skip it. Once
    // ChangeState returns, the second change is finished too, as the check of IsStateChanging
    // shows.
    EXPECT_EQ(TakeLines(), (Lines{"StateParent2 Exit", " TestState1 Enter", "AfterState Redirect", "TestState1 Exit",
                                  " TestState2 Enter"}));
    EXPECT_EQ(CurrentName(), "TestState2");
    EXPECT_FALSE(States::IsStateChanging());
}

TEST_F(DemoStates, AStoppingStateKeepsTheTargetUntilItsResumeFlagIsTicked)
{
    GenralTestingState* gate = tree.Add<GenralTestingState>("Gate");
    gate->_strStateName = "Gate";
    gate->_bStopOnEnter = true;
    // The target lies below the gate, so the change has to pass through the gate and can be
    // stopped there.
    tree.Add<DynamicChild1>("DynamicChild1", tree.Object("Gate"));
    StateParent2* start = tree.Add<StateParent2>("StateParent2");
    RootState* root = tree.Start(start);
    TakeLines();

    States::ChangeState("DynamicChild1");
    EXPECT_EQ(TakeLines(), (Lines{"StateParent2 Exit"}));
    EXPECT_EQ(CurrentName(), "Gate") << "the change stops at the state that stopped it";
    // Calling back() on an empty history would be undefined, so the test ends here if nothing was
    // recorded.
    ASSERT_FALSE(root->TargetStateHistory().empty());
    EXPECT_EQ(root->TargetStateHistory().back(), "DynamicChild1");

    engine.RunFrame(0.02f);
    EXPECT_EQ(CurrentName(), "Gate") << "nothing resumes on its own";

    gate->_bResumeLastTarget = true;
    engine.RunFrame(0.02f);
    EXPECT_FALSE(gate->_bResumeLastTarget);
    // Only the child's entry is logged: the gate was entered earlier, and the resumed change goes
    // on from there.
    EXPECT_EQ(TakeLines(), (Lines{" DynamicChild1 Enter"}));
    EXPECT_EQ(CurrentName(), "DynamicChild1");
}

TEST_F(DemoStates, ARedirectingStateSendsTheChangeOnAtEntryOrWhenTicked)
{
    GenralTestingState* gate = tree.Add<GenralTestingState>("Gate");
    gate->_strStateName = "Gate";
    gate->_bRedirectOnEnter = true;
    gate->stlRedirectState.StateName = "TestState2";
    tree.Add<TestState2>("TestState2");
    tree.Add<TestState3>("TestState3");
    StateParent2* start = tree.Add<StateParent2>("StateParent2");
    tree.Start(start);
    TakeLines();

    States::ChangeState("Gate");
    // The gate is passed on entry and writes no line of its own, so the log reads like a direct
    // change to TestState2.
    EXPECT_EQ(TakeLines(), (Lines{"StateParent2 Exit", " TestState2 Enter"}));
    EXPECT_EQ(CurrentName(), "TestState2");

    // Entered without the redirect, then ticked: the change comes in the next frame.
    gate->_bRedirectOnEnter = false;
    gate->stlRedirectState.StateName = "TestState3";
    States::ChangeState("Gate");
    EXPECT_EQ(CurrentName(), "Gate");
    gate->_bChangeState = true;
    // Drops the lines from entering the gate, so that what follows comes from the ticked flag
    // alone.
    TakeLines();
    engine.RunFrame(0.02f);
    EXPECT_FALSE(gate->_bChangeState);
    EXPECT_EQ(TakeLines(), (Lines{" TestState3 Enter"}));
    EXPECT_EQ(CurrentName(), "TestState3");
}

TEST_F(DemoStates, TheSwapperRequestsItsTargetOnceInTheFrameAfterItsFlag)
{
    tree.Add<TestState2>("TestState2");
    StateParent2* start = tree.Add<StateParent2>("StateParent2");
    tree.Start(start);
    // The swapper is a plain component on its own object outside the state tree, and works through
    // its target's name.
    auto swapperObject = SceneObject::Create("Swapper");
    StateSwapper* swapper = swapperObject->AddComponent<StateSwapper>().get();
    swapper->_stlTargetState.StateName = "TestState2";

    engine.RunFrame(0.02f);
    EXPECT_EQ(CurrentName(), "StateParent2");

    swapper->_bSwapState = true;
    EXPECT_EQ(CurrentName(), "StateParent2") << "the flag acts in the next frame";
    engine.RunFrame(0.02f);
    EXPECT_FALSE(swapper->_bSwapState);
    EXPECT_EQ(CurrentName(), "TestState2");

    // Going back by hand exposes a flag that is still set: the next frame would then move to
    // TestState2 again.
    States::ChangeState("StateParent2");
    engine.RunFrame(0.02f);
    EXPECT_EQ(CurrentName(), "StateParent2") << "a cleared flag asks nothing again";
}

} // namespace
