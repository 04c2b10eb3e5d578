#pragma once

#include "platform/engine/Routine.h"

// A readout's refresh: update now, then again every *interval seconds (read before each wait,
// so a changed interval applies from the next one). The owner keeps the interval alive; its
// routines stop with it.
template <class Update>
Platform::Routine RefreshEvery(const float* interval, Update update)
{
    for (;;) {
        update();
        co_await Platform::Wait::Seconds(*interval);
    }
}
