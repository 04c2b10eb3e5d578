#pragma once

#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/engine/AsyncOperation.h"

namespace Platform {

class RoutineState;
class Routine;
class RoutineScheduler;

namespace detail {
struct WaitAwaiter;
struct NestedRoutineAwaiter;
struct HandleAwaiter;
struct AsyncAwaiter;
} // namespace detail

// Handle to a started routine. Empty when the start was refused.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Stop() const;
    bool operator==(const RoutineHandle& other) const { return m_state == other.m_state; }

private:
    friend class Component;
    friend class RoutineScheduler;
    friend struct detail::NestedRoutineAwaiter;
    friend struct detail::HandleAwaiter;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : m_state(std::move(state)) {}
    std::shared_ptr<RoutineState> m_state;
};

// A routine: a coroutine returning Routine, started with Component::StartRoutine. Its first
// step runs inside StartRoutine, up to the first wait; later steps run in the routine pass.
// A lambda coroutine must not capture by reference what dies before the routine ends.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Suspended until StartRoutine runs the first step, so an inactive owner runs nothing.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        template <class W>
            requires std::same_as<std::remove_cvref_t<W>, detail::WaitAwaiter>
        std::remove_cvref_t<W> await_transform(W&& wait)
        {
            return std::forward<W>(wait);
        }
        detail::NestedRoutineAwaiter await_transform(Routine&& inner);
        detail::HandleAwaiter await_transform(const RoutineHandle& handle);
        detail::AsyncAwaiter await_transform(const AsyncOperation& operation);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Gives up the coroutine frame to the scheduler.
    Handle Release()
    {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }

private:
    explicit Routine(Handle handle) : m_handle(handle) {}
    Handle m_handle;
};

enum class WaitKind { NextFrame, Seconds, RealSeconds, EndOfFrame, PhysicsStep, Until, While };

namespace detail {

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> predicate;

    bool await_ready();
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct NestedRoutineAwaiter {
    Routine inner;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct HandleAwaiter {
    RoutineHandle target;
    bool await_ready() const { return !target.IsRunning(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct AsyncAwaiter {
    AsyncOperation operation;
    bool await_ready() const { return operation.IsDone(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

} // namespace detail

inline detail::NestedRoutineAwaiter Routine::promise_type::await_transform(Routine&& inner)
{
    return detail::NestedRoutineAwaiter{std::move(inner)};
}
inline detail::HandleAwaiter Routine::promise_type::await_transform(const RoutineHandle& handle)
{
    return detail::HandleAwaiter{handle};
}
inline detail::AsyncAwaiter Routine::promise_type::await_transform(const AsyncOperation& operation)
{
    return detail::AsyncAwaiter{operation};
}

namespace detail {
// g++ 12 destroys a lambda (or other aggregate) made inside a co_await expression twice, so
// whatever it captures by value with a destructor (a handle, a shared pointer, a string) is
// released twice. Predicates like that are refused; name the lambda before the co_await.
template <class F>
concept CapturingTemporary = !std::is_lvalue_reference_v<F> && std::is_class_v<std::remove_cvref_t<F>> &&
                             !std::is_trivially_destructible_v<std::remove_cvref_t<F>> &&
                             !std::is_same_v<std::remove_cvref_t<F>, std::function<bool()>>;
template <class>
inline constexpr bool kRefused = false;
} // namespace detail

// What a routine can co_await besides another routine, a handle or an AsyncOperation.
// A wait begun in frame F is first tested in the routine pass of frame F + 1.
namespace Wait {
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0, {}}; }
// Scaled seconds: resumes in the first pass at which the scaled time since the wait is >= s;
// never while the time scale stays 0. s <= 0 waits one frame.
inline detail::WaitAwaiter Seconds(double s) { return {WaitKind::Seconds, s, {}}; }
inline detail::WaitAwaiter RealSeconds(double s) { return {WaitKind::RealSeconds, s, {}}; }
// After the late hooks and the render pass of the same frame.
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0.0, {}}; }
// After the next fixed physics step (its integration and contact callbacks).
inline detail::WaitAwaiter PhysicsStep() { return {WaitKind::PhysicsStep, 0.0, {}}; }
// Goes on at once when the predicate already holds, else in the first pass where it does.
inline detail::WaitAwaiter Until(std::function<bool()> predicate) { return {WaitKind::Until, 0.0, std::move(predicate)}; }
inline detail::WaitAwaiter While(std::function<bool()> predicate) { return {WaitKind::While, 0.0, std::move(predicate)}; }
template <class F>
    requires detail::CapturingTemporary<F>
detail::WaitAwaiter Until(F&&)
{
    static_assert(detail::kRefused<F>, "name a predicate that captures by value before the co_await (see above)");
    return {};
}
template <class F>
    requires detail::CapturingTemporary<F>
detail::WaitAwaiter While(F&&)
{
    static_assert(detail::kRefused<F>, "name a predicate that captures by value before the co_await (see above)");
    return {};
}
} // namespace Wait

} // namespace Platform
