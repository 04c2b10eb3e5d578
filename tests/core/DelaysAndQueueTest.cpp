/*
 * Drives delayed calls, shared routines and the member queue by stepping an Engine frame by frame
 * with chosen frame lengths, so no test really waits. Delays come in two kinds, one following
 * scaled game time and one following real time, and stopping game time tells them apart. The queue
 * tests put Step components on scene objects; each Step writes its calls to a shared journal and
 * reports completion through the callback it was given, which is what moves the queue on.
 */
#include "core/CustomComponent.h"
#include "core/QueueHandler.h"
#include "core/RoutineManager.h"
#include "core/WaitForSecondsRealtime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace CoreTests {

using Platform::Engine;
using Platform::LogCapture;
using Platform::SceneObject;

TEST(CustomComponent, ScaledDelayWaitsForGameTime)
{
    Engine engine;
    int calls = 0;
    Tavik::Util::CustomComponent::ExecuteWithDelay([&] { ++calls; }, 0.5f);
    // The runner object exists after the first delayed call, without any setup by the caller.
    ASSERT_NE(SceneObject::Find("Singleton (Tavik.Util.CustomComponent)"), nullptr);
    engine.RunFrames(4, 0.1f);
    EXPECT_EQ(calls, 0);
    // Four frames make 0.4 s and six make 0.6 s. Stepping past 0.5 keeps the check independent of
    // float rounding on the fifth frame.
    engine.RunFrames(2, 0.1f);
    EXPECT_EQ(calls, 1);
    engine.RunFrames(10, 0.1f);
    EXPECT_EQ(calls, 1);

    // Game time stopped: the delay never runs out.
    Platform::Time::SetTimeScale(0.0f);
    Tavik::Util::CustomComponent::ExecuteWithDelay([&] { ++calls; }, 0.5f);
    engine.RunFrames(30, 0.1f);
    EXPECT_EQ(calls, 1);
    // The scale is set through a static call rather than on this engine, so it is put back to
    // normal before the test ends.
    Platform::Time::SetTimeScale(1.0f);
}

TEST(CustomComponent, RealTimeDelayRunsWhileGameTimeIsStopped)
{
    Engine engine;
    Platform::Time::SetTimeScale(0.0f);
    int calls = 0;
    Tavik::Util::CustomComponent::ExecuteWithRealTimeDelay([&] { ++calls; }, 0.35f);
    engine.RunFrames(3, 0.1f);
    EXPECT_EQ(calls, 0);
    // 0.3 s of real time is short of 0.35 and 0.5 s is past it, although the scaled clock has not
    // moved.
    engine.RunFrames(2, 0.1f);
    EXPECT_EQ(calls, 1);
    Platform::Time::SetTimeScale(1.0f);
}

TEST(CustomComponent, WaitForRealTimeOfZeroEndsAtOnce)
{
    Engine engine;
    auto* runner = Tavik::Util::CustomComponent::Instance();
    ASSERT_NE(runner, nullptr);
    Platform::RoutineHandle zero = runner->StartRoutine(Tavik::Util::CustomComponent::WaitForRealTime(0.0f));
    // No frame has run yet: the routine has to finish inside StartRoutine itself, without a single
    // suspension.
    EXPECT_FALSE(zero.IsRunning());
    Platform::RoutineHandle some = runner->StartRoutine(Tavik::Util::CustomComponent::WaitForRealTime(0.25f));
    engine.RunFrames(2, 0.1f);
    EXPECT_TRUE(some.IsRunning());
    engine.RunFrame(0.1f);
    EXPECT_FALSE(some.IsRunning());
}

// Counts once, then suspends until the next frame, total times over. It writes through the pointer
// whenever it resumes, so the counter must outlive the routine.
Platform::Routine CountFrames(int* frames, int total)
{
    for (int i = 0; i < total; ++i) {
        ++*frames;
        co_await Platform::Wait::NextFrame();
    }
}

TEST(RoutineManager, OneSharedRunnerForPlainObjects)
{
    Engine engine;
    int frames = 0;
    EXPECT_TRUE(RoutineManager::StartManagedRoutine(CountFrames(&frames, 3)).IsRunning());
    RoutineManager* runner = RoutineManager::Current();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->Object().Name(), "Routine Manager");
    RoutineManager::StartManagedRoutine(CountFrames(&frames, 1));
    EXPECT_EQ(RoutineManager::Current(), runner);
    // The second start must reuse the first runner; a runner for each call would show up as a
    // second component here.
    EXPECT_EQ(SceneObject::FindObjectsOfType<RoutineManager>(true).size(), 1u);
    engine.RunFrames(5, 0.1f);
    // Three counts from the first routine and one from the second; five frames are enough for both
    // to end.
    EXPECT_EQ(frames, 4);
}

TEST(WaitForSecondsRealtime, KeepsWaitingUpToAndIncludingTheFinish)
{
    Engine engine;
    engine.RunFrame(0.25f);
    WaitForSecondsRealtime wait(0.5f);
    // The finish is fixed at construction: 0.25 elapsed + 0.5 = 0.75. Multiples of 0.25 are exact
    // in binary, so the later check can land precisely on the boundary.
    EXPECT_DOUBLE_EQ(wait._finishTime, 0.75);
    engine.RunFrame(0.25f);
    EXPECT_TRUE(wait.keepWaiting());
    engine.RunFrame(0.25f); // real time 0.75: still waiting
    EXPECT_TRUE(wait.keepWaiting());
    engine.RunFrame(0.25f);
    EXPECT_FALSE(wait.keepWaiting());
}

// A step that reports done after `frames` frames, or at once with frames 0.
class Step : public Platform::Component, public IQueueable {
public:
    Step(std::vector<std::string>* journal, int frames) : m_journal(journal), m_frames(frames) {}
    void StartQueueMember(std::function<void()> onMemberFinish) override
    {
        m_journal->push_back("start " + Object().Name());
        // Reporting from inside the start call covers the case where the queue is re-entered
        // before StartQueueMember has returned.
        if (m_frames == 0) {
            onMemberFinish();
            return;
        }
        m_finish = std::move(onMemberFinish);
        m_left = m_frames;
    }
    // The delay is only written down, as a whole number; it does not postpone this step.
    void SetDelay(float delay) override { m_journal->push_back("delay " + Object().Name() + " " + std::to_string(static_cast<int>(delay))); }
    void Reset() override { m_journal->push_back("reset " + Object().Name()); }
    void OnUpdate() override
    {
        // The countdown runs only while a callback is held, so an idle or finished step is left
        // alone.
        if (m_finish && --m_left == 0) {
            // The callback is taken out of the member before it is called, so it runs once and may
            // start this step again without its new callback being wiped. A moved-from
            // std::function has an unspecified value, hence the explicit nullptr.
            auto finish = std::move(m_finish);
            m_finish = nullptr;
            finish();
        }
    }

private:
    std::vector<std::string>* m_journal;
    int m_frames;
    int m_left = 0;
    std::function<void()> m_finish;
};

// Members are destroyed in reverse order: the queue first, then the journal, and the engine last.
// Each Step keeps a plain pointer to the journal, so no frame may run once the journal is gone.
class QueueTest : public ::testing::Test {
protected:
    IQueueableMemberInfo Member(const std::string& name, int frames, float delay)
    {
        auto object = SceneObject::Create(name);
        object->AddComponent<Step>(&journal, frames);
        IQueueableMemberInfo info;
        info.MemberObject = Platform::Ref<SceneObject>(object);
        info.Delay = delay;
        return info;
    }
    Engine engine;
    std::vector<std::string> journal;
    QueueHandler queue;
};

TEST_F(QueueTest, MembersRunOneAfterAnother)
{
    queue.MemberInfo() = {Member("A", 1, 2), Member("B", 2, 3)};
    LogCapture log;
    queue.ProcessQueue();
    EXPECT_EQ(journal, (std::vector<std::string>{"delay A 2", "start A"}));
    engine.RunFrame(0.1f);
    // A finishes during this frame's update and its callback starts B within the same frame. B
    // needs two updates, so the queue cannot be finished yet.
    EXPECT_EQ(journal.back(), "start B");
    EXPECT_FALSE(log.Contains("QueueHandler finished processing queue."));
    engine.RunFrames(2, 0.1f);
    EXPECT_TRUE(log.Contains("QueueHandler finished processing queue."));
    EXPECT_EQ(log.Count(Platform::LogLevel::Info), 3); // two starts, one finish
    EXPECT_TRUE(log.Contains("Starting next IQueueable member."));

    // Again after the end: only the finished line.
    log.Clear();
    journal.clear();
    queue.ProcessQueue();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Contains("QueueHandler finished processing queue."));

    // Reset runs it again from the first member; delays were set only on the first lookup.
    queue.Reset();
    // Reset only rewinds and resets the members; nothing starts until ProcessQueue is called.
    EXPECT_EQ(queue.Index(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"reset A", "reset B"}));
    queue.ProcessQueue();
    EXPECT_EQ(journal.back(), "start A");
    for (const auto& line : journal)
        EXPECT_EQ(line.rfind("delay", 0), std::string::npos) << line;
}

TEST_F(QueueTest, MemberThatFinishesAtOnceStartsTheNext)
{
    queue.MemberInfo() = {Member("A", 0, 0), Member("B", 0, 0), Member("C", 0, 0)};
    queue.ProcessQueue();
    // Each delay is set just before its own member starts, not for all members up front. The three
    // starts are nested, each one made from the callback of the member before.
    EXPECT_EQ(journal, (std::vector<std::string>{"delay A 0", "start A", "delay B 0", "start B", "delay C 0", "start C"}));
    // After the last member the index is one past the end, here 3.
    EXPECT_EQ(queue.Index(), 3);
}

TEST_F(QueueTest, StopsAtAMemberWithoutAStep)
{
    auto bare = SceneObject::Create("Bare");
    IQueueableMemberInfo missing;
    missing.MemberObject = Platform::Ref<SceneObject>(bare);
    queue.MemberInfo() = {Member("A", 1, 0), missing, Member("C", 1, 0)};
    LogCapture log;
    queue.ProcessQueue();
    engine.RunFrames(5, 0.1f);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "Bare"));
    for (const auto& line : journal)
        EXPECT_NE(line, "start C");
    // The index stays on the member that could not be started: A at 0 has finished, and C at 2 is
    // not reached.
    EXPECT_EQ(queue.Index(), 1);
}

TEST_F(QueueTest, CompletionAfterTheHandlerIsGoneDoesNothing)
{
    // The handler is held separately from the fixture's queue so that it can be destroyed in the
    // middle of the test.
    auto handler = std::make_unique<QueueHandler>();
    handler->MemberInfo() = {Member("A", 1, 0), Member("B", 1, 0)};
    handler->ProcessQueue();
    // A still holds its completion callback and calls it on the next frame. That callback has to
    // notice that the handler is gone instead of starting B.
    handler.reset();
    engine.RunFrames(3, 0.1f);
    EXPECT_EQ(journal.back(), "start A");
}

} // namespace CoreTests
