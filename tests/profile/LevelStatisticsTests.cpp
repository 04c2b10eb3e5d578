/*
 * Pins down how level statistics, freestyle history and prize timers behave at their limits: full
 * lists, ties, NaN, damaged stored state and elapsed time. Tests of plain arithmetic use bare
 * objects, while those that need level names, a live profile, hooks or a controlled clock first
 * build a ProfileTestEnvironment. Several tests run a table of steps against one object, so the
 * order of their rows is part of the test. Some hooks capture locals by reference and may only be
 * called while those locals exist.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ProfileTestSupport.h"
#include "profile/PlayerProfile.h"

namespace {

// A full list in ascending order. Read as scores, the first entry is the worst; read as times, it
// is the best, which lets both top-ten tests share it.
std::vector<float> TenScores() { return {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}; }

// A score must beat the lowest entry to get in, but only has to equal the best to raise the flag.
// Reporting 55 drops the 10 and appends 55 at the end, without sorting. Reporting 100 drops the 10
// as well, leaves two entries of 100 and sets the flag.
TEST(LevelStatistics, BestScoresKeepTheTopTenAndFlagANewBest) {
    struct Case {
        const char* name;
        float score;
        std::vector<float> expected;
        bool flagged;
    } cases[] = {
        {"equal to the lowest: unchanged", 10, TenScores(), false},
        {"below the lowest: unchanged", 5, TenScores(), false},
        {"between: lowest replaced, appended", 55, {20, 30, 40, 50, 60, 70, 80, 90, 100, 55}, false},
        {"equal to the best", 100, {20, 30, 40, 50, 60, 70, 80, 90, 100, 100}, true},
        {"new best", 150, {20, 30, 40, 50, 60, 70, 80, 90, 100, 150}, true},
    };
    for (const auto& c : cases) {
        LevelGeneralStatistics stats;
        stats.Top10BestScores = TenScores();
        // Cleared by hand so that a true value afterwards can only come from ReportScore.
        stats.requiresSubmission = false;
        stats.ReportScore(c.score);
        EXPECT_EQ(stats.Top10BestScores, c.expected) << c.name;
        EXPECT_EQ(stats.requiresSubmission, c.flagged) << c.name;
    }
    LevelGeneralStatistics fresh;
    fresh.requiresSubmission = false;
    fresh.ReportScore(3);
    // With fewer than ten entries even a score below the lowest is kept, so 1 joins the list after
    // 3.
    fresh.ReportScore(1);
    EXPECT_EQ(fresh.Top10BestScores, (std::vector<float>{3, 1})) << "arrival order, not sorted";
    EXPECT_TRUE(fresh.requiresSubmission) << "the first score was a best";
    // NaN compares false with every number, so it has no place in a ranking; the list must stay at
    // two entries.
    fresh.ReportScore(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(fresh.Top10BestScores.size(), 2u);
}

// Lower is better here, so the entry at risk is the largest. A time of 45 pushes out 100, while
// 100 itself and 150 change nothing. A time of 10 ties the best and is flagged.
TEST(LevelStatistics, BestTimesMirrorTheScores) {
    struct Case {
        float time;
        std::vector<float> expected;
        bool flagged;
    } cases[] = {
        {100, TenScores(), false},
        {150, TenScores(), false},
        {45, {10, 20, 30, 40, 50, 60, 70, 80, 90, 45}, false},
        {10, {10, 20, 30, 40, 50, 60, 70, 80, 90, 10}, true},
        {4, {10, 20, 30, 40, 50, 60, 70, 80, 90, 4}, true},
    };
    for (const auto& c : cases) {
        LevelGeneralTimingStatistics stats;
        stats.Top10BestTimes = TenScores();
        stats.requiresSubmission = false;
        stats.ReportTime(c.time);
        EXPECT_EQ(stats.Top10BestTimes, c.expected) << c.time;
        EXPECT_EQ(stats.requiresSubmission, c.flagged) << c.time;
    }
}

TEST(LevelStatistics, AveragesMergeAndRepair) {
    LevelGeneralStatistics a;
    // With no plays the averages must be zero instead of the result of a division by zero.
    EXPECT_EQ(a.GetAverageMoney(), 0.0f);
    EXPECT_EQ(a.GetAverageRep(), 0.0f);
    EXPECT_EQ(a.GetHighestScore(), 0.0f);
    EXPECT_FALSE(a.EverPlayed());
    a.TimesPlayed = 4;
    a.TimesAttempted = 2;
    a.TotalMoneyEarned = 1000;
    a.TotalRepEarned = 10;
    a.TopMoneyEarned = 400;
    a.TopRepEarned = 2;
    a.Top10BestScores = {5, 15};
    // The divisor is TimesPlayed, not TimesAttempted: 1000 over 4 plays is 250, where the 2
    // attempts would give 500.
    EXPECT_EQ(a.GetAverageMoney(), 250.0f);
    EXPECT_EQ(a.GetAverageRep(), 2.5f);
    EXPECT_EQ(a.GetLowestScore(), 5.0f);
    // Raises the attempts from 2 to 4, which also feeds the merge below: 4 + 3 gives the expected
    // 7, and without this call the sum would be 5.
    a.OnDeserialized();
    EXPECT_EQ(a.TimesAttempted, 4) << "attempts are never fewer than plays";

    // A timing record is passed where the base type is accepted. The merged result is of the
    // General kind.
    LevelGeneralTimingStatistics b;
    b.TimesPlayed = 1;
    b.TimesAttempted = 3;
    b.TotalMoneyEarned = 50;
    b.TopMoneyEarned = 50;
    b.TopRepEarned = 7;
    b.Top10BestScores = {25};
    b.Top10BestTimes = {30};
    // Counts and totals are added, while each top value is the larger of the two on its own: 400
    // for money comes from a, and 7 for rep comes from b.
    auto merged = LevelGeneralStatistics::MergeLevelStatistics(a, b);
    EXPECT_EQ(merged->Kind(), LevelSaveDataKind::General);
    EXPECT_EQ(merged->TimesPlayed, 5);
    EXPECT_EQ(merged->TimesAttempted, 7);
    EXPECT_EQ(merged->TopMoneyEarned, 400.0f);
    EXPECT_EQ(merged->TopRepEarned, 7.0f);
    EXPECT_EQ(merged->TotalMoneyEarned, 1050.0f);
    EXPECT_EQ(merged->Top10BestScores, (std::vector<float>{5, 15, 25}));
    EXPECT_TRUE(merged->requiresSubmission);
}

TEST(LevelStatistics, StarsByIndex) {
    constexpr int32_t any = LevelStarUnlockSave::kAnyStar;
    LevelStarUnlockSave stars;
    // A value that three stars can never reach, so any attempt to keep it in step with the star
    // count would show.
    stars.StarsEarned = 9;
    // The steps share one object. After index 1 is set, adding any star fills 0 and then 2, and a
    // fourth add fails. Removing any star clears 2, which is why removing 2 next returns false.
    // Removing 0 leaves only star 1, the last any-removal clears it, and one more finds nothing.
    // Indices 3, 7 and -1 are refused, so kAnyStar cannot be -1.
    struct Step {
        bool add;
        int32_t index;
        bool result;
        int count;
    } steps[] = {
        {true, 1, true, 1},    {true, 1, false, 1},   {true, 3, false, 1},  {true, -1, false, 1},
        {true, any, true, 2},  {true, any, true, 3},  {true, any, false, 3}, {false, any, true, 2},
        {false, 2, false, 2},  {false, 0, true, 1},   {false, 7, false, 1}, {false, any, true, 0},
        {false, any, false, 0},
    };
    for (const auto& s : steps) {
        const bool result = s.add ? stars.AddStar(s.index) : stars.RemoveStar(s.index);
        EXPECT_EQ(result, s.result) << (s.add ? "add " : "remove ") << s.index;
        EXPECT_EQ(stars.GetStarCount(), s.count) << (s.add ? "add " : "remove ") << s.index;
    }
    stars.AddStar(2);
    EXPECT_TRUE(stars.GetStarValue(2));
    EXPECT_FALSE(stars.GetStarValue(3));
    EXPECT_EQ(stars.StarsEarned, 9) << "carried, never changed";
    // The last set star goes first when any star is removed.
    stars.AddStar(0);
    stars.RemoveStar(any);
    // The fields count from 1 and the indices from 0: index 0 is _bIsStar1Unlocked and index 2 is
    // _bIsStar3Unlocked. Both were set, and the removal took index 2.
    EXPECT_TRUE(stars._bIsStar1Unlocked);
    EXPECT_FALSE(stars._bIsStar3Unlocked);
}

TEST(LevelStatistics, EntriesItemsAndManager) {
    ProfileTestEnvironment env;
    LevelSaveManager manager;
    // The capture must exist before the first call whose message is checked.
    Platform::LogCapture log;
    EXPECT_FALSE(manager.AddLevelSave("", false));
    EXPECT_TRUE(log.Contains("level name was null or empty"));
    EXPECT_FALSE(manager.GetLevelSave("Nowhere", true)) << "a level the factory does not know keeps nothing";

    // The true argument asks for the entry to be created. It works only because the catalogue
    // knows the name, and the id 900 checked below is the one Standard assigns to it.
    auto entry = manager.GetLevelSave("ShippingYard_Freestyle_01", true);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->TargetLevelFactoryID, 900);
    EXPECT_EQ(entry->_strLevelName(), "ShippingYard_Freestyle_01");
    EXPECT_TRUE(entry->IsLevelSave("ShippingYard_Freestyle_01"));
    EXPECT_FALSE(entry->IsLevelSave(""));
    EXPECT_EQ(manager.AddLevelSave("ShippingYard_Freestyle_01", false), entry);
    EXPECT_NE(manager.AddLevelSave("ShippingYard_Freestyle_01", true), entry) << "overwrite starts again";
    // Overwriting put a new entry in the manager, while entry still held the replaced one.
    // Fetching it again makes the item checks below run on the stored entry.
    entry = manager.GetLevelSave("ShippingYard_Freestyle_01", false);

    EXPECT_FALSE(entry->GetSaveDataItem<LevelGeneralStatistics>(false));
    auto timing = entry->GetSaveDataItem<LevelGeneralTimingStatistics>(true);
    EXPECT_EQ(entry->GetSaveDataItem<LevelGeneralStatistics>(false), timing) << "a subtype counts as its base";
    EXPECT_TRUE(entry->HasSaveDataItem<LevelGeneralStatistics>());
    EXPECT_FALSE(entry->HasSaveDataItem<LevelStarUnlockSave>());
    // With both flags false the existing item is returned. The second flag, used next, adds
    // another item beside it, giving two. The first flag replaces what is there, so the count
    // falls back to one.
    auto stars = entry->AddSaveDataItem<LevelStarUnlockSave>(false, false);
    EXPECT_EQ(entry->AddSaveDataItem<LevelStarUnlockSave>(false, false), stars);
    entry->AddSaveDataItem<LevelStarUnlockSave>(false, true);
    EXPECT_EQ(entry->GetSaveDataItems<LevelStarUnlockSave>().size(), 2u);
    entry->AddSaveDataItem<LevelStarUnlockSave>(true, false);
    EXPECT_EQ(entry->GetSaveDataItems<LevelStarUnlockSave>().size(), 1u);
    // Removal by the base type also takes the timing item, matching the lookup above where a
    // subtype counts as its base.
    entry->RemoveAllSaveData<LevelGeneralStatistics>();
    EXPECT_FALSE(entry->HasSaveDataItem<LevelGeneralTimingStatistics>());
    entry->RemoveSaveData<LevelStarUnlockSave>();
    EXPECT_TRUE(entry->_lsdLevelSaveData.empty());

    manager.RemoveLevelSave("ShippingYard_Freestyle_01");
    EXPECT_TRUE(manager.LevelSaves().empty());
}

TEST(LevelStatistics, TopListsOfTheLastLevelRunWorstToBest) {
    ProfileTestEnvironment env;
    LevelSaveManager manager;
    std::string level = "ConcreteRiver_Challenge_01";
    // The hook reads level by reference, so assigning a new name to that variable further down
    // switches the level without installing the hook again.
    ProfileServices::Hooks().levelToLoad = [&] { return level; };
    auto timing = manager.GetLevelData<LevelGeneralTimingStatistics>(level, true, true);
    timing->Top10BestTimes = {50, 40, 60};
    // Worst first means the slowest time leads, so 50, 40, 60 becomes 60, 50, 40. Scores run the
    // other way, with the lowest in front.
    EXPECT_EQ(manager.GetTop10Challenge(), (std::vector<float>{60, 50, 40}));
    EXPECT_EQ(timing->Top10BestTimes, (std::vector<float>{60, 50, 40})) << "sorted in place";

    level = "ShippingYard_Freestyle_01";
    manager.GetLevelData<LevelGeneralStatistics>(level, true, true)->Top10BestScores = {300, 100, 200};
    // Must be bound as a reference: a copy would take the added 400, and the stored list would
    // still have three entries.
    std::vector<float>& scores = manager.GetTop10FreeStyle();
    EXPECT_EQ(scores, (std::vector<float>{100, 200, 300}));
    scores.push_back(400);
    // Both flags are false so that this lookup creates nothing and the size is that of the list
    // already stored.
    EXPECT_EQ(manager.GetLevelData<LevelGeneralStatistics>(level, false, false)->Top10BestScores.size(), 4u)
        << "the stored list itself is returned";
}

TEST(LevelStatistics, SubmissionFlagsOfEveryLevel) {
    ProfileTestEnvironment env;
    auto p = env.LiveDefault();
    auto general = p->LevelManager().GetLevelData<LevelGeneralStatistics>("ShippingYard_Freestyle_01", true, true);
    auto timing = p->LevelManager().GetLevelData<LevelGeneralTimingStatistics>("ConcreteRiver_Challenge_01", true, true);
    // Gives this level an entry without any statistics. Setting the flags for all levels must pass
    // over it and not add a statistics item, which is checked after the first call.
    p->LevelManager().GetLevelSave("Arena_Duel", true);
    ProfileSave::SetAllLevelSubmissionFlags(false);
    EXPECT_FALSE(general->requiresSubmission);
    EXPECT_FALSE(timing->requiresSubmission);
    EXPECT_FALSE(p->LevelManager().GetLevelSave("Arena_Duel", false)->HasSaveDataItem<LevelGeneralStatistics>());
    ProfileSave::SetAllLevelSubmissionFlags(true);
    EXPECT_TRUE(general->requiresSubmission);
    EXPECT_TRUE(timing->requiresSubmission);
}

TEST(FreestyleHistory, RingBufferOverwritesTheOldest) {
    FreestyleStatTracker tracker;
    // WriteHead is the index of the latest write, not of the next one: ten results leave it at 9,
    // and the eleventh wraps to 0 and replaces the oldest score.
    for (int i = 0; i < 10; ++i) tracker.AddFreestyleResult(0.1f * static_cast<float>(i), static_cast<float>(i));
    EXPECT_EQ(tracker.Internals->WriteHead, 9);
    tracker.AddFreestyleResult(1.0f, 100);
    EXPECT_EQ(tracker.Internals->WriteHead, 0);
    EXPECT_EQ(tracker.Internals->PlayerScoreHistory[0], 100.0f);
    EXPECT_EQ(tracker.Internals->PlayerScoreHistory.size(), 10u);
    tracker.AddFreestyleResult(1.0f, 200);
    EXPECT_EQ(tracker.Internals->WriteHead, 1);
    EXPECT_EQ(tracker.Internals->PlayerScoreHistory[1], 200.0f);

    // A lowered length keeps the longer lists and cycles through all of them.
    tracker.Internals->PlayerHistoryLength = 4;
    tracker.AddFreestyleResult(0, 300);
    EXPECT_EQ(tracker.Internals->WriteHead, 2);
    EXPECT_EQ(tracker.Internals->PlayerScoreHistory.size(), 10u);

    Platform::LogCapture log;
    // The NaN result still uses up a slot: the head moves from 2 to 3 and the score stored there
    // is 0.
    tracker.AddFreestyleResult(0.5f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.Contains("NAN player score reported"));
    EXPECT_EQ(tracker.Internals->PlayerScoreHistory[3], 0.0f);
}

TEST(FreestyleHistory, MeansAndBrokenStoredState) {
    FreestyleStatTracker tracker;
    EXPECT_EQ(tracker.GetPlayerWinLossRatio(), 0.0f);
    EXPECT_EQ(tracker.InstanceGetAverageScore(), 0.0f);
    tracker.Internals->PlayerHistoryLength = 4;
    // The ratios 1, 0.5, 0 and 0.5 average 0.5, and the scores 1000, 500, 0 and 500 average 500.
    for (float w : {1.0f, 0.5f, 0.0f, 0.5f}) tracker.AddFreestyleResult(w, w * 1000);
    EXPECT_FLOAT_EQ(tracker.GetPlayerWinLossRatio(), 0.5f);
    EXPECT_FLOAT_EQ(tracker.InstanceGetAverageScore(), 500.0f);
    tracker.Internals->PlayerScoreHistory[0] = std::numeric_limits<float>::quiet_NaN();
    // The replaced entry still counts in the divisor: (0 + 500 + 0 + 500) / 4 is 250. Leaving it
    // out would give about 333.
    EXPECT_FLOAT_EQ(tracker.InstanceGetAverageScore(), 250.0f);
    EXPECT_EQ(tracker.Internals->PlayerScoreHistory[0], 0.0f) << "the stored NaN is replaced";

    // A record read without a length (0) and with lists out of step or a head out of range.
    FreestyleStatTracker broken;
    // A length of 0 has to act as one slot, so the second result overwrites the first and no
    // division by zero reaches the ratio.
    broken.Internals->PlayerHistoryLength = 0;
    broken.AddFreestyleResult(1, 10);
    broken.AddFreestyleResult(1, 20);
    EXPECT_EQ(broken.Internals->PlayerScoreHistory, std::vector<float>{20});
    EXPECT_TRUE(std::isfinite(broken.GetPlayerWinLossRatio()));
    // Wrapped into three slots, -7 becomes -7 + 9 = 2, so the next write lands on index 0. The
    // plain % operator would give -1, which is no valid index.
    broken.Internals->WriteHead = -7;
    broken.Internals->PlayerScoreHistory = {1, 2, 3};
    broken.Internals->PlayerWinLossHistory = {1, 1, 1};
    broken.Internals->PlayerHistoryLength = 3;
    broken.AddFreestyleResult(0, 9);
    EXPECT_EQ(broken.Internals->PlayerScoreHistory, (std::vector<float>{9, 2, 3})) << "head -7 is index 2";
    // Leaves two ratios against three scores. Lists of unequal length cannot be paired up, so the
    // history starts afresh with the new result alone.
    broken.Internals->PlayerWinLossHistory.pop_back();
    broken.AddFreestyleResult(0, 5);
    EXPECT_EQ(broken.Internals->PlayerScoreHistory, std::vector<float>{5});
}

TEST(FreestyleHistory, LiveProfileStatics) {
    ProfileTestEnvironment env;
    auto p = env.LiveDefault();
    EXPECT_FALSE(FreestyleStatTracker::IsSetUp());
    // The length has to be set before the fill, because it caps how many of the 8 requested
    // results are stored.
    FreestyleStatTracker::SetHistoryLength(5);
    FreestyleStatTracker::PartialFillResults(0.5f, 100, 8);
    EXPECT_EQ(p->GetFreestyleStatsTracker().Internals->PlayerScoreHistory.size(), 5u) << "at most the length";
    FreestyleStatTracker::MarkAsSetup();
    EXPECT_TRUE(FreestyleStatTracker::IsSetUp());
    // A full fill replaces the earlier partial one: the averages are exactly 1 and 300, with no
    // trace of 0.5 and 100.
    FreestyleStatTracker::FillResults(1.0f, 300);
    EXPECT_FLOAT_EQ(FreestyleStatTracker::GetWinLossRatio(), 1.0f);
    EXPECT_FLOAT_EQ(FreestyleStatTracker::GetAverageScore(), 300.0f);
}

TEST(RacePrize, CountdownDecaysByWholeHours) {
    ProfileTestEnvironment env;
    ProfileServices::Hooks().racePrizeConfig = [] { return ProfileHooks::RacePrizeConfig{4, 8, 0.5f}; };
    LastRacePrizeInfo prize;
    prize.PrizeClaimTime = ProfileTestEnvironment::Now();
    prize.NumRacesLeftForPrize = 10;
    struct Case {
        double hours;
        int races;
        double spanHours;
    } cases[] = {
        {0, 10, 20}, {0.99, 10, 20}, {5, 8, 16}, {6, 7, 14}, {9.5, 6, 12}, {30, 0, 0},
    };
    double elapsed = 0;
    for (const auto& c : cases) {
        // The clock is moved by the difference from the previous case, so the rows must stay in
        // ascending order of hours. The expected counts still run from the claim time.
        env.AdvanceMinutes((c.hours - elapsed) * 60);
        elapsed = c.hours;
        EXPECT_EQ(prize.NumRacesTillNextPrize(), c.races) << c.hours;
        EXPECT_DOUBLE_EQ(prize.TimeTillNextPrize().TotalHours(), c.spanHours) << c.hours;
    }

    // Starting at -1 shows whether the random hook was called at all; afterwards the two values
    // must be the configured bounds 4 and 8.
    int seenMin = -1, seenMax = -1;
    ProfileServices::Hooks().randomRange = [&](int min, int max) {
        seenMin = min, seenMax = max;
        return 6;
    };
    prize.ResetRacesTillNextPrize();
    EXPECT_EQ(seenMin, 4);
    EXPECT_EQ(seenMax, 8);
    EXPECT_EQ(prize.NumRacesLeftForPrize, 6.0f);
    // The claim time has to restart together with the count, or the 30 hours already elapsed would
    // be taken off the new 6 at once.
    EXPECT_EQ(prize.PrizeClaimTime, ProfileTestEnvironment::Now());

    // Without decay time brings no prize; the span says so instead of dividing by zero.
    ProfileServices::Hooks().racePrizeConfig = [] { return ProfileHooks::RacePrizeConfig{4, 8, 0.0f}; };
    // Ten hours would cost 5 races at the earlier rate; with a rate of 0 the count stays at 6.
    env.AdvanceMinutes(600);
    EXPECT_EQ(prize.NumRacesTillNextPrize(), 6);
    EXPECT_EQ(prize.TimeTillNextPrize(), TimeSpan::MaxValue());
}

TEST(RacePrize, RewardPointsSurveyWaitsADayOnTheLocalClock) {
    ProfileTestEnvironment env;
    LastRewardPointsInfo info;
    EXPECT_EQ(info.prizeClaimTime, DateTime::MinValue());
    Platform::Clock::SetFixedNow(DateTime::FromParts(2024, 3, 1, 20)->Ticks());
    // With no offset, local time equals the fixed clock. From 8:00 to 20:00 is 12 hours, which
    // leaves 12 of the 24.
    Platform::Clock::SetLocalOffsetMinutes(0);
    info.prizeClaimTime = *DateTime::FromParts(2024, 3, 1, 8);
    EXPECT_DOUBLE_EQ(info.TimeTillNextAvailableSurvey().TotalHours(), 12.0);
    // No day can be added to the largest date without overflowing, so the expected wait is zero.
    info.prizeClaimTime = DateTime::MaxValue();
    EXPECT_EQ(info.TimeTillNextAvailableSurvey(), TimeSpan::Zero());
}

} // namespace
