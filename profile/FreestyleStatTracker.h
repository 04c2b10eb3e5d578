#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct FreestyleStatTrackerInternal {
    bool IsSetup = false;
    std::vector<float> PlayerScoreHistory;
    std::vector<float> PlayerWinLossHistory; // share of the race's three targets met, 0..1
    int32_t WriteHead = 0;                   // index of the newest result
    int32_t PlayerHistoryLength = 10;

    friend bool operator==(const FreestyleStatTrackerInternal&, const FreestyleStatTrackerInternal&) = default;
};

// Ring buffer of the last freestyle results, from which opponents' targets are set.
class FreestyleStatTracker {
public:
    std::shared_ptr<FreestyleStatTrackerInternal> Internals = std::make_shared<FreestyleStatTrackerInternal>();

    void AddFreestyleResult(float winRatio, float score);
    float GetPlayerWinLossRatio();
    float InstanceGetAverageScore();
    int32_t GetHistoryLength() const;

    // On the live profile's tracker.
    static void AddResult(float winRatio, float score);
    static void FillResults(float winRatio, float score);
    static void PartialFillResults(float winRatio, float score, int count);
    static void SetHistoryLength(int32_t length);
    static bool IsSetUp();
    static void MarkAsSetup();
    static float GetWinLossRatio();
    static float GetAverageScore();

    friend bool operator==(const FreestyleStatTracker& a, const FreestyleStatTracker& b);

private:
    FreestyleStatTrackerInternal& State();
};
