#pragma once

#include "platform/animation/AnimatorController.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// A controller as an animator steps it: parameters are slots, states and transition targets are
// nodes, and each node lists the transitions tried from it in order (from any state first), so a
// frame compares no names.
struct AnimatorGraph {
    struct Condition {
        int slot = -1; // -1: no such parameter, never holds
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        int to = 0;
        std::vector<Condition> conditions;
        std::vector<int> triggers; // slots used up when it is taken
        bool hasExitTime = false;
        float exitTime = 1.0f;
    };
    struct Node {
        std::string name;
        bool hasState = false; // a state of that name exists (its data below)
        AnimatorStateData state;
        std::vector<int> tried;
    };

    std::vector<AnimatorParameter> slots; // one per name, typed as its first declaration
    std::vector<float> defaults;          // the last declaration's default
    std::vector<Node> nodes;
    std::vector<Transition> transitions;
    int start = -1; // the node entered first

    explicit AnimatorGraph(const AnimatorController& controller);
    int Slot(std::string_view name) const;
    int NodeOf(std::string_view name) const;
};

} // namespace Platform
