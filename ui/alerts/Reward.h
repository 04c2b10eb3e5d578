#pragma once

#include <cstdint>
#include <string>

// The move records the alerts show. The scoring layer builds on them (its single and ongoing
// rewards derive from Reward); they live here because the alerts sit below scoring.
enum class RewardType : int32_t {
    Vevozer = 0,
    Drift = 1,
    Crabbing = 2,
    PathFollow = 3,
    Crowd = 4,
    Donut = 5,
    Eight = 6,
    OneEightyTurn = 7,
    ThreeSixtyTurn = 8,
    FiveFortyTurn = 9,
    SevenTwentyTurn = 10,
    HandbrakeTurn = 11,
    JTurn = 12,
    CloseCall = 13,
    Crash = 14,
    TyreBlowout = 15,
    EngineBlowout = 16,
    SlowMo = 17,
    Nitro = 18,
    RideBonus = 19,
    TyreFlames = 20,
};
constexpr int kRewardTypeCount = 21;
const char* ToString(RewardType type);

enum class RewardState : int32_t { Null = 0, Ongoing = 1, Completed = 2, Failed = 3 };

// One recognised move of one car.
class Reward {
public:
    RewardType rewardType = RewardType::Vevozer;
    std::string name;
    int rating = 0;
    float score = 0.0f;
    int reputation = 0;
    bool isOngoing = false;

    virtual ~Reward() = default;
    virtual void SetRewardState(RewardState) {}
    // A single reward is complete from the start.
    virtual RewardState GetRewardState() const { return RewardState::Completed; }
    virtual void DebugProperties() const {}
};

// One row of the race's move statistics.
class RewardInfo {
public:
    RewardInfo() = default;
    RewardInfo(RewardType type, std::string infoName, int infoReputation, float infoScore, int infoCount)
        : rewardType(type), name(std::move(infoName)), reputation(infoReputation), score(infoScore), count(infoCount)
    {
    }
    virtual ~RewardInfo() = default;

    RewardType rewardType = RewardType::Vevozer;
    std::string name;
    int reputation = 0;
    float score = 0.0f;
    int count = 0;
};

// A row that also measures the move's time and distance.
class RewardInfoComplex : public RewardInfo {
public:
    RewardInfoComplex() = default;
    RewardInfoComplex(RewardType type, std::string infoName, int infoReputation, float infoScore, int infoCount,
                      float infoDuration, float infoDistance)
        : RewardInfo(type, std::move(infoName), infoReputation, infoScore, infoCount), duration(infoDuration),
          distance(infoDistance)
    {
    }

    float duration = 0.0f;
    float distance = 0.0f;
};
