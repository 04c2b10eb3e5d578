/*
 * Defines the items that can be stored for a level: general statistics, timed statistics and
 * challenge stars. They share a polymorphic base so one list can hold them all, and Kind tells
 * them apart when two are compared. Timed statistics extend the general ones, and the getters for
 * best and worst reuse the same two list searches with their meaning swapped.
 */
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

// One value per class. A new item class needs its own value and Kind override, because Equals
// relies on equal kinds before casting.
enum class LevelSaveDataKind { Plain, General, Timing, StarUnlock };

// Base of the per-level items; no fields of its own.
class LevelSaveDataItem {
public:
    virtual ~LevelSaveDataItem() = default;
    virtual LevelSaveDataKind Kind() const { return LevelSaveDataKind::Plain; }
    // Enough for an item without fields; a class that adds some must override this, or two items
    // with different contents would compare equal.
    virtual bool Equals(const LevelSaveDataItem& other) const { return Kind() == other.Kind(); }
    friend bool operator==(const LevelSaveDataItem& a, const LevelSaveDataItem& b) { return a.Equals(b); }
};

class LevelGeneralStatistics : public LevelSaveDataItem {
public:
    float TopMoneyEarned = 0.0f;
    float TopRepEarned = 0.0f;
    float TotalMoneyEarned = 0.0f;
    float TotalRepEarned = 0.0f;
    int32_t TimesPlayed = 0;
    int32_t TimesAttempted = 0;
    // Starts true. ReportScore and ReportTime raise it and never lower it, so whoever submits the
    // results has to clear it.
    bool requiresSubmission = true;
    std::vector<float> Top10BestScores; // arrival order, at most ten

    LevelSaveDataKind Kind() const override { return LevelSaveDataKind::General; }
    bool Equals(const LevelSaveDataItem& other) const override;

    // Looks at attempts, so a level that was started but never finished counts as played.
    bool EverPlayed() const { return TimesAttempted != 0; }
    float GetHighestScore() const { return GetLargestInList(Top10BestScores); }
    float GetLowestScore() const { return GetLowestInList(Top10BestScores); }
    static float GetLargestInList(const std::vector<float>& list);
    static float GetLowestInList(const std::vector<float>& list);
    float GetAverageRep() const;
    float GetAverageMoney() const;
    void IncrementAttemptCount() { ++TimesAttempted; }
    void IncrementPlayCount() { ++TimesPlayed; }
    void ReportMoneyAndRep(float money, float reputation);
    void ReportScore(float score);
    // After loading: attempts are never fewer than plays.
    void OnDeserialized();
    static std::shared_ptr<LevelGeneralStatistics> MergeLevelStatistics(const LevelGeneralStatistics& a,
                                                                        const LevelGeneralStatistics& b);
};

// Because it derives from the general statistics, a type-based lookup for those can return a
// timing item as well.
class LevelGeneralTimingStatistics : public LevelGeneralStatistics {
public:
    std::vector<float> Top10BestTimes; // seconds, arrival order, at most ten

    LevelSaveDataKind Kind() const override { return LevelSaveDataKind::Timing; }
    bool Equals(const LevelSaveDataItem& other) const override;

    // For times the lowest value is the best; 0 means no time has been recorded.
    float GetFastestTime() const { return GetLowestInList(Top10BestTimes); }
    float GetSlowestTime() const { return GetLargestInList(Top10BestTimes); }
    void ReportTime(float seconds);
};

// The three stars of a challenge; index 0 is star 1.
class LevelStarUnlockSave : public LevelSaveDataItem {
public:
    // Far outside the indices 0..2, so it cannot be mistaken for a star. Only AddStar and
    // RemoveStar give it a meaning; GetStarValue answers false for it.
    static constexpr int32_t kAnyStar = INT32_MIN;

    int32_t StarsEarned = 0; // carried from stored saves, never changed here
    bool _bIsStar1Unlocked = false;
    bool _bIsStar2Unlocked = false;
    bool _bIsStar3Unlocked = false;

    LevelSaveDataKind Kind() const override { return LevelSaveDataKind::StarUnlock; }
    bool Equals(const LevelSaveDataItem& other) const override;

    int GetStarCount() const;
    bool AddStar(int32_t index);
    bool RemoveStar(int32_t index);
    bool GetStarValue(int32_t index) const;

private:
    bool* Star(int32_t index);
};
