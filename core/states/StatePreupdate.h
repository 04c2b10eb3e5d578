#pragma once

#include "core/states/BaseState.h"

// A state with a one-time hook on the first frame it is enabled after each entry.
class StatePreupdate : public BaseState {
    VEVOZER_STATE(StatePreupdate)

public:
    StatePreupdate() = default;
    StatePreupdate(const StatePreupdate&) = default;

    bool _FirstUpdateCalled = false;

    // Once per entry, on the first frame the state is enabled (or at CheckFirstUpdate).
    virtual void FirstUpdate() {}

    // Clears the flag; does not log or freeze the camera.
    void OnEnter() override;
    // A subclass with its own frame hook calls this one first.
    void OnUpdate() override;

    void CheckFirstUpdate();
    void ResetFirstUpdate() { _FirstUpdateCalled = false; }
};
