#include <gtest/gtest.h>

#include "RaceTestSupport.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "car/hud/UIDrivingInfoPanelManager.h"
#include "car/hud/UIEngineHeat.h"
#include "car/hud/UIGear.h"
#include "car/hud/UIInGamePauseManager.h"
#include "car/hud/UIIntro.h"
#include "car/hud/UIPerformanceTargetIntro.h"
#include "car/hud/UIPowerUpMeter.h"
#include "car/hud/UISpeedometer.h"
#include "core/HelperMethods.h"
#include "core/gameplay/GameplayData.h"
#include "flow/GameStartup.h"
#include "flow/race/RaceHarness.h"
#include "flow/race/RaceScreen.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "profile/ProfileSave.h"
#include "scoring/monitor/CarMonitor.h"
#include "scoring/race/TimeManager.h"
#include "scoring/rewards/RewardManager.h"
#include "ui/numbers/UINumber.h"
#include "vehicle/scene/RUVEXCar.h"

namespace {

// A whole race with its race screen, the game started as app/ starts it: the screen's numbers
// follow the car and the race at their refresh intervals.
class RaceScreenRun : public StartedGameTest {};

TEST_F(RaceScreenRun, LabelsAndMetersReadTheCarAndTheRace)
{
    RaceOptions options;
    options.seconds = 12.0f;
    options.printMoves = false;
    int checks = 0, gearMismatches = 0, speedMismatches = 0, clockMismatches = 0;
    bool sawTargets = false, sawWarning = false;
    float lastScore = 0.0f;
    options.onSetUp = [&](RaceSession& session) {
        EXPECT_NE(session.screen, nullptr);
        if (!session.screen) return false;
        GameplayData* data = GameplayData::Instance();
        EXPECT_EQ(data->ScorePerformanceTargets.size(), 3u) << "the freestyle opponents set the targets";
        if (data->ScorePerformanceTargets.size() == 3u) {
            EXPECT_FLOAT_EQ(data->ScorePerformanceTargets[2].ReputationReward,
                            static_cast<float>(session.rewardManager->reputationForEventStars[0]))
                << "opponent 0, the top score, takes star 0 and goes last";
        }
        UIIntro* intro = session.screen->intro;
        sawTargets = intro->FreestylseUIPanel.Get()->Object().ActiveSelf() &&
                     !intro->FreestyleUITargets[0].Get()->targetUILabel.Get()->Text().empty();
        EXPECT_TRUE(session.screen->info->timer.Get()->Object().ActiveSelf()) << "freestyle shows the clock";
        return true;
    };
    bool pausedClockHeld = false, pauseOffersNext = false;
    float pausedAt = -1.0f;
    options.onFrame = [&](RaceSession& session) {
        RaceScreen& screen = *session.screen;
        // A pause half a second long: the clock holds and the panel offers the next event.
        if (pausedAt < 0.0f && session.time >= 6.0f) {
            pausedAt = session.timer->timerTime;
            session.timer->Pause(true);
            screen.pause->Initialize();
            pauseOffersNext = screen.pause->NextFreestyle.Get()->ActiveSelf() && !screen.pause->RetryChallenge.Get()->ActiveSelf();
        } else if (pausedAt >= 0.0f && session.time >= 6.5f && session.time < 6.52f) {
            pausedClockHeld = session.timer->timerTime == pausedAt;
            session.timer->Pause(false);
        }
        // Each label refreshes every 0.1 s: check once its refresh has just run.
        const int frame = static_cast<int>(session.time / 0.02f + 0.5f);
        if (frame % 5 != 1) return;
        ++checks;
        const int gear = session.car->gear();
        if (screen.GearLabel()->Text() != (gear <= 0 ? std::string("R") : std::to_string(gear))) ++gearMismatches;
        const std::string speed = UISpeedometer::SpeedText(screen.speedometer->m_speedUnits, session.car->speedKMH(), session.car->speedMPH());
        if (screen.SpeedLabel()->Text() != speed) ++speedMismatches;
        // The clock redraws at most every 0.1 s: it reads the timer within that.
        int minutes = 0, seconds = 0, hundredths = 0;
        if (std::sscanf(screen.ClockLabel()->Text().c_str(), "%d:%d.%d", &minutes, &seconds, &hundredths) != 3 ||
            std::abs(minutes * 60.0f + seconds + hundredths / 100.0f - session.timer->timerTime) > 0.125f)
            ++clockMismatches;
        // Heat the engine past its warning: the gauge warns.
        if (session.time > 8.0f) session.carMonitor->engineHeat = session.carMonitor->engineWarningHeat + 0.01f;
        if (session.time > 9.0f) sawWarning = sawWarning || screen.engineHeat->isWarning;
        lastScore = session.rewardManager->score;
        EXPECT_FLOAT_EQ(screen.score->numberTarget, session.rewardManager->score) << "the banked score reaches the screen";
        EXPECT_FLOAT_EQ(screen.reputation->numberTarget, static_cast<float>(session.rewardManager->reputation));
    };
    std::ostringstream out;
    Platform::LogCapture quiet;
    RaceReport report = RunRace(out, options);
    ASSERT_TRUE(report.ran) << out.str();
    EXPECT_GT(checks, 100);
    // The label lags the car by at most one refresh: a few frames round a gear change or a
    // speed change may show the previous reading.
    EXPECT_LE(gearMismatches, checks / 10);
    EXPECT_LE(speedMismatches, checks / 4);
    EXPECT_LE(clockMismatches, 2);
    EXPECT_TRUE(sawTargets) << "the intro shows the event's three targets";
    EXPECT_TRUE(sawWarning);
    EXPECT_TRUE(pauseOffersNext);
    EXPECT_TRUE(pausedClockHeld) << "pausing stops the race clock";
    EXPECT_GT(lastScore, 0.0f);
}

} // namespace
