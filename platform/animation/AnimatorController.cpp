/*
 * Turns the JSON form of an animation state machine into an AnimatorController and finds its
 * states and parameters by name. Load gets the document through Resources and hands it to
 * FromJson, which reads parameters, states and transitions in that order with small helpers that
 * put fallbacks in place of missing or mistyped fields. A malformed entry is dropped without
 * failing the asset; null comes back only when the document can't be loaded or its root is not an
 * object. Names are not checked against each other here, so a transition or the default may name a
 * state that isn't in the list.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

#include <nlohmann/json.hpp>

namespace Platform {

// The first match wins when names repeat. The pointer leads into `states`, so it is invalid once
// that vector grows or loses entries.
const AnimatorStateData* AnimatorController::State(std::string_view stateName) const
{
    for (const auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

// With repeated names this finds the first declaration, whose default may differ from the one
// AnimatorGraph keeps, which is the last.
const AnimatorParameter* AnimatorController::Parameter(std::string_view parameterName) const
{
    for (const auto& p : parameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

namespace {

std::optional<AnimatorParameterType> ParseType(const std::string& t)
{
    if (t == "float") return AnimatorParameterType::Float;
    if (t == "int") return AnimatorParameterType::Int;
    if (t == "bool") return AnimatorParameterType::Bool;
    if (t == "trigger") return AnimatorParameterType::Trigger;
    return std::nullopt;
}

std::optional<ConditionMode> ParseMode(const std::string& m)
{
    if (m == "if") return ConditionMode::If;
    if (m == "ifNot") return ConditionMode::IfNot;
    if (m == "greater") return ConditionMode::Greater;
    if (m == "less") return ConditionMode::Less;
    if (m == "equals") return ConditionMode::Equals;
    if (m == "notEqual") return ConditionMode::NotEqual;
    return std::nullopt;
}

// A missing key and a value that isn't a string both give "", which FromJson treats as absent.
std::string Str(const nlohmann::json& j, const char* key)
{
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Booleans read as 1 and 0, so "default": true and "default": 1 mean the same; a string or null
// gives the fallback.
float Num(const nlohmann::json& j, const char* key, float fallback)
{
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (it->is_boolean()) return it->get<bool>() ? 1.0f : 0.0f;
    return it->is_number() ? it->get<float>() : fallback;
}

} // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& data)
{
    if (!data.is_object()) {
        Log::Warning("[Animator] Controller data is not an object");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = Str(data, "name");
    if (auto ps = data.find("parameters"); ps != data.end() && ps->is_array()) {
        for (const auto& p : *ps) {
            std::string name = p.is_object() ? Str(p, "name") : std::string();
            auto type = p.is_object() ? ParseType(Str(p, "type")) : std::nullopt;
            if (name.empty() || !type) {
                Log::Warning("[Animator] Skipping a parameter without a name or known type in '" + c->name + "'");
                continue;
            }
            c->parameters.push_back({name, *type, Num(p, "default", 0.0f)});
        }
    }
    if (auto ss = data.find("states"); ss != data.end() && ss->is_array()) {
        for (const auto& s : *ss) {
            std::string name = s.is_object() ? Str(s, "name") : std::string();
            if (name.empty()) continue;
            AnimatorStateData st;
            st.name = name;
            st.clip = Str(s, "clip");
            // A negative length becomes 0, while a missing one becomes 1 second.
            st.length = std::max(0.0f, Num(s, "length", 1.0f));
            st.speed = Num(s, "speed", 1.0f);
            st.loop = Num(s, "loop", 0.0f) != 0.0f;
            c->states.push_back(st);
        }
    }
    c->defaultState = Str(data, "default");
    if (auto ts = data.find("transitions"); ts != data.end() && ts->is_array()) {
        for (const auto& t : *ts) {
            if (!t.is_object() || Str(t, "to").empty()) continue;
            AnimatorTransition tr;
            tr.from = Str(t, "from");
            // "Any", "" and a missing "from" all end up as the empty string, so a state actually
            // named "Any" can't be the source of a transition.
            if (tr.from == "Any") tr.from.clear();
            tr.to = Str(t, "to");
            // The key's presence alone turns the exit time on: "exitTime": null waits for the full
            // length, since Num falls back to 1.
            if (t.contains("exitTime")) {
                tr.hasExitTime = true;
                tr.exitTime = Num(t, "exitTime", 1.0f);
            }
            bool ok = true;
            if (auto cs = t.find("conditions"); cs != t.end() && cs->is_array()) {
                for (const auto& cond : *cs) {
                    auto mode = cond.is_object() ? ParseMode(Str(cond, "mode")) : std::nullopt;
                    std::string param = cond.is_object() ? Str(cond, "parameter") : std::string();
                    // One unreadable condition drops the whole transition; keeping it without that
                    // condition would let it be taken too easily. A parameter name that was never
                    // declared passes here and gets slot -1 in AnimatorGraph.
                    if (!mode || param.empty()) { ok = false; break; }
                    tr.conditions.push_back({param, *mode, Num(cond, "threshold", 0.0f)});
                }
            }
            if (!ok) {
                Log::Warning("[Animator] Skipping a transition to '" + tr.to + "' with a bad condition");
                continue;
            }
            c->transitions.push_back(tr);
        }
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(std::string_view path)
{
    std::optional<nlohmann::json> data = Resources::LoadJson(path);
    if (!data) return nullptr;
    return FromJson(*data);
}

} // namespace Platform
