#pragma once

#include "platform/animation/CurveTarget.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

namespace Platform {

class AnimationClip;
class Component;
struct CurveBinding;

// A clip's curves tied to the object that plays it: what each curve drives is read from its
// name once, and the component that took a value is offered the next one directly for as long
// as the object has the same components (a component that knows a property keeps knowing it).
// Writes what AnimationClip::SampleAnimation writes. The clip must outlive the binding and keep
// its curves.
class BoundClip {
public:
    void Bind(const AnimationClip* clip);
    void Sample(SceneObject& root, float time);

private:
    struct Entry {
        const CurveBinding* binding = nullptr;
        CurveTarget target;
        AnimatedProperty* taker = nullptr; // on the root, found in round `round`
        unsigned round = 0;
        // The last value read, written again while the time stands still (time scale 0, a held end).
        float time = std::numeric_limits<float>::quiet_NaN();
        float value = 0.0f;
    };
    bool SameComponents(const SceneObject& root) const;
    void NoteComponents(const SceneObject& root);

    std::vector<Entry> m_entries;
    // The root's components when the takers were found: count and last, which together change
    // whenever one is added or removed.
    const SceneObject* m_root = nullptr;
    std::size_t m_count = 0;
    const Component* m_last = nullptr;
    std::weak_ptr<const Component> m_lastAlive;
    unsigned m_round = 0; // 0: none found yet
};

} // namespace Platform
