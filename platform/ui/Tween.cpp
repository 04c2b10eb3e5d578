/*
 * Advances a factor between 0 and 1 over time and passes its eased value to OnTweenUpdate.
 * OnUpdate works out the time elapsed since the start, moves the factor, applies the style and
 * samples; a finished one-shot tween then goes through Finish. The sign of m_amountPerDelta holds
 * the direction, which PingPong flips at the ends.
 */
#include "platform/ui/Tween.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Time.h"
#include "platform/math/Scalar.h"

#include <cmath>

namespace Platform::UI {
namespace {
Tween* g_current = nullptr;
} // namespace

Tween* Tween::Current() { return g_current; }

float Tween::AmountPerDelta() const
{
    // Change per second, from the current duration: 2 s gives 0.5. Without a duration, a large
    // rate avoids dividing by zero.
    float size = duration > 0.0f ? 1.0f / duration : 1000.0f;
    return m_amountPerDelta < 0.0f ? -size : size;
}

void Tween::SetTweenFactor(float factor)
{
    m_factor = Clamp01(factor);
}

void Tween::Play(bool forward)
{
    m_amountPerDelta = forward ? 1.0f : -1.0f;
    SetEnabled(true);
}

void Tween::Toggle()
{
    m_amountPerDelta = -m_amountPerDelta;
    SetEnabled(true);
}

void Tween::ResetToBeginning()
{
    // Makes the next update set a new start time, with the delay applied again.
    m_started = false;
    m_factor = m_amountPerDelta < 0.0f ? 1.0f : 0.0f;
    Sample(m_factor, false);
}

void Tween::Sample(float factor, bool isFinished)
{
    float v = Ease(method, Clamp01(factor), steeperCurves);
    // The curve takes the eased value, not the raw factor.
    if (animationCurve) v = animationCurve->Evaluate(v);
    OnTweenUpdate(v, isFinished);
}

void Tween::Restart(float newDuration)
{
    duration = newDuration;
    m_started = false;
    m_factor = 0.0f;
    m_amountPerDelta = 1.0f;
    style = TweenStyle::Once;
    method = TweenMethod::Linear;
    steeperCurves = false;
    animationCurve.reset();
    ignoreTimeScale = true;
    delay = 0.0f;
    SetEnabled(true);
}

void Tween::FinishBegin()
{
    // With no duration the end is applied now instead of at the next update.
    if (duration <= 0.0f) {
        m_factor = 1.0f;
        Sample(1.0f, true);
        SetEnabled(false);
    }
}

void Tween::OnUpdate()
{
    float dt = ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    double now = ignoreTimeScale ? Time::UnscaledTime() : Time::Time();
    if (!m_started) {
        // The tween began during the last frame (or between frames): its clock starts there.
        m_started = true;
        // At time 5.0 with a 0.1 frame and delay 0.25 the start is 5.15; an update at 5.2 then
        // counts only 0.05.
        m_startTime = now - dt + delay;
    }
    if (now < m_startTime) return;
    // Only the part of this frame after the start counts.
    double frameStart = now - dt;
    float elapsed = static_cast<float>(now - std::max(frameStart, m_startTime));
    m_factor += AmountPerDelta() * elapsed;

    if (style == TweenStyle::Loop) {
        // 2.3 wraps to 0.3 here, and -0.2 to 0.8 below.
        if (m_factor > 1.0f) m_factor -= std::floor(m_factor);
        else if (m_factor < 0.0f) m_factor -= std::floor(m_factor);
    } else if (style == TweenStyle::PingPong) {
        // Reflect off the ends as often as the step needs.
        while (m_factor > 1.0f || m_factor < 0.0f) {
            // 1.2 reflects to 0.8 and the direction turns; 2.5 reflects to -0.5, then to 0.5, and
            // turns twice.
            if (m_factor > 1.0f) m_factor = 2.0f - m_factor;
            else m_factor = -m_factor;
            m_amountPerDelta = -m_amountPerDelta;
        }
    }

    // Only the Once style ends: at 1 going forward, at 0 going backward.
    bool finished = style == TweenStyle::Once &&
                    (duration <= 0.0f || (m_amountPerDelta > 0.0f ? m_factor >= 1.0f : m_factor <= 0.0f));
    if (finished) {
        m_factor = Clamp01(m_factor);
        Sample(m_factor, true);
        Finish();
    } else {
        m_factor = Clamp01(m_factor);
        Sample(m_factor, false);
    }
}

void Tween::Finish()
{
    // Disabled first, so a listener may play the tween again.
    SetEnabled(false);
    // Saved so that a nested Finish hands back the outer tween as current.
    Tween* previous = g_current;
    g_current = this;
    onFinished.Raise();
    ObjectMessage::SendAll(finishedMessages);
    g_current = previous;
}

void Tween::RemapReferences(const CloneMap& map)
{
    ObjectMessage::Remap(finishedMessages, map);
}

} // namespace Platform::UI
