#include "platform/engine/RoutineScheduler.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/EngineState.h"

namespace Platform {

namespace {
// Absorbs the rounding of summed float frame times, so a 1 s wait over 50 frames of 0.02 s
// ends on the 50th frame.
constexpr double kTimeTolerance = 1e-6;
} // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

std::shared_ptr<RoutineState> RoutineScheduler::Start(Component& owner, Routine::Handle handle)
{
    auto r = std::make_shared<RoutineState>();
    r->scheduler = this;
    r->owner = &owner;
    r->handle = handle;
    handle.promise().state = r.get();
    owner.m_routines.push_back(r);
    m_routines.push_back(r);
    Resume(*r);
    return r;
}

void RoutineScheduler::Stop(RoutineState& r)
{
    if (!r.Alive())
        return;
    r.stopped = true;
    m_compact = true;
    // A routine stopped from inside its own step is torn down once it suspends.
    if (!r.running)
        Finish(r);
}

void RoutineScheduler::BeginWait(RoutineState& r, const detail::WaitAwaiter& wait)
{
    r.await = RoutineState::Await::Wait;
    r.kind = wait.kind;
    r.seconds = wait.seconds;
    r.predicate = wait.predicate;
    switch (wait.kind) {
    case WaitKind::EndOfFrame: r.stamp = m_endOfFramePasses; break;
    case WaitKind::PhysicsStep: r.stamp = m_time.physicsSteps; break;
    case WaitKind::Seconds: r.start = m_time.time; r.stamp = m_time.frameCount; break;
    case WaitKind::RealSeconds: r.start = m_time.realtime; r.stamp = m_time.frameCount; break;
    default: r.stamp = m_time.frameCount; break;
    }
}

void RoutineScheduler::BeginAwaitRoutine(RoutineState& r, const std::shared_ptr<RoutineState>& inner)
{
    r.await = RoutineState::Await::Routine;
    r.awaited = inner;
    r.stamp = m_time.frameCount;
    if (inner)
        inner->waiters.push_back(r.weak_from_this());
}

void RoutineScheduler::BeginAwaitOperation(RoutineState& r, const AsyncOperation& operation)
{
    r.await = RoutineState::Await::Async;
    r.operation = operation;
    r.stamp = m_time.frameCount;
}

void RoutineScheduler::Resume(RoutineState& r)
{
    // A step may destroy its own component at once and then go on using it: the component
    // (and through it its object) stays alive until the step suspends.
    std::shared_ptr<Component> owner = r.owner ? r.owner->weak_from_this().lock() : nullptr;
    r.await = RoutineState::Await::None;
    r.predicate = nullptr;
    r.awaited.reset();
    r.operation = {};
    r.running = true;
    r.handle.resume();
    r.running = false;
    if (r.handle.done())
        r.finished = true;
    if (!r.Alive() || r.finished)
        Finish(r);
}

void RoutineScheduler::Finish(RoutineState& r)
{
    if (r.handle) {
        Routine::Handle h = r.handle;
        r.handle = {};
        h.destroy(); // runs the destructors of the routine's locals
    }
    r.owner = nullptr;
    r.predicate = nullptr;
    r.awaited.reset();
    m_compact = true;
    // Routines waiting on this one go on at once, in the order they began to wait. After a
    // stop they go on in the next routine pass instead.
    if (!r.finished)
        return;
    auto waiters = std::move(r.waiters);
    r.waiters.clear();
    for (const auto& w : waiters) {
        auto outer = w.lock();
        if (outer && outer->Alive() && !outer->running && outer->await == RoutineState::Await::Routine &&
            outer->awaited.get() == &r)
            Resume(*outer);
    }
}

bool RoutineScheduler::ReadyInFramePass(RoutineState& r) const
{
    const std::int64_t frame = m_time.frameCount;
    switch (r.await) {
    case RoutineState::Await::None: return false;
    case RoutineState::Await::Routine: return !r.awaited || !r.awaited->Alive();
    case RoutineState::Await::Async: return r.stamp < frame && r.operation.IsDone();
    case RoutineState::Await::Wait: break;
    }
    if (r.stamp >= frame)
        return false;
    switch (r.kind) {
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return m_time.time - r.start + kTimeTolerance >= r.seconds;
    case WaitKind::RealSeconds: return m_time.realtime - r.start + kTimeTolerance >= r.seconds;
    case WaitKind::Until: return !r.predicate || r.predicate();
    case WaitKind::While: return !r.predicate || !r.predicate();
    case WaitKind::EndOfFrame:
    case WaitKind::PhysicsStep: return false;
    }
    return false;
}

void RoutineScheduler::Compact()
{
    if (!m_compact)
        return;
    std::erase_if(m_routines, [](const auto& r) { return !r->Alive(); });
    m_compact = false;
}

void RoutineScheduler::RunFramePass()
{
    Compact();
    const std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* r = m_routines[i].get();
        if (r->Alive() && !r->running && ReadyInFramePass(*r))
            Resume(*r);
    }
}

void RoutineScheduler::RunEndOfFramePass()
{
    ++m_endOfFramePasses;
    const std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* r = m_routines[i].get();
        if (r->Alive() && !r->running && r->await == RoutineState::Await::Wait && r->kind == WaitKind::EndOfFrame &&
            r->stamp < m_endOfFramePasses)
            Resume(*r);
    }
}

void RoutineScheduler::RunPhysicsStepPass()
{
    const std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* r = m_routines[i].get();
        if (r->Alive() && !r->running && r->await == RoutineState::Await::Wait && r->kind == WaitKind::PhysicsStep &&
            r->stamp < m_time.physicsSteps)
            Resume(*r);
    }
}

void RoutineScheduler::Clear()
{
    // Frames may start or stop routines from their locals' destructors; go until none is left.
    while (!m_routines.empty()) {
        auto routines = std::move(m_routines);
        m_routines.clear();
        for (const auto& r : routines)
            if (r->Alive() && !r->running)
                Stop(*r);
        for (const auto& r : routines)
            r->scheduler = nullptr;
    }
}

} // namespace Platform
