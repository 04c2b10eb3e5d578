/*
 * Checks when a requested scene load takes effect, what it destroys or keeps, and in which order
 * hooks and notices arrive. Each test steps an engine by hand with RunFrame, then compares the
 * lines gathered in a hook log or the scene state left behind. The builders the fixture registers
 * run when a frame carries out a load, not at the request, so a test must run a frame before it
 * looks for results. Taking the log's lines also empties it, which sets the point from which later
 * lines count.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"
#include "HookRecorder.h"

using namespace Platform;
using namespace EngineTest;

namespace {

class SceneLoads : public ::testing::Test {
protected:
    SceneLoads()
    {
        // The expected lists hold only create, enable, start, disable and destroy lines plus the
        // fixture's own notes, so per-frame hooks must stay out of the log.
        log.IgnoreFrameHooks();
        // Registration order fixes the build indexes: Intro gets 0 and Garage 1. Load(1) and the
        // BuildIndex checks below depend on it.
        Scenes::Register("Intro", [this] { Build("Intro"); });
        Scenes::Register("Garage", [this] { Build("Garage"); });
        Scenes::Loaded().Subscribe(this, [this](const std::string& name, LoadMode mode) {
            log.Note("Loaded(" + name + (mode == LoadMode::Single ? ",Single)" : ",Additive)"));
        });
    }

    // Root ─ Child, plus a second root; each recorder notes the active scene in its enable hook.
    void Build(const std::string& scene)
    {
        log.Note("Build " + scene);
        auto root = MakeRecorded(log, scene + "Root");
        MakeRecorded(log, scene + "Child", root.get());
        MakeRecorded(log, scene + "Second");
        // Set after the three objects are made, yet it still catches the root's enable: during a
        // load the create and enable hooks wait until the builder has returned. The first test
        // shows it, with "active scene Intro" between IntroRoot:Enable and IntroChild:Create.
        root->GetComponent<Recorder>()->onEnable = [this](Recorder&) {
            log.Note("active scene " + Scenes::ActiveSceneName());
        };
    }

    // Declared before the engine so that it is destroyed after it; the recorders hold on to this
    // log.
    HookLog log;
    Engine engine;
};

TEST_F(SceneLoads, SingleLoadTakesEffectAtTheNextFrameStartInOrder)
{
    auto old = MakeRecorded(log, "Old");
    auto kept = MakeRecorded(log, "Kept");
    SceneObject::KeepAcrossLoads(kept.get());
    engine.RunFrame(0.02f);
    log.Take();

    Scenes::Load("Intro");
    EXPECT_TRUE(log.Take().empty()) << "nothing happens inside the request";
    EXPECT_EQ(Scenes::ActiveSceneName(), "");
    engine.RunFrame(0.02f);
    // The old scene goes first, then the builder runs, then create and enable come in pairs down
    // the tree. The Loaded notice precedes the start hooks, so a subscriber sees objects that have
    // not started yet. Kept appears nowhere: it gets neither a disable nor a second enable.
    EXPECT_EQ(log.Take(), (Lines{"Old:Disable", "Old:Destroy", "Build Intro", "IntroRoot:Create", "IntroRoot:Enable",
                                 "active scene Intro", "IntroChild:Create", "IntroChild:Enable", "IntroSecond:Create",
                                 "IntroSecond:Enable", "Loaded(Intro,Single)", "IntroRoot:Start", "IntroChild:Start",
                                 "IntroSecond:Start"}));
    EXPECT_EQ(Scenes::ActiveSceneName(), "Intro");
    EXPECT_EQ(Scenes::ActiveSceneBuildIndex(), 0);
    EXPECT_TRUE(old->IsDestroyed());
    EXPECT_FALSE(kept->IsDestroyed());
    EXPECT_EQ(SceneObject::Find("Kept"), kept.get()) << "kept objects are still searched";
    // Two frames have run, 0.04 s in all, but the clock restarts with the load and counts just the
    // frame that carried it out.
    EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.02, 1e-6);
}

TEST_F(SceneLoads, RoutinesSeeTheNewSceneOneFrameAfterTheRequestAndKeptOnesSurvive)
{
    auto kept = MakeRecorded(log, "Kept");
    SceneObject::KeepAcrossLoads(kept.get());
    auto doomed = MakeRecorded(log, "Doomed");
    RoutineHandle doomedRoutine = doomed->GetComponent<Recorder>()->StartRoutine([]() -> Routine {
        while (true)
            co_await Wait::NextFrame();
    }());
    std::vector<std::string> seen;
    // The vector is a parameter, not a capture: the lambda object dies at the end of this
    // statement, while a coroutine's parameters live in its own frame.
    RoutineHandle loader = kept->GetComponent<Recorder>()->StartRoutine([](std::vector<std::string>& seen) -> Routine {
        co_await Wait::NextFrame();
        Scenes::Load("Garage"); // in frame 1
        // Even a wait of zero seconds gives up the frame. The routine resumes in frame 2, after
        // that frame's start has swapped the scenes, hence "Garage 2".
        co_await Wait::Seconds(0);
        seen.push_back(Scenes::ActiveSceneName() + " " + std::to_string(Time::FrameCount()));
    }(seen));
    engine.RunFrame(0.02f);
    EXPECT_TRUE(seen.empty());
    engine.RunFrame(0.02f);
    EXPECT_EQ(seen, (std::vector<std::string>{"Garage 2"}));
    // Its loop has no exit, so it can only have ended along with its host, which the load
    // destroyed.
    EXPECT_FALSE(doomedRoutine.IsRunning());
}

TEST_F(SceneLoads, AdditiveLoadKeepsWhatIsThereAndSearchesGoInLoadOrder)
{
    Scenes::Load("Intro");
    engine.RunFrame(0.02f);
    Scenes::Load("Garage", LoadMode::Additive);
    engine.RunFrame(0.02f);
    auto lines = log.Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Loaded(Garage,Additive)"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "IntroRoot:Destroy"), 0);
    EXPECT_EQ(Scenes::ActiveSceneName(), "Intro");
    EXPECT_EQ(Scenes::LoadedSceneNames(), (std::vector<std::string>{"Intro", "Garage"}));
    Lines order;
    for (Recorder* r : SceneObject::FindObjectsOfType<Recorder>())
        order.push_back(r->Label());
    EXPECT_EQ(order, (Lines{"IntroRoot", "IntroChild", "IntroSecond", "GarageRoot", "GarageChild", "GarageSecond"}));
    EXPECT_EQ(SceneObject::FindObjectOfType<Recorder>()->Label(), "IntroRoot");
    EXPECT_EQ(SceneObject::Find("GarageChild")->SceneName(), "Garage");

    // A single load also drops the Garage that was added before, so one name remains, not two.
    Scenes::Load(1); // by build index
    engine.RunFrame(0.02f);
    EXPECT_EQ(Scenes::LoadedSceneNames(), (std::vector<std::string>{"Garage"}));
}

TEST_F(SceneLoads, BackgroundLoadReportsKOverNThenExactlyOne)
{
    struct Case {
        int frames;
        std::vector<float> progress; // seen at each frame's routine pass, request in frame 1
    };
    // With N frames the loop sees k/N for k below N, and the read after it sees 1: N = 4 gives 0,
    // 0.25, 0.5, 0.75 and 1. The vectors are compared exactly, so the fractions must come out as
    // the same floats.
    for (const Case& c : {Case{3, {0.0f, 1.0f / 3, 2.0f / 3, 1.0f}}, Case{1, {0.0f, 1.0f}},
                          Case{4, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}}}) {
        HookLog localLog;
        // A new engine becomes the current one, so the static calls below act on it and not on the
        // fixture's engine until this pass of the loop ends.
        Engine local;
        local.SetBackgroundLoadFrames(c.frames);
        Scenes::Register("Garage", [] { SceneObject::Create("Built"); });
        auto host = SceneObject::Create("Host");
        auto r = host->AddComponent<Recorder>(localLog);
        // The routine ends with its host, so the host has to outlive the load for the final
        // progress to be read.
        SceneObject::KeepAcrossLoads(host.get());
        std::vector<float> seen;
        bool doneWhenBuilt = false;
        r->StartRoutine([](std::vector<float>& seen, bool& doneWhenBuilt) -> Routine {
            AsyncOperation op = Scenes::LoadAsync("Garage");
            while (!op.IsDone()) {
                seen.push_back(op.Progress());
                co_await Wait::NextFrame();
            }
            seen.push_back(op.Progress());
            doneWhenBuilt = SceneObject::Find("Built") != nullptr;
        }(seen, doneWhenBuilt));
        local.RunFrames(c.frames + 2, 0.02f);
        EXPECT_EQ(seen, c.progress) << c.frames << " frames";
        EXPECT_TRUE(doneWhenBuilt);
        EXPECT_EQ(Scenes::ActiveSceneName(), "Garage");
    }
}

TEST_F(SceneLoads, BackgroundLoadHeldByItsActivationFlagWaitsShortOfDone)
{
    AsyncOperation op = Scenes::LoadAsync("Garage");
    op.SetAllowActivation(false);
    engine.RunFrames(6, 0.02f);
    EXPECT_FALSE(op.IsDone());
    // Six frames are more than the load needs, yet progress stops at 2/3, the last step before
    // done when a load is spread over three frames.
    EXPECT_FLOAT_EQ(op.Progress(), 2.0f / 3);
    EXPECT_EQ(Scenes::ActiveSceneName(), "");
    op.SetAllowActivation(true);
    engine.RunFrame(0.02f);
    EXPECT_TRUE(op.IsDone());
    EXPECT_EQ(Scenes::ActiveSceneName(), "Garage");
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Loaded(Garage,Single)"), 1);
}

TEST_F(SceneLoads, UnknownScenesAreRefusedWithALogLine)
{
    LogCapture capture;
    Scenes::Load("Nowhere");
    AsyncOperation op = Scenes::LoadAsync("Nowhere");
    // A refused request is done at once, so a routine looping until IsDone does not hang on it.
    EXPECT_TRUE(op.IsDone()) << "nothing left to wait for";
    engine.RunFrame(0.02f);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_EQ(Scenes::BuildIndex("Garage"), 1);
    EXPECT_EQ(Scenes::BuildIndex("Nowhere"), -1);
}

TEST_F(SceneLoads, ObjectMovedBackIntoTheActiveSceneGoesWithTheNextLoad)
{
    auto kept = SceneObject::Create("Kept");
    SceneObject::KeepAcrossLoads(kept.get());
    Scenes::Load("Intro");
    engine.RunFrame(0.02f);
    EXPECT_FALSE(kept->IsDestroyed());
    // Intro is the active scene by now. The move ends the exemption from loads, so Garage
    // replacing Intro takes the object along.
    SceneObject::MoveToActiveScene(kept.get());
    Scenes::Load("Garage");
    engine.RunFrame(0.02f);
    EXPECT_TRUE(kept->IsDestroyed());
}

} // namespace
