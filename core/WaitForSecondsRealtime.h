#pragma once

#include "platform/engine/Routine.h"

// A wait of real (unscaled) seconds from its construction: keeps waiting while the real time
// since start-up is at most the finish time. In a routine: co_await WaitForSecondsRealtime(s).Wait();
class WaitForSecondsRealtime {
public:
    explicit WaitForSecondsRealtime(float seconds);

    bool keepWaiting() const;
    Platform::detail::WaitAwaiter Wait() const;

    double _finishTime;
};
