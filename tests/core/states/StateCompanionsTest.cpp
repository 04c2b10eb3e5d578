/*
 * Covers the pieces around the state tree: the first update that a state gets once per entry, the
 * spawner with its root template, the registry that makes states by class name, and the lookup of
 * a parent state. The first group shares a small started tree and counts lines in the hook log,
 * while the others build what they need and read the return values and the captured error log.
 */
#include <gtest/gtest.h>

#include "core/states/LoadlevelBase.h"
#include "core/states/StatePreupdate.h"
#include "core/states/StatesSpawner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "StateTestSupport.h"

using namespace Platform;
using namespace StateTest;

namespace {

class Warmup : public StatePreupdate {
    VEVOZER_STATE(Warmup)

public:
    Warmup() = default;
    Warmup(const Warmup&) = default;
    void FirstUpdate() override { Note("Warmup.FirstUpdate"); }
};

// A child for Warmup, so that Warmup can be paused beneath it without being left.
class Lap : public StatePreupdate {
    VEVOZER_STATE(Lap)

public:
    Lap() = default;
    Lap(const Lap&) = default;
};

// R ─ Start, Warmup ─ Lap
class PreupdateTree : public ::testing::Test {
protected:
    PreupdateTree()
    {
        start = tree.Add<Start>("Start");
        warmup = tree.Add<Warmup>("Warmup");
        tree.Add<Lap>("Lap", tree.Object("Warmup"));
        tree.Start(start);
        hooks.log.Take();
    }
    // Take returns whatever was logged since the last call, including lines written before the
    // frames run. With 0 frames the result therefore shows what ChangeState itself did.
    int FirstUpdatesOver(int frames)
    {
        engine.RunFrames(frames, 0.02f);
        const Lines lines = hooks.log.Take();
        return static_cast<int>(std::count(lines.begin(), lines.end(), "Warmup.FirstUpdate"));
    }

    ScopedHookLog hooks;
    Engine engine;
    TreeBuilder tree;
    Start* start = nullptr;
    Warmup* warmup = nullptr;
};

TEST_F(PreupdateTree, FirstUpdateRunsOncePerEntryOnTheFirstEnabledFrame)
{
    States::ChangeState("Warmup");
    EXPECT_EQ(FirstUpdatesOver(0), 0) << "not inside the change";
    EXPECT_EQ(FirstUpdatesOver(1), 1);
    EXPECT_EQ(FirstUpdatesOver(3), 0);

    // Paused below its child and resumed: no new first update.
    States::ChangeState("Lap");
    EXPECT_EQ(FirstUpdatesOver(2), 0);
    States::ParentState();
    EXPECT_EQ(States::current(), warmup);
    EXPECT_EQ(FirstUpdatesOver(2), 0);

    // Left and entered again: once more.
    States::ChangeState("Start");
    // Moving to Start really leaves Warmup, and that is what earns a new first update; being
    // paused under Lap did not. Three frames still give a count of 1.
    States::ChangeState("Warmup");
    EXPECT_EQ(FirstUpdatesOver(3), 1);

    // Resetting and checking by hand runs the first update at once, without a frame, and marks it
    // as done, so the following frame adds no second one.
    warmup->ResetFirstUpdate();
    warmup->CheckFirstUpdate();
    EXPECT_EQ(hooks.log.Take(), (Lines{"Warmup.FirstUpdate"}));
    EXPECT_EQ(FirstUpdatesOver(1), 0);
}

TEST(StatesSpawnerCheck, ReportsWhatIsMissingOrGoes)
{
    struct Case {
        std::string what;
        bool spawner;
        bool autoStart;
        bool templateSet;
        std::string error;
        bool destroyed;
    };
    for (const Case& c : {Case{"with its template", true, true, true, "", true},
                          Case{"without a template", true, true, false,
                               "[StatesSpawner] the root template of the spawner is not set", false},
                          Case{"not started at creation", true, false, false, "", false}}) {
        // A new engine for each case, so that objects from one case are not around in the next.
        Engine engine;
        LogCapture capture;
        auto templateObject = SceneObject::Create("RootTemplate");
        // Switched off before the root component is added, so the template does not come up as a
        // running tree of its own.
        templateObject->SetActive(false);
        auto* rootTemplate = templateObject->AddComponent<RootState>().get();
        auto object = SceneObject::Create("Spawner");
        object->SetActive(false);
        auto* spawner = object->AddComponent<StatesSpawner>().get();
        spawner->m_awakeAutoStart = c.autoStart;
        if (c.templateSet)
            spawner->m_rootTemplate = rootTemplate;
        // Activation comes last, because the spawner acts on its fields once it wakes and must
        // find them already set.
        object->SetActive(true);
        engine.RunFrame(0.02f);
        // The spawner's object goes only after a start with a template; after an error, or with
        // auto start off, it stays. The shared pointer held here keeps the object readable after
        // its destruction.
        EXPECT_EQ(object->IsDestroyed(), c.destroyed) << c.what;
        if (c.error.empty())
            EXPECT_EQ(capture.Count(LogLevel::Error), 0) << c.what;
        else
            EXPECT_TRUE(capture.Contains(LogLevel::Error, c.error)) << c.what;
    }

    Engine engine;
    LogCapture capture;
    // This engine holds no spawner, so Init finds none and logs an error.
    StatesSpawner::Init();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "StatesStarter not found in scene"));
}

TEST(StateRegistryNames, StatesAreFoundAndMadeByClassName)
{
    Engine engine;
    auto object = SceneObject::Create("Holder");
    BaseState* made = StateRegistry::AddState(*object, "Hub");
    ASSERT_NE(made, nullptr);
    // The registry returns a base pointer, so the cast is what proves that a real Hub was made.
    EXPECT_NE(dynamic_cast<Hub*>(made), nullptr);
    EXPECT_EQ(made->GetStateName(), "Hub");
    EXPECT_EQ(made->ToString(), "State < Hub >");

    LogCapture capture;
    EXPECT_EQ(StateRegistry::AddState(*object, "Nowhere"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "[StateRegistry] no state class named Nowhere"));

    struct Case {
        std::string name;
        std::string registered;
    };
    // Names come without their namespace, so StateTest::M is plain "M". An abstract class has a
    // name here too, although Find below does not list it.
    for (const Case& c : {Case{StateRegistry::NameOf<RootState>(), "RootState"},
                          Case{StateRegistry::NameOf<DynamicLoadLevelState>(), "DynamicLoadLevelState"},
                          Case{StateRegistry::NameOf<StateTest::M>(), "M"},
                          Case{StateRegistry::NameOf<LoadlevelBase>(), "LoadlevelBase"}})
        EXPECT_EQ(c.name, c.registered);
    EXPECT_NE(StateRegistry::Find("FixedlevelLoadState"), nullptr);
    EXPECT_EQ(StateRegistry::Find("LoadlevelBase"), nullptr) << "an abstract base is not a state class of its own";

    auto* loader = object->AddComponent<FixedlevelLoadState>().get();
    // The own name changes GetStateName alone; ToString goes on showing the class.
    loader->_strStateName = "ArenaLoader";
    EXPECT_EQ(loader->GetStateName(), "ArenaLoader") << "a loading state carries a name of its own";
    EXPECT_EQ(loader->ToString(), "State < FixedlevelLoadState >");
}

TEST(StateParents, ParentSkipsObjectsWithoutAState)
{
    Engine engine;
    TreeBuilder tree;
    auto* hub = tree.Add<Hub>("Hub");
    auto spacer = SceneObject::Create("Spacer", tree.Object("Hub"));
    auto* leaf = tree.Add<Unused>("Leaf", spacer.get());
    // The spacer object carries no state, so the search goes on to the next object above and ends
    // at Hub. For the root there is nothing further up and the result is null.
    EXPECT_EQ(leaf->parent(), hub);
    EXPECT_EQ(hub->parent(), tree.Root());
    EXPECT_EQ(tree.Root()->parent(), nullptr);
    EXPECT_TRUE(leaf->IsState("Unused"));
    // Names are compared with regard to case.
    EXPECT_FALSE(leaf->IsState("unused"));
}

} // namespace
