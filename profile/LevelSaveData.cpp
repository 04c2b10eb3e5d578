/*
 * Records play results for a level: money, reputation, the ten best scores and times, and
 * challenge stars. Reports flow into running totals and into lists capped at ten, where a better
 * result pushes out the worst one. The lists stay in arrival order, so best and worst are searched
 * for on each request. A new best also marks the statistics for submission. Comparison goes
 * through the virtual Equals, which checks the kind before it casts.
 */
#include "profile/LevelSaveData.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/math/Scalar.h"

namespace {

// Removes the first value approximately equal to target.
void RemoveFirstApprox(std::vector<float>& list, float target) {
    // Compares with a tolerance, so the entry removed is the first one close to the target, not
    // necessarily the identical float.
    auto it = std::find_if(list.begin(), list.end(), [target](float v) { return Platform::Approximately(v, target); });
    if (it != list.end()) list.erase(it);
}

} // namespace

// An empty list gives 0, so a result of 0 can also mean that nothing has been recorded.
float LevelGeneralStatistics::GetLargestInList(const std::vector<float>& list) {
    return list.empty() ? 0.0f : *std::max_element(list.begin(), list.end());
}

float LevelGeneralStatistics::GetLowestInList(const std::vector<float>& list) {
    return list.empty() ? 0.0f : *std::min_element(list.begin(), list.end());
}

// Divides by completed plays, not attempts; a level never finished averages 0 instead of dividing
// by zero.
float LevelGeneralStatistics::GetAverageRep() const {
    return TimesPlayed == 0 ? 0.0f : TotalRepEarned / static_cast<float>(TimesPlayed);
}

float LevelGeneralStatistics::GetAverageMoney() const {
    return TimesPlayed == 0 ? 0.0f : TotalMoneyEarned / static_cast<float>(TimesPlayed);
}

// Tops and totals move independently: money of 50 and then 30 leaves a top of 50 and a total of
// 80. The play count is not touched here and has to be raised through IncrementPlayCount for the
// averages to be right.
void LevelGeneralStatistics::ReportMoneyAndRep(float money, float reputation) {
    TopMoneyEarned = std::max(TopMoneyEarned, money);
    TopRepEarned = std::max(TopRepEarned, reputation);
    TotalMoneyEarned += money;
    TotalRepEarned += reputation;
}

void LevelGeneralStatistics::ReportScore(float score) {
    if (std::isnan(score)) {
        // A NaN would never leave the list and would break every later comparison.
        Platform::Log::Warning("[LevelGeneralStatistics] NAN score reported, ignored");
        return;
    }
    if (Top10BestScores.size() < 10) {
        Top10BestScores.push_back(score);
    } else {
        const float lowest = GetLowestInList(Top10BestScores);
        // Strictly greater, so a score equal to the lowest of a full list changes nothing. With a
        // lowest of 100, a score of 120 takes its place.
        if (score > lowest) {
            RemoveFirstApprox(Top10BestScores, lowest);
            Top10BestScores.push_back(score);
        }
    }
    // Tested after the insertion, so the largest value already includes this score: a first score
    // or a tie with the best raises the flag too.
    if (score >= GetLargestInList(Top10BestScores)) requiresSubmission = true;
}

// A stored record with 5 plays and 0 attempts gets 5 attempts, which also makes EverPlayed answer
// true.
void LevelGeneralStatistics::OnDeserialized() {
    if (TimesAttempted < TimesPlayed) TimesAttempted = TimesPlayed;
}

// Builds a new record and leaves both inputs alone. Counts and totals add up, while tops take the
// larger value. The result is plain general statistics, so the times of a timing item are not
// carried over.
std::shared_ptr<LevelGeneralStatistics> LevelGeneralStatistics::MergeLevelStatistics(const LevelGeneralStatistics& a,
                                                                                     const LevelGeneralStatistics& b) {
    auto merged = std::make_shared<LevelGeneralStatistics>();
    merged->TimesPlayed = a.TimesPlayed + b.TimesPlayed;
    merged->TimesAttempted = a.TimesAttempted + b.TimesAttempted;
    merged->TopMoneyEarned = std::max(a.TopMoneyEarned, b.TopMoneyEarned);
    merged->TopRepEarned = std::max(a.TopRepEarned, b.TopRepEarned);
    merged->TotalMoneyEarned = a.TotalMoneyEarned + b.TotalMoneyEarned;
    merged->TotalRepEarned = a.TotalRepEarned + b.TotalRepEarned;
    merged->Top10BestScores = a.Top10BestScores;
    // Going through ReportScore keeps the merged list at ten: if a already holds ten scores, each
    // one from b must beat the current lowest to get in.
    for (float score : b.Top10BestScores) merged->ReportScore(score);
    return merged;
}

bool LevelGeneralStatistics::Equals(const LevelSaveDataItem& other) const {
    // Must come before the cast, which is unchecked. Kind is virtual, so a timing item never
    // equals a general one even when the shared fields match.
    if (Kind() != other.Kind()) return false;
    const auto& o = static_cast<const LevelGeneralStatistics&>(other);
    return TopMoneyEarned == o.TopMoneyEarned && TopRepEarned == o.TopRepEarned &&
           TotalMoneyEarned == o.TotalMoneyEarned && TotalRepEarned == o.TotalRepEarned &&
           TimesPlayed == o.TimesPlayed && TimesAttempted == o.TimesAttempted &&
           requiresSubmission == o.requiresSubmission && Top10BestScores == o.Top10BestScores;
}

// Mirror of ReportScore, with smaller being better: in a full list whose slowest time is 70, a
// time of 61 replaces it and a time of 70 does not.
void LevelGeneralTimingStatistics::ReportTime(float seconds) {
    if (std::isnan(seconds)) {
        Platform::Log::Warning("[LevelGeneralTimingStatistics] NAN time reported, ignored");
        return;
    }
    if (Top10BestTimes.size() < 10) {
        Top10BestTimes.push_back(seconds);
    } else {
        const float slowest = GetLargestInList(Top10BestTimes);
        if (seconds < slowest) {
            RemoveFirstApprox(Top10BestTimes, slowest);
            Top10BestTimes.push_back(seconds);
        }
    }
    if (seconds <= GetLowestInList(Top10BestTimes)) requiresSubmission = true;
}

bool LevelGeneralTimingStatistics::Equals(const LevelSaveDataItem& other) const {
    // The base comparison runs first and fails on a different kind, so the cast is reached only
    // when both are timing items.
    return LevelGeneralStatistics::Equals(other) &&
           Top10BestTimes == static_cast<const LevelGeneralTimingStatistics&>(other).Top10BestTimes;
}

// Gives AddStar and RemoveStar one place to turn an index into a field; null marks an index
// outside 0..2.
bool* LevelStarUnlockSave::Star(int32_t index) {
    switch (index) {
    case 0: return &_bIsStar1Unlocked;
    case 1: return &_bIsStar2Unlocked;
    case 2: return &_bIsStar3Unlocked;
    default: return nullptr;
    }
}

int LevelStarUnlockSave::GetStarCount() const {
    return int(_bIsStar1Unlocked) + int(_bIsStar2Unlocked) + int(_bIsStar3Unlocked);
}

// Returns true only if a star was newly unlocked. kAnyStar takes the lowest locked one: with only
// star 2 unlocked, it unlocks star 1.
bool LevelStarUnlockSave::AddStar(int32_t index) {
    if (index == kAnyStar) {
        for (int i = 0; i < 3; ++i)
            if (!*Star(i)) return *Star(i) = true;
        return false;
    }
    bool* star = Star(index);
    if (!star || *star) return false;
    return *star = true;
}

// Returns true only if a star was taken away. kAnyStar works from the top down, the reverse of
// AddStar: with stars 1 and 2 unlocked, it locks star 2.
bool LevelStarUnlockSave::RemoveStar(int32_t index) {
    if (index == kAnyStar) {
        for (int i = 2; i >= 0; --i)
            if (*Star(i)) {
                *Star(i) = false;
                return true;
            }
        return false;
    }
    bool* star = Star(index);
    if (!star || !*star) return false;
    *star = false;
    return true;
}

bool LevelStarUnlockSave::GetStarValue(int32_t index) const {
    switch (index) {
    case 0: return _bIsStar1Unlocked;
    case 1: return _bIsStar2Unlocked;
    case 2: return _bIsStar3Unlocked;
    default: return false;
    }
}

bool LevelStarUnlockSave::Equals(const LevelSaveDataItem& other) const {
    if (Kind() != other.Kind()) return false;
    const auto& o = static_cast<const LevelStarUnlockSave&>(other);
    return StarsEarned == o.StarsEarned && _bIsStar1Unlocked == o._bIsStar1Unlocked &&
           _bIsStar2Unlocked == o._bIsStar2Unlocked && _bIsStar3Unlocked == o._bIsStar3Unlocked;
}
