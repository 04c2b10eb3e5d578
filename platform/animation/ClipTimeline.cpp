/*
 * Advances a play position and reports the events it passes. Advance handles each wrap mode in its
 * own branch: Once and ClampForever clamp the step, Loop cuts it at each wrap, and PingPong cuts
 * it at each turn. Every piece goes through FireRange before `time` is updated, so an abort leaves
 * the position at the start of the piece being fired. `fresh` carries over between calls whether
 * the events at the current position are still due.
 */
#include "platform/animation/ClipTimeline.h"

#include <algorithm>

namespace Platform {
namespace {

// Bounds the work of a huge step over a very short clip. With a length of 0.001 and a step of 5, a
// loop stops after covering about 1 second and drops the rest.
constexpr int kMaxCyclesPerStep = 1000;

// Events passed moving from `from` to `to`: (from, to] forwards, [to, from) backwards; the start
// itself counts when includeFrom. Returns false when the callback aborted.
bool FireRange(const AnimationClip& clip, float from, float to, bool includeFrom, EventSink fire)
{
    const auto& events = clip.Events();
    // Events fire in the order of clip.Events(), or its reverse when moving back. Equal ends take
    // the first branch, where only events exactly at that time can fire, and only with
    // includeFrom.
    if (from <= to) {
        for (const AnimationEvent& e : events) {
            // Leaving out the start keeps adjoining steps from firing twice: an event at 0.5 fires
            // in 0.2 to 0.5 but not in 0.5 to 0.8.
            bool after = includeFrom ? e.time >= from : e.time > from;
            if (after && e.time <= to && !fire(e)) return false;
        }
    } else {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            const AnimationEvent& e = *it;
            bool before = includeFrom ? e.time <= from : e.time < from;
            if (before && e.time >= to && !fire(e)) return false;
        }
    }
    return true;
}

} // namespace

WrapMode ClipTimeline::Resolve(WrapMode stateWrap, const AnimationClip& clip)
{
    WrapMode w = stateWrap != WrapMode::Default ? stateWrap : clip.wrapMode;
    return w == WrapMode::Default ? WrapMode::Once : w;
}

void ClipTimeline::Restart(const AnimationClip& clip, float speed)
{
    // Reverse playback begins at the end of the clip.
    time = speed < 0.0f ? clip.length : 0.0f;
    backwards = false;
    fresh = true;
}

bool ClipTimeline::Advance(const AnimationClip& clip, WrapMode wrap, float delta, EventSink fire, bool* aborted)
{
    if (aborted) *aborted = false;
    const float length = std::max(clip.length, 0.0f);
    bool include = fresh;
    // Cleared before any handler runs, so a Restart made by a handler can set it again and keep it
    // when the step aborts.
    fresh = false;
    // Most steps of a looping clip without events stay inside the loop.
    if (wrap == WrapMode::Loop && length > 0.0f && clip.Events().empty() && delta >= 0.0f && time + delta < length) {
        // Skipping FireRange loses nothing here, since the clip has no events.
        time += delta;
        return false;
    }
    auto fail = [&] {
        if (aborted) *aborted = true;
        return false;
    };

    if (wrap == WrapMode::Once || wrap == WrapMode::ClampForever) {
        // At 0.9 of a clip of length 1, a step of 0.3 gives target 1: events up to and including 1
        // fire, and atEnd is true.
        float target = std::clamp(time + delta, 0.0f, length);
        bool atEnd = delta >= 0.0f ? time + delta >= length : time + delta <= 0.0f;
        if (wrap == WrapMode::ClampForever && !include && (delta >= 0.0f ? time >= length : time <= 0.0f)) return false;
        if (!FireRange(clip, time, target, include, fire)) return fail();
        time = target;
        return atEnd && wrap == WrapMode::Once;
    }

    if (length <= 0.0f) { // a looping clip of no length: its events fire once per step
        if (!FireRange(clip, 0.0f, 0.0f, true, fire)) return fail();
        return false;
    }

    if (wrap == WrapMode::Loop) {
        float remaining = delta;
        for (int cycle = 0; cycle < kMaxCyclesPerStep; ++cycle) {
            if (remaining >= 0.0f) {
                float end = time + remaining;
                if (end < length) {
                    if (!FireRange(clip, time, end, include, fire)) return fail();
                    time = end;
                    return false;
                }
                // For length 1, time 0.8 and step 0.5, this fires up to 1 and leaves about 0.3;
                // the next cycle fires from 0, included, to 0.3.
                if (!FireRange(clip, time, length, include, fire)) return fail();
                remaining = end - length;
                time = 0.0f;
            } else {
                float end = time + remaining;
                if (end > 0.0f) {
                    if (!FireRange(clip, time, end, include, fire)) return fail();
                    time = end;
                    return false;
                }
                if (!FireRange(clip, time, 0.0f, include, fire)) return fail();
                // Stays negative for the next cycle: length 1, time 0.2 and step -0.5 reach 0,
                // wrap to 1 with -0.3 left, and end at 0.7.
                remaining = end;
                time = length;
            }
            include = true; // the new cycle starts at its wrap point
            if (remaining == 0.0f) {
                // Without this, a step landing exactly on the wrap would lose those events,
                // because the next range would exclude its start.
                fresh = true; // the wrap point's events fire with the next step
                return false;
            }
        }
        return false;
    }

    // PingPong: forwards to the end, back to 0, and so on.
    float remaining = delta < 0.0f ? -delta : delta;
    bool reversed = delta < 0.0f;
    for (int cycle = 0; cycle < kMaxCyclesPerStep && remaining > 0.0f; ++cycle) {
        // A negative step flips the direction of the current leg, so on the backward leg it moves
        // forwards.
        bool goingBack = backwards != reversed;
        float end = goingBack ? time - remaining : time + remaining;
        if (!goingBack && end >= length) {
            if (!FireRange(clip, time, length, include, fire)) return fail();
            // For length 1, time 0.9 and step 0.3, the position reaches 1 with 0.2 left, turns,
            // and the next cycle ends at 0.8.
            remaining = end - length;
            time = length;
            backwards = !backwards;
        } else if (goingBack && end <= 0.0f) {
            if (!FireRange(clip, time, 0.0f, include, fire)) return fail();
            remaining = -end;
            time = 0.0f;
            backwards = !backwards;
        } else {
            if (!FireRange(clip, time, end, include, fire)) return fail();
            time = end;
            remaining = 0.0f;
        }
        include = false; // the turning point fired on the way in
    }
    // A zero step never enters the loop above, and `fresh` is already cleared, so the events due
    // at the start must fire here.
    if (include && delta == 0.0f && !FireRange(clip, time, time, true, fire)) return fail();
    return false;
}

} // namespace Platform
