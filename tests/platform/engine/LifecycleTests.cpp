/*
 * Pins down the order in which the engine calls component hooks, by comparing recorded lines after
 * each step. Activation, enabling and immediate destruction take effect inside the call, whereas
 * Start, deferred destruction, posted tasks and pause or focus changes wait for a point in a
 * frame. Tests therefore alternate between changing the scene, running frames and taking the log.
 * Many ignore the hooks that are beside the point, so the expected lists hold just the lines under
 * test.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "HookRecorder.h"

using namespace Platform;
using namespace EngineTest;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    HookLog log; // outlives the engine, whose teardown still writes to it
    // Members are destroyed in reverse order of declaration, so this has to stay below `log`.
    Engine engine;
};

TEST_F(Lifecycle, AddedComponentIsCreatedAndEnabledInsideTheCallAndStartsBeforeItsFirstFrameHooks)
{
    auto a = SceneObject::Create("A");
    auto r = a->AddComponent<Recorder>(log);
    EXPECT_EQ(log.Take(), (Lines{"A:Create", "A:Enable"}));
    EXPECT_TRUE(r->IsActiveAndEnabled());

    // Start comes ahead of even the physics step. A frame of 0.02 s yields one physics step here,
    // which is why PhysicsStep appears once per frame.
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"A:Start", "A:PhysicsStep", "A:Update", "A:LateUpdate"}));
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"A:PhysicsStep", "A:Update", "A:LateUpdate"}));
}

TEST_F(Lifecycle, ActivationRunsCreationThenEnablePerObjectInPreOrder)
{
    // P (two components) ─ C1 ─ G ; P ─ C2 ; P ─ Off (inactive) ─ Hidden
    auto p = SceneObject::Create("P");
    // Switched off before anything is added, so the later activation has to create the whole tree
    // in a single walk.
    p->SetActive(false);
    p->AddComponent<Recorder>(log, "P1");
    p->AddComponent<Recorder>(log, "P2");
    auto c1 = MakeRecorded(log, "C1", p.get());
    auto g = MakeRecorded(log, "G", c1.get());
    auto c2 = MakeRecorded(log, "C2", p.get());
    auto off = MakeRecorded(log, "Off", p.get(), false);
    auto hidden = MakeRecorded(log, "Hidden", off.get());
    EXPECT_TRUE(log.Take().empty()) << "nothing runs below an inactive object";

    p->SetActive(true);
    // Both components of P are created before either is enabled, so an Enable hook can rely on its
    // siblings having been created. Only then does the walk go down to the children, finishing
    // C1's branch before C2.
    EXPECT_EQ(log.Take(), (Lines{"P1:Create", "P2:Create", "P1:Enable", "P2:Enable", "C1:Create", "C1:Enable",
                                 "G:Create", "G:Enable", "C2:Create", "C2:Enable"}));
    EXPECT_FALSE(hidden->ActiveInHierarchy());

    p->SetActive(false);
    // Disabling visits the tree in the same parent-first order as enabling.
    EXPECT_EQ(log.Take(), (Lines{"P1:Disable", "P2:Disable", "C1:Disable", "G:Disable", "C2:Disable"}));
    p->SetActive(true);
    EXPECT_EQ(log.Take(), (Lines{"P1:Enable", "P2:Enable", "C1:Enable", "G:Enable", "C2:Enable"}))
        << "creation runs once";
    // Hidden was active in its own right all along, so switching on its parent is enough to create
    // it.
    off->SetActive(true);
    EXPECT_EQ(log.Take(), (Lines{"Off:Create", "Off:Enable", "Hidden:Create", "Hidden:Enable"}));
}

TEST_F(Lifecycle, ObjectThatDeactivatesItselfInCreationStopsTheWalk)
{
    auto root = SceneObject::Create("Root");
    root->SetActive(false);
    auto first = root->AddComponent<Recorder>(log, "First");
    // Switches Root off in the middle of its own activation. Second is then not created, First is
    // not enabled and Child is not reached.
    first->onCreate = [](Recorder& r) { r.Object().SetActive(false); };
    root->AddComponent<Recorder>(log, "Second");
    MakeRecorded(log, "Child", root.get());

    root->SetActive(true);
    EXPECT_EQ(log.Take(), (Lines{"First:Create"}));
    first->onCreate = nullptr;
    // First has already been created, so the walk resumes with Second's creation, then enables
    // both and moves on to Child.
    root->SetActive(true);
    EXPECT_EQ(log.Take(), (Lines{"Second:Create", "First:Enable", "Second:Enable", "Child:Create", "Child:Enable"}));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButStartsOnlyOnceEnabled)
{
    log.ignored = {"PhysicsStep", "LateUpdate"};
    auto a = SceneObject::Create("A");
    a->SetActive(false);
    auto r = a->AddComponent<Recorder>(log);
    // Disabled while the object is still inactive, so activation gives the component Create
    // without Enable, and frames pass without a Start.
    r->SetEnabled(false);
    a->SetActive(true);
    EXPECT_EQ(log.Take(), (Lines{"A:Create"}));
    engine.RunFrames(2, 0.02f);
    EXPECT_TRUE(log.Take().empty());

    r->SetEnabled(true);
    EXPECT_EQ(log.Take(), (Lines{"A:Enable"})) << "enable is synchronous";
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"A:Start", "A:Update"}));
    // Both calls fall between two frames, and each is logged at once. Start had already run, so
    // the next frame goes straight to Update.
    r->SetEnabled(false);
    r->SetEnabled(true);
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"A:Disable", "A:Enable", "A:Update"})) << "start runs once";
}

TEST_F(Lifecycle, DisabledBeforeItsStartComponentGetsNoStartUntilEnabledAgain)
{
    log.ignored = {"PhysicsStep", "LateUpdate"};
    auto a = MakeRecorded(log, "A");
    auto* r = a->GetComponent<Recorder>();
    // The component was enabled on being added but has not started yet. Disabling it now holds the
    // Start back until a frame finds it enabled.
    r->SetEnabled(false);
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"A:Create", "A:Enable", "A:Disable"}));
    r->SetEnabled(true);
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"A:Enable", "A:Start", "A:Update"}));
}

TEST_F(Lifecycle, ComponentCreatedDuringAPassGetsItsFirstFrameHooksInTheNextPass)
{
    log.ignored = {"PhysicsStep"};
    auto a = MakeRecorded(log, "A");
    std::shared_ptr<SceneObject> b;
    // The check on `b` limits this to one creation, as the callback runs again in the second
    // frame.
    a->GetComponent<Recorder>()->onUpdate = [&](Recorder&) {
        if (!b)
            b = MakeRecorded(log, "B");
    };
    engine.RunFrame(0.02f);
    // B is created and enabled inside A's Update, yet it gets neither Update nor LateUpdate in
    // this frame, since it has not started.
    EXPECT_EQ(log.Take(), (Lines{"A:Create", "A:Enable", "A:Start", "A:Update", "B:Create", "B:Enable",
                                 "A:LateUpdate"}));
    engine.RunFrame(0.02f);
    // B's Start runs before A's Update, because starts are done ahead of the update pass.
    EXPECT_EQ(log.Take(), (Lines{"B:Start", "A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"}));
}

TEST_F(Lifecycle, ComponentDisabledOrDestroyedDuringAPassGetsNoFurtherCallInIt)
{
    log.ignored = {"PhysicsStep", "LateUpdate", "Create", "Enable", "Start"};
    auto a = MakeRecorded(log, "A");
    auto b = MakeRecorded(log, "B");
    auto c = MakeRecorded(log, "C");
    // Gets the first frame with its starts out of the way, so the next one shows nothing but the
    // effect of the callback.
    engine.RunFrame(0.02f);
    log.Take();

    // A is updated before B and C, so both are changed while their own Update is still to come in
    // the same pass.
    a->GetComponent<Recorder>()->onUpdate = [&](Recorder&) {
        b->GetComponent<Recorder>()->SetEnabled(false);
        SceneObject::DestroyImmediate(c.get());
    };
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"A:Update", "B:Disable", "C:Disable", "C:Destroy"}));

    // Disabled and re-enabled within one pass: no further call in it, back from the next.
    b->GetComponent<Recorder>()->SetEnabled(true);
    bool toggled = false;
    a->GetComponent<Recorder>()->onUpdate = [&](Recorder&) {
        // The exchange returns the old value, so the toggle happens in the first call only and the
        // following frame runs undisturbed.
        if (std::exchange(toggled, true))
            return;
        auto* rb = b->GetComponent<Recorder>();
        rb->SetEnabled(false);
        rb->SetEnabled(true);
    };
    engine.RunFrame(0.02f);
    // Enable is on the ignored list, so the re-enabling leaves no line. What matters is that
    // "B:Update" is absent.
    EXPECT_EQ(log.Take(), (Lines{"A:Update", "B:Disable"}));
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"A:Update", "B:Update"}));
}

TEST_F(Lifecycle, DeferredDestroyKeepsTheObjectUntilTheEndOfTheFrame)
{
    log.ignored = {"PhysicsStep", "Create", "Enable", "Start"};
    auto parent = MakeRecorded(log, "Parent");
    auto child = MakeRecorded(log, "Child", parent.get());
    auto grandchild = MakeRecorded(log, "Grandchild", child.get());
    auto sibling = MakeRecorded(log, "Sibling", parent.get());
    // These refs do not keep their targets alive, so they can show when the objects really go.
    Ref<SceneObject> parentRef(parent);
    Ref<Recorder> childRecorder(child->GetComponent<Recorder>());
    engine.RunFrame(0.02f);
    log.Take();

    parent->GetComponent<Recorder>()->onUpdate = [&](Recorder& r) {
        // The request comes during the parent's Update, and the whole subtree still gets its
        // remaining Update and LateUpdate calls in this frame.
        SceneObject::Destroy(&r.Object());
        log.Note(parentRef ? "present" : "gone");
    };
    // With the test's own handles dropped, the objects are kept alive by the engine alone.
    parent.reset();
    child.reset();
    grandchild.reset();
    sibling.reset();
    engine.RunFrame(0.02f);
    // Disable runs from the parent down, but Destroy runs from the leaves up: Grandchild, Child,
    // Sibling, then Parent. A parent's Destroy hook thus runs after those of its children.
    EXPECT_EQ(log.Take(),
              (Lines{"Parent:Update", "present", "Child:Update", "Grandchild:Update", "Sibling:Update",
                     "Parent:LateUpdate", "Child:LateUpdate", "Grandchild:LateUpdate", "Sibling:LateUpdate",
                     "Parent:Disable", "Child:Disable", "Grandchild:Disable", "Sibling:Disable", "Grandchild:Destroy",
                     "Child:Destroy", "Sibling:Destroy", "Parent:Destroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRecorder);
    EXPECT_EQ(SceneObject::Find("Child"), nullptr);
    engine.RunFrame(0.02f);
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(Lifecycle, ObjectWhoseCreationNeverRanGetsNoDestroyHook)
{
    auto sleeping = MakeRecorded(log, "Sleeping", nullptr, false);
    auto awake = MakeRecorded(log, "Awake");
    // Goes down with its parent without a line of its own, but still ends up marked as destroyed.
    auto asleepChild = MakeRecorded(log, "AsleepChild", awake.get(), false);
    log.Take();
    SceneObject::DestroyImmediate(sleeping.get());
    SceneObject::DestroyImmediate(awake.get());
    EXPECT_EQ(log.Take(), (Lines{"Awake:Disable", "Awake:Destroy"}));
    EXPECT_TRUE(asleepChild->IsDestroyed());
}

TEST_F(Lifecycle, DestroyingOneComponentRunsItsDisableAndDestroyAndUnlistsIt)
{
    auto a = MakeRecorded(log, "A");
    auto second = a->AddComponent<Recorder>(log, "Second");
    log.Take();
    // Destroying a component is deferred as well, so both recorders stay listed until the frame
    // has run.
    SceneObject::Destroy(second.get());
    EXPECT_EQ(a->GetComponents<Recorder>().size(), 2u);
    log.IgnoreFrameHooks();
    log.ignored.insert("Start");
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"Second:Disable", "Second:Destroy"}));
    EXPECT_EQ(a->GetComponents<Recorder>().size(), 1u);
    EXPECT_TRUE(second->IsDestroyed()) << "a held component stays addressable";
}

TEST_F(Lifecycle, DestroyRequestedByADestroyHookTakesEffectInTheSamePass)
{
    log.IgnoreFrameHooks();
    auto a = MakeRecorded(log, "A");
    auto b = MakeRecorded(log, "B");
    // Asked for while the end-of-frame destruction is under way. B is handled in that same frame
    // instead of waiting for the next one.
    a->GetComponent<Recorder>()->onDestroy = [&](Recorder&) { SceneObject::Destroy(b.get()); };
    SceneObject::Destroy(a.get());
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"A:Create", "A:Enable", "B:Create", "B:Enable", "A:Start", "B:Start", "A:Disable",
                                 "A:Destroy", "B:Disable", "B:Destroy"}));
}

TEST_F(Lifecycle, DelayedDestroyWaitsScaledTime)
{
    auto a = SceneObject::Create("A");
    // Four frames of 0.02 s come to 0.08 s, which is short of the delay; the fifth brings the
    // nominal total to 0.1 s.
    SceneObject::Destroy(a.get(), 0.1);
    engine.RunFrames(4, 0.02f);
    EXPECT_FALSE(a->IsDestroyed());
    engine.RunFrame(0.02f);
    EXPECT_TRUE(a->IsDestroyed());
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisablesAndBackEnables)
{
    auto off = SceneObject::Create("Off");
    off->SetActive(false);
    auto a = MakeRecorded(log, "A");
    log.Take();
    // A's own active flag is not touched. The inactive parent makes it inactive in the hierarchy,
    // and the hook runs inside the call, without a frame.
    a->GetTransform().SetParent(off.get());
    EXPECT_EQ(log.Take(), (Lines{"A:Disable"}));
    a->GetTransform().SetParent(nullptr);
    EXPECT_EQ(log.Take(), (Lines{"A:Enable"}));
}

TEST_F(Lifecycle, PauseFocusAndQuitReachEveryComponentOfActiveObjectsAtTheNextFrameStart)
{
    log.IgnoreFrameHooks();
    auto a = MakeRecorded(log, "A");
    // A disabled component still receives focus, pause and quit calls. It only misses its Start,
    // which is why "A:Start" is absent below.
    a->GetComponent<Recorder>()->SetEnabled(false);
    MakeRecorded(log, "B");
    MakeRecorded(log, "Off", nullptr, false);
    log.Take();

    engine.EnterBackground();
    EXPECT_TRUE(log.Take().empty()) << "queued until the frame starts";
    engine.RunFrame(0.02f);
    // Going to the background reports the lost focus first and then the pause; coming back
    // reverses the two. One change reaches all receivers before the next begins, and both come
    // ahead of the pending Start.
    EXPECT_EQ(log.Take(), (Lines{"A:Focus(false)", "B:Focus(false)", "A:Pause(true)", "B:Pause(true)", "B:Start"}));
    engine.ReturnFromBackground();
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"A:Pause(false)", "B:Pause(false)", "A:Focus(true)", "B:Focus(true)"}));

    // Outside a frame, quit is delivered inside the call, and the disabled A hears it too.
    engine.Quit();
    EXPECT_EQ(log.Take(), (Lines{"A:Quit", "B:Quit"}));
    engine.RunFrame(0.02f);
    EXPECT_TRUE(log.Take().empty()) << "no frames after quit";
}

TEST(LifecycleTeardown, EngineTeardownRunsDisableAndDestroyButQuitOnlyWhenAsked)
{
    struct Case {
        bool quit;
        Lines expected;
    };
    for (const Case& c : {Case{false, {"A:Disable", "A:Destroy", "Kept:Disable", "Kept:Destroy"}},
                          Case{true, {"A:Quit", "Kept:Quit", "A:Disable", "A:Destroy", "Kept:Disable", "Kept:Destroy"}}}) {
        // Lives outside the inner scope because the engine's teardown at the closing brace still
        // writes to it.
        HookLog log;
        {
            Engine engine;
            MakeRecorded(log, "A");
            auto kept = MakeRecorded(log, "Kept");
            // An object kept across loads is torn down after those of the ordinary scene.
            SceneObject::KeepAcrossLoads(kept.get());
            // It was never created, so it adds no line to the teardown, with or without a quit.
            MakeRecorded(log, "Off", nullptr, false);
            log.Take();
            if (c.quit)
                engine.Quit();
        }
        EXPECT_EQ(log.Take(), c.expected) << "quit " << c.quit;
    }
}

TEST_F(Lifecycle, QuitInsideAFrameIsDeliveredAtItsEndAndAQuitHookMayDestroyAtOnce)
{
    log.IgnoreFrameHooks();
    log.ignored.insert("Start");
    auto a = MakeRecorded(log, "A");
    auto sim = MakeRecorded(log, "Sim");
    // Quit is called in the middle of a frame, so its delivery waits until the frame ends.
    sim->GetComponent<Recorder>()->onUpdate = [&](Recorder&) { engine.Quit(); };
    log.Take();
    struct QuitDestroys : Component {
        // Destroys its own object while quit is still being delivered, so the delivery must cope
        // with a receiver that disappears.
        void OnQuit() override { SceneObject::DestroyImmediate(&Object()); }
    };
    // Added after the recorder, so "Sim:Quit" is logged before the object is torn down.
    sim->AddComponent<QuitDestroys>();
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"A:Quit", "Sim:Quit", "Sim:Disable", "Sim:Destroy"}));
    EXPECT_TRUE(engine.IsQuitting());
}

TEST(LifecycleQuit, ApplicationQuitQuitsTheCurrentEngineAsItsOwnQuitDoes)
{
    for (bool insideAFrame : {false, true}) {
        HookLog log;
        log.IgnoreFrameHooks();
        log.ignored.insert("Start");
        Engine engine;
        auto a = MakeRecorded(log, "A");
        // Inside a frame the call returns before anything is delivered, so "asked" comes ahead of
        // "A:Quit".
        a->GetComponent<Recorder>()->onUpdate = [&](Recorder&) {
            if (insideAFrame) {
                Application::Quit(4);
                log.Note("asked");
            }
        };
        log.Take();
        engine.RunFrame(0.02f);
        if (!insideAFrame)
            Application::Quit(4);
        EXPECT_EQ(log.Take(), insideAFrame ? (Lines{"asked", "A:Quit"}) : (Lines{"A:Quit"})) << insideAFrame;
        EXPECT_TRUE(engine.IsQuitting());
        EXPECT_TRUE(Application::QuitRequested());
        EXPECT_EQ(Application::ExitCode(), 4);
        engine.RunFrame(0.02f);
        // The second RunFrame does nothing, so the count stays at the one frame run before.
        EXPECT_EQ(engine.FrameCount(), 1) << "no frame runs after the quit";
        EXPECT_TRUE(log.Take().empty());
        // The quit request and exit code are not held by this engine, so they are cleared before
        // the next round creates its own.
        Application::Reset();
    }
}

TEST_F(Lifecycle, NamedMessagesReachEachComponentAndExternalOnesArriveAtFrameStartInOrder)
{
    log.IgnoreFrameHooks();
    log.ignored.insert("Start");
    auto service = SceneObject::Create("ServiceManager");
    service->AddComponent<Recorder>(log, "First");
    service->AddComponent<Recorder>(log, "Second");
    auto child = MakeRecorded(log, "Child", service.get());
    auto offChild = MakeRecorded(log, "OffChild", service.get(), false);
    log.Take();

    // The message is handled inside the call, and the result tells whether a component accepted
    // it.
    EXPECT_TRUE(service->SendMessage("Ping", "1"));
    EXPECT_EQ(log.Take(), (Lines{"First:Message(Ping,1)", "Second:Message(Ping,1)"}));
    // Leaves out the service object itself and the inactive child. An omitted argument arrives as
    // empty text.
    service->SendMessageToChildren("Tick");
    EXPECT_EQ(log.Take(), (Lines{"Child:Message(Tick,)"}));
    auto plain = SceneObject::Create("Plain");
    EXPECT_FALSE(plain->SendMessage("Nobody")) << "no receiver required";

    LogCapture capture;
    // External messages and posted tasks share one queue, so "task" runs between the two messages
    // to the service. The target is looked up by object name.
    engine.PostExternalMessage("ServiceManager", "StoreResult", "{\"ok\":true}");
    engine.Post([&] { log.Note("task"); });
    // No object has this name, so a warning names the target and the queue carries on with what
    // follows.
    engine.PostExternalMessage("Missing", "StoreResult", "secret-token");
    engine.PostExternalMessage("ServiceManager", "RetreiveResult", "{}");
    EXPECT_TRUE(log.Take().empty());
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"First:Message(StoreResult,{\"ok\":true})", "Second:Message(StoreResult,{\"ok\":true})",
                                 "task", "First:Message(RetreiveResult,{})", "Second:Message(RetreiveResult,{})"}));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Missing"));
    EXPECT_FALSE(capture.Contains("secret-token")) << "message bodies stay out of the log";
}

TEST_F(Lifecycle, TasksPostedFromOtherThreadsOrFromATaskRunAtTheNextFrameStart)
{
    log.IgnoreFrameHooks();
    engine.RunFrame(0.02f);
    std::thread poster([&] {
        // `i` is captured by value because the tasks run long after the loop has ended.
        for (int i = 0; i < 3; ++i)
            engine.Post([&, i] { log.Note("thread " + std::to_string(i)); });
    });
    // Joining before the next post fixes the order: the three thread tasks are queued ahead of
    // "outer".
    poster.join();
    engine.Post([&] {
        log.Note("outer");
        // Posted while the queue is being run. It waits for the following frame, so a task that
        // posts itself again cannot hold up a frame forever.
        engine.Post([&] { log.Note("inner"); });
    });
    EXPECT_TRUE(log.Take().empty());
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"thread 0", "thread 1", "thread 2", "outer"}));
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Take(), (Lines{"inner"})) << "posted during the frame: the next one";
    engine.RunFrame(0.02f);
    EXPECT_TRUE(log.Take().empty()) << "each task once";
}

} // namespace
