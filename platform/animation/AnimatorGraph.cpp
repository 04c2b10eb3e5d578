/*
 * Builds the indexed form of a controller in an order that matters. Parameters become slots first,
 * because conditions look their slots up; then states, transition targets and the start become
 * nodes; the lists of transitions to try are filled last, when no more nodes can appear. Slot and
 * NodeOf are the linear name searches behind this and return -1 for an unknown name.
 */
#include "platform/animation/AnimatorGraph.h"

namespace Platform {

AnimatorGraph::AnimatorGraph(const AnimatorController& c)
{
    for (const auto& p : c.parameters) {
        int slot = Slot(p.name);
        // A repeated name reuses its slot: "Speed" declared as float 1 and then as int 3 stays a
        // Float with default 3.
        if (slot < 0) {
            slot = static_cast<int>(slots.size());
            slots.push_back(p);
            defaults.push_back(p.defaultValue);
        }
        defaults[static_cast<std::size_t>(slot)] = p.defaultValue;
    }
    // Returns the index of the node with this name, appending one if needed. A name without a
    // state still gets a node, with hasState false, so `to` and `start` are valid indices even for
    // unknown targets.
    auto node = [&](const std::string& name) {
        int n = NodeOf(name);
        if (n >= 0) return n;
        Node made;
        made.name = name;
        if (const AnimatorStateData* s = c.State(name)) {
            made.hasState = true;
            made.state = *s;
        }
        nodes.push_back(std::move(made));
        return static_cast<int>(nodes.size()) - 1;
    };
    for (const auto& s : c.states) node(s.name);
    for (const auto& t : c.transitions) {
        Transition made;
        made.to = node(t.to);
        made.hasExitTime = t.hasExitTime;
        made.exitTime = t.exitTime;
        for (const auto& cond : t.conditions) {
            int slot = Slot(cond.parameter);
            made.conditions.push_back({slot, cond.mode, cond.threshold});
            // A trigger is noted whatever the mode of the condition that tests it.
            if (slot >= 0 && slots[static_cast<std::size_t>(slot)].type == AnimatorParameterType::Trigger)
                made.triggers.push_back(slot);
        }
        transitions.push_back(std::move(made));
    }
    std::string first = c.defaultState;
    if (first.empty() && !c.states.empty()) first = c.states.front().name;
    if (!first.empty()) start = node(first);
    // From any state (except into the state itself), then from the state's own.
    for (Node& n : nodes) {
        // Indices into c.transitions also fit `transitions`, because the loop above adds exactly
        // one entry for each, in the same order.
        for (std::size_t i = 0; i < c.transitions.size(); ++i)
            if (c.transitions[i].from.empty() && c.transitions[i].to != n.name) n.tried.push_back(static_cast<int>(i));
        for (std::size_t i = 0; i < c.transitions.size(); ++i)
            if (!c.transitions[i].from.empty() && c.transitions[i].from == n.name) n.tried.push_back(static_cast<int>(i));
    }
}

int AnimatorGraph::Slot(std::string_view name) const
{
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorGraph::NodeOf(std::string_view name) const
{
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace Platform
