/*
 * Builds a small tree of recording states, drives it through the static States calls and compares
 * the recorded hook lines, activation levels and histories with worked results. A change leaves
 * states upwards from the current one to the nearest shared parent, then goes down to the target
 * and pauses the parents it passes. The fixture starts at M with an emptied log, so an expected
 * list covers just the calls made since the last Take. The last two tests build no tree and check
 * what the facade answers with no root or an inactive one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "core/states/LoadlevelBase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "StateTestSupport.h"

using namespace Platform;
using namespace StateTest;

namespace {

// R ─ A ─ M
//       └ N
//   └ B ─ P       (every state bound to no scene; the first state is M)
class WorkedTree : public ::testing::Test {
protected:
    // Parents are added before their children, because Add takes the parent's object and that
    // object has to exist by then. The pointers are kept so that tests can set hooks and read
    // levels directly on a state.
    WorkedTree()
    {
        a = tree.Add<A>("A");
        m = tree.Add<M>("M", tree.Object("A"));
        n = tree.Add<N>("N", tree.Object("A"));
        b = tree.Add<B>("B");
        p = tree.Add<P>("P", tree.Object("B"));
    }

    // Throws away the hook lines written while the tree is created, so a test's first Take shows
    // what its own calls did.
    RootState* StartAtM()
    {
        RootState* root = tree.Start(m);
        hooks.log.Take();
        return root;
    }
    // Gives the levels as text in tree order: 1 is deactivated, 2 is an entered parent above the
    // current state, 3 is active. Right after the start it reads "A=2 M=3 N=1 B=1 P=1".
    std::string AllLevels() const { return Levels({a, m, n, b, p}); }

    // Declared first and so destroyed last: the tree and the engine are gone before the log that
    // the states write to.
    ScopedHookLog hooks;
    Engine engine;
    TreeBuilder tree;
    A* a = nullptr;
    M* m = nullptr;
    N* n = nullptr;
    B* b = nullptr;
    P* p = nullptr;
};

TEST_F(WorkedTree, RootCreationDeactivatesTheTreeAndEntersTheFirstState)
{
    bool storeStateWasActive = false;
    // The event fires inside Start while P's object still counts as active. The handler writes to
    // a local variable of this test, so it must be unsubscribed, with the same key, before the
    // test returns.
    StateTreeLinks::BeforeTreeDeactivation().Subscribe(this, [&](RootState&) {
        storeStateWasActive = tree.Object("P")->ActiveInHierarchy();
    });
    RootState* root = tree.Start(m);
    StateTreeLinks::BeforeTreeDeactivation().Unsubscribe(this);

    EXPECT_TRUE(storeStateWasActive) << "caches of states are filled before the tree goes dark";
    // A is merely passed on the way to M: it is entered, paused at once and gets no Enable line. M
    // is the target, so its component is enabled first and OnEnter runs after that.
    EXPECT_EQ(hooks.log.Take(), (Lines{"A.OnEnter", "A.OnPaused", "M:Enable", "M.OnEnter"}));
    EXPECT_EQ(States::root(), root);
    EXPECT_TRUE(States::IsInited());
    EXPECT_EQ(States::current(), m);
    EXPECT_EQ(AllLevels(), "A=2 M=3 N=1 B=1 P=1");
    EXPECT_TRUE(root->Enabled());
    EXPECT_TRUE(tree.RootObject().ActiveInHierarchy());
    EXPECT_FALSE(States::IsStateChanging()) << "a change without a scene load ends inside the call";
    EXPECT_EQ(tree.Object("M")->Name(), "M <Current Active>");
    EXPECT_EQ(tree.Object("A")->Name(), "A <Current Parent>");
}

// The rows run on one tree, so each begins where the row before it ended and their order matters.
// N to P shares nothing below the root, so A exits and B is entered. P to B finds B already
// entered, so B gets OnResume and no OnEnter. B back to P pauses B without an exit, and its level
// goes from 3 to 2.
TEST_F(WorkedTree, EachChangeOfTheExampleCallsTheHooksInOrder)
{
    struct Row {
        std::string target;
        Lines hooks;
        std::string levels;
    };
    const std::vector<Row> rows = {
        {"N", {"M.OnExit", "M:Disable", "N:Enable", "N.OnEnter"}, "A=2 M=1 N=3 B=1 P=1"},
        {"P",
         {"N.OnExit", "N:Disable", "A.OnExit", "B.OnEnter", "B.OnPaused", "P:Enable", "P.OnEnter"},
         "A=1 M=1 N=1 B=2 P=3"},
        {"B", {"P.OnExit", "P:Disable", "B:Enable", "B.OnResume"}, "A=1 M=1 N=1 B=3 P=1"},
        {"P", {"B:Disable", "B.OnPaused", "P:Enable", "P.OnEnter"}, "A=1 M=1 N=1 B=2 P=3"},
        {"A", {"P.OnExit", "P:Disable", "B.OnExit", "A:Enable", "A.OnEnter"}, "A=3 M=1 N=1 B=1 P=1"},
    };
    StartAtM();
    for (const Row& row : rows) {
        States::ChangeState(row.target);
        EXPECT_EQ(hooks.log.Take(), row.hooks) << "to " << row.target;
        EXPECT_EQ(AllLevels(), row.levels) << "to " << row.target;
        // The next line dereferences current(), so a null has to end the test here.
        ASSERT_NE(States::current(), nullptr);
        EXPECT_EQ(States::current()->GetStateName(), row.target);
        EXPECT_EQ(States::CurrentStateChangeTarget(), row.target);
    }
}

// The marks move with the current state. Going from M to P strips them from M and A, and going up
// from P to B turns B's Parent mark into the Active one.
TEST_F(WorkedTree, ObjectNamesCarryTheCurrentMarksOnly)
{
    StartAtM();
    States::ChangeState("P");
    EXPECT_EQ(tree.Object("P")->Name(), "P <Current Active>");
    EXPECT_EQ(tree.Object("B")->Name(), "B <Current Parent>");
    EXPECT_EQ(tree.Object("A")->Name(), "A");
    EXPECT_EQ(tree.Object("M")->Name(), "M");
    EXPECT_EQ(p->GetStateName(), "P") << "marks never reach a state name";
    States::ChangeState("B");
    EXPECT_EQ(tree.Object("B")->Name(), "B <Current Active>");
    EXPECT_EQ(tree.Object("P")->Name(), "P");
}

TEST_F(WorkedTree, ChangeToTheCurrentStateDoesNothingAndWritesNoHistory)
{
    RootState* root = StartAtM();
    States::ChangeState("N");
    // Copied after a real change to N, so the histories are not empty and a repeated request that
    // wrote even one more name would show up as a difference.
    const Lines finals = root->FinalStateHistory();
    const Lines targets = root->TargetStateHistory();
    hooks.log.Take();

    States::ChangeState("N");
    EXPECT_TRUE(hooks.log.Take().empty());
    EXPECT_EQ(root->FinalStateHistory(), finals);
    EXPECT_EQ(root->TargetStateHistory(), targets);
}

// N is entered completely before it is left again: its hook only asks for P, and the path from N
// to P follows once the change to N is done. Both changes end inside the outer ChangeState call,
// so no frame has to run before the checks.
TEST_F(WorkedTree, RequestFromInsideTheTargetsOnEnterRunsRightAfterInTheSameCall)
{
    StartAtM();
    bool interrupting = false;
    n->onEnter = [] { States::ChangeState("P"); };
    p->onEnter = [&] { interrupting = States::IsStateChangeIntruptingAnother(); };

    States::ChangeState("N");
    EXPECT_EQ(hooks.log.Take(), (Lines{"M.OnExit", "M:Disable", "N:Enable", "N.OnEnter", "N.OnExit", "N:Disable",
                                       "A.OnExit", "B.OnEnter", "B.OnPaused", "P:Enable", "P.OnEnter"}));
    EXPECT_EQ(States::current(), p);
    EXPECT_TRUE(interrupting) << "the nested change runs as the interrupting one";
    EXPECT_FALSE(States::IsStateChangeIntruptingAnother());
    EXPECT_FALSE(States::IsStateChanging());
}

// The change to N breaks off in M's exit hook, before M is disabled. The change to B then starts
// from M, which is why M.OnExit is logged twice but M:Disable once. No hook of N or P is called.
TEST_F(WorkedTree, TwoRequestsDuringOneChangeRunOnlyTheLast)
{
    RootState* root = StartAtM();
    m->onExit = [this] {
        m->onExit = nullptr;
        States::ChangeState("P");
        States::ChangeState("B");
    };

    States::ChangeState("N");
    // The change stops in M's exit hook, so M keeps its object and component; then B runs.
    EXPECT_EQ(hooks.log.Take(),
              (Lines{"M.OnExit", "M.OnExit", "M:Disable", "A.OnExit", "B:Enable", "B.OnEnter"}));
    EXPECT_EQ(States::current(), b);
    EXPECT_EQ(AllLevels(), "A=1 M=1 N=1 B=3 P=1");
    EXPECT_EQ(root->TargetStateHistory(), (Lines{"M", "N", "P", "B"})) << "the first request is left only here";
    // M stands here twice because both changes set out from M: the one to N that broke off, and
    // the one to B that finished. P was replaced by B before it could run.
    EXPECT_EQ(root->FinalStateHistory(), (Lines{"M", "M"}));
}

// A stop asked from any hook on the way from M to P ends the change right there: the state
// whose hook asked is current, nothing further is called, and the target waits to continue.
struct StopCase {
    std::string hook;
    // The lines of the whole attempt, compared exactly, so a hook called after the stop fails the
    // case.
    Lines hooks;
    std::string current;
    std::string levels;
};

// GoogleTest finds this function by the argument's type and prints the hook name in its messages
// in place of the raw bytes of the struct.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.hook; }

class WorkedTreeStop : public WorkedTree, public ::testing::WithParamInterface<StopCase> {};

// Where the stop falls decides how the current state is left. On the way up nothing is repaired:
// after A.OnExit, A is current but keeps level 2 and gets no Enable line. On the way down, B is
// enabled after the hook that asked and reads 3 like an ordinary target.
TEST_P(WorkedTreeStop, AStopFromAHookOnTheWayEndsTheChangeThere)
{
    const StopCase& c = GetParam();
    RootState* root = StartAtM();
    // Leads from the name in the case to the hook member of this fixture's state. The at() call
    // below throws for a name that is not listed, so a case with another hook needs an entry here
    // as well.
    const std::map<std::string, std::function<void()>*> hooksByName = {
        {"M.OnExit", &m->onExit}, {"A.OnExit", &a->onExit}, {"B.OnEnter", &b->onEnter}, {"B.OnPaused", &b->onPaused}};
    *hooksByName.at(c.hook) = [] { States::StopStateChange(); };

    States::ChangeState("P");
    EXPECT_EQ(hooks.log.Take(), c.hooks);
    ASSERT_NE(States::current(), nullptr);
    EXPECT_EQ(States::current()->GetStateName(), c.current);
    EXPECT_EQ(AllLevels(), c.levels);
    EXPECT_FALSE(States::IsStateChanging());
    ASSERT_FALSE(root->TargetStateHistory().empty());
    EXPECT_EQ(root->TargetStateHistory().back(), "P") << "the stopped target waits";
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, WorkedTreeStop,
    ::testing::Values(
        StopCase{"M.OnExit", {"M.OnExit"}, "M", "A=2 M=3 N=1 B=1 P=1"},
        StopCase{"A.OnExit", {"M.OnExit", "M:Disable", "A.OnExit"}, "A", "A=2 M=1 N=1 B=1 P=1"},
        StopCase{"B.OnEnter", {"M.OnExit", "M:Disable", "A.OnExit", "B.OnEnter", "B:Enable"}, "B",
                 "A=1 M=1 N=1 B=3 P=1"},
        StopCase{"B.OnPaused", {"M.OnExit", "M:Disable", "A.OnExit", "B.OnEnter", "B.OnPaused", "B:Enable"}, "B",
                 "A=1 M=1 N=1 B=3 P=1"}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in a test name, so the dot is
        // removed: "M.OnExit" becomes "MOnExit".
        std::string name = info.param.hook;
        name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
        return name;
    });

// Going back uses up the entry it returns to and records the state it leaves. At P the history is
// {M}; the first call goes to M and leaves {P}; the second goes to P and leaves {M}. Repeated
// calls therefore swap between two states and the history does not grow.
TEST_F(WorkedTree, BackTwiceReturnsToWhereItBegan)
{
    RootState* root = StartAtM();
    States::ChangeState("P");
    States::BackState();
    EXPECT_EQ(States::current(), m);
    States::BackState();
    EXPECT_EQ(States::current(), p);
    EXPECT_EQ(root->FinalStateHistory(), (Lines{"M"}));
}

TEST_F(WorkedTree, HistoriesKeepTheNewestTwentyNames)
{
    RootState* root = StartAtM();
    const std::vector<std::string> cycle = {"N", "P", "B", "A", "M"};
    // Collects the states in the order they become current. After 25 changes it holds 26 names,
    // and a history without a limit would hold the first 25, without the present state. The newest
    // twenty of those have the indexes 5 to 24, which is the range from end() - 21 up to but not
    // including end() - 1.
    std::vector<std::string> currents = {"M"};
    for (int i = 0; i < 25; ++i) {
        States::ChangeState(cycle[i % cycle.size()]);
        currents.push_back(cycle[i % cycle.size()]);
    }
    // Each change pushes the state it leaves and the target before it.
    const Lines expected(currents.end() - 21, currents.end() - 1);
    EXPECT_EQ(root->FinalStateHistory(), expected);
    EXPECT_EQ(root->TargetStateHistory(), expected);
}

// The root takes part in changes like any other parent, but it adds no lines to the hook log. Its
// resume and pause are therefore read from the text log, with enableLogs switched on first. On the
// way down to P the root is paused yet stays enabled, unlike B in the same position after being
// current.
TEST_F(WorkedTree, ParentOfAStateUnderTheRootIsTheRoot)
{
    RootState* root = StartAtM();
    States::ChangeState("A");
    hooks.log.Take();
    LogCapture capture;
    BaseState::enableLogs = true;

    States::ParentState();
    EXPECT_EQ(hooks.log.Take(), (Lines{"A.OnExit", "A:Disable"}));
    EXPECT_EQ(States::current(), root);
    EXPECT_TRUE(root->Enabled());
    EXPECT_EQ(tree.RootObject().Name(), "R <Current Active>");
    EXPECT_TRUE(capture.Contains("State < RootState > : Resume"));

    States::ChangeState("P");
    EXPECT_EQ(hooks.log.Take(), (Lines{"B.OnEnter", "B.OnPaused", "P:Enable", "P.OnEnter"}));
    EXPECT_EQ(States::current(), p);
    EXPECT_TRUE(capture.Contains("State < RootState > : Paused"));
    EXPECT_TRUE(root->Enabled()) << "paused below its child, the root still hears scene loads";
    EXPECT_EQ(tree.RootObject().Name(), "R <Current Parent>");
}

// The first call goes from M to A, the second from A to the root, and the third already has
// nowhere to go. BackState is tried after two real changes with the root current, and it still
// does nothing.
TEST_F(WorkedTree, ParentAndBackAreIgnoredWithoutAParentOrHistory)
{
    RootState* root = StartAtM();
    States::ParentState();
    EXPECT_EQ(States::current(), a);
    States::ParentState();
    States::ParentState();
    EXPECT_EQ(States::current(), root);
    hooks.log.Take();
    States::ParentState(); // the root has no parent state
    States::BackState();   // nor can it go back
    EXPECT_EQ(States::current(), root);
    EXPECT_TRUE(hooks.log.Take().empty());
}

TEST_F(WorkedTree, HookLogLinesAndCameraFreezeFollowTheBaseHooks)
{
    LinkDoubles links;
    StartAtM();
    // N alone sets this flag, so the freezer lines surround N's stay: switched on after N.OnEnter,
    // switched off after N.OnExit and before N is disabled. Entering M adds no such line.
    n->TriggerMainCameraFreezeOnEnter = true;
    LogCapture capture;
    BaseState::enableLogs = true;

    States::ChangeState("N");
    States::ChangeState("M");
    EXPECT_EQ(hooks.log.Take(), (Lines{"M.OnExit", "M:Disable", "N:Enable", "N.OnEnter", "Freezer.Activate",
                                       "N.OnExit", "Freezer.Deactive", "N:Disable", "M:Enable", "M.OnEnter"}));
    EXPECT_TRUE(capture.Contains("State < M > : Exit"));
    EXPECT_TRUE(capture.Contains("State < N > : Enter"));
}

// A fresh engine and tree for each name keeps one case from affecting the next. The lower-case "m"
// must fail although a state M exists, so names are matched with their case. One error and no hook
// line show that the request is dropped before any state is touched.
TEST(StateTreeNames, BadNamesChangeNothing)
{
    struct Case {
        std::string name;
        std::string error;
    };
    for (const Case& c : {Case{"", "[RootState] trying to enter empty state"},
                          Case{"Nowhere", "[RootState] trying to enter unknown state Nowhere"},
                          Case{"m", "[RootState] trying to enter unknown state m"}}) {
        ScopedHookLog local;
        Engine localEngine;
        TreeBuilder localTree;
        auto* start = localTree.Add<M>("M");
        localTree.Add<N>("N");
        RootState* root = localTree.Start(start);
        local.log.Take();
        LogCapture capture;

        States::ChangeState(c.name);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.error)) << c.name;
        EXPECT_EQ(capture.Count(LogLevel::Error), 1) << c.name;
        EXPECT_TRUE(local.log.Take().empty()) << c.name;
        EXPECT_EQ(States::current(), start) << c.name;
        EXPECT_EQ(start->ActivationLevel(), BaseState::StateActicationLevel::ACTIVE) << c.name;
        EXPECT_TRUE(root->FinalStateHistory().empty()) << c.name;
    }
}

// A valid request from the same hook would start a second change. An unknown name is logged and
// dropped, so N remains the current state and is not exited.
TEST_F(WorkedTree, UnknownNameAskedDuringAChangeDoesNotStopIt)
{
    StartAtM();
    LogCapture capture;
    n->onEnter = [] { States::ChangeState("Nowhere"); };
    States::ChangeState("N");
    EXPECT_EQ(States::current(), n);
    EXPECT_EQ(hooks.log.Take(), (Lines{"M.OnExit", "M:Disable", "N:Enable", "N.OnEnter"}));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "unknown state Nowhere"));
}

// N and P give 0, the same answer as a name that does not exist, so a caller cannot tell the two
// apart. The root is asked for by its state name, not by its object name R, and it reads 3 even
// while M is current.
TEST_F(WorkedTree, ActivationLevelsByName)
{
    StartAtM();
    struct Case {
        std::string name;
        int level;
    };
    for (const Case& c : {Case{"M", 3}, Case{"A", 2}, Case{"RootState", 3}, Case{"N", 0}, Case{"P", 0},
                          Case{"Nowhere", 0}})
        EXPECT_EQ(States::GetStateActivationLevel(c.name), c.level) << c.name;
    EXPECT_EQ(n->ActivationLevel(), BaseState::StateActicationLevel::DEACTIVATED)
        << "the state itself reads 1; the search by name skips deactivated objects";
}

TEST_F(WorkedTree, FindStateMatchesTheExactClass)
{
    // Added before the start, while the tree is still being built. The object is called Loader,
    // but the search goes by class, so this name plays no part in it.
    auto* loader = tree.Add<FixedlevelLoadState>("Loader");
    RootState* root = StartAtM();
    EXPECT_EQ(root->FindState<P>(), p);
    EXPECT_EQ(root->FindState<FixedlevelLoadState>(), loader);
    EXPECT_EQ(root->FindState<RootState>(), root);

    LogCapture capture;
    // The loader is no match here: the search wants an object whose class is exactly
    // LoadlevelBase, finds none, logs an error and returns null.
    EXPECT_EQ(root->FindState<LoadlevelBase>(), nullptr);
    EXPECT_EQ(root->FindState<Unused>(), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "State < LoadlevelBase > not found"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "State < Unused > not found"));
}

TEST_F(WorkedTree, ChangeStateWhenWaitsForItsCondition)
{
    StartAtM();
    // Captured by reference, so the waiting routine sees each new value. The loop runs frames with
    // 1 and 2, where the condition fails and M stays current. The loop leaves the variable at 3,
    // so the next frame makes the change to P.
    int frame = 0;
    auto& host = tree.RootObject();
    host.GetComponent<RootState>()->StartRoutine(States::ChangeStateWhen<P>([&] { return frame >= 3; }));
    for (frame = 1; frame <= 2; ++frame)
        engine.RunFrame(0.02f);
    EXPECT_EQ(States::current(), m);
    engine.RunFrame(0.02f);
    EXPECT_EQ(States::current(), p);

    host.GetComponent<RootState>()->StartRoutine(States::ChangeStateWhen<N>([] { return true; }));
    EXPECT_EQ(States::current(), n) << "a condition that holds already changes at once";
}

// The mirrored name is refreshed by the frame and not by ChangeState itself, so a frame has to run
// after a change before the name is read.
TEST_F(WorkedTree, RootMirrorsItsCurrentStateEachFrame)
{
    RootState* root = StartAtM();
    engine.RunFrame(0.02f);
    EXPECT_EQ(root->_CurrentStateName, "M");
    EXPECT_EQ(root->_rosStaticMasterState.Get(), root);
    States::ChangeState("P");
    engine.RunFrame(0.02f);
    EXPECT_EQ(root->_CurrentStateName, "P");
}

// Without a root the requests are ignored and the queries give null, false, an empty name or 0.
// The count at the end shows that Init wrote the one error and the calls after it stayed silent.
TEST(StatesWithoutRoot, FacadeGivesDefaultsAndInitReportsTheMissingRoot)
{
    Engine engine;
    LogCapture capture;
    States::Init();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "RootState component not found in scene!"));
    EXPECT_EQ(States::root(), nullptr);
    EXPECT_FALSE(States::IsInited());
    States::ChangeState("M");
    States::BackState();
    States::ParentState();
    States::ContinueStateChange();
    States::StopStateChange();
    EXPECT_EQ(States::current(), nullptr);
    EXPECT_FALSE(States::IsStateChanging());
    EXPECT_FALSE(States::IsStateChangeIntruptingAnother());
    EXPECT_EQ(States::CurrentStateChangeTarget(), "");
    EXPECT_EQ(States::GetStateActivationLevel("M"), 0);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST(StatesRoot, InactiveRootIsFoundWhenNoActiveOneExists)
{
    Engine engine;
    auto holder = SceneObject::Create("Holder");
    // The holder is switched off before the root is added, so the root sits on an inactive object
    // from its first moment and the lookup has no active one to prefer.
    holder->SetActive(false);
    auto* root = holder->AddComponent<RootState>().get();
    EXPECT_EQ(States::root(), root);
    EXPECT_TRUE(States::IsInited());
    States::ResetRootState(nullptr);
    EXPECT_FALSE(States::IsInited());
}

} // namespace
