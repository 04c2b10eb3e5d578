/*
 * Builds a small tree of play and cool-down for each game mode and checks what entering each state
 * does to the race clock, the move monitor and the stored tutorial mark. Each change of state is
 * followed by a few engine frames before the results are read.
 */
#include <gtest/gtest.h>

#include "core/states/StateTestSupport.h"
#include "profile/save/SaveTestFolder.h"

#include "core/gameplay/GameplayData.h"
#include "flow/race/RaceStates.h"
#include "flow/race/TutorialRouting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StoredSettings.h"
#include "scoring/moves/CarMoveMonitor.h"
#include "scoring/race/TimeManager.h"

namespace {

using Platform::SceneObject;

// Play and cool-down in a tree of their own, with the round's mode, the race clock and one
// car's move detection.
TEST(RaceStates, PlayRunsTheClockAndWatchesEveryMoveOnlyWhereTheModeSaysAndLeavingTheTutorialMarksItDone)
{
    // The mode and what it should lead to: whether the clock runs in play, whether all three
    // monitor flags are on, and whether the tutorial mark reads 1 after cool-down.
    struct Case {
        GameMode mode;
        bool clock, watchAll, marked;
    } cases[] = {{GameMode::FREESTYLE, true, true, false},
                 {GameMode::CHALLENGE, true, true, false},
                 {GameMode::TESTDRIVE, false, true, false},
                 {GameMode::TUTORIAL, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.mode));
        // Made anew for each case, so neither the stored mark nor the scene's objects carry over
        // to the next mode.
        SaveTest::DataFolder device;
        Platform::Engine engine;
        SceneObject::Create("GameplayData")->AddComponent<GameplayData>()->gameMode = c.mode;
        TimeManager* timer = SceneObject::Create("TimeManager")->AddComponent<TimeManager>().get();
        timer->timeLimit = 60.0f;
        timer->Initialize();
        CarMoveMonitor* moves = SceneObject::Create("Moves")->AddComponent<CarMoveMonitor>().get();
        StateTest::TreeBuilder tree;
        auto* play = tree.Add<InGamePlayState>("Play");
        tree.Add<InGameCooldownState>("Cooldown");
        tree.Start(play);
        engine.RunFrames(3, 0.02f);
        EXPECT_EQ(timer->isTiming, c.clock);
        EXPECT_EQ(moves->moveMonitorState, MoveMonitorState::Monitoring);
        // Where watchAll is false this asks only that at least one flag is off, not all three.
        EXPECT_EQ(moves->monitorDrifts && moves->monitorArcs && moves->monitorCloseCalls, c.watchAll);
        States::ChangeState("InGameCooldownState");
        engine.RunFrames(3, 0.02f);
        EXPECT_EQ(moves->moveMonitorState, MoveMonitorState::Finished);
        EXPECT_EQ(Platform::StoredSettings::GetInt(TutorialRouting::TutorialKey, 0), c.marked ? 1 : 0);
    }
}

} // namespace
