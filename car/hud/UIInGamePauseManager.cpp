/*
 * Chooses at most one extra button for the pause panel. Initialize hides all five, picks one from
 * the car's condition, the tournament state and the game mode, and then lays the panel out again.
 * Since it starts from a hidden set, it can run at every pause.
 */
#include "car/hud/UIInGamePauseManager.h"

#include "car/hud/HudLinks.h"
#include "car/hud/HudSingleton.h"
#include "core/gameplay/GameplayData.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ContentEnvelope.h"
#include "platform/ui/Grid.h"

using namespace Platform;

namespace {
HudSingleton<UIInGamePauseManager> g_instance;
}

UIInGamePauseManager* UIInGamePauseManager::Instance() { return g_instance.Get(); }

void UIInGamePauseManager::OnCreate() { g_instance.SetIfNone(this); }

void UIInGamePauseManager::OnDestroy() { g_instance.Clear(this); }

void UIInGamePauseManager::RemapReferences(const CloneMap& map)
{
    for (Ref<SceneObject>* button : {&RestartTestDrive, &RetryChallenge, &NextFreestyle, &TournamentRetry, &TournamentOpen})
        *button = map.Remap(*button);
    Grid = map.Remap(Grid);
    ContentEnveloper = map.Remap(ContentEnveloper);
}

void UIInGamePauseManager::Initialize()
{
    for (Ref<SceneObject>* button : {&RestartTestDrive, &RetryChallenge, &NextFreestyle, &TournamentRetry, &TournamentOpen})
        if (*button) button->Get()->SetActive(false);
    const std::optional<CarCondition> car = HudLinks::LocalCarCondition();
    // An absent car condition counts like a blown car: no button is offered.
    if (car && !car->tyresBlown && !car->engineBlown) {
        GameplayData* data = GameplayData::Instance();
        const GameMode mode = data ? data->gameMode : GameMode::DEFAULT;
        Ref<SceneObject>* shown = nullptr;
        // A current tournament outranks the game mode, so a FREESTYLE round inside one offers
        // TournamentRetry and not NextFreestyle.
        if (HudLinks::CurrentTournament()) {
            shown = mode == GameMode::REPLAY ? &TournamentOpen : &TournamentRetry;
        } else {
            switch (mode) {
            case GameMode::TESTDRIVE: shown = &RestartTestDrive; break;
            case GameMode::FREESTYLE: shown = &NextFreestyle; break;
            case GameMode::CHALLENGE: shown = &RetryChallenge; break;
            case GameMode::REPLAY:
                // A replay can belong to a tournament although none is current. The link is tested
                // before the call because it may be unset.
                if (HudLinks::isTournamentReplay && HudLinks::isTournamentReplay()) shown = &TournamentOpen;
                break;
            default: break;
            }
        }
        if (shown && *shown) shown->Get()->SetActive(true);
    }
    // Layout comes last and runs in every case, so it works from the buttons' final state even
    // when none is shown.
    if (UI::Grid* grid = Grid.Get()) grid->Reposition();
    if (UI::ContentEnvelope* envelope = ContentEnveloper.Get()) envelope->Execute();
}
