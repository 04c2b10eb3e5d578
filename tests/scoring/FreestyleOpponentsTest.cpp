/*
 * Exercises the freestyle opponent manager through a fixture that builds a new engine, a default
 * live profile and five opponents for each test. Most tests set the manager's fields or the stat
 * history, call UpdateScoresAndOpponents, then read the score, reward and opponent arrays it
 * fills. Index 0 of those arrays is the top place. The history lives in the live profile and is
 * reached through static calls, so it must be set before the update that reads it. Tests that
 * depend on chance reseed the shared random engine each round, which makes a failure repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "core/gameplay/GameplayData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Random.h"
#include "profile/FreestyleStatTracker.h"
#include "profile/ProfileSave.h"
#include "scoring/race/FreestyleOpponentManager.h"

namespace {

using Platform::SceneObject;

class FreestyleOpponents : public ::testing::Test {
protected:
    // Both members are initialised before this body runs, so the engine already exists when the
    // scene object is created. The fixture keeps only a raw pointer to the component and never
    // deletes it.
    FreestyleOpponents()
    {
        ProfileSave::SetLive(ProfileSave::CreateDefault());
        manager = SceneObject::Create("Opponents")->AddComponent<FreestyleOpponentManager>().get();
        for (const char* name : {"Ada", "Bo", "Cy", "Di", "Ed"}) {
            OpponentProfile profile;
            profile._strOppoentName = name;
            profile._strOpponentPicture = std::string(name) + "Face";
            // Some weight at every difficulty, so an unseen opponent can always be picked.
            profile._sacSelectionDifficultyWeighting = ScaledAnimationCurve(0.1f, 1.0f);
            // Picks are pointers to elements of this vector, so adding to it or replacing it after
            // an update can leave _fsoOpponentArray dangling. Fill it first, then update.
            manager->_fsoFreestyleOpponent.push_back(profile);
        }
    }
    ~FreestyleOpponents() override
    {
        // The hook and the live profile are static and outlive the fixture. Clearing them stops
        // one test's reputation levels or results from reaching the next; the engine member is
        // still alive at this point.
        FreestyleOpponentManager::repLevels = nullptr;
        ProfileSave::SetLive(nullptr);
    }

    Platform::Engine engine;
    FreestyleOpponentManager* manager = nullptr;
};

TEST_F(FreestyleOpponents, ANewPlayersHistoryIsSeededBeforeTheFirstEvent)
{
    ASSERT_FALSE(FreestyleStatTracker::IsSetUp());
    manager->UpdateScoresAndOpponents();
    EXPECT_TRUE(FreestyleStatTracker::IsSetUp());
    const auto& history = ProfileSave::Live()->GetFreestyleStatsTracker().Internals->PlayerScoreHistory;
    int seeded = 0;
    // Each match adds 1. Exact comparison is fine because 5000 has an exact float representation,
    // and counting matches means a sixth seeded entry would fail as well as a missing one.
    for (float score : history) seeded += score == 5000.0f;
    EXPECT_EQ(seeded, 5);
    EXPECT_EQ(FreestyleStatTracker::IsSetUp(), true);
}

TEST_F(FreestyleOpponents, PrizesAreRoundedDownToHundredsByPlace)
{
    // Equal ends make the curve flat, so the prize is 2345 at any reputation level. First place
    // then loses the odd 45 and pays 2300.
    manager->_sacMoneyEarntAtRepLevel = ScaledAnimationCurve(2345.0f, 2345.0f);
    manager->UpdateScoresAndOpponents();
    EXPECT_FLOAT_EQ(manager->_fRewardArray[0], 2300.0f);
    EXPECT_FLOAT_EQ(manager->_fRewardArray[1], 1700.0f);
    EXPECT_FLOAT_EQ(manager->_fRewardArray[2], 1100.0f);
    EXPECT_FLOAT_EQ(manager->_fBonusReward, 200.0f);
}

TEST_F(FreestyleOpponents, ScoresKeepTheirGapsAndLimitsOverManyRounds)
{
    manager->_fMinScorePercentBetweenOpponents = 0.1f;
    manager->_fMinScorePercentOfSecondOpponent = 0.5f;
    manager->_fMinScorePercentOfLastOpponent = 0.0f;
    for (int round = 0; round < 200; ++round) {
        Platform::Random::Engine().Seed(round);
        manager->UpdateScoresAndOpponents();
        const auto& s = manager->_fScoreArray;
        ASSERT_EQ(s.size(), 3u);
        // The gap is a share of the top score, not of the score just above. With a top of 5000 it
        // is 500, so second place must land between 2500 and 4500.
        const float gap = 0.1f * s[0];
        EXPECT_LE(s[1], s[0] - gap + 1e-3f) << "round " << round;
        EXPECT_GE(s[1], 0.5f * s[0] - 1e-3f) << "round " << round;
        EXPECT_GE(s[2], 0.0f) << "round " << round;
        EXPECT_LE(s[2], std::max(0.0f, s[1] - gap) + 1e-3f) << "round " << round;
        // Read after the update, because in round 0 that call seeds the history, and before
        // AddResult below shifts the average for the next round.
        const float average = std::max(FreestyleStatTracker::GetAverageScore(), manager->_fAbsoluteMinAverageScore);
        EXPECT_LE(s[0], average + manager->_fMaxTopScorePositiveDifference + 1e-3f);
        EXPECT_GE(s[0], average * manager->_fMinTopScoreAsPercentOfPlayerAverage - 1e-3f);
        // Three different opponents: a pick is not picked again for the next slot.
        EXPECT_NE(manager->_fsoOpponentArray[0], manager->_fsoOpponentArray[1]);
        EXPECT_NE(manager->_fsoOpponentArray[1], manager->_fsoOpponentArray[2]);
        EXPECT_NE(manager->_fsoOpponentArray[0], manager->_fsoOpponentArray[2]);
        FreestyleStatTracker::AddResult(0.5f, s[0] * 0.9f);
    }
}

TEST_F(FreestyleOpponents, WithEveryWeightAtZeroThePickWarnsAndTakesTheFirst)
{
    for (OpponentProfile& profile : manager->_fsoFreestyleOpponent) profile._sacSelectionDifficultyWeighting = ScaledAnimationCurve(0.0f, 0.0f);
    Platform::LogCapture log;
    manager->UpdateScoresAndOpponents();
    EXPECT_TRUE(log.Contains("not meant to be here "));
    // With no weight to draw on, all three places fall back to the same entry, so the rule of
    // three different opponents does not hold here.
    for (const OpponentProfile* picked : manager->_fsoOpponentArray) EXPECT_EQ(picked, &manager->_fsoFreestyleOpponent.front());
}

TEST_F(FreestyleOpponents, AZeroHistoryGivesAFiniteDifficultyAndScores)
{
    FreestyleStatTracker::SetHistoryLength(10);
    FreestyleStatTracker::MarkAsSetup(); // set up, but every result is 0
    // Removing the minimum keeps the average at zero, the case where a score divided by it would
    // give NaN or infinity.
    manager->_fAbsoluteMinAverageScore = 0.0f;
    manager->UpdateScoresAndOpponents();
    for (float score : manager->_fScoreArray) EXPECT_TRUE(std::isfinite(score));
    EXPECT_TRUE(std::isfinite(manager->Difficulty()));
    EXPECT_NE(manager->_fsoOpponentArray[0], nullptr);
}

TEST_F(FreestyleOpponents, TheDifficultyFollowsWinRateAndReputation)
{
    FreestyleStatTracker::SetHistoryLength(10);
    FreestyleStatTracker::MarkAsSetup();
    FreestyleStatTracker::FillResults(1.0f, 4000.0f);
    // The third value is the top reputation. The fourth drives the term weighted 0.25: 1 adds
    // 0.125 and 0 takes 0.125 away. Here the sum is 0.5 + 0.25 + 0.125 + 0.5 = 1.375.
    FreestyleOpponentManager::repLevels = [] { return std::optional<FreestyleOpponentManager::RepLevels>({2, 10, 10000.0f, 1.0f}); };
    ProfileSave::Live()->SetPlayerRep(10000.0f);
    // Linear curves: each term is (value - 0.5) x weight.
    EXPECT_NEAR(manager->Difficulty(), 0.5f * 1.0f + 0.5f * 0.5f + 0.5f * 0.25f + 0.5f, 1e-4f);
    FreestyleStatTracker::FillResults(0.0f, 4000.0f);
    ProfileSave::Live()->SetPlayerRep(0.0f);
    FreestyleOpponentManager::repLevels = nullptr;
    EXPECT_NEAR(manager->Difficulty(), -0.5f - 0.25f - 0.125f + 0.5f, 1e-4f);
    // Half the top reputation is halfway along the career curve.
    FreestyleStatTracker::FillResults(0.5f, 4000.0f);
    FreestyleOpponentManager::repLevels = [] { return std::optional<FreestyleOpponentManager::RepLevels>({2, 10, 10000.0f, 0.0f}); };
    ProfileSave::Live()->SetPlayerRep(5000.0f);
    EXPECT_NEAR(manager->Difficulty(), 0.0f + 0.0f - 0.5f * 0.25f + 0.5f, 1e-4f);
}

TEST_F(FreestyleOpponents, TheTopScoreRisesAndFallsWithTheDifficultyWithinItsFloor)
{
    FreestyleStatTracker::SetHistoryLength(10);
    FreestyleStatTracker::MarkAsSetup();
    // Without random variation the top score depends on the difficulty alone and can be compared
    // with a fixed number.
    manager->_fScoreVariationAsAPercent = 0.0f;
    // Average 4000, no reputation: d = win ratio - 0.25 - 0.125 + 0.5 with linear curves.
    struct Case {
        // A difficulty of 0.5 leaves the top at the average. Win ratio 1 gives 0.625, hence 4500;
        // 0.75 gives 0.375, hence 3500; 0 gives -0.375, which would mean 500, so the floor of half
        // the average lifts it to 2000.
        float winRatio, top;
    } cases[] = {{1.0f, 4000.0f + 0.125f * 4000.0f}, {0.75f, 4000.0f - 0.125f * 4000.0f}, {0.0f, 0.5f * 4000.0f}};
    for (const Case& c : cases) {
        FreestyleStatTracker::FillResults(c.winRatio, 4000.0f);
        manager->UpdateScoresAndOpponents();
        EXPECT_NEAR(manager->_fScoreArray[0], c.top, 0.5f) << "win ratio " << c.winRatio;
    }
}

TEST_F(FreestyleOpponents, AGapWiderThanTheSharesLeavesTheLastScoreAtZero)
{
    // For a top of 1000 the gap is 600: second place gets 400, and third would be -200, so it is
    // held at 0.
    manager->_fMinScorePercentBetweenOpponents = 0.6f;
    for (int round = 0; round < 20; ++round) {
        Platform::Random::Engine().Seed(round);
        manager->UpdateScoresAndOpponents();
        const auto& s = manager->_fScoreArray;
        EXPECT_NEAR(s[1], 0.4f * s[0], 1e-2f) << "the gap wins over the second's share";
        EXPECT_FLOAT_EQ(s[2], 0.0f);
    }
}

TEST_F(FreestyleOpponents, EachScoreGetsAnOpponentSuitedToItsDifficulty)
{
    manager->_fsoFreestyleOpponent.clear();
    OpponentProfile easy, hard;
    easy._strOppoentName = "Easy";
    easy._sacSelectionDifficultyWeighting = ScaledAnimationCurve(1.0f, 0.0f);
    hard._strOppoentName = "Hard";
    hard._sacSelectionDifficultyWeighting = ScaledAnimationCurve(0.0f, 1.0f);
    manager->_fsoFreestyleOpponent = {easy, hard};
    manager->UpdateScoresAndOpponents(); // seeds the history: average 5000
    for (int round = 0; round < 20; ++round) {
        Platform::Random::Engine().Seed(round);
        // A pick affects later draws, so both start each round with equal counts and only the
        // weighting curves decide. At either end of the range one opponent's weight is 0.
        for (OpponentProfile& profile : manager->_fsoFreestyleOpponent) profile._iRoundsSinceLastSelected = 3;
        EXPECT_EQ(manager->GetOpponentByScore(10000.0f)->_strOppoentName, "Hard") << "twice the average: difficulty 1";
        EXPECT_EQ(manager->GetOpponentByScore(0.0f)->_strOppoentName, "Easy") << "nothing: difficulty 0";
    }
}

TEST_F(FreestyleOpponents, TheRaceSetUpTakesTheOpponentsAsItsScoreTargets)
{
    FreestyleOpponentSource source;
    GameplayDataSources::SetFreestyleOpponents(&source);
    manager->UpdateScoresAndOpponents();
    GameplayData* data = SceneObject::Create("Data")->AddComponent<GameplayData>().get();
    data->SetScoreTargets();
    ASSERT_EQ(data->ScorePerformanceTargets.size(), 3u);
    // Targets run from lowest to highest while the manager's arrays start at the top, so index 2
    // here pairs with index 0 there, and the first target takes the third reward. Targets are
    // whole numbers, hence the floor.
    EXPECT_FLOAT_EQ(data->ScorePerformanceTargets[2].Target, std::floor(manager->_fScoreArray[0])) << "the top score is the last target";
    EXPECT_EQ(data->ScorePerformanceTargets[2].targetName, manager->_fsoOpponentArray[0]->_strOppoentName);
    EXPECT_FLOAT_EQ(data->ScorePerformanceTargets[0].MoneyReward, manager->_fRewardArray[2]);
    // The registered source is a local variable, so it must be unregistered before it goes out of
    // scope.
    GameplayDataSources::SetFreestyleOpponents(nullptr);
}

TEST_F(FreestyleOpponents, TheGamesOpponentSettingsLoadFromItsData)
{
    ASSERT_TRUE(manager->LoadSettings());
    // The fixture supplies only five opponents, so six or more proves that some came from the
    // data.
    EXPECT_GE(manager->_fsoFreestyleOpponent.size(), 6u);
    manager->UpdateScoresAndOpponents();
    for (const OpponentProfile* picked : manager->_fsoOpponentArray) {
        ASSERT_NE(picked, nullptr);
        EXPECT_FALSE(picked->_strOppoentName.empty());
    }
    Platform::LogCapture log;
    EXPECT_FALSE(manager->LoadSettings("Content/NoSuchOpponents"));
    EXPECT_TRUE(log.Contains("[FreestyleOpponentManager]"));
}

// The three places of an event go to three different opponents of the shipped roster, at any
// difficulty and whatever the draw.
TEST_F(FreestyleOpponents, TheShippedOpponentsFillEachEventWithThreeDifferentPeople)
{
    ASSERT_TRUE(manager->LoadSettings());
    int events = 0;
    for (float rep : {0.0f, 5e3f, 5e4f, 1e6f}) {
        ProfileSave::Live()->SetPlayerRep(rep);
        for (int seed = 0; seed < 60; ++seed) {
            Platform::Random::Engine().Seed(static_cast<std::uint32_t>(seed));
            manager->UpdateScoresAndOpponents();
            const auto& picked = manager->_fsoOpponentArray;
            ASSERT_TRUE(picked[0] && picked[1] && picked[2]);
            EXPECT_NE(picked[0], picked[1]) << rep << " " << seed;
            EXPECT_NE(picked[1], picked[2]) << rep << " " << seed;
            EXPECT_NE(picked[0], picked[2]) << rep << " " << seed;
            ++events;
        }
    }
    // Four reputations times 60 seeds, confirming that every combination was checked.
    EXPECT_EQ(events, 240);
}

TEST_F(FreestyleOpponents, ASecondManagerRemovesItself)
{
    auto second = SceneObject::Create("Again");
    second->AddComponent<FreestyleOpponentManager>();
    // The duplicate is gone only once a frame has run, so the instance is checked afterwards. The
    // test never calls the update itself, yet the three scores must be there at the end.
    engine.RunFrame(0.02f);
    EXPECT_EQ(FreestyleOpponentManager::s_fomInstance(), manager);
    EXPECT_TRUE(FreestyleOpponentManager::EnforceOpponentSetup());
    EXPECT_EQ(manager->_fScoreArray.size(), 3u);
}

} // namespace
