/*
 * Turns measured moves into points and stars. Finished moves pass through FinalScore, which damps
 * repeats, rounds to a step and applies the minimum; ongoing moves are scored frame by frame
 * without rounding or minimum, and fade with their duration as well. Repeats are counted by
 * RewardStatistics, and the car's thresholds are fetched through Readings on each call that needs
 * them, so a change of source takes effect at once. Ratings map a measure onto stars and ignore
 * repetition. The scoring methods change no state; a type that a method does not handle logs a
 * warning and yields 0.
 */
#include "scoring/rewards/RewardScoring.h"

#include "core/HelperMethods.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Scalar.h"
#include "scoring/rewards/RewardStatistics.h"

#include <algorithm>
#include <cmath>

using namespace Platform;

namespace {

// The ranges may also run downwards, as in the arc and spin ratings, where a smaller distance or
// error earns more stars.
float Remap01(float value, float fromLow, float fromHigh, float toLow, float toHigh)
{
    return HelperMethods::Remap(value, fromLow, fromHigh, toLow, toHigh, true);
}

int Stars(float value) { return RoundToInt(value); }

} // namespace

void RewardScoring::OnStart()
{
    if (!rewardStatistics) rewardStatistics = Ref<RewardStatistics>(GetComponent<RewardStatistics>());
    if (!rewardStatistics) {
        Log::Error("[RewardScoring] RewardScoring was unable to find RewardStatistics!", &Object());
        enable = false;
    }
    // Also covers a component whose enable flag was already off. The scoring methods do not check
    // the flag, and without statistics they treat each move as its first.
    if (!enable) SetEnabled(false);
}

void RewardScoring::RemapReferences(const CloneMap& map) { rewardStatistics = map.Remap(rewardStatistics); }

float RewardScoring::NoSuchType() const
{
    Log::Warning("[RewardScoring] No reward of this type.", &Object());
    return 0.0f;
}

float RewardScoring::GetScoreReduction(RewardType type) const
{
    switch (type) {
    case RewardType::TyreBlowout:
    case RewardType::EngineBlowout:
    // These three are exempt from repeat damping and keep their full value each time.
    case RewardType::TyreFlames: return 1.0f;
    case RewardType::SlowMo:
    case RewardType::Nitro:
    // These kinds have no repeat factor: the 0 returned here would wipe out any score multiplied
    // by it.
    case RewardType::RideBonus: return NoSuchType();
    default: break;
    }
    RewardStatistics* stats = rewardStatistics.Get();
    int count = stats ? stats->Count(type) : 0;
    float t = 0.0f;
    if (count != 0) {
        // t = count / (steps - 1), clamped: one step makes every repeat an infinite ratio (the
        // curve's end); fewer make it negative, so repeats are not damped at all.
        float steps = static_cast<float>(repeatMoveScoreReductionSteps - 1);
        float ratio = static_cast<float>(count);
        // With 5 steps, two earlier completions give t = 2 / 4 = 0.5 and a factor of about 0.6 on
        // the default curve; from the fourth on it stays at 0.2.
        t = steps != 0.0f ? Clamp01(ratio / steps) : (ratio > 0.0f ? 1.0f : 0.0f);
    }
    return repeatMoveScoreReductionScale.Evaluate(t);
}

float RewardScoring::GetOngoingRewardScore(RewardType type, float distanceDelta, float timeDelta, float duration,
                                           int rewardLevel) const
{
    float distanceRate = 0.0f, timeRate = 0.0f;
    switch (type) {
    case RewardType::Vevozer: distanceRate = vevozerDistanceScoreRate, timeRate = vevozerDurationScoreRate; break;
    case RewardType::Drift: distanceRate = driftDistanceScoreRate, timeRate = driftDurationScoreRate; break;
    case RewardType::Crabbing: distanceRate = crabbingDistanceScoreRate, timeRate = crabbingDurationScoreRate; break;
    case RewardType::PathFollow: distanceRate = pathFollowDistanceScoreRate, timeRate = pathFollowDurationScoreRate; break;
    // No distance rate is set, so the distance covered adds nothing to this kind.
    case RewardType::TyreFlames: timeRate = tyreFlamesDurationScoreRate; break;
    default: return NoSuchType();
    }
    float levelBonus = rewardLevelBonusRate * static_cast<float>(rewardLevel);
    float durationFactor =
        ongoingMoveScoreReductionScale.Evaluate(Remap01(duration, 0.0f, ongoingMoveScoreReductionTime, 0.0f, 1.0f));
    // The reward level raises only the time part. A drift frame with distance 0.5, time 0.1 and
    // level 1 gives 0.5 * 12 + (2 + 12) * 0.1 = 7.4 before damping.
    float base = distanceDelta * distanceRate + (levelBonus + timeRate) * timeDelta;
    if (type == RewardType::Vevozer) {
        CarReadings car = Readings();
        // The three readings are multiplied, so the smoke term vanishes as soon as one of them is
        // 0.
        base += car.alloyHeat * car.tyreSlipSmooth * car.scoreSmokeEmitRate * vevozerSmokeScoreRate * timeDelta;
    }
    return base * GetScoreReduction(type) * durationFactor * scoreMultiplier;
}

float RewardScoring::GetOngoingRewardScore(RewardType type, float timeDelta, float duration, int rewardLevel) const
{
    float levelBonus = rewardLevelBonusRate * static_cast<float>(rewardLevel);
    float durationFactor =
        ongoingMoveScoreReductionScale.Evaluate(Remap01(duration, 0.0f, ongoingMoveScoreReductionTime, 0.0f, 1.0f));
    float base = (levelBonus + crowdDurationScoreRate) * timeDelta;
    // The type matters here only for the repeat factor; the rate is the crowd's for whatever type
    // is passed.
    return base * GetScoreReduction(type) * durationFactor * scoreMultiplier;
}

int RewardScoring::GetOngoingRewardRating(RewardType type, float distance, float duration) const
{
    float top = 0.0f;
    switch (type) {
    case RewardType::Vevozer: top = vevozerValueMaxRating; break;
    case RewardType::Drift: top = driftValueMaxRating; break;
    case RewardType::Crabbing: top = crabbingValueMaxRating; break;
    case RewardType::PathFollow: top = pathFollowValueMaxRating; break;
    case RewardType::TyreFlames: top = tyreFlamesValueMaxRating; break;
    default: return static_cast<int>(NoSuchType());
    }
    // Distance and duration are simply added as plain numbers. A drift with distance 50 and
    // duration 10 reaches 60 of 100, which is 1.8 and rounds to 2 stars.
    return Stars(Remap01(distance + duration, 0.0f, top, 0.0f, 3.0f));
}

int RewardScoring::GetOngoingRewardRating(RewardType, float duration) const
{
    // Lasting 10 of the default 15 seconds gives 2 stars; the type is not looked at.
    return Stars(Remap01(duration, 0.0f, crowdValueMaxRating, 0.0f, 3.0f));
}

float RewardScoring::FinalScore(RewardType type, float raw) const
{
    float score = HelperMethods::RoundToNearest(raw * GetScoreReduction(type) * scoreMultiplier, roundToNearest);
    // The minimum comes after rounding and damping, so even a heavily repeated move pays at least
    // minimunScore. A close call worth 150 pays 30 at factor 0.2.
    return std::max(score, minimunScore);
}

float RewardScoring::GetRewardScoreArc(RewardType type, float, float, float travelDistance) const
{
    CarReadings car = Readings();
    float threshold = 0.0f, low = 0.0f, high = 0.0f;
    if (type == RewardType::Donut) threshold = car.donutDistanceThreshold, low = donutScoreMin, high = donutScoreMax;
    else if (type == RewardType::Eight) threshold = car.eightDistanceThreshold, low = eightScoreMin, high = eightScoreMax;
    else return NoSuchType();
    float p = travelDistance / threshold;
    // The less the car travels, the higher the score. A donut with travel 2 against threshold 10
    // gives f = 0.8 and 30 + 0.8 * 70 = 86, rounded to 85; at 10 or more it pays 30. The
    // comparison also sends 0 / 0 to the full score, since NaN fails it.
    float f = p >= 0.0f ? 1.0f - std::min(p, 1.0f) : 1.0f;
    return FinalScore(type, low + f * (high - low));
}

int RewardScoring::GetRewardRatingArc(RewardType type, float distance) const
{
    CarReadings car = Readings();
    float threshold = 0.0f;
    if (type == RewardType::Donut) threshold = car.donutDistanceThreshold;
    else if (type == RewardType::Eight) threshold = car.eightDistanceThreshold;
    else return static_cast<int>(NoSuchType());
    // Starts at the threshold with 0 stars and ends at no travel with 3: travel 2 of 10 gives 2.4,
    // so 2 stars.
    return Stars(Remap01(distance, threshold, 0.0f, 0.0f, 3.0f));
}

float RewardScoring::GetRewardScoreSpin(RewardType type, float angle) const
{
    CarReadings car = Readings();
    switch (type) {
    case RewardType::OneEightyTurn:
    case RewardType::ThreeSixtyTurn:
    case RewardType::FiveFortyTurn:
    case RewardType::SevenTwentyTurn:
        // All four turns share one scale from the 180 threshold up to SpinTurnMaxAngle, so the
        // angle decides and not the type. An angle of 540 gives about 16.7, rounded to 15.
        return FinalScore(type, Remap01(angle, car.oneEightyAngleThreshold, SpinTurnMaxAngle, spinTurnScoreMin,
                                        spinTurnScoreMax));
    case RewardType::JTurn:
        // The offset is taken off before scoring: 155 counts as 120, the middle of the range, and
        // pays 15.
        return FinalScore(type, Remap01(angle - jTurnAngleOffset, 90.0f, 150.0f, JTurnScoreMin, JTurnScoreMax));
    default: return NoSuchType();
    }
}

int RewardScoring::GetRewardRatingSpin(RewardType type, float angle) const
{
    CarReadings car = Readings();
    float target = 0.0f;
    switch (type) {
    case RewardType::OneEightyTurn: target = car.oneEightyAngleThreshold; break;
    case RewardType::ThreeSixtyTurn: target = car.threeSixtyAngleThreshold; break;
    case RewardType::FiveFortyTurn: target = car.fiveFortyAngleThreshold; break;
    case RewardType::SevenTwentyTurn: target = car.sevenTwentyAngleThreshold; break;
    case RewardType::JTurn:
        target = car.oneEightyAngleThreshold;
        // Changes only the local copy of the angle. A J-turn is rated against the 180 threshold,
        // so 215 degrees is a perfect hit.
        angle -= jTurnAngleOffset;
        break;
    default: return static_cast<int>(NoSuchType());
    }
    // Turning too far costs as much as turning too little: 330 and 390 degrees are both 30 off a
    // 360 and earn 2 stars.
    return Stars(Remap01(std::fabs(angle - target), spinTurnAngleThresholdRating, 0.0f, 0.0f, 3.0f));
}

float RewardScoring::GetRewardScoreHandbrakeTurn(float angle, float distance) const
{
    // Angle dominates at equal rates: 90 degrees over distance 5 gives 900 + 50 = 950. The rating
    // below uses the angle alone.
    return FinalScore(RewardType::HandbrakeTurn,
                      handbrakeTurnAngleScoreRate * angle + handbrakeTurnDistanceScoreRate * distance);
}

int RewardScoring::GetRewardRatingHandbrakeTurn(float angle) const
{
    return Stars(Remap01(angle, 0.0f, handbrakeTurnAngleMaxRating, 0.0f, 3.0f));
}

float RewardScoring::GetRewardScore(RewardType type) const
{
    switch (type) {
    // Of these three only the close call loses value through repeats, as GetScoreReduction exempts
    // both blowouts.
    case RewardType::CloseCall: return FinalScore(type, closeCallScore);
    case RewardType::TyreBlowout: return FinalScore(type, tyreBlowoutScore);
    case RewardType::EngineBlowout: return FinalScore(type, engineBlowoutScore);
    default: return NoSuchType();
    }
}

int RewardScoring::GetRewardRatingCloseCall(float spinVelocity) const
{
    // The scale starts at 1, so a close call without spin still earns a star. The direction of
    // spin is ignored; with the defaults a velocity of 1.5 gives 2 stars.
    return Stars(Remap01(std::fabs(spinVelocity), Readings().closeCallSpinThreshold, closeCallSpinVelocityMax, 1.0f,
                         3.0f));
}
