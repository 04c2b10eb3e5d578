/*
 * Connects coroutine frames to the scheduler: awaiters turn a co_await into a wait recorded on the
 * routine's state, and handles query or stop that same state. Awaiters reach it through the
 * promise, so the scheduler must set the promise's state before the first resume. A Routine
 * destroys its frame unless Release has given it up.
 */
#include "platform/engine/Routine.h"

#include <exception>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/RoutineScheduler.h"

namespace Platform {

bool RoutineHandle::IsRunning() const { return m_state && m_state->Alive(); }

void RoutineHandle::Stop() const
{
    // RoutineScheduler::Clear nulls this pointer, so a handle that outlives the scheduler does
    // nothing here.
    if (m_state && m_state->scheduler)
        m_state->scheduler->Stop(*m_state);
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (m_handle)
            m_handle.destroy();
        // Both sides would destroy the same frame if other kept its handle.
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

Routine::~Routine()
{
    if (m_handle)
        m_handle.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept
{
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("[Routine] a routine ended with an exception: " + what);
}

namespace detail {

bool WaitAwaiter::await_ready()
{
    // A predicate that already holds lets the routine go on in the same step.
    if (kind == WaitKind::Until)
        return predicate && predicate();
    if (kind == WaitKind::While)
        return !predicate || !predicate();
    return false;
}

void WaitAwaiter::await_suspend(Routine::Handle h)
{
    RoutineState& r = *h.promise().state;
    r.scheduler->BeginWait(r, *this);
}

bool NestedRoutineAwaiter::await_suspend(Routine::Handle h)
{
    RoutineState& outer = *h.promise().state;
    if (outer.owner == nullptr)
        return false;
    RoutineHandle started = outer.owner->StartRoutine(std::move(inner));
    // An inner routine that was refused or ended in its first step costs no frame: returning false
    // resumes the outer one at once.
    if (!started.IsRunning())
        return false;
    outer.scheduler->BeginAwaitRoutine(outer, started.m_state);
    return true;
}

void HandleAwaiter::await_suspend(Routine::Handle h)
{
    RoutineState& r = *h.promise().state;
    r.scheduler->BeginAwaitRoutine(r, target.m_state);
}

void AsyncAwaiter::await_suspend(Routine::Handle h)
{
    RoutineState& r = *h.promise().state;
    r.scheduler->BeginAwaitOperation(r, operation);
}

} // namespace detail

} // namespace Platform
