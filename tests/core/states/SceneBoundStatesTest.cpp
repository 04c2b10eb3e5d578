/*
 * Exercises states bound to a scene by name. Changing to such a state first loads its scene, so
 * the change is suspended inside ChangeState and finishes in the next frame, after the parents
 * have been set up again. The loaded scene may bring a second state tree, whose marked values pass
 * to the namesakes in the first tree before the second root goes. Tests start the tree, request a
 * change, run frames and compare the hook log; since Take empties that log, each comparison covers
 * just the steps since the previous one.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "StateTestSupport.h"

using namespace Platform;
using namespace StateTest;

namespace {

// A state whose lap count and driver are carried over from a later scene's namesake.
class Carrier : public Recorded {
public:
    int m_iLaps = 0;
    std::string m_strDriver = "none";
    Ref<SceneObject> m_objProp;
    // Left out of MarkForBoxing on purpose of the tests: a merge must leave it at the 2.5 the
    // fixture gives to Yard.
    float m_fUnmarked = 0.0f;

    void MarkForBoxing(MarkedFieldTable& table) override
    {
        Recorded::MarkForBoxing(table);
        table.Mark("m_iLaps", m_iLaps);
        table.Mark("m_strDriver", m_strDriver);
        table.Mark("m_objProp", m_objProp);
    }

protected:
    // Protected, so a Carrier exists only as the base of a concrete state class.
    Carrier() = default;
    Carrier(const Carrier&) = default;
};

// Each expansion makes a distinct class, because ChangeState and the hook log address a state by
// its class name, not by its object's name.
#define CARRIER_STATE(Name)                                                                         \
    class Name : public Carrier {                                                                   \
        VEVOZER_STATE(Name)                                                                         \
    public:                                                                                         \
        Name() = default;                                                                           \
        Name(const Name&) = default;                                                                \
    };
CARRIER_STATE(Yard)
CARRIER_STATE(Depot)
CARRIER_STATE(Pit)
CARRIER_STATE(Shed)
CARRIER_STATE(Outer)
CARRIER_STATE(Middle)
#undef CARRIER_STATE

template <class T>
T* AddCarrier(TreeBuilder& tree, const std::string& name, SceneObject* parent, const std::string& scene, bool merge)
{
    // These settings are made while the tree is still switched off, so the scene name and merge
    // flag are in place before the root starts. The name "_Any" ties a state to no particular
    // scene.
    T* state = tree.Add<T>(name, parent);
    state->_scnSceneList.SceneName = scene;
    state->_bMergeStateValuesOnSceneLoad = merge;
    return state;
}

// R ─ Start
//   └ Outer ─ Middle (not set up again) ─ Yard ("Garage")
//   └ Depot, Pit ("Arena"), Shed (no merge)
// The scene "Garage" brings a second root whose states carry other values.
class SceneBoundTree : public ::testing::Test {
protected:
    SceneBoundTree()
    {
        start = tree.Add<Start>("Start");
        outer = AddCarrier<Outer>(tree, "Outer", nullptr, "_Any", false);
        middle = AddCarrier<Middle>(tree, "Middle", tree.Object("Outer"), "_Any", false);
        // With this off, Middle is entered and paused once on the way down and is passed over when
        // the parents are set up again after the load.
        middle->_bReSetupStateOnSceneChange = false;
        yard = AddCarrier<Yard>(tree, "Yard", tree.Object("Middle"), "Garage", true);
        depot = AddCarrier<Depot>(tree, "Depot", nullptr, "_Any", true);
        pit = AddCarrier<Pit>(tree, "Pit", nullptr, "Arena", true);
        shed = AddCarrier<Shed>(tree, "Shed", nullptr, "_Any", false);
        yard->m_fUnmarked = 2.5f;

        // The builder captures the fixture, so Garage may be loaded only while the fixture is
        // alive.
        Scenes::Register("Garage", [this] { BuildGarage(); });
        Scenes::Register("Arena", [] { SceneObject::Create("ArenaFloor"); });
    }

    void BuildGarage()
    {
        SceneObject::Create("GarageFloor");
        // This Yard hangs directly under its root while the first tree's Yard lies below Outer and
        // Middle. The values still arrive, so states are paired by name and not by their place in
        // the tree.
        TreeBuilder later("R2");
        auto set = [&](auto* state, int laps, const std::string& driver) {
            state->m_iLaps = laps;
            state->m_strDriver = driver;
        };
        set(later.Add<Yard>("Yard"), 7, "Kim");
        set(later.Add<Depot>("Depot"), 9, "Lou");
        set(later.Add<Pit>("Pit"), 11, "Max");
        set(later.Add<Shed>("Shed"), 13, "Ned");
        // No initial state is given; switching the root on is enough for the merge. The values are
        // set beforehand so that they are there when the root wakes.
        later.Start(nullptr);
    }

    RootState* StartTree()
    {
        // Only the first tree's Yard gets a prop. The later Yard's stays empty, which lets the
        // merge test show that a null does not overwrite it.
        yard->m_objProp = tree.Object("Shed");
        RootState* root = tree.Start(start);
        // Drops the lines written during startup, so a test sees nothing but what its own calls
        // cause.
        hooks.log.Take();
        return root;
    }

    // Declaration order matters here: the engine must exist before the tree creates its objects,
    // and since members are destroyed in reverse, the log outlives both and can still take lines
    // during teardown.
    ScopedHookLog hooks;
    Engine engine;
    TreeBuilder tree;
    Start* start = nullptr;
    Outer* outer = nullptr;
    Middle* middle = nullptr;
    Yard* yard = nullptr;
    Depot* depot = nullptr;
    Pit* pit = nullptr;
    Shed* shed = nullptr;
};

TEST_F(SceneBoundTree, ChangeLoadsTheSceneReentersItsParentsAndEntersNextFrame)
{
    StartTree();
    States::ChangeState("Yard");
    // Everything up to the target runs inside the call: Start is left, then Outer and Middle are
    // entered and paused. Yard itself has to wait, since its scene is not loaded yet.
    EXPECT_EQ(hooks.log.Take(), (Lines{"Start.OnExit", "Start:Disable", "Outer.OnEnter", "Outer.OnPaused",
                                       "Middle.OnEnter", "Middle.OnPaused"}));
    EXPECT_TRUE(States::IsStateChanging()) << "the change waits for the load";
    EXPECT_EQ(Scenes::ActiveSceneName(), "");

    engine.RunFrame(0.02f);
    EXPECT_EQ(Scenes::ActiveSceneName(), "Garage");
    // Parents set up again from the top down, except the one that asks not to be.
    EXPECT_EQ(hooks.log.Take(), (Lines{"Outer.OnEnter", "Outer.OnPaused", "Yard:Enable", "Yard.OnEnter"}));
    EXPECT_FALSE(States::IsStateChanging());
    EXPECT_EQ(States::current(), yard);
    // In these levels 3 is the current state and 2 a parent paused above it.
    EXPECT_EQ(Levels({outer, middle, yard}), "Outer=2 Middle=2 Yard=3");
    EXPECT_EQ(States::root(), tree.Root()) << "the first root stays";
}

// The parents set up again after the load are hooks of the change too: a stop from either of
// their hooks leaves that parent current and the target not entered.
class SceneBoundStop : public SceneBoundTree, public ::testing::WithParamInterface<bool> {};

TEST_P(SceneBoundStop, AStopWhileAParentIsSetUpAgainEndsTheChangeThere)
{
    const bool inPaused = GetParam();
    StartTree();
    States::ChangeState("Yard");
    // Outer's hooks already ran once inside ChangeState, so the stop is hung on them only now.
    // Installed earlier, it would fire on the first way down, before the load had begun.
    hooks.log.Take();
    (inPaused ? outer->onPaused : outer->onEnter) = [] { States::StopStateChange(); };

    engine.RunFrame(0.02f);
    // The stop takes effect right after the hook that asked for it: from OnEnter, Outer is not
    // paused any more. In both cases Outer ends as the current state, so its object is switched
    // on.
    EXPECT_EQ(hooks.log.Take(), inPaused ? (Lines{"Outer.OnEnter", "Outer.OnPaused", "Outer:Enable"})
                                         : (Lines{"Outer.OnEnter", "Outer:Enable"}));
    EXPECT_EQ(States::current(), outer);
    EXPECT_EQ(Levels({outer, middle, yard}), "Outer=3 Middle=2 Yard=1") << "the walk had come down past Middle";
    EXPECT_FALSE(States::IsStateChanging());
    engine.RunFrames(3, 0.02f);
    EXPECT_EQ(States::current(), outer) << "nothing resumes by itself";
}

INSTANTIATE_TEST_SUITE_P(Hooks, SceneBoundStop, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OnPaused" : "OnEnter"; });

TEST_F(SceneBoundTree, LaterRootHandsItsMarkedValuesToTheFirstAndGoes)
{
    StartTree();
    States::ChangeState("Yard");
    engine.RunFrame(0.02f);

    struct Case {
        Carrier* state;
        int laps;
        std::string driver;
    };
    // Yard's scene is the one loaded and Depot belongs to none: both merge. Pit belongs to
    // another scene and Shed does not ask to merge.
    for (const Case& c : {Case{yard, 7, "Kim"}, Case{depot, 9, "Lou"}, Case{pit, 0, "none"}, Case{shed, 0, "none"}}) {
        EXPECT_EQ(c.state->m_iLaps, c.laps) << c.state->GetStateName();
        EXPECT_EQ(c.state->m_strDriver, c.driver) << c.state->GetStateName();
    }
    // The later Yard had no prop, so its box was empty.
    EXPECT_EQ(yard->m_objProp.Get(), tree.Object("Shed")) << "a null value carried over keeps the field";
    EXPECT_FLOAT_EQ(yard->m_fUnmarked, 2.5f);
    EXPECT_EQ(SceneObject::Find("R2"), nullptr) << "the later root's object is gone by the next frame";
    EXPECT_NE(SceneObject::Find("GarageFloor"), nullptr);
}

TEST_F(SceneBoundTree, EveryStateHearsOfTheLoadedLevelOneFrameLater)
{
    StartTree();
    States::ChangeState("Yard");
    engine.RunFrame(0.02f);
    // The first frame finished the load and entered Yard; its lines are dropped so that the next
    // frame's can be compared alone.
    hooks.log.Take();
    engine.RunFrame(0.02f);
    // Parents hear before their children, and states that were never entered, such as Pit and
    // Shed, hear it too. The frame after this one is silent, so the notice is sent once per load.
    EXPECT_EQ(hooks.log.Take(),
              (Lines{"Start.OnLevelChange(Garage)", "Outer.OnLevelChange(Garage)", "Middle.OnLevelChange(Garage)",
                     "Yard.OnLevelChange(Garage)", "Depot.OnLevelChange(Garage)", "Pit.OnLevelChange(Garage)",
                     "Shed.OnLevelChange(Garage)"}));
    engine.RunFrame(0.02f);
    EXPECT_TRUE(hooks.log.Take().empty());
}

TEST_F(SceneBoundTree, RequestWhileTheLoadRunsTakesEffectWhenTheChangeResumes)
{
    StartTree();
    States::ChangeState("Yard");
    hooks.log.Take();
    // The change to Yard is still waiting for Garage, so this request replaces its target instead
    // of starting a second change: Yard is never entered and Shed is the last state to log.
    States::ChangeState("Shed");
    EXPECT_TRUE(hooks.log.Take().empty()) << "recorded, not run";
    engine.RunFrame(0.02f);
    const Lines lines = hooks.log.Take();
    EXPECT_EQ(States::current(), shed);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Yard.OnEnter"), 0);
    EXPECT_EQ(lines.back(), "Shed.OnEnter");
}

TEST_F(SceneBoundTree, StateOfTheActiveSceneLoadsNothing)
{
    StartTree();
    States::ChangeState("Yard");
    engine.RunFrame(0.02f);
    // Depot is tied to no scene, so Garage stays active and the way back to Yard needs neither a
    // load nor another frame.
    States::ChangeState("Depot");
    States::ChangeState("Yard");
    EXPECT_EQ(States::current(), yard) << "entered inside the call: its scene is the active one";
    EXPECT_FALSE(States::IsStateChanging());
}

TEST(SceneBuiltTree, RootOfALoadedSceneStartsItsTreeAndSurvivesLaterLoads)
{
    ScopedHookLog hooks;
    Engine engine;
    Scenes::Register("Intro", [] {
        auto rootObject = SceneObject::Create("R");
        auto* root = rootObject->AddComponent<RootState>().get();
        auto hub = SceneObject::Create("Hub", rootObject.get());
        hub->AddComponent<Hub>();
        auto start = SceneObject::Create("Start", hub.get());
        // Unlike TreeBuilder, this root sits on an active object and receives its initial state
        // after the component was added. That still works, because the tree is not started inside
        // AddComponent but later, once it is complete.
        root->m_initState = start->AddComponent<Start>();
        SceneObject::Create("Other", rootObject.get())->AddComponent<Other>();
    });
    Scenes::Register("Garage", [] { SceneObject::Create("GarageFloor"); });
    Scenes::Load("Intro");
    engine.RunFrame(0.02f);
    EXPECT_EQ(hooks.log.Take(), (Lines{"Hub.OnEnter", "Hub.OnPaused", "Start:Enable", "Start.OnEnter"}));
    ASSERT_NE(States::current(), nullptr);
    EXPECT_EQ(States::current()->GetStateName(), "Start");
    // Other lies outside the path from the root to Start, so its object is switched off.
    EXPECT_FALSE(SceneObject::Find("Other")->ActiveSelf());
    engine.RunFrame(0.02f);
    EXPECT_EQ(hooks.log.Take(), (Lines{"Hub.OnLevelChange(Intro)", "Start.OnLevelChange(Intro)",
                                       "Other.OnLevelChange(Intro)"}))
        << "the root hears the load of its own scene";

    // Loaded directly, not through a state change, so no state is entered or left. Two frames are
    // needed: one for the load and one for the level notice.
    Scenes::Load("Garage");
    engine.RunFrames(2, 0.02f);
    EXPECT_EQ(hooks.log.Take(), (Lines{"Hub.OnLevelChange(Garage)", "Start.OnLevelChange(Garage)",
                                       "Other.OnLevelChange(Garage)"}));
    ASSERT_NE(States::root(), nullptr);
    EXPECT_EQ(States::current()->GetStateName(), "Start") << "the tree lives on across the load";
}

} // namespace
