#pragma once

#include "ui/back/AndroidBackButtonTracker.h"
#include "ui/transitions/UITransition.h"
#include "ui/transitions/UIUniversalFade.h"

namespace UITest {

// The transitions' and the back button's process-wide state, cleared so tests start alike.
inline void ResetTransitionState()
{
    UITransition::s_iTransitionCount = 0;
    UITransition::s_iObjectsBlockingInteractionCount = 0;
    UITransition::s_strActiveLevel.clear();
    UIUniversalFade::FadeInProgress = false;
    UIUniversalFade::SetSaveSystem(nullptr);
    AndroidBackButtonTracker::SetControllerPauseSource({});
}

} // namespace UITest
