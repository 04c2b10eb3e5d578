/*
 * Writes a clip's curves to an object while saving repeated lookups. Bind makes one entry per
 * curve, and Sample evaluates each and sends the value to the transform or to a component. For
 * curves on the root, the component that accepted a value is remembered together with a round
 * number, which holds until the root's components change.
 */
#include "platform/animation/BoundClip.h"

#include "platform/animation/AnimatedProperty.h"
#include "platform/animation/AnimationClip.h"
#include "platform/engine/SceneObject.h"

namespace Platform {

void BoundClip::Bind(const AnimationClip* clip)
{
    m_entries.clear();
    m_root = nullptr;
    m_round = 0;
    if (!clip) return;
    for (const CurveBinding& b : clip->curves) {
        Entry e;
        e.binding = &b;
        e.target = CurveTarget::Of(b.property);
        m_entries.push_back(e);
    }
}

// The weak pointer guards against address reuse: a new component could be allocated where the last
// one was freed and look identical by pointer and count.
bool BoundClip::SameComponents(const SceneObject& root) const
{
    const auto& components = root.Components();
    if (&root != m_root || components.size() != m_count) return false;
    return m_count == 0 || (components.back().get() == m_last && !m_lastAlive.expired());
}

void BoundClip::NoteComponents(const SceneObject& root)
{
    const auto& components = root.Components();
    m_root = &root;
    m_count = components.size();
    m_last = m_count ? components.back().get() : nullptr;
    m_lastAlive = m_count ? std::weak_ptr<const Component>(components.back()) : std::weak_ptr<const Component>();
    // A new round makes every remembered taker stale at once, without walking the entries.
    ++m_round;
}

void BoundClip::Sample(SceneObject& root, float time)
{
    for (Entry& e : m_entries) {
        const CurveBinding& b = *e.binding;
        Transform* t = b.path.empty() ? &root.GetTransform() : root.GetTransform().Find(b.path);
        if (!t) continue;
        // The stored time starts as NaN, which differs from every number, so the first sample
        // always evaluates the curve.
        if (time != e.time) {
            e.value = b.curve.Evaluate(time);
            e.time = time;
        }
        const float value = e.value;
        if (e.target.kind != CurveTarget::Kind::Property) {
            e.target.ApplyToObject(*t, value);
            continue;
        }
        // Only the root's components are tracked, so a curve with a path searches its target's
        // components on each call.
        if (!b.path.empty()) {
            CurveTarget::ApplyToComponents(t->Object(), b.property, value);
            continue;
        }
        // Checked per curve: an earlier curve's write may have run hooks that changed them.
        const bool same = SameComponents(root);
        if (same && e.round == m_round) {
            // A null taker from this round means no component accepted the property, so the search
            // isn't repeated. A taker that now refuses the value falls through to a full search.
            if (!e.taker || e.taker->SetAnimatedFloat(b.property, value)) continue;
        } else if (!same) {
            NoteComponents(root);
        }
        e.taker = CurveTarget::ApplyToComponents(root, b.property, value);
        e.round = m_round;
    }
}

} // namespace Platform
