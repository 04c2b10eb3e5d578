#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/animation/BoundClip.h"
#include "platform/animation/ClipTimeline.h"
#include "platform/engine/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct AnimatorGraph;

// Parameters and a small state machine from a controller: each frame the current state's time
// advances, then the first transition whose conditions hold (those from any state first) moves
// to its state at once; triggers are used up by the transition that reads them. No blending.
// The controller is read when it is set (edit it before). Conditions are read again only after
// a parameter or the state changed; until then a frame checks only the exit times of the
// transitions whose conditions held.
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
    // The parameter's slot, or -1 with a warning.
    int Check(std::string_view name, AnimatorParameterType type) const;
    void Set(int slot, float value);
    bool ConditionsHold(int transition) const;
    bool ExitReached(int transition) const;
    void Take(int transition);
    void Enter(int node, float normalizedTime);
    float StateLength() const;

    std::shared_ptr<AnimatorController> m_controller;
    std::shared_ptr<const AnimatorGraph> m_graph;
    std::vector<float> m_values; // by slot
    int m_node = -1;
    std::string m_state;
    float m_time = 0.0f;
    int m_changes = 0;
    std::shared_ptr<AnimationClip> m_clip;
    ClipTimeline m_timeline;
    BoundClip m_bound;
    bool m_reread = true;       // conditions must be read again
    std::vector<int> m_waiting; // transitions whose conditions held, waiting for their exit time
};

} // namespace Platform
