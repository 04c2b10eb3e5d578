#pragma once

#include "platform/engine/Component.h"
#include "ui/alerts/Reward.h"

#include <memory>
#include <vector>

class RewardManager;

// What each kind of move earned in this race: counts, measures, reputation and score. The
// move builders add to it when a move completes; the scoring reads the counts to damp repeats;
// the summaries show its rows.
class RewardStatistics : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RewardStatistics)
    RewardStatistics() = default;
    RewardStatistics(const RewardStatistics&) = default;

    int vevozerCount = 0;
    float vevozerDistance = 0, vevozerDuration = 0;
    int vevozerReputation = 0;
    float vevozerScore = 0;
    int driftCount = 0;
    float driftDistance = 0, driftDuration = 0;
    int driftReputation = 0;
    float driftScore = 0;
    int crabbingCount = 0;
    float crabbingDistance = 0, crabbingDuration = 0;
    int crabbingReputation = 0;
    float crabbingScore = 0;
    int pathFollowCount = 0;
    float pathFollowDistance = 0, pathFollowDuration = 0;
    int pathFollowReputation = 0;
    float pathFollowScore = 0;
    int crowdCount = 0;
    float crowdDuration = 0;
    int crowdReputation = 0;
    float crowdScore = 0;
    int slowMoCount = 0;
    float slowMoDuration = 0;
    int slowMoReputation = 0;
    float slowMoScore = 0;
    int nitroCount = 0;
    float nitroDuration = 0;
    int nitroReputation = 0;
    float nitroScore = 0;
    int donutCount = 0;
    float donutDistance = 0, donutDuration = 0;
    int donutReputation = 0;
    float donutScore = 0;
    int eightCount = 0, eightReputation = 0;
    float eightScore = 0;
    int closeCallCount = 0, closeCallReputation = 0;
    float closeCallScore = 0;
    int crashCount = 0, crashReputation = 0;
    float crashScore = 0;
    int oneEightyTurnCount = 0, oneEightyTurnReputation = 0;
    float oneEightyTurnScore = 0;
    int threeSixtyTurnCount = 0, threeSixtyTurnReputation = 0;
    float threeSixtyTurnScore = 0;
    int fiveFortyTurnCount = 0, fiveFortyTurnReputation = 0;
    float fiveFortyTurnScore = 0;
    int sevenTwentyTurnCount = 0, sevenTwentyTurnReputation = 0;
    float sevenTwentyTurnScore = 0;
    int handbrakeTurnCount = 0, handbrakeTurnReputation = 0;
    float handbrakeTurnScore = 0;
    int jTurnCount = 0, jTurnReputation = 0;
    float jTurnScore = 0;
    int tyreBlowoutCount = 0, tyreBlowoutReputation = 0;
    float tyreBlowoutScore = 0;
    int engineBlowoutCount = 0, engineBlowoutReputation = 0;
    float engineBlowoutScore = 0;
    int tyreFlamesCount = 0;
    float tyreFlamesDuration = 0;
    int tyreFlamesReputation = 0;
    float tyreFlamesScore = 0;

    // One kind's counters; fields a kind does not keep are null. None for SlowMo-less kinds
    // such as RideBonus.
    struct Group {
        int* count = nullptr;
        float* distance = nullptr;
        float* duration = nullptr;
        int* reputation = nullptr;
        float* score = nullptr;
    };
    Group GroupOf(RewardType type);
    // Completed moves of that kind in this race (0 for kinds without a counter).
    int Count(RewardType type);

    // The usual addition of a completed move: count + 1, its measures (ongoing moves), its
    // reputation plus rating × reputationPerRewardStar rounded half to even, and its score
    // (rounded half to even when asked, as the power-up moves are).
    void RecordMove(const Reward& reward, int reputationPerRewardStar, bool roundScore = false);

    void ResetRewardStatistics();
    // The 21 summary rows sorted by score, highest first; the ride-bonus row carries the
    // reputation bonus of the car the local player drives.
    std::vector<std::shared_ptr<RewardInfo>> GetRewardStatistics() const;
};
