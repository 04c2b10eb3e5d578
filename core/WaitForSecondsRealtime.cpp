/*
 * Waits on the real-time clock by comparing it with a finish time fixed at construction.
 */
#include "core/WaitForSecondsRealtime.h"

#include "platform/engine/Time.h"

WaitForSecondsRealtime::WaitForSecondsRealtime(float seconds)
    : _finishTime(Platform::Time::RealtimeSinceStartup() + seconds)
{
}

bool WaitForSecondsRealtime::keepWaiting() const { return Platform::Time::RealtimeSinceStartup() <= _finishTime; }

Platform::detail::WaitAwaiter WaitForSecondsRealtime::Wait() const
{
    // Copied so the predicate does not refer to this object, which may be a temporary.
    const double finish = _finishTime;
    return Platform::Wait::While([finish] { return Platform::Time::RealtimeSinceStartup() <= finish; });
}
