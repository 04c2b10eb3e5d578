#pragma once

#include "ui/back/AndroidBackButtonTracker.h"
#include "ui/transitions/UITransition.h"
#include "ui/transitions/UIUniversalFade.h"

namespace UITest {

// The transitions' state (each engine's own) and the back button's, cleared so tests start alike.
inline void ResetTransitionState()
{
    UITransition::s_iTransitionCount = 0;
    UITransition::s_iObjectsBlockingInteractionCount = 0;
    UITransition::s_strActiveLevel = std::string();
    UIUniversalFade::FadeInProgress = false;
    UIUniversalFade::SetSaveSystem(nullptr);
    AndroidBackButtonTracker::SetControllerPauseSource({});
}

} // namespace UITest
