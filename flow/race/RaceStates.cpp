/*
 * Ties the move detection, the race clock and the saved car condition to entering and leaving the
 * play and cooldown states. Play starts the detection and, in timed modes, the clock; leaving it
 * saves each car's condition, so that is done by the play state's exit and not by the cooldown.
 * Cooldown then marks the detection finished and asks for the level's scores.
 */
#include "flow/race/RaceStates.h"

#include "catalogue/LevelFactory.h"
#include "core/gameplay/GameplayData.h"
#include "flow/race/TutorialRouting.h"
#include "online/ScoreManager.h"
#include "platform/engine/SceneObject.h"
#include "scoring/monitor/CarMonitor.h"
#include "scoring/moves/CarMoveMonitor.h"
#include "scoring/race/TimeManager.h"
#include "scoring/rewards/ScoringHooks.h"

void InGamePlayState::OnEnter()
{
    BaseState::OnEnter();
    GameplayData* data = GameplayData::Instance();
    // Without gameplay data the race counts as an ordinary one: all moves are watched and the
    // clock starts.
    const bool tutorial = data && data->gameMode == GameMode::TUTORIAL;
    for (CarMoveMonitor* moves : Platform::SceneObject::FindObjectsOfType<CarMoveMonitor>()) {
        moves->moveMonitorState = MoveMonitorState::Monitoring;
        // The tutorial's monitors are still set to Monitoring, only without switching on every
        // move.
        if (!tutorial) moves->MonitorAllMoves(true);
    }
    // Test drives and the tutorial keep the clock where the scene set it.
    const bool untimed = tutorial || (data && data->gameMode == GameMode::TESTDRIVE);
    if (TimeManager* timer = TimeManager::Instance(); timer && !untimed) timer->TimerStart();
    // The stands greet the start.
    if (ScoringHooks::CrowdExists() && ScoringHooks::addCrowdExcitement) ScoringHooks::addCrowdExcitement(0.5f);
}

void InGamePlayState::OnExit()
{
    BaseState::OnExit();
    GameplayData* data = GameplayData::Instance();
    if (data && data->gameMode == GameMode::TUTORIAL) TutorialRouting::MarkCompleted();
    for (CarMonitor* monitor : Platform::SceneObject::FindObjectsOfType<CarMonitor>()) monitor->SaveCarCondition();
}

void InGameCooldownState::OnEnter()
{
    BaseState::OnEnter();
    for (CarMoveMonitor* moves : Platform::SceneObject::FindObjectsOfType<CarMoveMonitor>())
        moves->moveMonitorState = MoveMonitorState::Finished;
    // The friends' results on this level, for the summary's leaderboard (logged in only).
    if (ScoreManager* scores = ScoreManager::Instance()) {
        GameplayData* data = GameplayData::Instance();
        // Without gameplay data the scores are requested for the DEFAULT mode.
        scores->RefreshScoresForTrack(data ? data->gameMode : GameMode::DEFAULT, LevelFactory::GetLastLevelName());
    }
}
