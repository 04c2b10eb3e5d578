/*
 * Exercises the power-up meter, the slow and fast motion shifts, the nitro and the race timer
 * together in one scene. Rated moves fill the manager's meter, and StartPowerUp spends it either
 * on a time shift, which the timer eases in, holds and eases out, or on boosts for the car. The
 * end of either is reported back to the manager, which then clears its state. Tests advance the
 * scene with Frame or RunFor; as the time scale is global, the fixture restores it after each
 * test.
 */
#include "ScoringTestSupport.h"

#include "core/gameplay/GameplayData.h"
#include "scoring/boosts/CarBoost.h"
#include "scoring/moves/ColliderMonitor.h"

#include <vector>

using namespace Platform;

namespace {

// A race scene: the timer, one car with its boosts and body monitor, and its scoring.
class Race : public ScoringScene {
protected:
    // The boosts and the body monitor are attached before SetCar hands the car to the manager and
    // the timer. A test that removes the boosts later has to call SetCar again. The closing frame
    // lets the new components run once before a test begins.
    Race() : car("Car", 0)
    {
        timerObject = SceneObject::Create("TimeManager");
        timer = timerObject->AddComponent<TimeManager>().get();
        boostObject = SceneObject::Create("Boost", car.carObject.get());
        boost = boostObject->AddComponent<CarBoost>().get();
        monitor = car.carObject->AddComponent<ColliderMonitor>().get();
        boost->colliderMonitor = Ref<ColliderMonitor>(monitor);
        car.manager->SetCar(car.car);
        {
            LogCapture quiet;
            timer->SetCar(car.car);
        }
        Frame();
    }
    // A test may end paused or in slow motion, and the global scale would otherwise carry over
    // into the next one.
    ~Race() override { Time::SetTimeScale(1.0f); }

    // Frames of real time until the timer's shift state becomes the given one (max 30 s).
    float RealSecondsUntil(TimeScaleState state)
    {
        // Counts frames of real time, so the result does not shrink or grow with the time scale.
        // It is 0 if the state is already there; after 30 s it gives up, and the caller's check
        // fails instead of the test hanging.
        float t = 0.0f;
        while (timer->timeScaleState != state && t < 30.0f) {
            Frame();
            t += kFrame;
        }
        return t;
    }

    ScoredCar car;
    std::shared_ptr<SceneObject> timerObject, boostObject;
    TimeManager* timer = nullptr;
    CarBoost* boost = nullptr;
    ColliderMonitor* monitor = nullptr;
};

TEST_F(Race, RatedMovesStepTheMeterOnlyInPlay)
{
    car.manager->powerUpDropRateMin = car.manager->powerUpDropRateMax = 0.0f; // no leak here
    // Two steps of 0.5 are due, and they land one after the other: none at once, the first within
    // 0.12 s, the second within the next 0.2 s.
    car.manager->AddReward(Single(RewardType::Donut, 30.0f, 0, 2));
    EXPECT_EQ(car.manager->powerUpLevel, 0.0f);
    RunFor(0.12f);
    EXPECT_EQ(car.manager->powerUpLevel, 0.5f);
    RunFor(0.2f);
    EXPECT_EQ(car.manager->powerUpLevel, 1.0f);
    // A single while two moves run: one more step per running move, besides its own.
    car.manager->AddReward(std::make_shared<RewardOngoing>(RewardType::Drift, "Drift", car.manager));
    car.manager->AddReward(std::make_shared<RewardOngoing>(RewardType::Vevozer, "Vevozer", car.manager));
    car.manager->AddReward(Single(RewardType::Donut, 30.0f, 0, 1));
    RunFor(0.5f);
    // One step for the single itself and one for each of the two running moves: 1.0 + 3 x 0.5 =
    // 2.5.
    EXPECT_EQ(car.manager->powerUpLevel, 2.5f);
    car.manager->powerUpLevel = 3.0f;
    car.manager->AddPowerUpLevelAmount();
    // The meter is full at 3, so a further step changes nothing.
    EXPECT_EQ(car.manager->powerUpLevel, 3.0f);
    // Steps landing outside play are lost.
    car.manager->powerUpLevel = 0.0f;
    States::ChangeState("InGameIntroState");
    car.manager->AddReward(Single(RewardType::Donut, 30.0f, 0, 3));
    RunFor(1.0f);
    EXPECT_EQ(car.manager->powerUpLevel, 0.0f);
}

TEST_F(Race, PartialLevelsLeakWithTheFrameTimeWholeLevelsStay)
{
    // The per-frame leak is stated at 1/60 s: the same time leaks the same at any frame rate.
    struct Case {
        float dt;
        int frames;
    };
    for (Case c : {Case{1.0f / 60.0f, 4}, Case{1.0f / 30.0f, 2}, Case{1.0f / 15.0f, 1}}) {
        car.manager->powerUpLevel = 1.5f;
        Frame(c.frames, c.dt); // 1/15 s: 0.4 of the half level at 0.1 a sixtieth
        EXPECT_NEAR(car.manager->powerUpLevel, 1.1f, 1e-4f) << c.dt;
        Frame(c.frames, c.dt);
        // The second 1/15 s would take another 0.4 and reach 0.7, but the leak stops at the whole
        // level below.
        EXPECT_EQ(car.manager->powerUpLevel, 1.0f) << c.dt;
    }
    // At the game's 60 frames a second a half step is gone within five frames.
    car.manager->powerUpLevel = 0.5f;
    Frame(4);
    EXPECT_NEAR(car.manager->powerUpLevel, 0.1f, 1e-5f);
    Frame();
    EXPECT_NEAR(car.manager->powerUpLevel, 0.0f, 1e-6f); // float steps leave a trace at most
    // Paused, nothing leaks.
    car.manager->powerUpLevel = 2.5f;
    Time::SetTimeScale(0.0f);
    Frame(10);
    EXPECT_EQ(car.manager->powerUpLevel, 2.5f);
}

// The score is set to 10, not raised by it: the earlier 300 is gone. The power-up state and the
// timer are left alone, so a swipe that comes too early starts no shift.
TEST_F(Race, BelowOneLevelASwipeOnlySetsThePowerUpScore)
{
    car.manager->powerUpLevel = 0.9f;
    car.manager->powerUpScore = 300.0f;
    car.manager->StartPowerUp(PowerUp::SlowMotion);
    EXPECT_EQ(car.manager->powerUpScore, 10.0f);
    EXPECT_EQ(car.manager->powerUpState, PowerUp::Null);
    Frame();
    EXPECT_EQ(timer->timeScaleState, TimeScaleState::Null);
}

TEST_F(Race, SlowMotionStrengthAndLengthGrowWithTheLevel)
{
    struct Case {
        float level, scale, hold;
    };
    // The scale is 0.75 minus a sixth per level, so level 3 runs at 0.25. The hold is 4 s plus 2 s
    // per level.
    for (const Case& c : {Case{1, 0.583333f, 6}, Case{2, 0.416667f, 8}, Case{3, 0.25f, 10}}) {
        car.manager->powerUpLevel = c.level;
        car.manager->StartPowerUp(PowerUp::SlowMotion);
        EXPECT_EQ(car.manager->powerUpState, PowerUp::SlowMotion);
        float easeIn = RealSecondsUntil(TimeScaleState::Hold);
        // The timer takes up the request on a later frame than the call, hence the extra frame
        // beside the 1.5 s of easing.
        EXPECT_NEAR(easeIn, 1.5f + kFrame, 2 * kFrame) << c.level;
        EXPECT_NEAR(Time::TimeScale(), c.scale, 1e-5f);
        ASSERT_FALSE(car.manager->ongoingRewards.empty());
        EXPECT_EQ(car.manager->ongoingRewards.back()->duration, c.hold);
        // Progress covers the whole shift, both eases of 1.5 s and the hold. At level 1 the hold
        // begins at 1.5 / 9, about 0.17.
        EXPECT_NEAR(timer->timeScaleProgress, 1.5f / (3.0f + c.hold), 0.01f);
        float hold = RealSecondsUntil(TimeScaleState::EaseOut);
        EXPECT_NEAR(hold, c.hold, 2 * kFrame);
        float easeOut = RealSecondsUntil(TimeScaleState::Null);
        EXPECT_NEAR(easeOut, 1.5f, 2 * kFrame);
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        // The manager needs one more frame to notice that the timer has finished.
        Frame();
        // The end of the shift empties the meter.
        EXPECT_EQ(car.manager->powerUpState, PowerUp::Null);
        EXPECT_EQ(car.manager->powerUpLevel, 0.0f);
    }
    EXPECT_EQ(car.stats->slowMoCount, 3);
}

TEST_F(Race, TheSlowMotionMoveDoesNotBankTheMovesMadeDuringIt)
{
    car.manager->powerUpLevel = 1.0f;
    car.manager->StartPowerUp(PowerUp::SlowMotion);
    RunFor(0.5f);
    car.manager->AddReward(Single(RewardType::CloseCall, 150.0f));
    RunFor(20.0f);
    // The tally is the power-up's own 10 plus the 150 earned during it. Adding this tally to the
    // score when the shift ends would count the 150 twice and give 310.
    EXPECT_EQ(car.manager->powerUpScore, 160.0f); // the power-up's tally
    EXPECT_EQ(car.stats->slowMoScore, 10.0f);
    EXPECT_EQ(car.manager->score, 160.0f); // 150 once, plus the power-up's own 10
}

TEST_F(Race, ACollisionFailsTheShiftAndItIsNeverBanked)
{
    car.manager->powerUpLevel = 2.0f;
    car.manager->StartPowerUp(PowerUp::SlowMotion);
    RealSecondsUntil(TimeScaleState::Hold);
    // Keeps hold of the move itself, because the manager may take it off the list before its state
    // is checked.
    auto shift = car.manager->ongoingRewards.back();
    monitor->colliderState = ColliderState::Colliding;
    Frame(2);
    EXPECT_EQ(shift->GetRewardState(), RewardState::Failed);
    monitor->colliderState = ColliderState::Null;
    // A failed shift returns to normal time within about 0.5 s instead of taking the usual 1.5 s
    // to ease out.
    RunFor(0.5f + 3 * kFrame);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(car.manager->powerUpState, PowerUp::Null);
    EXPECT_EQ(car.manager->powerUpLevel, 0.0f);
    RunFor(2.0f);
    EXPECT_EQ(car.manager->score, 0.0f);
    // The extra 2 s leave time for a late payout, which must not come.
    EXPECT_EQ(car.stats->slowMoCount, 0);
}

TEST_F(Race, PausedTheShiftStandsStill)
{
    car.manager->powerUpLevel = 1.0f;
    car.manager->StartPowerUp(PowerUp::FastMotion);
    RunFor(0.5f);
    float progress = timer->timeScaleProgress;
    timer->Pause(true);
    RunFor(3.0f);
    EXPECT_EQ(timer->timeScaleState, TimeScaleState::EaseIn);
    // The comparison is exact: not even one frame may count while paused.
    EXPECT_EQ(timer->timeScaleProgress, progress);
    timer->Pause(false);
    // 0.5 s of the 1.5 s ease had passed before the pause, so 1 s is left.
    EXPECT_NEAR(RealSecondsUntil(TimeScaleState::Hold), 1.0f, 3 * kFrame);
    EXPECT_NEAR(Time::TimeScale(), 1.2f + 0.8f / 3.0f, 1e-5f);
}

// Only the boosts end a nitro: a car without them keeps its meter and can take another power-up.
TEST_F(Race, ACarWithoutBoostsRefusesTheNitro)
{
    SceneObject::DestroyImmediate(boostObject.get());
    // The manager has to look at the car again after the boosts are destroyed, or it would keep
    // what it found before.
    car.manager->SetCar(car.car);
    car.manager->powerUpLevel = 1.5f;
    {
        LogCapture log;
        car.manager->StartPowerUp(PowerUp::Nitro);
        EXPECT_TRUE(log.Contains("[RewardManager] no nitro"));
    }
    EXPECT_EQ(car.manager->powerUpState, PowerUp::Null);
    // No frame has run since the level was set, so any loss here would come from the refused swipe
    // and not from the leak.
    EXPECT_FLOAT_EQ(car.manager->powerUpLevel, 1.5f);
    car.manager->StartPowerUp(PowerUp::SlowMotion);
    EXPECT_EQ(car.manager->powerUpState, PowerUp::SlowMotion);
}

TEST_F(Race, NitroStartsATorqueAndAPushBoost)
{
    car.manager->powerUpLevel = 1.5f;
    car.manager->StartPowerUp(PowerUp::Nitro);
    EXPECT_EQ(car.manager->powerUpState, PowerUp::Nitro);
    // One swipe queues two boosts, the torque boost first and the push second, so their places in
    // the list are fixed.
    ASSERT_EQ(boost->boostList.size(), 2u);
    EXPECT_EQ(boost->boostList[0].boostType, BoostTypeEnum::Nitro);
    EXPECT_FLOAT_EQ(boost->boostList[0].amount, 400.0f);
    EXPECT_FLOAT_EQ(boost->boostList[0].duration, 7.0f);
    EXPECT_EQ(boost->boostList[1].boostType, BoostTypeEnum::Push);
    EXPECT_FLOAT_EQ(boost->boostList[1].amount, 850.0f);
    Frame();
    EXPECT_TRUE(boost->isBoosting);
    // A second swipe while it runs does nothing.
    car.manager->StartPowerUp(PowerUp::SlowMotion);
    EXPECT_EQ(car.manager->powerUpState, PowerUp::Nitro);
    EXPECT_EQ(boost->boostList.size(), 2u);
    Frame();
    EXPECT_EQ(timer->timeScaleState, TimeScaleState::Null);
    RunFor(3.5f);
    // 3.5 s of 7 s have passed, so the displayed meter has fallen to half of the 1.5 it started
    // from, 0.75.
    EXPECT_NEAR(car.manager->powerUpMeterLevel, 0.5f * 1.5f, 0.02f); // half way through
    RunFor(4.0f);
    EXPECT_FALSE(boost->isBoosting);
    EXPECT_EQ(car.manager->powerUpState, PowerUp::Null);
    EXPECT_EQ(car.stats->nitroCount, 1);
    EXPECT_NEAR(car.stats->nitroDuration, 7.0f, 2 * kFrame);
}

TEST_F(Race, CountingDownEndsTheRaceAtExactlyZero)
{
    timer->timeLimit = 60.0f;
    // The timer takes its direction from the game mode, so the data must be attached and set
    // before Initialize.
    auto* data = timerObject->AddComponent<GameplayData>().get();
    data->gameMode = GameMode::FREESTYLE;
    timer->Initialize();
    EXPECT_TRUE(timer->countDown);
    EXPECT_EQ(timer->timerTime, 60.0f);
    timer->TimerStart();
    RunFor(30.0f);
    EXPECT_NEAR(timer->timerTime, 30.0f, 2 * kFrame);
    EXPECT_EQ(States::current(), play);
    RunFor(31.0f);
    // The clock has run for 61 s against a limit of 60, yet it must rest at exactly 0 and not go
    // below.
    EXPECT_EQ(timer->timerTime, 0.0f);
    EXPECT_FALSE(timer->isTiming);
    EXPECT_EQ(States::current(), cooldown);
}

TEST_F(Race, GameModesPickTheDirection)
{
    auto* data = timerObject->AddComponent<GameplayData>().get();
    struct Case {
        GameMode mode;
        bool down;
    };
    for (Case c : {Case{GameMode::CHALLENGE, false}, Case{GameMode::TOURNAMENT, true}, Case{GameMode::MULTIPLAYER, false},
                   Case{GameMode::DEMONSTRATIONDRIVE, true}}) {
        data->gameMode = c.mode;
        timer->Initialize();
        EXPECT_EQ(timer->countDown, c.down) << ToString(c.mode);
        // Counting down starts from the limit, counting up from 0.
        EXPECT_EQ(timer->timerTime, c.down ? timer->timeLimit : 0.0f);
    }
    // Counting up, the race ends at the limit.
    data->gameMode = GameMode::CHALLENGE;
    timer->timeLimit = 2.0f;
    timer->Initialize();
    timer->TimerStart();
    RunFor(2.5f);
    // After 2.5 s the clock stands at the limit itself, without the overshoot of the last frame.
    EXPECT_EQ(timer->timerTime, 2.0f);
    EXPECT_EQ(States::current(), cooldown);
}

TEST_F(Race, StopWithADelayMovesTheEnd)
{
    timer->timeLimit = 60.0f;
    timer->countDown = true;
    timer->timerTime = 10.2f;
    timer->TimerStop(3.0f);
    // While counting down, an end 3 s from now lies at a lower clock value: 10.2 - 3 = 7.2. From
    // 2.0 it would be -1, so it is held at 0.
    EXPECT_NEAR(timer->currentTimeLimit, 7.2f, 1e-5f);
    timer->timerTime = 2.0f;
    timer->TimerStop(3.0f);
    EXPECT_EQ(timer->currentTimeLimit, 0.0f);
    // Stopped, the clock stands and the race goes on.
    timer->timerTime = 20.0f;
    timer->TimerStart();
    RunFor(1.0f);
    // Without a delay the clock merely stops; the end of the race is not triggered.
    timer->TimerStop();
    float stood = timer->timerTime;
    RunFor(1.0f);
    EXPECT_EQ(timer->timerTime, stood);
    EXPECT_EQ(States::current(), play);
}

TEST_F(Race, BeepsPlayInOrderOnePerFrame)
{
    std::vector<float> heard;
    ScoringHooks::crowdExists = [] { return true; };
    ScoringHooks::addCrowdExcitement = [&](float e) { heard.push_back(e); };
    // The beeps are listed out of order, and their last value tells them apart in the recorded
    // list.
    timer->beeps = {Beep(1, 1, 1, 0.01f), Beep(10, 1, 1, 0.10f), Beep(5, 1, 1, 0.05f)};
    timer->timeLimit = 60.0f;
    timer->timerTime = 4.0f; // already past two of them
    timer->TimerStart();
    // At 4 s the beeps for 10 and 5 are both due. Starting the timer plays the one for 10, and the
    // next frame the one for 5, so overdue beeps do not sound together.
    EXPECT_EQ(heard, std::vector<float>{0.10f});
    Frame();
    EXPECT_EQ(heard, (std::vector<float>{0.10f, 0.05f}));
    Frame(10);
    EXPECT_EQ(heard.size(), 2u);
    RunFor(3.5f);
    EXPECT_EQ(heard, (std::vector<float>{0.10f, 0.05f, 0.01f}));
    EXPECT_FALSE(timer->isTimerSoundRunning);
}

TEST_F(Race, SlowMotionSlowsTheClockFastMotionDoesNot)
{
    timer->timeLimit = 60.0f;
    timer->timerTime = 60.0f;
    timer->TimerStart();
    Time::SetTimeScale(0.5f);
    // No shift is running, so the test sets both the global scale and the timer's own copy.
    timer->currentTimeScale = 0.5f;
    RunFor(2.0f);
    // At half speed 2 real seconds take 1 s off the clock. At double speed they take 2 s, not 4,
    // so fast motion costs the player no extra time.
    EXPECT_NEAR(timer->timerTime, 59.0f, 2 * kFrame);
    Time::SetTimeScale(2.0f);
    timer->currentTimeScale = 2.0f;
    RunFor(2.0f);
    EXPECT_NEAR(timer->timerTime, 57.0f, 2 * kFrame);
}

TEST_F(Race, PauseRampsRunInRealTime)
{
    timer->PauseOverTime(true, 1.0f);
    RunFor(0.5f);
    EXPECT_NEAR(Time::TimeScale(), 0.5f, 0.05f);
    RunFor(0.6f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // The ramp back starts from a scale of 0. Measured in scaled time it would never advance,
    // which is why it has to run in real time.
    timer->PauseOverTime(false, 1.0f);
    RunFor(1.1f);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    timer->Pause(true);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    timer->Pause(false);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(Race, TheRaceEndingDuringAShiftBringsNormalTimeBack)
{
    car.manager->powerUpLevel = 3.0f;
    car.manager->StartPowerUp(PowerUp::SlowMotion);
    RealSecondsUntil(TimeScaleState::Hold);
    auto shift = car.manager->ongoingRewards.back();
    States::ChangeState("InGameCooldownState");
    // As after a crash, time is back to normal in about 0.5 s, but here the move is completed and
    // counted, whereas a collision fails it.
    RunFor(0.5f + 4 * kFrame);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(timer->timeScaleState, TimeScaleState::Null);
    // Ended from outside, the shift counts as completed.
    EXPECT_EQ(shift->GetRewardState(), RewardState::Completed);
    EXPECT_EQ(car.stats->slowMoCount, 1);
}

TEST_F(Race, AResetClearsTheTotalsTheRunningMovesAndTheMeter)
{
    auto drift = std::make_shared<RewardOngoing>(RewardType::Drift, "Drift", car.manager);
    car.manager->AddReward(drift);
    car.manager->score = 500.0f;
    car.manager->reputation = 12;
    car.manager->powerUpLevel = 2.0f;
    car.manager->powerUpState = PowerUp::Nitro;
    // Set away from the value that a reset restores, so that the final check proves something.
    car.manager->onlyacceleratemoniter = false;
    car.manager->FinishOngoingRewards();
    EXPECT_EQ(drift->GetRewardState(), RewardState::Completed);
    EXPECT_EQ(car.manager->ongoingRewards.size(), 1u); // finished in place, not taken off
    // Finishing leaves the completed move on the list; the reset is what empties it, along with
    // the totals and the meter.
    car.manager->ResetRewardManager();
    EXPECT_EQ(car.manager->score, 0.0f);
    EXPECT_EQ(car.manager->reputation, 0);
    EXPECT_TRUE(car.manager->ongoingRewards.empty());
    EXPECT_EQ(car.manager->powerUpLevel, 0.0f);
    EXPECT_EQ(car.manager->powerUpState, PowerUp::Null);
    EXPECT_TRUE(car.manager->onlyacceleratemoniter);
}

} // namespace
