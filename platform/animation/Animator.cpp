#include "platform/animation/Animator.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

#include <cmath>

namespace Platform {
namespace {

// State clips are read once per path.
std::shared_ptr<AnimationClip> StateClip(const std::string& path)
{
    static std::map<std::string, std::shared_ptr<AnimationClip>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    auto clip = AnimationClip::Load(path);
    cache.emplace(path, clip);
    return clip;
}

} // namespace

Animator::Animator(const Animator& other)
    : Component(other), speed(other.speed), unscaledTime(other.unscaledTime), m_controller(other.m_controller),
      m_values(other.m_values), m_state(other.m_state), m_time(other.m_time), m_clip(other.m_clip)
{
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller)
{
    m_controller = std::move(controller);
    m_values.clear();
    m_state.clear();
    if (!m_controller) return;
    for (const auto& p : m_controller->parameters) m_values[p.name] = p.defaultValue;
    std::string first = m_controller->defaultState;
    if (first.empty() && !m_controller->states.empty()) first = m_controller->states.front().name;
    if (!first.empty()) Enter(first, 0.0f);
}

bool Animator::Check(std::string_view name, AnimatorParameterType type) const
{
    const AnimatorParameter* p = m_controller ? m_controller->Parameter(name) : nullptr;
    if (!p) {
        Log::Warning("[Animator] Parameter '" + std::string(name) + "' does not exist on '" + Object().Name() + "'");
        return false;
    }
    if (p->type != type) {
        Log::Warning("[Animator] Parameter '" + std::string(name) + "' has another type");
        return false;
    }
    return true;
}

void Animator::SetFloat(std::string_view name, float value)
{
    if (Check(name, AnimatorParameterType::Float)) m_values[std::string(name)] = value;
}

float Animator::GetFloat(std::string_view name) const
{
    if (!Check(name, AnimatorParameterType::Float)) return 0.0f;
    return m_values.find(name)->second;
}

void Animator::SetInteger(std::string_view name, int value)
{
    if (Check(name, AnimatorParameterType::Int)) m_values[std::string(name)] = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) const
{
    if (!Check(name, AnimatorParameterType::Int)) return 0;
    return static_cast<int>(m_values.find(name)->second);
}

void Animator::SetBool(std::string_view name, bool value)
{
    if (Check(name, AnimatorParameterType::Bool)) m_values[std::string(name)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const
{
    if (!Check(name, AnimatorParameterType::Bool)) return false;
    return m_values.find(name)->second != 0.0f;
}

void Animator::SetTrigger(std::string_view name)
{
    if (Check(name, AnimatorParameterType::Trigger)) m_values[std::string(name)] = 1.0f;
}

void Animator::ResetTrigger(std::string_view name)
{
    if (Check(name, AnimatorParameterType::Trigger)) m_values[std::string(name)] = 0.0f;
}

bool Animator::HasParameter(std::string_view name) const
{
    return m_controller && m_controller->Parameter(name) != nullptr;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime)
{
    if (layer != 0) return;
    if (!m_controller || !m_controller->State(state)) {
        Log::Warning("[Animator] State '" + std::string(state) + "' not found on '" + Object().Name() + "'");
        return;
    }
    Enter(std::string(state), normalizedTime);
}

float Animator::StateLength() const
{
    if (m_clip) return m_clip->length;
    const AnimatorStateData* s = m_controller ? m_controller->State(m_state) : nullptr;
    return s ? s->length : 0.0f;
}

float Animator::NormalizedTime() const
{
    float length = StateLength();
    return length > 0.0f ? m_time / length : 0.0f;
}

void Animator::Enter(const std::string& state, float normalizedTime)
{
    m_state = state;
    ++m_changes;
    const AnimatorStateData* s = m_controller->State(state);
    m_clip = s && !s->clip.empty() ? StateClip(s->clip) : nullptr;
    m_time = normalizedTime * StateLength();
    m_timeline = ClipTimeline{};
    m_timeline.time = m_time;
}

bool Animator::Holds(const AnimatorTransition& t) const
{
    for (const auto& c : t.conditions) {
        auto it = m_values.find(c.parameter);
        if (it == m_values.end()) return false;
        float v = it->second;
        switch (c.mode) {
        case ConditionMode::If: if (v == 0.0f) return false; break;
        case ConditionMode::IfNot: if (v != 0.0f) return false; break;
        case ConditionMode::Greater: if (!(v > c.threshold)) return false; break;
        case ConditionMode::Less: if (!(v < c.threshold)) return false; break;
        case ConditionMode::Equals: if (v != c.threshold) return false; break;
        case ConditionMode::NotEqual: if (v == c.threshold) return false; break;
        }
    }
    if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
    return true;
}

void Animator::OnLateUpdate() { Advance(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void Animator::Advance(float deltaTime)
{
    if (!m_controller || m_state.empty()) return;
    const AnimatorStateData* s = m_controller->State(m_state);
    float step = deltaTime * speed * (s ? s->speed : 1.0f);
    float length = StateLength();
    if (m_clip) {
        std::shared_ptr<SceneObject> object = Object().shared_from_this();
        std::string state = m_state;
        auto fire = [&](const AnimationEvent& e) {
            object->SendMessage(e.functionName, e.argument);
            return !object->IsDestroyed() && m_state == state;
        };
        m_timeline.Advance(*m_clip, s && s->loop ? WrapMode::Loop : WrapMode::ClampForever, step, fire);
        if (object->IsDestroyed() || m_state != state) return;
        m_clip->SampleAnimation(*object, m_timeline.time);
        m_time = m_timeline.time;
    } else {
        m_time += step;
        if (s && s->loop && length > 0.0f) m_time = std::fmod(m_time, length);
        else m_time = std::min(m_time, length);
    }
    // Transitions from any state first, then from this one; at most one per frame.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : m_controller->transitions) {
            bool fromHere = pass == 0 ? t.from.empty() : t.from == m_state;
            if (!fromHere || (pass == 0 && t.to == m_state) || !Holds(t)) continue;
            for (const auto& c : t.conditions) {
                const AnimatorParameter* p = m_controller->Parameter(c.parameter);
                if (p && p->type == AnimatorParameterType::Trigger) m_values[c.parameter] = 0.0f;
            }
            Enter(t.to, 0.0f);
            return;
        }
    }
}

} // namespace Platform
