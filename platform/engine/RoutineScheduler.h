#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Routine.h"

namespace Platform {

class Component;
class RoutineScheduler;
struct TimeState;

// One started routine: its coroutine frame and what it waits for.
class RoutineState : public std::enable_shared_from_this<RoutineState> {
public:
    enum class Await { None, Wait, Routine, Async };

    bool Alive() const { return !finished && !stopped; }

    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    Routine::Handle handle;
    Await await = Await::None;
    WaitKind kind = WaitKind::NextFrame;
    std::int64_t stamp = 0; // frame, end-of-frame pass or physics step when the wait began
    double start = 0.0;
    double seconds = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> awaited;
    AsyncOperation operation;
    std::vector<std::weak_ptr<RoutineState>> waiters;
    bool running = false;
    bool finished = false;
    bool stopped = false;
};

// Runs routines in start order: the routine pass of each frame, the end-of-frame pass and
// after each physics step.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : m_time(time) {}
    ~RoutineScheduler();

    // Runs the first step now.
    std::shared_ptr<RoutineState> Start(Component& owner, Routine::Handle handle);
    void Stop(RoutineState& routine);
    void BeginWait(RoutineState& routine, const detail::WaitAwaiter& wait);
    void BeginAwaitRoutine(RoutineState& routine, const std::shared_ptr<RoutineState>& inner);
    void BeginAwaitOperation(RoutineState& routine, const AsyncOperation& operation);

    void RunFramePass();
    void RunEndOfFramePass();
    void RunPhysicsStepPass();
    // Stops everything (teardown).
    void Clear();
    std::size_t Count() const { return m_routines.size(); }

private:
    void Resume(RoutineState& routine);
    void Finish(RoutineState& routine);
    bool ReadyInFramePass(RoutineState& routine) const;
    void Compact();

    const TimeState& m_time;
    std::vector<std::shared_ptr<RoutineState>> m_routines;
    std::int64_t m_endOfFramePasses = 0;
    bool m_compact = false;
};

} // namespace Platform
