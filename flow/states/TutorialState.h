#pragma once

#include <functional>

#include "core/states/BaseState.h"
#include "platform/engine/PerEngineStatic.h"

// After the save initialisation: a player who has not done the tutorial on this device (and
// whose save waits on no conflict) goes to the tutorial level, everyone else to "MainMenuState"
// (TutorialRouting holds the rule).
class TutorialState : public BaseState {
    VEVOZER_STATE(TutorialState)

public:
    TutorialState() = default;
    TutorialState(const TutorialState&) = default;

    static constexpr const char* kMainMenuState = "MainMenuState";

    bool ForceTutorial = false;

    // Plays the tutorial level instead of loading it through the level factory (the headless
    // start-up races it there and then); none: the level factory loads it.
    static inline PerEngineStatic<struct TutorialStatePlayTutorial, std::function<void()>> playTutorial;

    static bool NeedsToGoToTutorial();
    void OnEnter() override;
};
