/*
 * Runs callbacks later as coroutines on the shared runner, timed by the engine's scaled wait or by
 * polling the real-time clock. When there is no runner, the action is dropped and an empty handle
 * comes back.
 */
#include "core/CustomComponent.h"

#include "platform/engine/Time.h"

namespace Tavik::Util {
namespace {

// Taking the action by value keeps it in the coroutine frame, alive after the caller has returned.
Platform::Routine AfterScaledDelay(std::function<void()> action, float delay)
{
    co_await Platform::Wait::Seconds(delay);
    if (action)
        action();
}

Platform::Routine AfterRealDelay(CustomComponent* runner, std::function<void()> action, float delay)
{
    // The wait is a routine of its own; awaiting its handle holds the action back until it ends.
    Platform::RoutineHandle wait = runner->StartRoutine(CustomComponent::WaitForRealTime(delay));
    co_await wait;
    if (action)
        action();
}

} // namespace

Platform::RoutineHandle CustomComponent::ExecuteWithDelay(std::function<void()> action, float delay)
{
    CustomComponent* runner = Instance();
    if (runner == nullptr)
        return {};
    return runner->StartRoutine(AfterScaledDelay(std::move(action), delay));
}

Platform::RoutineHandle CustomComponent::ExecuteWithRealTimeDelay(std::function<void()> action, float delay)
{
    CustomComponent* runner = Instance();
    if (runner == nullptr)
        return {};
    return runner->StartRoutine(AfterRealDelay(runner, std::move(action), delay));
}

Platform::Routine CustomComponent::WaitForRealTime(float delay)
{
    const double end = Platform::Time::RealtimeSinceStartup() + delay;
    while (Platform::Time::RealtimeSinceStartup() < end)
        co_await Platform::Wait::NextFrame();
}

} // namespace Tavik::Util
