/*
 * Shows the one icon that fits the game mode, hiding all five first so that the icon of an earlier
 * call cannot stay up beside the new one.
 */
#include "car/hud/UIEventIcon.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Sprite.h"

using namespace Platform;

void UIEventIcon::RemapReferences(const CloneMap& map)
{
    for (Ref<UI::Sprite>* sprite : {&tutorialUISprite, &testDriveUISprite, &freeStyleUISprite, &challengeUISprite, &tournamentUISprite})
        *sprite = map.Remap(*sprite);
}

void UIEventIcon::SetEventIcon(GameMode gameMode)
{
    for (Ref<UI::Sprite>* sprite : {&tutorialUISprite, &testDriveUISprite, &freeStyleUISprite, &challengeUISprite, &tournamentUISprite})
        if (*sprite) sprite->Get()->Object().SetActive(false);
    Ref<UI::Sprite>* shown = nullptr;
    switch (gameMode) {
    case GameMode::TESTDRIVE: shown = &testDriveUISprite; break;
    case GameMode::FREESTYLE: shown = &freeStyleUISprite; break;
    case GameMode::CHALLENGE: shown = &challengeUISprite; break;
    case GameMode::TOURNAMENT: shown = &tournamentUISprite; break;
    case GameMode::TUTORIAL: shown = &tutorialUISprite; break;
    default: break;
    }
    // Both tests are needed: shown is null when no case matched, as for REPLAY, and *shown is
    // empty when the matching icon was not assigned.
    if (shown && *shown) shown->Get()->Object().SetActive(true);
}
