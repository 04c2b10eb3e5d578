/*
 * Follows moves from a car's reward manager, through the alert that shows them, into the score and
 * reputation they end up in. A move handed in with AddReward waits for its alert before it counts,
 * while AddScore books it directly, at once or after a delay. The tests step frames and check when
 * the value lands, in which car, and that failed, cleared or reset moves leave the score at 0.
 * PlayerManager::uIFocusID names the car the interface follows, which decides whether a move gets
 * an alert and whether the race screen's numbers change.
 */
#include "car/hud/UIScoreEvent.h"
#include "ui/numbers/UINumber.h"
#include "ScoringTestSupport.h"

#include "platform/ui/Label.h"

#include <cmath>
#include <numbers>
#include <vector>

using namespace Platform;

namespace {

class Banking : public ScoringScene {
protected:
    // Seconds of frames until the manager's score first reaches the value (-1: never within max).
    float SecondsUntilScore(RewardManager* manager, float value, float max)
    {
        // The score is read before each frame, so the result is the time of the frames already
        // run: 0 if the value is there at the start, eight frame times if the eighth frame brings
        // it.
        for (float t = 0.0f; t < max; t += kFrame) {
            if (manager->score >= value) return t;
            Frame();
        }
        // The loop's last frame has not been looked at yet, so the score is read once more before
        // giving up.
        return manager->score >= value ? max : -1.0f;
    }
    // Null both when no alert is up and when the current one is of another kind, so callers check
    // it before use.
    UIAlertReward* ShownAlert() { return dynamic_cast<UIAlertReward*>(anchor->currentAlert.Get()); }
};

// The race screen's score and reputation count what the followed car banks, and its reset
// clears them.
TEST_F(Banking, TheRaceScreenNumbersFollowTheFocusedCarsBankingAndReset)
{
    ScoredCar car("Car", 0);
    auto scoreObject = Platform::SceneObject::Create("Score");
    UINumber* score = scoreObject->AddComponent<UINumber>().get();
    scoreObject->AddComponent<UIScoreEvent>();
    auto reputationObject = Platform::SceneObject::Create("Reputation");
    UINumber* reputation = reputationObject->AddComponent<UINumber>().get();
    reputationObject->AddComponent<UIReputationEvent>();
    Frame();
    car.manager->AddScore(Single(RewardType::CloseCall, 120.0f, 4, 3));
    // No frame runs between AddScore and this check: the new total has to reach the number's
    // target within the call itself.
    EXPECT_FLOAT_EQ(score->numberTarget, 120.0f);
    EXPECT_FLOAT_EQ(reputation->numberTarget, static_cast<float>(car.manager->reputation));
    EXPECT_GT(reputation->numberTarget, 0.0f);
    car.manager->ResetRewardManager();
    EXPECT_FLOAT_EQ(score->numberTarget, 0.0f);
    EXPECT_FLOAT_EQ(reputation->numberTarget, 0.0f);
}

TEST_F(Banking, SingleMoveBanksWhenItsAlertIsPresented)
{
    ScoredCar car("Car", 0);
    std::vector<std::string> heard;
    car.manager->OnRewardAdded.Subscribe(this, [&](const std::shared_ptr<Reward>& r) { heard.push_back(r->name); });
    car.manager->AddReward(Single(RewardType::CloseCall, 150.0f, 2, 3));
    EXPECT_EQ(heard, std::vector<std::string>{"CloseCall"});
    // Listeners hear of the move inside AddReward, but the score waits for the alert.
    EXPECT_EQ(car.manager->score, 0.0f);
    // The enter clip presents at 0.15 s; the alert is shown in the first frame.
    float t = SecondsUntilScore(car.manager, 150.0f, 1.0f);
    EXPECT_GE(t, 0.15f);
    // Three frames of slack cover the frame that shows the alert and the rounding of the clock to
    // whole frames.
    EXPECT_LE(t, 0.15f + 3 * kFrame);
    // The last two values given to Single both count: 2 + 3 = 5.
    EXPECT_EQ(car.manager->reputation, 2 + 3);
    RunFor(1.0f);
    EXPECT_EQ(car.manager->score, 150.0f); // banked once
    EXPECT_EQ(anchor->alerts.size(), 0u);
}

TEST_F(Banking, OngoingMoveBanks055SecondsAfterItCompletes)
{
    ScoredCar car("Car", 0);
    auto drift = std::make_shared<RewardOngoing>(RewardType::Drift, "Drift", car.manager);
    car.manager->AddReward(drift);
    // Sixty frames add up to a score of 60 and a distance of 15, hence the text "Drift 15m" and
    // the 60 awaited below.
    for (int i = 0; i < 60; ++i) {
        drift->score += 1.0f;
        drift->distance += 0.25f;
        Frame();
    }
    UIAlertReward* alert = ShownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->label->Text(), "Drift 15m");
    EXPECT_EQ(alert->scoreState, ScoreState::Ongoing);
    EXPECT_EQ(alert->alertState, UIAlertState::Holding);
    EXPECT_EQ(car.manager->score, 0.0f);
    // The rating is set before the move completes, so it is in place when the move is banked; it
    // comes back as the reputation of 1.
    drift->rating = 1;
    drift->SetRewardState(RewardState::Completed);
    float t = SecondsUntilScore(car.manager, 60.0f, 2.0f);
    EXPECT_GE(t, 0.55f);
    EXPECT_LE(t, 0.55f + 3 * kFrame);
    EXPECT_EQ(car.manager->reputation, 1);
}

TEST_F(Banking, FailedMoveIsShownLostAndNeverBanked)
{
    ScoredCar car("Car", 0);
    auto vevozer = std::make_shared<RewardOngoing>(RewardType::Vevozer, "Vevozer", car.manager);
    car.manager->AddReward(vevozer);
    vevozer->score = 80.0f;
    Frame(10);
    // The alert is gone by the end of the test. A Ref then tests false, where a raw pointer would
    // be left dangling.
    Ref<UIAlertReward> alert(ShownAlert());
    ASSERT_TRUE(alert);
    vevozer->SetRewardState(RewardState::Failed);
    // Two frames let the alert notice the failure; it must still be up, in its lost colour, before
    // it leaves.
    Frame(2);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->scoreState, ScoreState::Lost);
    EXPECT_EQ(alert->scoreLabel->GetColor(), alert->scoreLostColor);
    RunFor(3.0f);
    EXPECT_EQ(car.manager->score, 0.0f);
    EXPECT_EQ(car.manager->reputation, 0);
    EXPECT_FALSE(alert);
}

TEST_F(Banking, MoveOfCarBBanksIntoBAfterTheFocusMovesToA)
{
    ScoredCar a("CarA", 0), b("CarB", 1);
    // The focus is on B while its moves come in, so both get alerts; only afterwards does the
    // interface turn to A.
    PlayerManager::uIFocusID = 1;
    auto single = Single(RewardType::Donut, 70.0f);
    auto drift = std::make_shared<RewardOngoing>(RewardType::Drift, "Drift", b.manager);
    b.manager->AddReward(drift);
    b.manager->AddReward(single);
    PlayerManager::uIFocusID = 0; // the interface now follows car A
    drift->score = 40.0f;
    RunFor(1.0f);
    drift->SetRewardState(RewardState::Completed);
    RunFor(2.0f);
    // 70 from the single move and 40 from the drift. The score goes to the car that made the move,
    // whoever is followed when it banks.
    EXPECT_EQ(b.manager->score, 110.0f);
    EXPECT_EQ(a.manager->score, 0.0f);
}

TEST_F(Banking, MovesOfAnUnfocusedCarAreCountedButNotAlerted)
{
    ScoredCar a("CarA", 0), b("CarB", 1);
    auto screenObject = Platform::SceneObject::Create("Score");
    UINumber* screen = screenObject->AddComponent<UINumber>().get();
    screenObject->AddComponent<UIScoreEvent>();
    std::vector<float> crowdAll, crowdAt;
    ScoringHooks::crowdExists = [] { return true; };
    ScoringHooks::addCrowdExcitement = [&](float e) { crowdAll.push_back(e); };
    ScoringHooks::addCrowdExcitementAt = [&](const Vec3&, float e) { crowdAt.push_back(e); };
    int heard = 0;
    b.manager->OnRewardAdded.Subscribe(this, [&](const std::shared_ptr<Reward>&) { ++heard; });
    b.manager->AddReward(Single(RewardType::CloseCall, 150.0f));
    Frame(30);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(anchor->alerts.empty());
    // Without an alert nothing banks this move, though the listener heard it.
    EXPECT_EQ(b.manager->score, 0.0f);
    // Banked directly, it counts for B and the crowd but not on A's screen.
    b.manager->AddScore(Single(RewardType::TyreBlowout, 1000.0f));
    EXPECT_EQ(b.manager->score, 1000.0f);
    EXPECT_EQ(screen->numberTarget, 0.0f);
    // One call each: the 1000 points give the whole crowd 0.2 and the crowd at a place 0.8.
    ASSERT_EQ(crowdAll.size(), 1u);
    EXPECT_NEAR(crowdAll[0], 0.2f, 1e-6f);
    ASSERT_EQ(crowdAt.size(), 1u);
    EXPECT_NEAR(crowdAt[0], 0.8f, 1e-6f);
    // The same call on the followed car does move the screen, so the 0 above was not a number that
    // had lost its connection.
    a.manager->AddScore(Single(RewardType::CloseCall, 150.0f));
    EXPECT_EQ(screen->numberTarget, 150.0f);
}

TEST_F(Banking, AResetWithinTheBankingDelayDropsTheBanking)
{
    ScoredCar car("Car", 0);
    car.manager->AddScore(Single(RewardType::Donut, 50.0f), 0.55f);
    // 0.3 s is short of the 0.55 s delay, so the banking is still pending when the reset comes.
    RunFor(0.3f);
    car.manager->ResetRewardManager();
    RunFor(1.0f);
    EXPECT_EQ(car.manager->score, 0.0f);
    // A second banking runs to its end, so the reset drops what was pending without blocking what
    // follows.
    car.manager->AddScore(Single(RewardType::Donut, 50.0f), 0.55f);
    RunFor(1.0f);
    EXPECT_EQ(car.manager->score, 50.0f);
}

TEST_F(Banking, AlertsClearedBeforeTheyShowNeverBank)
{
    ScoredCar car("Car", 0);
    car.manager->AddReward(Single(RewardType::Donut, 50.0f));
    car.manager->AddReward(Single(RewardType::Eight, 60.0f));
    // No frame has run since the moves came in, so neither alert has been on screen yet.
    alerts->ResetAlertManager();
    RunFor(2.0f);
    EXPECT_EQ(car.manager->score, 0.0f);
}

TEST_F(Banking, AlertTextsAndLayout)
{
    // The text is made from the reward alone, so no manager is needed.
    auto drift = std::make_shared<RewardOngoing>(RewardType::Drift, "Drift", nullptr);
    drift->distance = 12.5f;
    EXPECT_EQ(UIAlertReward::OngoingText(*drift), "Drift 12m");
    auto vevozer = std::make_shared<RewardOngoing>(RewardType::Vevozer, "Vevozer", nullptr);
    vevozer->duration = 3.5f;
    // 12.5 became 12 and 3.5 becomes 4: halves go to the even number. Cutting off would give 3
    // here, and rounding halves up would have given 13 above.
    EXPECT_EQ(UIAlertReward::OngoingText(*vevozer), "Vevozer 4sec");
    auto crowd = std::make_shared<RewardOngoing>(RewardType::Crowd, "Crowd", nullptr);
    EXPECT_EQ(UIAlertReward::OngoingText(*crowd), "");

    ScoredCar car("Car", 0);
    car.manager->AddReward(Single(RewardType::CloseCall, 150.4f, 0));
    Frame();
    UIAlertReward* alert = ShownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->label->Text(), "CloseCall");
    EXPECT_EQ(alert->scoreLabel->Text(), "150");
    EXPECT_FALSE(alert->reputationLabel->Object().ActiveSelf());
    EXPECT_EQ(alert->scoreLabel->GetTransform().LocalPosition(), Vec3(141, 1, 0));
    EXPECT_EQ(alert->scoreTitleLabel->GetTransform().LocalPosition(), Vec3(145, 34, 0));
    LogCapture log;
    UIAlertState state = alert->alertState;
    // Asking for the state the alert already has is logged and changes nothing.
    alert->SetState(state);
    EXPECT_TRUE(log.Contains("is already"));
    EXPECT_EQ(alert->alertState, state);
}

TEST_F(Banking, AlertSpeedFollowsTheHighestRunningLevel)
{
    ScoredCar car("Car", 0);
    auto drift = std::make_shared<RewardOngoing>(RewardType::Drift, "Drift", car.manager);
    car.manager->AddReward(drift);
    EXPECT_EQ(car.manager->HighestOngoingRewardLevel(), 0);
    // Each single move lifts the running drift by one level, from 0 to 3.
    for (int i = 0; i < 3; ++i) car.manager->AddReward(Single(RewardType::Donut, 30.0f));
    EXPECT_EQ(drift->rewardLevel, 3);
    EXPECT_EQ(car.manager->HighestOngoingRewardLevel(), 3);
    // Each alert speeds up with the level: Remap(3, 1, 20, 1, max).
    RunFor(0.5f);
    auto* alert = dynamic_cast<UIAlertReward*>(anchor->currentAlert.Get());
    ASSERT_NE(alert, nullptr);
    alert->animationSpeedMax = 2.0f;
    alert->SetAlertSpeed(3.0f);
    // Level 3 lies 2/19 of the way from 1 to 20, so with a top speed of 2 the result is about
    // 1.105.
    EXPECT_NEAR(alert->animationSpeed, 1.0f + 2.0f / 19.0f, 1e-5f);
    // With no moves running the speed is 0: a pitch a little below 1 when the top is above it.
    alert->audioPitchMax = 1.29f;
    // Level 0 lies below the start of the range and is not clamped to it, so the pitch drops to
    // 0.99 instead of stopping at 1.
    alert->SetAlertSpeed(0.0f);
    EXPECT_NEAR(alert->audioPitch, 0.99f, 1e-5f);
}

TEST(RewardManagerSums, ReputationBonusAndRounding)
{
    // This test has no fixture, so it brings its own engine, declared before the car so that it is
    // destroyed after it.
    Engine engine;
    ScoredCar car("Car", 0);
    EXPECT_EQ(car.manager->GetReputationBonus(-500.0f), 0.0f);
    EXPECT_NEAR(car.manager->GetReputationBonus(1500.0f), std::atan(0.5f) / (std::numbers::pi_v<float> / 2), 1e-5f);
    EXPECT_NEAR(car.manager->GetReputationBonus(1500.0f), 0.2952f, 1e-4f);
    // The bonus is capped at 0.5. If the arctangent's argument kept growing in proportion, from
    // 0.5 at 1500 to 3 at 9000, the result would be about 0.795.
    EXPECT_NEAR(car.manager->GetReputationBonus(9000.0f), 0.5f, 1e-6f);
    car.manager->score = 234.5f;
    car.manager->RoundResult();
    // Halves round to the even number: 234.5 goes down to 234, while 235.5 goes up to 236.
    EXPECT_EQ(car.manager->score, 234.0f);
    car.manager->score = 235.5f;
    car.manager->RoundResult();
    EXPECT_EQ(car.manager->score, 236.0f);
}

} // namespace
