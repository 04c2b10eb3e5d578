/*
 * Routes the player on entry to the main menu state, to the playTutorial hook or to the tutorial
 * level through the level factory, whichever applies first.
 */
#include "flow/states/TutorialState.h"

#include "catalogue/LevelFactory.h"
#include "core/states/States.h"
#include "flow/race/TutorialRouting.h"
#include "platform/engine/Log.h"

bool TutorialState::NeedsToGoToTutorial() { return TutorialRouting::NeedsToGoToTutorial(); }

void TutorialState::OnEnter()
{
    BaseState::OnEnter();
    if (!TutorialRouting::RouteToTutorial(ForceTutorial)) {
        States::ChangeState(kMainMenuState);
        return;
    }
    Platform::Log::Info("[TutorialState] the tutorial comes first on this device");
    // The hook is tried before the factory check, so a start-up with no LevelFactory can still
    // play the tutorial.
    if (const auto& play = playTutorial.get()) {
        play();
        return;
    }
    if (!LevelFactory::Instance()) {
        Platform::Log::Error("[TutorialState] there is no level factory to load the tutorial; going to the garage");
        States::ChangeState(kMainMenuState);
        return;
    }
    LevelFactory::LoadLevel(TutorialRouting::kTutorialLevel, true);
}
