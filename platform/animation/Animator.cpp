/*
 * Steps a state machine over a graph built from the controller and poses the object with the
 * current state's clip. SetController builds the graph, copies the default parameter values and
 * enters the start node; after that OnLateUpdate drives Advance, which moves time, fires events,
 * samples the clip and then looks for a transition. Parameters of all types live as floats in
 * m_values, indexed by slot. Setters and Enter raise m_reread, which tells Advance that its list
 * of waiting transitions is out of date.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimatorGraph.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Platform {
namespace {

// State clips are read once per path.
std::shared_ptr<AnimationClip> StateClip(const std::string& path)
{
    static std::map<std::string, std::shared_ptr<AnimationClip>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    auto clip = AnimationClip::Load(path);
    // A failed load is stored as null too, so a missing clip is not looked for again. Animators
    // using the same path share one clip object.
    cache.emplace(path, clip);
    return clip;
}

} // namespace

// The copy shares the read-only graph but owns its parameter values. m_reread keeps its initial
// true, so the copy's first step builds its own waiting list.
Animator::Animator(const Animator& other)
    : Component(other), speed(other.speed), unscaledTime(other.unscaledTime), m_controller(other.m_controller),
      m_graph(other.m_graph), m_values(other.m_values), m_node(other.m_node), m_state(other.m_state),
      m_time(other.m_time), m_clip(other.m_clip)
{
    m_bound.Bind(m_clip.get());
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller)
{
    m_controller = std::move(controller);
    // The old graph, values and state go before the null check, so setting a null controller
    // leaves no current state and Advance does nothing.
    m_graph.reset();
    m_values.clear();
    m_node = -1;
    m_state.clear();
    m_reread = true;
    if (!m_controller) return;
    m_graph = std::make_shared<const AnimatorGraph>(*m_controller);
    m_values = m_graph->defaults;
    if (m_graph->start >= 0) Enter(m_graph->start, 0.0f);
}

// The -1 given for a bad name or type is ignored by Set and read as 0 or false by the getters, so
// callers need no check of their own.
int Animator::Check(std::string_view name, AnimatorParameterType type) const
{
    int slot = m_graph ? m_graph->Slot(name) : -1;
    if (slot < 0) {
        Log::Warning("[Animator] Parameter '" + std::string(name) + "' does not exist on '" + Object().Name() + "'");
        return -1;
    }
    if (m_graph->slots[static_cast<std::size_t>(slot)].type != type) {
        Log::Warning("[Animator] Parameter '" + std::string(name) + "' has another type");
        return -1;
    }
    return slot;
}

void Animator::Set(int slot, float value)
{
    if (slot < 0) return;
    m_values[static_cast<std::size_t>(slot)] = value;
    m_reread = true;
}

void Animator::SetFloat(std::string_view name, float value) { Set(Check(name, AnimatorParameterType::Float), value); }

float Animator::GetFloat(std::string_view name) const
{
    int slot = Check(name, AnimatorParameterType::Float);
    return slot < 0 ? 0.0f : m_values[static_cast<std::size_t>(slot)];
}

void Animator::SetInteger(std::string_view name, int value)
{
    // A float holds whole numbers exactly only up to 16,777,216 in size; larger values may come
    // back rounded.
    Set(Check(name, AnimatorParameterType::Int), static_cast<float>(value));
}

int Animator::GetInteger(std::string_view name) const
{
    int slot = Check(name, AnimatorParameterType::Int);
    return slot < 0 ? 0 : static_cast<int>(m_values[static_cast<std::size_t>(slot)]);
}

void Animator::SetBool(std::string_view name, bool value) { Set(Check(name, AnimatorParameterType::Bool), value ? 1.0f : 0.0f); }

bool Animator::GetBool(std::string_view name) const
{
    int slot = Check(name, AnimatorParameterType::Bool);
    return slot >= 0 && m_values[static_cast<std::size_t>(slot)] != 0.0f;
}

// The trigger stays at 1 until a transition that uses it is taken or ResetTrigger clears it, so it
// can be set before that transition is ready.
void Animator::SetTrigger(std::string_view name) { Set(Check(name, AnimatorParameterType::Trigger), 1.0f); }

void Animator::ResetTrigger(std::string_view name) { Set(Check(name, AnimatorParameterType::Trigger), 0.0f); }

// Gives no warning and ignores the type, which makes it the quiet way to probe for a parameter.
bool Animator::HasParameter(std::string_view name) const { return m_graph && m_graph->Slot(name) >= 0; }

void Animator::Play(std::string_view state, int layer, float normalizedTime)
{
    if (layer != 0) return;
    int node = m_graph ? m_graph->NodeOf(state) : -1;
    // The graph also has nodes without a state behind them; those cannot be played by name.
    if (node < 0 || !m_graph->nodes[static_cast<std::size_t>(node)].hasState) {
        Log::Warning("[Animator] State '" + std::string(state) + "' not found on '" + Object().Name() + "'");
        return;
    }
    Enter(node, normalizedTime);
}

// A loaded clip's own length takes precedence over the length written in the state, which serves
// states without a clip.
float Animator::StateLength() const
{
    if (m_clip) return m_clip->length;
    if (!m_graph || m_node < 0) return 0.0f;
    const AnimatorGraph::Node& n = m_graph->nodes[static_cast<std::size_t>(m_node)];
    return n.hasState ? n.state.length : 0.0f;
}

float Animator::NormalizedTime() const
{
    float length = StateLength();
    return length > 0.0f ? m_time / length : 0.0f;
}

void Animator::Enter(int node, float normalizedTime)
{
    const AnimatorGraph::Node& n = m_graph->nodes[static_cast<std::size_t>(node)];
    m_node = node;
    m_state = n.name;
    ++m_changes;
    // The clip must be in place before StateLength is called below: entering a 2 second clip at
    // 0.5 sets m_time to 1.0.
    m_clip = n.hasState && !n.state.clip.empty() ? StateClip(n.state.clip) : nullptr;
    m_bound.Bind(m_clip.get());
    m_time = normalizedTime * StateLength();
    m_timeline = ClipTimeline{};
    m_timeline.time = m_time;
    // m_waiting still holds the previous node's transitions, so it must be rebuilt before it is
    // used again.
    m_reread = true;
}

// All conditions must hold, so a transition with none always passes. One whose parameter was not
// found (slot below 0) blocks its transition for good.
bool Animator::ConditionsHold(int transition) const
{
    for (const auto& c : m_graph->transitions[static_cast<std::size_t>(transition)].conditions) {
        if (c.slot < 0) return false;
        float v = m_values[static_cast<std::size_t>(c.slot)];
        switch (c.mode) {
        case ConditionMode::If: if (v == 0.0f) return false; break;
        case ConditionMode::IfNot: if (v != 0.0f) return false; break;
        // Both comparisons are strict: with a threshold of 3, a value of 3 satisfies neither
        // Greater nor Less.
        case ConditionMode::Greater: if (!(v > c.threshold)) return false; break;
        case ConditionMode::Less: if (!(v < c.threshold)) return false; break;
        case ConditionMode::Equals: if (v != c.threshold) return false; break;
        case ConditionMode::NotEqual: if (v == c.threshold) return false; break;
        }
    }
    return true;
}

bool Animator::ExitReached(int transition) const
{
    const AnimatorGraph::Transition& t = m_graph->transitions[static_cast<std::size_t>(transition)];
    // Reaching the exit time exactly is enough: 0.75 on a 2 second state passes from 1.5 seconds
    // on.
    return !t.hasExitTime || !(NormalizedTime() < t.exitTime);
}

void Animator::Take(int transition)
{
    const AnimatorGraph::Transition& t = m_graph->transitions[static_cast<std::size_t>(transition)];
    // Writes the values directly rather than through Set; Enter raises m_reread anyway, so the
    // next check sees the triggers used up.
    for (int slot : t.triggers) m_values[static_cast<std::size_t>(slot)] = 0.0f;
    Enter(t.to, 0.0f);
}

void Animator::OnLateUpdate() { Advance(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void Animator::Advance(float deltaTime)
{
    // Before a state is entered m_node is -1, so this return has to come before the index below.
    if (!m_controller || m_state.empty()) return;
    const AnimatorGraph::Node* node = &m_graph->nodes[static_cast<std::size_t>(m_node)];
    // The speeds multiply: a 0.02 second frame at animator speed 2 and state speed 1.5 moves time
    // by 0.06.
    float step = deltaTime * speed * (node->hasState ? node->state.speed : 1.0f);
    float length = StateLength();
    if (m_clip) {
        // The animator and so its object outlive the step (the caller holds the animator).
        SceneObject& object = Object();
        // The state's loop flag alone decides the wrapping here; the clip's own wrapMode is not
        // consulted.
        WrapMode wrap = node->hasState && node->state.loop ? WrapMode::Loop : WrapMode::ClampForever;
        if (m_clip->Events().empty()) {
            m_timeline.Advance(*m_clip, wrap, step, [](const AnimationEvent&) { return true; });
        } else {
            // Copied by value because a handler that calls Play overwrites m_state, and the
            // comparison needs the old name.
            std::string state = m_state;
            auto fire = [&](const AnimationEvent& e) {
                object.SendMessage(e.functionName, e.argument);
                return !object.IsDestroyed() && m_state == state;
            };
            m_timeline.Advance(*m_clip, wrap, step, fire);
            // A handler moved to another state, and Enter has already set that state's clip and
            // time, so the rest of this step no longer applies.
            if (m_state != state) return;
            node = &m_graph->nodes[static_cast<std::size_t>(m_node)]; // a handler may have set a controller
        }
        if (object.IsDestroyed()) return;
        m_bound.Sample(object, m_timeline.time);
        // Taken from the timeline so that exit times are measured against the same time the pose
        // was sampled at.
        m_time = m_timeline.time;
    } else {
        m_time += step;
        // With a length of 2, a time of 2.5 wraps to 0.5 when looping and otherwise stays at 2.
        if (node->hasState && node->state.loop && length > 0.0f) m_time = std::fmod(m_time, length);
        else m_time = std::min(m_time, length);
    }
    // The first transition that holds, in the node's order; at most one per frame. Unless a
    // parameter or the state changed, only the exit times of those whose conditions held can.
    if (m_reread) {
        // Lowered before the loop, because Take raises it again through Enter and that must last
        // until the next frame.
        m_reread = false;
        m_waiting.clear();
        for (int t : node->tried) {
            if (!ConditionsHold(t)) continue;
            if (ExitReached(t)) {
                Take(t);
                return;
            }
            // Kept in the order tried, so an earlier transition still wins if several reach their
            // exit time in the same frame.
            m_waiting.push_back(t);
        }
        return;
    }
    // A transition whose conditions held at 0.4 with an exit time of 0.9 waits here, without its
    // conditions being read again, until time gets there.
    for (int t : m_waiting)
        if (ExitReached(t)) {
            Take(t);
            return;
        }
}

} // namespace Platform
