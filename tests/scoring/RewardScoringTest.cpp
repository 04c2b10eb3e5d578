/*
 * Checks the scoring component's answers on their own, without a car, a manager or a race. Tests
 * write repeat counts into the statistics object and read back factors, scores and star ratings,
 * so the counters are the state both components share. The fixture puts both on one object and
 * runs a frame before the test body begins. Expected values are worked out by hand or through
 * Ease, which restates the damping curve apart from the tested code.
 */
#include "ScoringTestSupport.h"

#include <cmath>

using namespace Platform;

namespace {

// The scoring object alone, started, with its statistics.
class Scoring : public ::testing::Test {
protected:
    // The statistics go on first and one frame runs, so that the scoring starts with them in
    // reach; without them it switches itself off.
    Scoring()
    {
        object = SceneObject::Create("RewardManager");
        stats = object->AddComponent<RewardStatistics>().get();
        scoring = object->AddComponent<RewardScoring>().get();
        engine.RunFrames(1, 1.0f / 60.0f);
    }
    // Declared before the scene object, so it is built first and destroyed last.
    Engine engine;
    std::shared_ptr<SceneObject> object;
    RewardStatistics* stats = nullptr;
    RewardScoring* scoring = nullptr;
};

float Ease(float t) { return 1.0f - 0.8f * (3 * t * t - 2 * t * t * t); }

TEST_F(Scoring, RepetitionFactorFollowsTheCompletedCount)
{
    // count -> t = count / (steps - 1) on the ease-in-out from 1 to 0.2
    for (int count = 0; count <= 6; ++count) {
        stats->closeCallCount = count;
        float t = std::min(1.0f, count / 4.0f);
        EXPECT_NEAR(scoring->GetScoreReduction(RewardType::CloseCall), Ease(t), 1e-5f) << count;
    }
    stats->closeCallCount = 9;
    for (RewardType never : {RewardType::TyreBlowout, RewardType::EngineBlowout, RewardType::TyreFlames})
        EXPECT_EQ(scoring->GetScoreReduction(never), 1.0f);
    LogCapture log;
    // An unsupported type yields the factor 0, not the neutral 1, and logs a message.
    EXPECT_EQ(scoring->GetScoreReduction(RewardType::SlowMo), 0.0f);
    EXPECT_TRUE(log.Contains("No reward of this type."));
}

TEST_F(Scoring, CloseCallScoresDropWithRepeatsToAStepOfFive)
{
    // 150 times the factor, then to the nearest 5: 150 * 0.875 = 131.25 gives 130 and 150 * 0.325
    // = 48.75 gives 50. From count 4 on the factor stays 0.2, hence 30 twice.
    const float expected[] = {150, 130, 90, 50, 30, 30};
    for (int count = 0; count < 6; ++count) {
        stats->closeCallCount = count;
        EXPECT_EQ(scoring->GetRewardScore(RewardType::CloseCall), expected[count]) << count;
    }
}

// t = count / (steps - 1) clamped to 0..1: one step is an infinite ratio (the curve's end),
// none or fewer a negative one (no damping), two reach the end at the first repeat.
TEST_F(Scoring, FewRepetitionStepsFollowTheRatio)
{
    // Three steps and one repeat give t = 1 / 2, so 0.6; minus three steps and two repeats give 2
    // / -4, clamped to 0, so 1. One step without a repeat is 0 / 0, and the full factor is
    // expected there.
    struct Case {
        int steps, count;
        float factor;
    } cases[] = {{1, 1, 0.2f}, {1, 5, 0.2f}, {1, 0, 1.0f}, {0, 1, 1.0f}, {0, 7, 1.0f},
                 {-3, 2, 1.0f}, {2, 1, 0.2f}, {3, 1, Ease(0.5f)}};
    for (const Case& c : cases) {
        scoring->repeatMoveScoreReductionSteps = c.steps;
        stats->driftCount = c.count;
        EXPECT_NEAR(scoring->GetScoreReduction(RewardType::Drift), c.factor, 1e-6f) << c.steps << " " << c.count;
    }
    scoring->repeatMoveScoreReductionSteps = 0;
    stats->closeCallCount = 3;
    EXPECT_EQ(scoring->GetRewardScore(RewardType::CloseCall), 150.0f) << "no damping: the full score";
}

TEST_F(Scoring, OngoingFrameScoreHasDurationAndLevelTerms)
{
    struct Case {
        RewardType type;
        float dist, dt, duration;
        int level;
        float expected;
    };
    // Drift earns 12 per unit of distance and 12 per second, here 13.2; its duration then damps
    // that, by 0.6 at 5 s and by 0.2 at 20 s. For the Vevozer, level 3 gives (6 + 10) * 0.5 = 8.
    // The flames row covers a distance of 9 and still gives 10, so distance earns nothing there.
    const Case cases[] = {
        {RewardType::Drift, 1.0f, 0.1f, 0.0f, 0, 1.0f * 12 + 12 * 0.1f},
        {RewardType::Drift, 1.0f, 0.1f, 5.0f, 0, (12 + 1.2f) * Ease(0.5f)},
        {RewardType::Drift, 1.0f, 0.1f, 20.0f, 0, (12 + 1.2f) * 0.2f},
        {RewardType::Vevozer, 0.0f, 0.5f, 0.0f, 3, (2 * 3 + 10) * 0.5f},
        {RewardType::Crabbing, 2.0f, 1.0f, 0.0f, 0, 2 * 10 + 20},
        {RewardType::PathFollow, 1.0f, 1.0f, 0.0f, 1, 20 + 22},
        {RewardType::TyreFlames, 9.0f, 1.0f, 0.0f, 0, 10},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(scoring->GetOngoingRewardScore(c.type, c.dist, c.dt, c.duration, c.level), c.expected, 1e-4f)
            << ToString(c.type) << " " << c.duration;
    EXPECT_NEAR(scoring->GetOngoingRewardScore(RewardType::Crowd, 1.0f, 0.0f, 2), 14.0f, 1e-5f);
    // Repeats and the multiplier damp the frame score as well.
    stats->driftCount = 4;
    scoring->scoreMultiplier = 2.0f;
    EXPECT_NEAR(scoring->GetOngoingRewardScore(RewardType::Drift, 1.0f, 0.0f, 0.0f, 0), 12 * 0.2f * 2, 1e-4f);
}

TEST_F(Scoring, VevozerSmokeTermComesFromTheCar)
{
    // The callback supplies the car's values, so no car is needed. They add 0.5 * 0.8 * 2 * 10 = 8
    // to the Vevozer's 10; the drift below keeps its plain 12.
    scoring->carReadings = [] {
        RewardScoring::CarReadings r;
        r.alloyHeat = 0.5f;
        r.tyreSlipSmooth = 0.8f;
        r.scoreSmokeEmitRate = 2.0f;
        return r;
    };
    EXPECT_NEAR(scoring->GetOngoingRewardScore(RewardType::Vevozer, 0.0f, 1.0f, 0.0f, 0), 10 + 0.5f * 0.8f * 2 * 10, 1e-4f);
    EXPECT_NEAR(scoring->GetOngoingRewardScore(RewardType::Drift, 0.0f, 1.0f, 0.0f, 0), 12, 1e-4f);
}

TEST_F(Scoring, StarRatings)
{
    EXPECT_EQ(scoring->GetOngoingRewardRating(RewardType::Vevozer, 3.0f, 2.0f), 0);  // round(0.15)
    EXPECT_EQ(scoring->GetOngoingRewardRating(RewardType::Vevozer, 50.0f, 0.0f), 2); // round(1.5) = 2
    EXPECT_EQ(scoring->GetOngoingRewardRating(RewardType::Drift, 200.0f, 0.0f), 3);
    // Halves go to the even neighbour, so 2.5 and 1.5 both give 2; rounding halves up would make
    // the first one 3.
    EXPECT_EQ(scoring->GetOngoingRewardRating(RewardType::Crowd, 12.5f), 2);         // round(2.5) = 2
    EXPECT_EQ(scoring->GetOngoingRewardRating(RewardType::Crowd, 7.5f), 2);          // round(1.5) = 2
    EXPECT_EQ(scoring->GetRewardRatingArc(RewardType::Donut, 0.0f), 3);
    EXPECT_EQ(scoring->GetRewardRatingArc(RewardType::Eight, 10.0f), 0);
    EXPECT_EQ(scoring->GetRewardRatingSpin(RewardType::OneEightyTurn, 180.0f), 3);
    EXPECT_EQ(scoring->GetRewardRatingSpin(RewardType::ThreeSixtyTurn, 330.0f), 2);
    // Turning too far costs stars just as turning too little does.
    EXPECT_EQ(scoring->GetRewardRatingSpin(RewardType::SevenTwentyTurn, 900.0f), 0);
    EXPECT_EQ(scoring->GetRewardRatingSpin(RewardType::JTurn, 215.0f), 3);
    EXPECT_EQ(scoring->GetRewardRatingHandbrakeTurn(90.0f), 2);
    EXPECT_EQ(scoring->GetRewardRatingCloseCall(0.5f), 1);
    EXPECT_EQ(scoring->GetRewardRatingCloseCall(-1.5f), 2);
    EXPECT_EQ(scoring->GetRewardRatingCloseCall(5.0f), 3);
}

TEST_F(Scoring, SingleMoveScores)
{
    EXPECT_EQ(scoring->GetRewardScoreHandbrakeTurn(0.0f, 0.0f), 10.0f);
    EXPECT_EQ(scoring->GetRewardScoreHandbrakeTurn(12.0f, 1.3f), 135.0f); // 133 to the step of 5
    // The last argument lowers an arc's score, from 100 at 0 to 30 at 10; the eight at 5 lands
    // midway, on 65.
    EXPECT_EQ(scoring->GetRewardScoreArc(RewardType::Donut, 30.0f, 3.0f, 0.0f), 100.0f);
    EXPECT_EQ(scoring->GetRewardScoreArc(RewardType::Donut, 30.0f, 3.0f, 10.0f), 30.0f);
    EXPECT_EQ(scoring->GetRewardScoreArc(RewardType::Eight, 30.0f, 3.0f, 5.0f), 65.0f);
    EXPECT_EQ(scoring->GetRewardScoreSpin(RewardType::JTurn, 125.0f), 10.0f);
    EXPECT_EQ(scoring->GetRewardScoreSpin(RewardType::JTurn, 185.0f), 20.0f);
    EXPECT_EQ(scoring->GetRewardScoreSpin(RewardType::SevenTwentyTurn, 720.0f), 20.0f);
    EXPECT_EQ(scoring->GetRewardScore(RewardType::TyreBlowout), 1000.0f);
    stats->engineBlowoutCount = 7;
    EXPECT_EQ(scoring->GetRewardScore(RewardType::EngineBlowout), 2000.0f);
}

TEST_F(Scoring, WrongTypesWarnAndGiveZero)
{
    LogCapture log;
    EXPECT_EQ(scoring->GetRewardScore(RewardType::Donut), 0.0f);
    EXPECT_EQ(scoring->GetRewardScoreSpin(RewardType::Drift, 180.0f), 0.0f);
    EXPECT_EQ(scoring->GetRewardScoreArc(RewardType::Vevozer, 1, 1, 1), 0.0f);
    EXPECT_EQ(scoring->GetOngoingRewardScore(RewardType::Donut, 1, 1, 0, 0), 0.0f);
    // Checked once after all four calls, so it shows that at least one of them logged, not each.
    EXPECT_TRUE(log.Contains("No reward of this type."));
}

TEST(ScoringStart, WithoutStatisticsItSwitchesItselfOff)
{
    Engine engine;
    LogCapture log;
    auto object = SceneObject::Create("Lonely");
    auto* scoring = object->AddComponent<RewardScoring>().get();
    engine.RunFrames(1, 0.02f);
    EXPECT_TRUE(log.Contains("RewardScoring was unable to find RewardStatistics!"));
    EXPECT_FALSE(scoring->enable);
    EXPECT_FALSE(scoring->Enabled());
    // Its answers still come.
    EXPECT_EQ(scoring->GetRewardScore(RewardType::CloseCall), 150.0f);
}

} // namespace
