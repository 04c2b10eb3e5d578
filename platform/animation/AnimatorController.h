#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f; // bools and triggers: non-zero is set
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

// From a state (or from any state when `from` is empty) to `to` when every condition holds,
// and, with an exit time, once the state has played that fraction of its length.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

struct AnimatorStateData {
    std::string name;
    std::string clip;    // optional clip (resource path) whose events fire while in the state
    float length = 1.0f; // seconds, when no clip gives one
    float speed = 1.0f;
    bool loop = false;
};

// A small state machine asset: parameters, named states and the transitions between them.
class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState; // the first state when empty

    const AnimatorStateData* State(std::string_view stateName) const;
    const AnimatorParameter* Parameter(std::string_view parameterName) const;

    // {"name", "parameters": [{"name", "type": "float"|"int"|"bool"|"trigger", "default"}],
    //  "states": [{"name", "clip", "length", "speed", "loop"}], "default",
    //  "transitions": [{"from" ("" or "Any" = any state), "to", "exitTime",
    //                   "conditions": [{"parameter", "mode": "if"|"ifNot"|"greater"|"less"|
    //                                   "equals"|"notEqual", "threshold"}]}]}
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& data);
    static std::shared_ptr<AnimatorController> Load(std::string_view path);
};

} // namespace Platform
