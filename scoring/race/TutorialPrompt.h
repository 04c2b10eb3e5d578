#pragma once

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace Platform::UI {
class Panel;
}

// What the tutorial prompt state shares with whoever opens it: the panel to show, and the
// event raised when a prompt closes. The state itself lives with the game flow.
struct TutorialPrompt {
    static constexpr const char* kStateName = "TutorialPromptState";
    static Platform::Ref<Platform::UI::Panel>& ActiveTutorialPanel();
    static Platform::Event<>& OnTutorialExit();
};
