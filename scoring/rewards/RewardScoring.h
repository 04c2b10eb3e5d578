#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Curve.h"
#include "ui/alerts/Reward.h"

#include <functional>

class RewardStatistics;

// Every scoring constant of the game, and the answers the move builders ask for: one frame's
// score of an ongoing move, a finished move's stars (0..3) and a single move's score. Scores
// are damped by how often the same move was completed in this race, ongoing ones also by how
// long the move has lasted. Single scores go to a step of 5 and never below the minimum.
class RewardScoring : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RewardScoring)
    RewardScoring() = default;
    RewardScoring(const RewardScoring&) = default;

    // What the scoring reads of the car's other parts (its monitors and wheels); the move
    // detection sets the source when it binds the car. Without one, no smoke term and the
    // move detection's default thresholds.
    struct CarReadings {
        float alloyHeat = 0.0f;
        float tyreSlipSmooth = 0.0f;
        float scoreSmokeEmitRate = 0.0f;
        float donutDistanceThreshold = 10.0f;
        float eightDistanceThreshold = 10.0f;
        float oneEightyAngleThreshold = 180.0f;
        float threeSixtyAngleThreshold = 360.0f;
        float fiveFortyAngleThreshold = 540.0f;
        float sevenTwentyAngleThreshold = 720.0f;
        float closeCallSpinThreshold = 1.0f;
    };
    std::function<CarReadings()> carReadings;
    CarReadings Readings() const { return carReadings ? carReadings() : CarReadings{}; }

    bool enable = true;
    Platform::Ref<RewardStatistics> rewardStatistics;
    int myplayer = -1; // the player slot of this car, set when the player is registered
    float scoreMultiplier = 1.0f;
    Platform::Curve repeatMoveScoreReductionScale = Platform::Curve::EaseInOut(0.0f, 1.0f, 1.0f, 0.2f);
    int repeatMoveScoreReductionSteps = 5;
    float minimunScore = 10.0f;
    float rewardLevelBonusRate = 2.0f;
    Platform::Curve ongoingMoveScoreReductionScale = Platform::Curve::EaseInOut(0.0f, 1.0f, 1.0f, 0.2f);
    float ongoingMoveScoreReductionTime = 10.0f;
    float roundToNearest = 5.0f;
    float vevozerDistanceScoreRate = 10.0f, vevozerDurationScoreRate = 10.0f;
    float vevozerSmokeScoreRate = 10.0f;
    float vevozerValueMaxRating = 100.0f;
    float driftDistanceScoreRate = 12.0f, driftDurationScoreRate = 12.0f, driftValueMaxRating = 100.0f;
    float crabbingDistanceScoreRate = 10.0f, crabbingDurationScoreRate = 20.0f, crabbingValueMaxRating = 100.0f;
    float pathFollowDistanceScoreRate = 20.0f, pathFollowDurationScoreRate = 20.0f, pathFollowValueMaxRating = 100.0f;
    float crowdDurationScoreRate = 10.0f, crowdValueMaxRating = 15.0f;
    float tyreFlamesDurationScoreRate = 10.0f, tyreFlamesValueMaxRating = 100.0f;
    float tyreFlamesRep = 50.0f;
    float donutScoreMin = 30.0f, donutScoreMax = 100.0f;
    float eightScoreMin = 30.0f, eightScoreMax = 100.0f;
    float spinTurnScoreMin = 10.0f, spinTurnScoreMax = 20.0f;
    float spinTurnAngleThresholdRating = 90.0f;
    float JTurnScoreMin = 10.0f, JTurnScoreMax = 20.0f;
    float SpinTurnMaxAngle = 720.0f;
    float handbrakeTurnAngleScoreRate = 10.0f, handbrakeTurnDistanceScoreRate = 10.0f;
    float handbrakeTurnAngleMaxRating = 180.0f;
    float closeCallScore = 150.0f;
    float closeCallSpinVelocityMax = 2.0f;
    float tyreBlowoutScore = 1000.0f, tyreBlowoutRep = 50.0f;
    float engineBlowoutScore = 2000.0f, engineBlowoutRep = 100.0f;
    float jTurnAngleOffset = 35.0f;

    void OnStart() override;
    void RemapReferences(const Platform::CloneMap& map) override;

    // Repetition factor of a move kind: 1 for its first in this race, down to the curve's end.
    float GetScoreReduction(RewardType type) const;
    // One frame of an ongoing move, not rounded.
    float GetOngoingRewardScore(RewardType type, float distanceDelta, float timeDelta, float duration,
                                int rewardLevel) const;
    // The crowd form: time term only, at the crowd rate.
    float GetOngoingRewardScore(RewardType type, float timeDelta, float duration, int rewardLevel) const;
    int GetOngoingRewardRating(RewardType type, float distance, float duration) const;
    int GetOngoingRewardRating(RewardType type, float duration) const;
    float GetRewardScoreArc(RewardType type, float arcLength, float duration, float travelDistance) const;
    int GetRewardRatingArc(RewardType type, float distance) const;
    float GetRewardScoreSpin(RewardType type, float angle) const;
    int GetRewardRatingSpin(RewardType type, float angle) const;
    float GetRewardScoreHandbrakeTurn(float angle, float distance) const;
    int GetRewardRatingHandbrakeTurn(float angle) const;
    float GetRewardScore(RewardType type) const;
    int GetRewardRatingCloseCall(float spinVelocity) const;

private:
    // Rounded to the step, repetition-damped, at least the minimum.
    float FinalScore(RewardType type, float raw) const;
    float NoSuchType() const;
};
