#pragma once

#include <cstdint>

// Clocks of the current engine (zero when none runs). Inside physics-step hooks DeltaTime()
// is the fixed step and Time() the physics time.
namespace Platform::Time {

float DeltaTime();
float UnscaledDeltaTime();
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float MaximumDeltaTime();
void SetMaximumDeltaTime(float seconds);
// The value last written; the loop samples it once at the start of each frame.
float TimeScale();
void SetTimeScale(float scale);
// Scaled seconds since the engine started.
double Time();
double UnscaledTime();
// Steps × fixed step.
double FixedTime();
// Headless: the sum of the frame times given to the driver; wall-clock mode: elapsed time.
double RealtimeSinceStartup();
std::int64_t FrameCount();
// Scaled seconds since the last single scene load.
double TimeSinceLevelLoad();

} // namespace Platform::Time
