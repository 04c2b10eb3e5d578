#pragma once

#include "platform/animation/AnimationClip.h"

#include <functional>

namespace Platform {

// Moves a play position through a clip and reports every event passed, in the order of
// playback. Rules: an event fires each time playback passes its time, at any speed and on every
// loop; the first step after a (re)start includes the start time, so events at 0 fire when the
// clip plays; events at the end fire before a Once clip stops; a Loop wraps to 0 and events at
// 0 fire again there; PingPong turns at both ends.
struct ClipTimeline {
    float time = 0.0f;     // position in the clip, 0..length
    bool backwards = false; // ping-pong leg
    bool fresh = true;     // the next step includes the start time

    // Starts at the beginning for the given play direction.
    void Restart(const AnimationClip& clip, float speed);

    // The fire callback gets each event; returning false aborts the step (the clip was stopped
    // or replaced by a handler). Returns true when a Once clip reached its end (the caller stops
    // it); ClampForever holds at the end and keeps playing.
    bool Advance(const AnimationClip& clip, WrapMode wrap, float delta,
                 const std::function<bool(const AnimationEvent&)>& fire, bool* aborted = nullptr);

    static WrapMode Resolve(WrapMode stateWrap, const AnimationClip& clip);
};

} // namespace Platform
