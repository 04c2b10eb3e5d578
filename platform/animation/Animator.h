#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/animation/ClipTimeline.h"
#include "platform/engine/Component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

// Parameters and a small state machine from a controller: each frame the current state's time
// advances, then the first transition whose conditions hold (those from any state first) moves
// to its state at once; triggers are used up by the transition that reads them. No blending.
class Animator : public Component {
public:
    PLATFORM_CLONEABLE(Animator)
    Animator() = default;
    Animator(const Animator& other);

    float speed = 1.0f;
    bool unscaledTime = false;

    std::shared_ptr<AnimatorController> Controller() const { return m_controller; }
    // Takes the parameters' defaults and enters the default state.
    void SetController(std::shared_ptr<AnimatorController> controller);

    // Unknown names, or names of another type, log a warning and change nothing (reads give 0).
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Enters a state now (layer 0 is the only layer).
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    const std::string& CurrentStateName() const { return m_state; }
    bool IsInState(std::string_view state) const { return m_state == state; }
    float NormalizedTime() const;
    int StateChanges() const { return m_changes; }

    int ExecutionOrder() const override { return -50; }
    void OnLateUpdate() override;
    // One step of the state machine.
    void Advance(float deltaTime);

private:
    bool Check(std::string_view name, AnimatorParameterType type) const;
    bool Holds(const AnimatorTransition& t) const;
    void Enter(const std::string& state, float normalizedTime);
    float StateLength() const;

    std::shared_ptr<AnimatorController> m_controller;
    std::map<std::string, float, std::less<>> m_values;
    std::string m_state;
    float m_time = 0.0f;
    int m_changes = 0;
    std::shared_ptr<AnimationClip> m_clip;
    ClipTimeline m_timeline;
};

} // namespace Platform
