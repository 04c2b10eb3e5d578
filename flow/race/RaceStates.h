#pragma once

#include "core/states/BaseState.h"

// The race's play state: on entry the move detection of every car starts watching all moves
// (not in the tutorial: its lessons pick the moves), the race clock runs (not in test drives
// and the tutorial) and the crowd cheers the start. Leaving it ends the tutorial for good.
class InGamePlayState : public BaseState {
    VEVOZER_STATE(InGamePlayState)
public:
    InGamePlayState() = default;
    InGamePlayState(const InGamePlayState&) = default;
    void OnEnter() override;
    void OnExit() override;
};

// After the clock ran out: the move detection finishes (running moves complete) and each car's
// condition goes back into its profile.
class InGameCooldownState : public BaseState {
    VEVOZER_STATE(InGameCooldownState)
public:
    InGameCooldownState() = default;
    InGameCooldownState(const InGameCooldownState&) = default;
    void OnEnter() override;
};
