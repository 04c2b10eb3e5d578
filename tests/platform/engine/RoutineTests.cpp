/*
 * Checks how routines start, wait, nest and end. A routine runs at once up to its first wait
 * inside the start call; after that the engine resumes it in the pass its wait belongs to, in the
 * order routines were started. Most tests note a line at each step and compare the log after every
 * frame, while trackers and shared pointers placed in the frames show when those are destroyed.
 * The fixture supplies one engine and one recorder object, and some tests put a local engine on
 * top, which then becomes the current one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "HookRecorder.h"

using namespace Platform;
using namespace EngineTest;

namespace {

// Counts destructor runs, to see coroutine frames torn down.
struct Tracker {
    // Must outlive the frame, since the destructor writes through it. Each copy of a tracker would
    // count too, so one is built in place per frame.
    int* destroyed;
    ~Tracker() { ++*destroyed; }
};

// The name is copied into the frame, but the log is a reference and has to outlive the routine. It
// never finishes, so it ends by being stopped.
Routine Ticker(HookLog& log, std::string name, int* destroyed = nullptr)
{
    // Gives the tracker a valid target when the caller passes no counter. Declared first, so it is
    // still there when the tracker is destroyed.
    int unused = 0;
    Tracker tracker{destroyed ? destroyed : &unused};
    for (int i = 1;; ++i) {
        // Noted before the wait, so the first number appears during the start call and the second
        // in the next frame.
        log.Note(name + ":" + std::to_string(i));
        co_await Wait::NextFrame();
    }
}

class Routines : public ::testing::Test {
protected:
    Routines()
    {
        // Leaves the two frame hooks visible, so tests can see where a routine runs between them.
        log.ignored = {"Create", "Enable", "Start", "PhysicsStep", "Disable", "Destroy"};
        // The members are already constructed when this body runs, so the engine is there to own
        // the object.
        host = MakeRecorded(log, "Host");
        recorder = host->GetComponent<Recorder>();
    }
    HookLog log;
    Engine engine;
    std::shared_ptr<SceneObject> host;
    // Not an owner; valid while the host's component exists.
    Recorder* recorder = nullptr;
};

TEST_F(Routines, FirstStepRunsInsideStartAndLaterStepsAfterTheFrameHooks)
{
    RoutineHandle h = recorder->StartRoutine(Ticker(log, "T"));
    EXPECT_EQ(log.Take(), (Lines{"T:1"}));
    EXPECT_TRUE(h.IsRunning());
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"Host:Update", "T:2", "Host:LateUpdate"}));
}

TEST_F(Routines, ResumeInStartOrderAndOnesStartedInThePassStepNextFrame)
{
    log.IgnoreFrameHooks();
    recorder->StartRoutine(Ticker(log, "A"));
    recorder->StartRoutine([](HookLog& l, Recorder& r) -> Routine {
        co_await Wait::NextFrame();
        l.Note("Starter");
        // C takes its first step inside this call, in the middle of the pass, which puts C:1
        // before B:2. Its second step waits for the next frame and comes after B, which was
        // started earlier.
        r.StartRoutine(Ticker(l, "C"));
    }(log, *recorder));
    recorder->StartRoutine(Ticker(log, "B"));
    log.Take();
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"A:2", "Starter", "C:1", "B:2"}));
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"A:3", "B:3", "C:2"}));
}

TEST_F(Routines, RoutineStartedInAFrameHookWaitsForTheNextFramesPass)
{
    log.IgnoreFrameHooks();
    bool started = false;
    recorder->onUpdate = [&](Recorder& r) {
        // The exchange returns the old value, so the routine is started in the first frame and not
        // again.
        if (!std::exchange(started, true))
            r.StartRoutine(Ticker(log, "T"));
    };
    engine.RunFrame(0.02f);
    // The routine pass comes after this hook in the same frame, yet it does not resume a routine
    // started in that frame.
    EXPECT_EQ(log.Take(), (Lines{"T:1"}));
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"T:2"}));
}

TEST_F(Routines, ScaledAndRealWaitsEndOnTheFirstFrameWhereEnoughTimePassed)
{
    struct Case {
        WaitKind kind;
        double seconds;
        float frameTime;
        float timeScale;
        int frame; // frame of the resumption, 0 = never within 200 frames
    };
    // A wait of 0.05 s over 0.02 s frames ends in frame 3, when 0.06 s have passed. At half scale
    // each frame brings 0.01 s, so 0.1 s takes 10. A zero wait still takes one frame, even with
    // time stopped, and real waits ignore the scale.
    const Case cases[] = {
        {WaitKind::Seconds, 0.1, 0.02f, 1.0f, 5},  {WaitKind::Seconds, 0.05, 0.02f, 1.0f, 3},
        {WaitKind::Seconds, 1.0, 0.02f, 1.0f, 50}, {WaitKind::Seconds, 0.1, 0.02f, 0.5f, 10},
        {WaitKind::Seconds, 0.0, 0.02f, 1.0f, 1},  {WaitKind::Seconds, 0.0, 0.02f, 0.0f, 1},
        {WaitKind::Seconds, 0.1, 0.02f, 0.0f, 0},  {WaitKind::RealSeconds, 0.1, 0.02f, 0.0f, 5},
        {WaitKind::RealSeconds, 0.1, 0.02f, 4.0f, 5},
    };
    for (const Case& c : cases) {
        // The newest engine is the current one, so the object and the clocks below belong to it
        // and not to the fixture.
        Engine local;
        auto o = SceneObject::Create("O");
        auto r = o->AddComponent<Recorder>(log);
        Time::SetTimeScale(c.timeScale);
        std::int64_t resumed = 0;
        r->StartRoutine([](const Case& c, std::int64_t& resumed) -> Routine {
            if (c.kind == WaitKind::Seconds)
                co_await Wait::Seconds(c.seconds);
            else
                co_await Wait::RealSeconds(c.seconds);
            // Stays 0 if the wait never ends, which is what the case with a frozen clock expects.
            resumed = Time::FrameCount();
        }(c, resumed));
        local.RunFrames(200, c.frameTime);
        EXPECT_EQ(resumed, c.frame) << (c.kind == WaitKind::Seconds ? "scaled " : "real ") << c.seconds << " s, scale "
                                    << c.timeScale;
    }
    log.Take();
}

TEST_F(Routines, PredicateWaitsGoOnAtOnceWhenTheyAlreadyHold)
{
    log.IgnoreFrameHooks();
    bool open = true;
    recorder->StartRoutine([](HookLog& l, bool& open) -> Routine {
        co_await Wait::Until([&] { return open; });
        l.Note("through at once");
        open = false;
        co_await Wait::Until([&] { return open; });
        l.Note("until");
        co_await Wait::While([&] { return open; });
        l.Note("while");
    }(log, open));
    EXPECT_EQ(log.Take(), (Lines{"through at once"}));
    engine.RunFrames(3, 0.02f);
    EXPECT_TRUE(log.Take().empty());
    open = true;
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"until"}));
    // The condition is still true in this frame, so the wait goes on until the flag is cleared.
    engine.RunFrame(0.02f);
    open = false;
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"while"}));
}

TEST_F(Routines, PredicatesThatCaptureByValueAreReleasedOnceWhetherTheRoutineEndsOrStops)
{
    auto held = std::make_shared<int>(1);
    // Each predicate holds its own counted copy besides the parameter, and the wait may hold
    // another, so a copy that is not released shows in the use count.
    auto waits = [](std::shared_ptr<int> value) -> Routine {
        auto positive = [value] { return *value > 0; };
        co_await Wait::While(positive);
        auto past = [value] { return *value > 2; };
        co_await Wait::Until(past);
    };
    recorder->StartRoutine(waits(held));
    RoutineHandle stopped = recorder->StartRoutine(waits(held));
    engine.RunFrame(0.02f);
    EXPECT_GT(held.use_count(), 1);
    // This routine ends in the middle of its first wait, while the other goes on: 0 ends the first
    // wait, 3 ends the second, and then it finishes.
    stopped.Stop();
    *held = 0;
    engine.RunFrame(0.02f);
    *held = 3;
    engine.RunFrame(0.02f);
    // Just the test's own pointer is left.
    EXPECT_EQ(held.use_count(), 1) << "each copy let go exactly once";
    EXPECT_EQ(*held, 3);
}

TEST_F(Routines, KeepRunningWhileTheComponentIsDisabledAndStopForGoodOnDeactivation)
{
    log.IgnoreFrameHooks();
    RoutineHandle h = recorder->StartRoutine(Ticker(log, "T"));
    // Disabling the component silences its hooks but not its routines; deactivating the object is
    // what stops them.
    recorder->SetEnabled(false);
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"T:1", "T:2"}));
    EXPECT_TRUE(h.IsRunning());

    host->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    host->SetActive(true);
    recorder->SetEnabled(true);
    engine.RunFrames(2, 0.02f);
    EXPECT_TRUE(log.Take().empty()) << "reactivation does not resume it";

    auto child = MakeRecorded(log, "Child", host.get());
    RoutineHandle inChild = child->GetComponent<Recorder>()->StartRoutine(Ticker(log, "C"));
    host->SetActive(false);
    EXPECT_FALSE(inChild.IsRunning()) << "an ancestor's deactivation stops it too";
}

TEST_F(Routines, EveryWayOfStoppingDestroysTheCoroutineFrame)
{
    enum class Stop { Handle, StopRoutine, StopAll, Deactivate, DestroyObject, DestroyComponent, Teardown, Finish };
    for (Stop how : {Stop::Handle, Stop::StopRoutine, Stop::StopAll, Stop::Deactivate, Stop::DestroyObject,
                     Stop::DestroyComponent, Stop::Teardown, Stop::Finish}) {
        int destroyed = 0;
        {
            Engine local;
            auto o = SceneObject::Create("O");
            auto r = o->AddComponent<Recorder>(log);
            // The finishing case needs a routine that ends by itself. After two frames 0.04 s have
            // passed and it still waits; the third frame brings 0.06 s and ends it.
            RoutineHandle h = how == Stop::Finish ? r->StartRoutine([](int* d) -> Routine {
                Tracker t{d};
                co_await Wait::Seconds(0.05);
            }(&destroyed))
                                                  : r->StartRoutine(Ticker(log, "T", &destroyed));
            local.RunFrames(2, 0.02f);
            EXPECT_EQ(destroyed, 0);
            switch (how) {
            case Stop::Handle: h.Stop(); break;
            case Stop::StopRoutine: r->StopRoutine(h); break;
            case Stop::StopAll: r->StopAllRoutines(); break;
            case Stop::Deactivate: o->SetActive(false); break;
            case Stop::DestroyObject: SceneObject::DestroyImmediate(o.get()); break;
            case Stop::DestroyComponent: SceneObject::DestroyImmediate(r.get()); break;
            // Nothing to do here; the local engine is destroyed at the end of the block.
            case Stop::Teardown: break;
            case Stop::Finish: local.RunFrame(0.02f); break;
            }
            // In the other cases the frame is already gone when the stopping call or the last
            // frame returns, before teardown.
            if (how != Stop::Teardown) {
                EXPECT_EQ(destroyed, 1) << static_cast<int>(how);
                EXPECT_FALSE(h.IsRunning());
            }
        }
        // Checked again after teardown, so a second destruction of the same frame would show as 2.
        EXPECT_EQ(destroyed, 1) << static_cast<int>(how);
    }
    log.Take();
}

TEST_F(Routines, RoutineThatStopsItselfEndsAtItsNextWait)
{
    log.IgnoreFrameHooks();
    int destroyed = 0;
    RoutineHandle self;
    // The handle goes in by reference because it is assigned only after the start call returns.
    // The first wait is therefore needed: before it, the handle would still be empty.
    self = recorder->StartRoutine([](HookLog& l, RoutineHandle& me, int* d) -> Routine {
        Tracker t{d};
        co_await Wait::NextFrame();
        // A running step is not cut off. The line after this is still noted, and the frame is
        // destroyed when the next wait is reached.
        me.Stop();
        l.Note("rest of the step");
        co_await Wait::NextFrame();
        l.Note("never");
    }(log, self, &destroyed));
    engine.RunFrames(3, 0.02f);
    EXPECT_EQ(log.Take(), (Lines{"rest of the step"}));
    EXPECT_EQ(destroyed, 1);
}

TEST_F(Routines, NestedRoutineResumesItsOuterInTheSamePassRightAfterItEnds)
{
    log.IgnoreFrameHooks();
    auto inner = [](HookLog& l) -> Routine {
        l.Note("inner:1");
        co_await Wait::NextFrame();
        l.Note("inner:2");
    };
    // The inner lambda is copied into the outer frame, so it can be called again after the start
    // call has returned.
    recorder->StartRoutine([](HookLog& l, auto inner) -> Routine {
        l.Note("outer:before");
        co_await inner(l);
        l.Note("outer:after");
        co_await inner(l);
        l.Note("outer:end");
    }(log, inner));
    RoutineHandle later = recorder->StartRoutine(Ticker(log, "Later"));
    EXPECT_EQ(log.Take(), (Lines{"outer:before", "inner:1", "Later:1"}));
    engine.RunFrame(0.02f);
    // The end of the first inner routine resumes the outer one on the spot, which starts the
    // second inner routine, all before Later gets its turn.
    EXPECT_EQ(log.Take(), (Lines{"inner:2", "outer:after", "inner:1", "Later:2"}));
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"Later:3", "inner:2", "outer:end"}))
        << "the second inner routine was started after Later, so it steps after it";

    // An inner routine that never waits lets the outer go on at once.
    recorder->StartRoutine([](HookLog& l) -> Routine {
        co_await [](HookLog& l2) -> Routine {
            l2.Note("instant");
            co_return;
        }(l);
        l.Note("same step");
    }(log));
    // No frame is run here; both lines come from the start call.
    EXPECT_EQ(log.Take(), (Lines{"instant", "same step"}));
}

TEST_F(Routines, AwaitingAHandleAndStoppingTheOuterLeavesTheInnerRunning)
{
    log.IgnoreFrameHooks();
    auto worker = SceneObject::Create("Worker");
    auto workerHost = worker->AddComponent<Recorder>(log);
    RoutineHandle inner = workerHost->StartRoutine([](HookLog& l) -> Routine {
        co_await Wait::NextFrame();
        co_await Wait::NextFrame();
        l.Note("inner done");
    }(log));
    RoutineHandle outer = recorder->StartRoutine([](HookLog& l, RoutineHandle h) -> Routine {
        co_await h;
        l.Note("outer after inner");
    }(log, inner));
    // The inner routine waits twice, so it ends in the second frame, and the outer one goes on in
    // that same pass.
    engine.RunFrames(2, 0.02f);
    EXPECT_EQ(log.Take(), (Lines{"inner done", "outer after inner"}));

    inner = workerHost->StartRoutine(Ticker(log, "Inner"));
    outer = recorder->StartRoutine([](RoutineHandle h) -> Routine { co_await h; }(inner));
    outer.Stop();
    engine.RunFrame(0.02f);
    EXPECT_TRUE(inner.IsRunning());
    // The first line comes from the start call, the second from the frame after the outer routine
    // was stopped.
    EXPECT_EQ(log.Take(), (Lines{"Inner:1", "Inner:2"}));

    // Waiting on an inner routine that gets stopped: the outer goes on in the next pass.
    outer = recorder->StartRoutine([](HookLog& l, RoutineHandle h) -> Routine {
        co_await h;
        l.Note("outer after stop");
    }(log, inner));
    inner.Stop();
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"outer after stop"}));
    EXPECT_FALSE(outer.IsRunning());
}

TEST_F(Routines, StartingOnAnInactiveObjectRunsNothingAndWarns)
{
    auto off = SceneObject::Create("Off");
    off->SetActive(false);
    auto r = off->AddComponent<Recorder>(log);
    LogCapture capture;
    auto held = std::make_shared<int>(0);
    // The unnamed pointer is never used; it sits in the frame so that its count tells whether the
    // frame was destroyed.
    RoutineHandle h = r->StartRoutine([](HookLog& l, std::shared_ptr<int>) -> Routine {
        l.Note("ran");
        co_return;
    }(log, held));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(held.use_count(), 1) << "the unstarted frame is released";
    // One warning, and it names the object.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("Off"));
    h.Stop(); // an empty handle is harmless
}

TEST_F(Routines, AwaitingAnOperationResumesInThePassAfterItCompletes)
{
    log.IgnoreFrameHooks();
    // Copies share one state: the posted task completes its own copy, and the routine waiting on
    // another copy goes on.
    AsyncOperation op = AsyncOperation::Create();
    recorder->StartRoutine([](HookLog& l, AsyncOperation op) -> Routine {
        co_await op;
        l.Note("done " + std::to_string(op.Progress()));
        // The operation is already complete, so this wait does not suspend and both lines fall in
        // one pass.
        co_await op;
        l.Note("already done");
    }(log, op));
    engine.RunFrames(2, 0.02f);
    EXPECT_TRUE(log.Take().empty());
    // Posted tasks run before the routine pass, so the routine resumes in the same frame.
    engine.Post([op] { op.Complete(); });
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"done 1.000000", "already done"}));
}

TEST_F(Routines, EndOfFrameAndPhysicsStepWaits)
{
    log.ignored.insert({"PhysicsStep", "Update"});
    recorder->StartRoutine([](HookLog& l) -> Routine {
        co_await Wait::EndOfFrame();
        l.Note("end of frame " + std::to_string(Time::FrameCount()));
        // Reached during the end-of-frame pass of frame 1, so it is met in frame 2 and not in the
        // pass still running.
        co_await Wait::EndOfFrame();
        l.Note("end of frame " + std::to_string(Time::FrameCount()));
        co_await Wait::PhysicsStep();
        // The time prints as 0.060000, and the first four characters keep the part that matters.
        l.Note("after step " + std::to_string(Time::FixedTime()).substr(0, 4));
    }(log));
    engine.RunFrame(0.02f);
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"Host:LateUpdate", "end of frame 1", "Host:LateUpdate", "end of frame 2"}));
    // Two frames of 0.02 s made two steps. This 0.01 s is half a step, and the next frame
    // completes the third, at fixed time 0.06.
    engine.RunFrame(0.01f);
    EXPECT_EQ(log.Take(), (Lines{"Host:LateUpdate"})) << "no physics step in this frame";
    engine.RunFrame(0.01f);
    EXPECT_EQ(log.Take(), (Lines{"after step 0.06", "Host:LateUpdate"}));
}

} // namespace
