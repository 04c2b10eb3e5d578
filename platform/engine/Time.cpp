/*
 * Answers each clock query from the TimeState of the current engine, looked up afresh on each
 * call, so nothing is cached here between engines. With no engine the elapsed times and frame
 * count read 0, while the fixed step, the maximum step and the scale read 0.02, 0.333 and 1.
 * Setters then do nothing.
 */
#include "platform/engine/Time.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineState.h"
#include "platform/engine/Log.h"

namespace Platform::Time {
namespace {

const TimeState* Clocks()
{
    Engine* e = Engine::Current();
    return e ? &e->State().time : nullptr;
}

} // namespace

float DeltaTime()
{
    const TimeState* t = Clocks();
    return !t ? 0.0f : (t->inPhysics ? t->fixedDeltaTime : t->deltaTime);
}

// The fixed step is returned as it is inside a physics step, so there this equals DeltaTime().
float UnscaledDeltaTime()
{
    const TimeState* t = Clocks();
    return !t ? 0.0f : (t->inPhysics ? t->fixedDeltaTime : t->unscaledDeltaTime);
}

float FixedDeltaTime()
{
    const TimeState* t = Clocks();
    return t ? t->fixedDeltaTime : 0.02f;
}

void SetFixedDeltaTime(float seconds)
{
    if (Engine* e = Engine::Current())
        e->SetFixedDeltaTime(seconds);
}

float MaximumDeltaTime()
{
    const TimeState* t = Clocks();
    return t ? t->maximumDeltaTime : 0.333f;
}

void SetMaximumDeltaTime(float seconds)
{
    if (Engine* e = Engine::Current())
        e->SetMaximumDeltaTime(seconds);
}

float TimeScale()
{
    const TimeState* t = Clocks();
    return t ? t->timeScale : 1.0f;
}

void SetTimeScale(float scale)
{
    Engine* e = Engine::Current();
    if (!e)
        return;
    // Written as a negated comparison so that NaN, which fails every comparison, is caught too;
    // isfinite then catches infinity. A scale of -1 is logged and stored as 0.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        Log::Error("[Engine] time scale must be a finite value >= 0; using 0");
        scale = 0.0f;
    }
    e->State().time.timeScale = scale;
}

double Time()
{
    const TimeState* t = Clocks();
    return !t ? 0.0 : (t->inPhysics ? t->fixedTime : t->time);
}

// Unlike Time(), this does not switch to the physics clock inside a physics step.
double UnscaledTime()
{
    const TimeState* t = Clocks();
    return t ? t->unscaledTime : 0.0;
}

double FixedTime()
{
    const TimeState* t = Clocks();
    return t ? t->fixedTime : 0.0;
}

double RealtimeSinceStartup()
{
    const TimeState* t = Clocks();
    return t ? t->realtime : 0.0;
}

std::int64_t FrameCount()
{
    const TimeState* t = Clocks();
    return t ? t->frameCount : 0;
}

double TimeSinceLevelLoad()
{
    const TimeState* t = Clocks();
    return t ? t->timeSinceLevelLoad : 0.0;
}

} // namespace Platform::Time
