#pragma once

#include "platform/animation/AnimationClip.h"

#include <type_traits>

namespace Platform {

// A borrowed callable taking each event passed; returning false aborts the step. Made from a
// callable that outlives the call, so a step allocates nothing.
class EventSink {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, EventSink>)
    EventSink(F&& f) // implicit, like a reference
        : m_target(const_cast<void*>(static_cast<const void*>(&f))),
          m_call([](void* target, const AnimationEvent& e) {
              return static_cast<bool>((*static_cast<std::remove_reference_t<F>*>(target))(e));
          })
    {
    }
    bool operator()(const AnimationEvent& e) const { return m_call(m_target, e); }

private:
    void* m_target;
    bool (*m_call)(void*, const AnimationEvent&);
};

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
    bool Advance(const AnimationClip& clip, WrapMode wrap, float delta, EventSink fire, bool* aborted = nullptr);

    static WrapMode Resolve(WrapMode stateWrap, const AnimationClip& clip);
};

} // namespace Platform
