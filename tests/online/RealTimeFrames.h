#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/engine/Engine.h"

namespace OnlineTest {

// Frames until the condition holds, with the network's replies coming in real time; false
// when the time runs out first.
inline bool RunFramesUntil(Platform::Engine& engine, const std::function<bool()>& condition, double seconds, float dt = 0.02f)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        engine.RunFrame(dt);
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

} // namespace OnlineTest
