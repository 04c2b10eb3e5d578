#pragma once

#include <string>

#include "core/states/BaseState.h"
#include "core/states/SceneList.h"
#include "platform/engine/Component.h"

// A state for test scenes that stops, redirects or resumes changes when its flags say so.
// Its name is the one set in _strStateName, never the class name.
class GenralTestingState : public BaseState {
    VEVOZER_STATE(GenralTestingState)

public:
    GenralTestingState() = default;
    GenralTestingState(const GenralTestingState&) = default;

    std::string _strStateName;
    bool _bStopOnEnter = false;
    bool _bRedirectOnEnter = false;
    // Ticked by a developer: acts in the next frame while the state is enabled, then clears.
    bool _bChangeState = false;
    StateList stlRedirectState;
    bool _bResumeLastTarget = false;

    std::string GetStateName() const override { return _strStateName; }
    // Stops the change when _bStopOnEnter, else redirects it when _bRedirectOnEnter.
    void OnEnter() override;
    // Resumes the stopped change first, then requests the redirect state.
    void OnUpdate() override;
};

// Requests the target state in the frame after _bSwapState is ticked.
class StateSwapper : public Platform::Component {
public:
    PLATFORM_CLONEABLE(StateSwapper)
    StateSwapper() = default;
    StateSwapper(const StateSwapper&) = default;

    StateList _stlTargetState;
    bool _bSwapState = false;

    void OnUpdate() override;
};

// A marker in test scenes; no behaviour.
class ChangeFSMState : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ChangeFSMState)
    ChangeFSMState() = default;
    ChangeFSMState(const ChangeFSMState&) = default;
};
