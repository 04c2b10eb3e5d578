#pragma once

#include <string>

#include "core/states/BaseState.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Platform::UI {
class Panel;
}

// A tutorial prompt over a race or garage screen: pauses the race and mutes the game, shows the
// prompt's panel, and closes on a press made after its first half second (or the back button),
// going back to the state it came from and telling the tutorial.
class TutorialPromptState : public BaseState {
    VEVOZER_STATE(TutorialPromptState)
public:
    TutorialPromptState() = default;
    TutorialPromptState(const TutorialPromptState&) = default;

    std::string ClickSound;
    float _timeInState = 0.0f;
    Platform::Ref<Platform::UI::Panel> _lastPanel;
    bool _exiting = false;
    bool _downDetected = false;

    void ProcessBack();

    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;

private:
    Platform::Routine EnterAnimation();
    Platform::Routine ExitAnimation();
};
