#pragma once

#include "core/TavikSingleton.h"
#include "platform/engine/Routine.h"

#include <functional>

namespace Tavik::Util {

// Shared runner of delayed actions, created on first use.
class CustomComponent : public Tavik::Patterns::Singleton<CustomComponent> {
public:
    // Calls action once after delay seconds of scaled game time (one frame for 0 or less).
    static Platform::RoutineHandle ExecuteWithDelay(std::function<void()> action, float delay);
    // Calls action once after delay seconds of real time, waiting on WaitForRealTime started
    // on the same runner.
    static Platform::RoutineHandle ExecuteWithRealTimeDelay(std::function<void()> action, float delay);
    // Ends once delay seconds of real time have passed since its first step, checking once a
    // frame; 0 or less ends in the first step.
    static Platform::Routine WaitForRealTime(float delay);

protected:
    void Init() override {}
};

} // namespace Tavik::Util
