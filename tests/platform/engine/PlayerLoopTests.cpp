#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"
#include "HookRecorder.h"

using namespace Platform;
using namespace EngineTest;

namespace {

// The engine owns the stepper once it is set, so tests keep a raw pointer that is valid while that
// engine lives. With no log it just records step lengths.
struct CountingStepper : PhysicsStepper {
    HookLog* log = nullptr;
    std::vector<float> steps;
    void Step(float dt) override
    {
        steps.push_back(dt);
        if (log)
            log->Note("Integrate");
    }
};

TEST(PlayerLoop, FixedStepsFollowTheAccumulatorTheTimeScaleAndTheFrameCap)
{
    struct Case {
        float frameTime;
        float timeScale;
        int frames;
        int steps;
    };
    // Scaled frame time collects until it fills steps of 0.02 s, and the rest carries over. Frames
    // of 0.05 s give 2 steps with 0.01 left, then 0.06 gives 3. A frame of 1 s counts as 0.333,
    // which holds 16 whole steps. At scale 2 a 0.02 s frame counts as 0.04, so 5 frames give 10
    // steps.
    const Case cases[] = {
        {0.02f, 1.0f, 10, 10},  // one step per frame
        {0.01f, 1.0f, 10, 5},   // every other frame
        {0.05f, 1.0f, 2, 5},    // 2 then 3
        {1.0f / 60, 1.0f, 60, 50},
        {0.02f, 0.5f, 10, 5},
        {0.02f, 0.0f, 100, 0},  // a time scale of 0 stops physics
        {1.0f, 1.0f, 1, 16},    // capped at 0.333 s
        {0.02f, 2.0f, 5, 10},
    };
    for (const Case& c : cases) {
        // A new engine for each case starts with an empty accumulator and clocks at zero.
        Engine engine;
        auto stepper = std::make_unique<CountingStepper>();
        // Taken before the move, which leaves the unique pointer empty.
        CountingStepper* counter = stepper.get();
        engine.SetPhysicsStepper(std::move(stepper));
        Time::SetTimeScale(c.timeScale);
        engine.RunFrames(c.frames, c.frameTime);
        EXPECT_EQ(static_cast<int>(counter->steps.size()), c.steps)
            << "frame " << c.frameTime << " scale " << c.timeScale << " frames " << c.frames;
        // Frame time and time scale change how many steps run, never how long a step is.
        for (float dt : counter->steps)
            EXPECT_EQ(dt, 0.02f);
        EXPECT_NEAR(Time::FixedTime(), c.steps * 0.02, 1e-6);
    }
}

TEST(PlayerLoop, ClocksAdvanceByTheFrameTimeScaledCappedAndRaw)
{
    Engine engine;
    EXPECT_EQ(engine.FixedDeltaTime(), 0.02f);
    EXPECT_EQ(engine.MaximumDeltaTime(), 0.333f);
    Time::SetTimeScale(0.5f);
    engine.RunFrame(0.1f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    engine.RunFrame(1.0f); // slow frame: capped for game time, raw for real time
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.333f);
    // 0.1 from the first frame plus the capped 0.333.
    EXPECT_NEAR(Time::UnscaledTime(), 0.433, 1e-6);
    // Half of each capped frame: 0.05 + 0.1665 = 0.2165.
    EXPECT_NEAR(Time::Time(), 0.2165, 1e-6);
    // The uncapped sum, 0.1 + 1.0.
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.1, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 2);
    Time::SetTimeScale(0.0f);
    engine.RunFrames(3, 0.1f);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(Time::Time(), 0.2165, 1e-6) << "time scale 0 freezes scaled time";
    // Three more frames of 0.1 s on top of 0.433; the unscaled clock ignores the zero scale.
    EXPECT_NEAR(Time::UnscaledTime(), 0.733, 1e-6);
}

TEST(PlayerLoop, TimeScaleWrittenDuringAFrameAppliesFromTheNextFrame)
{
    HookLog log;
    Engine engine;
    auto a = MakeRecorded(log, "A");
    std::vector<float> seen;
    // The hook writes the scale while its frame is already running. That frame keeps its delta of
    // 0.02, and the second one gets 0.02 * 0.5 = 0.01.
    a->GetComponent<Recorder>()->onUpdate = [&](Recorder&) {
        seen.push_back(Time::DeltaTime());
        Time::SetTimeScale(0.5f);
        EXPECT_EQ(Time::TimeScale(), 0.5f) << "reads see the written value";
    };
    engine.RunFrames(2, 0.02f);
    EXPECT_EQ(seen, (std::vector<float>{0.02f, 0.01f}));
}

TEST(PlayerLoop, PhysicsHooksAndPhysicsStepWaitsSeeTheFixedStepAsFrameTime)
{
    HookLog log;
    Engine engine;
    auto a = MakeRecorded(log, "A");
    std::vector<double> physics;
    a->GetComponent<Recorder>()->onPhysicsStep = [&](Recorder&) {
        physics.push_back(Time::DeltaTime());
        physics.push_back(Time::Time());
    };
    std::vector<double> waits;
    // The vector comes in as a parameter because a coroutine does not keep its lambda's captures
    // alive; they would go with the temporary lambda.
    a->GetComponent<Recorder>()->StartRoutine([](std::vector<double>& out) -> Routine {
        for (int i = 0; i < 2; ++i) {
            co_await Wait::PhysicsStep();
            out.push_back(Time::DeltaTime());
            out.push_back(Time::UnscaledDeltaTime());
            out.push_back(Time::Time());
        }
    }(waits));
    Time::SetTimeScale(0.5f);
    // 0.1 s at half scale is 0.05 s of game time, so two steps run and 0.01 s stays over.
    engine.RunFrame(0.1f);
    // Two values for each of two steps: delta at even places, time at odd ones.
    ASSERT_EQ(physics.size(), 4u);
    EXPECT_FLOAT_EQ(physics[0], 0.02f);
    EXPECT_NEAR(physics[1], 0.02, 1e-9);
    EXPECT_NEAR(physics[3], 0.04, 1e-9);
    // Each wait adds delta, unscaled delta and time. Exact comparison works because 0.04f is
    // exactly twice 0.02f.
    EXPECT_EQ(waits, (std::vector<double>{0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.04f}))
        << "a physics-step wait goes on in that step's time";
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f) << "outside the physics hooks";
}

TEST(PlayerLoop, TheMaximumFrameTimeCapsScaledTimeSoASlowFrameRunsAtMost16StepsAtAnyScale)
{
    struct Case {
        float timeScale;
        float deltaTime;
        int steps;
    };
    // The cap holds before and after scaling. At 0.25 the 2 s frame becomes 0.333 * 0.25 =
    // 0.08325, room for 4 steps; at 4 it would be 1.332 and is cut back to 0.333, so 16 steps run
    // instead of 66.
    for (const Case& c : {Case{0.25f, 0.333f * 0.25f, 4}, Case{1.0f, 0.333f, 16}, Case{4.0f, 0.333f, 16}}) {
        Engine engine;
        auto stepper = std::make_unique<CountingStepper>();
        CountingStepper* counter = stepper.get();
        engine.SetPhysicsStepper(std::move(stepper));
        Time::SetTimeScale(c.timeScale);
        engine.RunFrame(2.0f);
        EXPECT_EQ(static_cast<int>(counter->steps.size()), c.steps) << "scale " << c.timeScale;
        EXPECT_FLOAT_EQ(Time::DeltaTime(), c.deltaTime) << "scale " << c.timeScale;
        EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.333f) << "scale " << c.timeScale;
        EXPECT_NEAR(Time::Time(), c.deltaTime, 1e-6) << "scale " << c.timeScale;
        EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.0, 1e-6) << "real time is not capped";
        // Even at scale 4 this frame is 0.08 s, below the cap.
        engine.RunFrame(0.02f);
        EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f * c.timeScale) << "the next ordinary frame is not capped";
    }
}

TEST(PlayerLoop, OneFrameRunsItsPassesInOrder)
{
    HookLog log;
    Engine engine;
    auto stepper = std::make_unique<CountingStepper>();
    stepper->log = &log;
    engine.SetPhysicsStepper(std::move(stepper));
    Scenes::Register("Next", [&] { log.Note("Build"); });

    auto a = MakeRecorded(log, "A");
    auto* r = a->GetComponent<Recorder>();
    engine.RenderPass().Subscribe(&log, [&] { log.Note("Render"); });
    r->onStart = [&](Recorder& self) {
        // Without this the later load of the other scene would remove the recorder and its three
        // routines.
        SceneObject::KeepAcrossLoads(&self.Object());
        self.StartRoutine([](HookLog& l) -> Routine {
            while (true) {
                co_await Wait::NextFrame();
                l.Note("Routine");
            }
        }(log));
        self.StartRoutine([](HookLog& l) -> Routine {
            while (true) {
                co_await Wait::EndOfFrame();
                l.Note("EndOfFrame");
            }
        }(log));
        self.StartRoutine([](HookLog& l) -> Routine {
            while (true) {
                co_await Wait::PhysicsStep();
                l.Note("AfterStep");
            }
        }(log));
    };
    // A warm-up frame: it runs the start hook and leaves each routine waiting at its own point.
    // Its lines are thrown away.
    engine.RunFrame(0.02f);
    log.Take();

    auto doomed = MakeRecorded(log, "Doomed");
    // Drops the lines from making the object, so the next list begins with its removal.
    log.Take();
    SceneObject::Destroy(doomed.get());
    engine.Post([&] { log.Note("Task"); });
    Scenes::Load("Next");
    // Stays in force for the last part too, so making the second object adds no lines there.
    log.ignored = {"Create", "Enable", "Start"};
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"Doomed:Disable", "Doomed:Destroy", "Build", "Task", "A:PhysicsStep", "Integrate",
                                 "AfterStep", "A:Update", "Routine", "A:LateUpdate", "Render", "EndOfFrame"}))
        << "an object destroyed with a scene switch goes at the frame start";

    // With no scene switch pending, the destroyed object still takes part in the whole frame and
    // is removed after the end-of-frame waits.
    auto later = MakeRecorded(log, "Later");
    SceneObject::Destroy(later.get());
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"A:PhysicsStep", "Later:PhysicsStep", "Integrate", "AfterStep", "A:Update", "Later:Update", "Routine",
                                 "A:LateUpdate", "Later:LateUpdate", "Render", "EndOfFrame", "Later:Disable",
                                 "Later:Destroy"}));
}

TEST(PlayerLoop, RunForAndRunRealTimeAdvanceTheClocks)
{
    Engine engine;
    // 1.0 s in frames of 0.02 s makes 50 frames.
    engine.RunFor(1.0, 0.02f);
    EXPECT_EQ(Time::FrameCount(), 50);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0, 1e-5);

    Engine wall;
    wall.SetTargetFrameRate(100);
    wall.RunRealTime(0.05);
    // The bounds are loose because this part runs on the real clock. At 100 frames a second, 0.05
    // s is about 5 frames, but a busy machine may manage fewer.
    EXPECT_GE(Time::RealtimeSinceStartup(), 0.04);
    EXPECT_GE(Time::FrameCount(), 2);
}

TEST(PlayerLoop, CurrentIsTheLastEngineAliveAndTheTimeAccessorsFollowIt)
{
    // Holds because engines from earlier tests are destroyed with their scope.
    EXPECT_EQ(Engine::Current(), nullptr);
    EXPECT_EQ(SceneObject::Create("Orphan"), nullptr);
    Engine outer;
    outer.RunFrames(3, 0.1f);
    {
        Engine inner;
        EXPECT_EQ(Engine::Current(), &inner);
        EXPECT_EQ(Time::FrameCount(), 0);
    }
    // Destroying the inner engine hands the current place back to the outer one, whose clocks were
    // not touched meanwhile.
    EXPECT_EQ(Engine::Current(), &outer);
    EXPECT_EQ(Time::FrameCount(), 3);
}

TEST(PlayerLoop, BadFrameTimesAndSettingsAreRefused)
{
    Engine engine;
    // A zero step is ignored and the old value stays, whereas the negative time scale below is
    // raised to 0.
    engine.SetFixedDeltaTime(0.0f);
    EXPECT_EQ(engine.FixedDeltaTime(), 0.02f);
    engine.SetFixedDeltaTime(0.01f);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.01f);
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // Back to 1, so that the zero deltas below come from the bad frame times and not from a zero
    // scale.
    Time::SetTimeScale(1.0f);
    engine.RunFrame(std::nanf(""));
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    engine.RunFrame(-1.0f);
    EXPECT_EQ(Time::Time(), 0.0);
}

// Frame hooks, late hooks and physics hooks run by order key, then creation order.
TEST(ExecutionOrder, KeysOrderEveryPassAndEqualKeysKeepCreationOrder)
{
    HookLog log;
    // Lets each component carry its own order key, so one type can take any place in the passes.
    struct Keyed : Recorder {
        Keyed(HookLog& l, std::string label, int key) : Recorder(l, std::move(label)), key(key) {}
        int key;
        int ExecutionOrder() const override { return key; }
    };
    Engine engine;
    log.ignored = {"Create", "Enable"};
    auto o = SceneObject::Create("O");
    // Added out of key order, and across two objects, so neither insertion order nor grouping by
    // object would give the expected list. The three zero keys are told apart by creation order.
    o->AddComponent<Keyed>(log, "Late+10", 10);
    o->AddComponent<Keyed>(log, "Zero1", 0);
    o->AddComponent<Keyed>(log, "Early-5", -5);
    auto other = SceneObject::Create("Other");
    other->AddComponent<Keyed>(log, "Zero2", 0);
    o->AddComponent<Keyed>(log, "Zero3", 0);
    engine.RunFrame(0.02f);
    const Lines order{"Early-5", "Zero1", "Zero2", "Zero3", "Late+10"};
    Lines expected;
    // Each pass finishes for all five components before the next begins, which gives 4 * 5 = 20
    // lines.
    for (const char* hook : {"Start", "PhysicsStep", "Update", "LateUpdate"})
        for (const auto& label : order)
            expected.push_back(label + ":" + hook);
    EXPECT_EQ(log.Take(), expected);

    // A component added later with an early key joins the lists in key order.
    other->AddComponent<Keyed>(log, "Early-9", -9);
    log.ignored = {"Create", "Enable", "Start", "PhysicsStep", "LateUpdate"};
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"Early-9:Update", "Early-5:Update", "Zero1:Update", "Zero2:Update", "Zero3:Update",
                                 "Late+10:Update"}));
}

TEST(ExecutionOrder, ComponentsThatDoNotOverrideAFrameHookAreSkipped)
{
    struct Quiet : Component {};
    struct OnlyLate : Component {
        int late = 0;
        void OnLateUpdate() override { ++late; }
    };
    Engine engine;
    auto o = SceneObject::Create("O");
    o->AddComponent<Quiet>();
    auto onlyLate = o->AddComponent<OnlyLate>();
    // The mask depends on the component's type and has a bit for each frame hook that type
    // overrides; none gives 0.
    EXPECT_EQ(detail::HookMask<Quiet>(), 0);
    EXPECT_EQ(detail::HookMask<OnlyLate>(), detail::kHookLateUpdate);
    EXPECT_EQ(detail::HookMask<Recorder>(), detail::kHookUpdate | detail::kHookLateUpdate | detail::kHookPhysicsStep);
    engine.RunFrames(3, 0.02f);
    EXPECT_EQ(onlyLate->late, 3);
}

} // namespace
