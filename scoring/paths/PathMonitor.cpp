/*
 * Moves a target along a path as the car follows it, and pays an ongoing reward for the following.
 * Each frame OnUpdate compares the car with the target's position and direction and raises
 * pathProgressTarget by a push; UpdatePathFollowPosition eases pathProgress toward it and moves
 * the floor strips. FollowPath runs beside this as a routine, and the two share
 * monitoringPathFollow, collision and pathFinished, which the routine checks once a frame.
 * StartTask must have switched the push on for the target to gain ground, and reaching
 * pathProgressFinish leads to FinishTask.
 */
#include "scoring/paths/PathMonitor.h"

#include "core/HelperMethods.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"
#include "scoring/challenges/ChallengeManager.h"
#include "scoring/challenges/ChallengeTask.h"
#include "scoring/moves/ColliderMonitor.h"
#include "scoring/paths/PathBase.h"
#include "scoring/paths/PathMarker.h"
#include "scoring/paths/PathMesh.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/RewardScoring.h"
#include "scoring/rewards/RewardStatistics.h"
#include "scoring/rewards/Rewards.h"
#include "scoring/rewards/ScoringHooks.h"
#include "vehicle/scene/RUVEXCar.h"

#include <cmath>

using Platform::Vec3;

namespace {
// 1.25 becomes 0.25 and exactly 1 becomes 0; a negative value keeps its sign.
float Frac(float x) { return std::fmod(x, 1.0f); }

float UnsignedAngle(const Vec3& a, const Vec3& b)
{
    const float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    // A zero vector has no direction and counts as 0 degrees, fully aligned; OnUpdate's speed
    // check keeps a standing car from profiting by it.
    if (d < 1e-15f) return 0.0f;
    return std::acos(Platform::Clamp(Vec3::Dot(a, b) / d, -1.0f, 1.0f)) * Platform::kRad2Deg;
}

Ruvex::RUVEXCar* ChallengeCar()
{
    ChallengeManager* manager = ChallengeManager::Instance();
    return manager ? manager->Car.Get() : nullptr;
}
} // namespace

PathMonitor::PathMonitor(const PathMonitor& other) = default;

float PathMonitor::PathLength() const { return path ? path->pathLength : 0.0f; }

ColliderMonitor* PathMonitor::FindCarColliderMonitor() const
{
    Ruvex::RUVEXCar* car = ChallengeCar();
    if (!car)
        if (RewardManager* local = RewardManager::Local()) car = local->m_car.Get();
    return car ? car->Object().GetComponent<ColliderMonitor>() : nullptr;
}

bool PathMonitor::OnMessage(std::string_view name, std::string_view)
{
    return AnswerTaskMessage(*this, name, _messaged);
}

void PathMonitor::OnStart() { Initilize(); }

void PathMonitor::Initilize()
{
    if (!path) path = Object().GetComponent<PathBase>();
    if (!path) {
        Platform::Log::Warning("[PathMonitor] Unable to find path.", &Object());
        SetEnabled(false);
        return;
    }
    path->CheckWaypointData();
    meshColliderMonitor = FindCarColliderMonitor();
    // Without it collisions cannot fail a follow, but the task can still be done.
    if (!meshColliderMonitor) Platform::Log::Warning("[PathMonitor] Unable to find mesh collider monitor.", &Object());
    UpdatePathFollowPosition();
    // A preview or start message may have coloured the markers already, so they are blanked only
    // when none came.
    if (!_messaged)
        for (Marker* m : {static_cast<Marker*>(pathMarkerStart.Get()), static_cast<Marker*>(pathMarkerFinish.Get()),
                          markerTarget.Get(), markerGuide.Get()})
            if (m) m->SetColor(0.0f);
    const float length = PathLength();
    if (length > 0.0f) {
        const float g = pathMeshGuide ? pathMeshGuide->GetPathMeshLength() : 0.0f;
        const float o = pathMeshTarget ? pathMeshTarget->GetPathMeshOffset() : 0.0f;
        // Both thresholds are shares of the path with a 2 m margin. On a 100 m path an 8 m guide
        // strip gives 1 - 10 / 100 = 0.9 for the finish marker, and a target offset of -3 m hides
        // the start marker beyond 0.05.
        showFinishMarker = Platform::Clamp01(1.0f - std::fabs(g + 2.0f) / length);
        hideStartMarker = Platform::Clamp01((std::fabs(o) + 2.0f) / length);
    }
    // A task started before this start keeps its push.
    if (!_messaged) EnablePush = false;
}

float PathMonitor::SmoothStep(float current, float goal, float& velocity, float smoothTime, float dt)
{
    // Keeps a smooth time of zero from dividing by zero.
    const float t = std::max(smoothTime, 0.0001f);
    const float w = 2.0f / t;
    const float x = w * dt;
    // Approximates exp(-x) and stays between 0 and 1 however long the step, so a slow frame cannot
    // make the motion blow up. From 0 toward 1 at rest, with 0.3 s smoothing and a 1/60 s step, x
    // is 0.111, e about 0.895 and the result about 0.0056.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - goal;
    const float tmp = (velocity + w * change) * dt;
    float result = goal + (change + tmp) * e;
    velocity = (velocity - w * tmp) * e;
    // True when the step has reached or passed the goal from either side; it then stops there with
    // no speed left, so it cannot swing back.
    if ((goal - current > 0.0f) == (result > goal)) {
        result = goal;
        velocity = 0.0f;
    }
    return result;
}

void PathMonitor::UpdatePathFollowPosition()
{
    const float dt = Platform::Time::DeltaTime();
    // OnUpdate returns early when no time has passed, so within this class the reset is reached
    // only from Initilize.
    if (dt <= 0.0f) pathProgress = 0.0f;
    else pathProgress = SmoothStep(pathProgress, pathProgressTarget, pathPositionVelocity, pathProgressSmoothTime, dt);
    if (!path) return;
    const float length = PathLength();
    colliderPosition = path->GetPosition(Frac(pathProgress));
    _targetPosition = colliderPosition - GetTransform().Position();
    // With the default -5 on a 100 m path this is -0.05, so at progress 0.4 the direction points
    // from 0.35 to 0.4, the way the target travels.
    const float back = length > 0.0f ? pathDirectionOffset / length : 0.0f;
    pathDirection = colliderPosition - path->GetPosition(Frac(pathProgress + back));
    // The start is given in metres, so these strips need normalizePathPosition off, or it would be
    // multiplied by the length a second time.
    for (PathMesh* strip : {pathMeshTarget.Get(), pathMeshGuide.Get()})
        if (strip) strip->pathMeshStart = pathProgress * length;
}

void PathMonitor::OnUpdate()
{
    const float dt = Platform::Time::DeltaTime();
    Ruvex::RUVEXCar* car = ChallengeCar();
    if (dt <= 0.0f || !car || !path) return;
    if (!meshColliderMonitor) meshColliderMonitor = FindCarColliderMonitor();
    const float length = PathLength();
    if (!pathFinished && length > 0.0f) {
        collision = meshColliderMonitor && meshColliderMonitor->colliderState == ColliderState::Colliding;
        if (EnablePush) {
            const Vec3 velocity = car->velocity();
            const float speed = car->speedKMH();
            const float now = Platform::Time::Time();
            _carVelocityToPathAngle = UnsignedAngle(pathDirection, velocity);
            _distance = Vec3::Distance(car->GetTransform().Position(), _targetPosition + GetTransform().Position());
            if (_carVelocityToPathAngle < angleThresholdMax && speed > 1.0f && _distance < PushRange) {
                // The time is refreshed only during a follow. A new one waits enterPathTimeBuffer
                // from the last time on the path, which is felt after a collision; leaving by the
                // default 1.5 s exit buffer has already outlasted the default 1 s.
                if (monitoringPathFollow) lastTimeOnPath = now;
                else if (now > lastTimeOnPath + enterPathTimeBuffer && Object().ActiveInHierarchy())
                    StartRoutine(FollowPath());
            } else if (monitoringPathFollow && now > lastTimeOnPath + exitPathTimeBuffer) {
                monitoringPathFollow = false;
            }
            if (speed > 1.0f) {
                // Full strength is reached at half the range. At 4 m with a PushRange of 5, x is
                // 0.2, carDistanceNormalized 0.4 and velocityDistanceMultiplier 0.4 / 0.5 = 0.8.
                const float ratio = _distance / PushRange;
                const float x = ratio < 0.0f ? 1.0f : 1.0f - std::min(ratio, 1.0f);
                carDistanceNormalized = HelperMethods::Remap(x, 0.0f, 0.5f, 0.0f, 1.0f);
                velocityDistanceMultiplier = Platform::Clamp01(carDistanceNormalized / velocityPushMaxAtRange);
                angleMultiplier = HelperMethods::Remap(_carVelocityToPathAngle, angleThresholdMax, angleThresholdMin, 0.0f, 1.0f, true);
                // The share of the path the car covers this frame, not a speed: 20 m/s for 1/60 s
                // on 100 m is 0.0033.
                carVelocity = velocity.Magnitude() * dt / length;
                const float frames = dt / kPushReferenceFrame;
                // The first term is a rate per reference frame, scaled by frames; the second
                // already holds dt through carVelocity, so it must not be scaled again. At 10
                // km/h, fully close and aligned, on 100 m at 60 frames per second the first adds
                // 0.05 / 100 * 2 = 0.001.
                pathProgressTarget += angleMultiplier * (distancePushRate * frames / length *
                                                         Platform::Clamp01(carDistanceNormalized) * speed / maxPushAtSpeed) +
                                      angleMultiplier * carVelocity * velocityPushMultiplier * velocityDistanceMultiplier;
            }
        }
        // A cooldown ends the follow without FinishTask, since the return below comes before the
        // finish check.
        if (ScoringHooks::InCooldown()) pathFinished = true;
    }
    // Runs even after the finish, so the target glides on to its goal instead of stopping short.
    if (pathProgress != pathProgressTarget) UpdatePathFollowPosition();
    if (pathFinished) return;
    if (startMarkerVisible && pathProgress > hideStartMarker) {
        startMarkerVisible = false;
        if (pathMarkerStart) pathMarkerStart->SetColor(0.0f, PathMarkerSettings.TweenColorDuration, 0.0f);
    }
    if (!finishMarkerVisible && pathProgress > showFinishMarker) {
        finishMarkerVisible = true;
        if (pathMarkerFinish) pathMarkerFinish->SetColor(0.0f, PathMarkerSettings.TweenColorDuration, 1.0f);
    }
    if (pathProgress >= pathProgressFinish) {
        // Set before the task is finished, so the finish happens once and the FollowPath loop
        // ends.
        pathFinished = true;
        if (challengeTask) FinishTask();
        else Platform::Log::Warning("[PathMonitor] No ChallengeTask selected!", &Object());
    }
}

Platform::Routine PathMonitor::FollowPath()
{
    if (debug) Platform::Log::Info("[PathMonitor] Started following path.", &Object());
    monitoringPathFollow = true;
    if (markerTarget) markerTarget->SetColor(0.0f, markerTargetSettings.TweenColorDuration, markerTargetSettings.RewardColor);
    if (ChallengeManager* manager = ChallengeManager::Instance()) manager->ShowDirectionHelper(false);
    const float start = Platform::Time::Time();
    float distance = 0.0f;
    RewardManager* manager = RewardManager::Local();
    auto reward = std::make_shared<RewardOngoing>(RewardType::PathFollow, "Path", manager);
    while (monitoringPathFollow && !pathFinished) {
        if (collision) {
            monitoringPathFollow = false;
            FollowPathFailed = true;
            break;
        }
        const float now = Platform::Time::Time();
        // The reward is handed over only after rewardTimeBuffer, yet distance and score count from
        // the start; a follow broken off sooner leaves no reward or statistics.
        if (!FollowPathRewarded && now - start > rewardTimeBuffer && manager) {
            manager->AddReward(reward);
            FollowPathRewarded = true;
        }
        Ruvex::RUVEXCar* car = ChallengeCar();
        const float dt = Platform::Time::DeltaTime();
        const float delta = car ? car->velocity().Magnitude() * dt : 0.0f;
        distance += delta;
        reward->distance = distance;
        reward->duration = now - start;
        if (manager && manager->scoring)
            reward->score += manager->scoring->GetOngoingRewardScore(RewardType::PathFollow, delta, dt, reward->duration,
                                                                     reward->rewardLevel);
        co_await Platform::Wait::NextFrame();
    }
    std::string message = "Stopped monitoring path follow.";
    if (FollowPathRewarded) {
        if (FollowPathFailed) {
            reward->SetRewardState(RewardState::Failed);
            message = "Path follow failed.";
        } else {
            reward->reputation = 0;
            if (manager && manager->scoring)
                reward->rating = manager->scoring->GetOngoingRewardRating(RewardType::PathFollow, distance, reward->duration);
            reward->SetRewardState(RewardState::Completed);
            if (manager && manager->stats) {
                RewardStatistics& stats = *manager->stats;
                stats.pathFollowCount += 1;
                stats.pathFollowDistance += distance;
                stats.pathFollowDuration += reward->duration;
                stats.pathFollowReputation += reward->reputation + reward->rating * manager->reputationPerRewardStar;
                stats.pathFollowScore += Platform::RoundHalfEven(reward->score);
            }
            message = "Path follow completed.";
        }
    }
    if (debug) Platform::Log::Info("[PathMonitor] " + message, &Object());
    // These are members, not locals, so they must be cleared or the next follow would start out
    // failed or already rewarded.
    FollowPathFailed = false;
    FollowPathRewarded = false;
    // Skipped after the finish, where FinishTask sets the target's last colour.
    if (!pathFinished && markerTarget)
        markerTarget->SetColor(0.0f, markerTargetSettings.TweenColorDuration, markerTargetSettings.DefaultColor);
}

void PathMonitor::PreviewTask()
{
    if (markerTarget) markerTarget->SetColor(0.0f, markerTargetSettings.TweenColorDuration, markerTargetSettings.PreviewColor);
    if (markerGuide) markerGuide->SetColor(0.0f, markerGuideSettings.TweenColorDuration, markerGuideSettings.PreviewColor);
    if (pathMarkerStart) pathMarkerStart->SetColor(0.0f, PathMarkerSettings.TweenColorDuration, PathMarkerSettings.PreviewColor);
    Platform::Log::Info("[PathMonitor] Previewing Path Follow Task!", &Object());
}

void PathMonitor::StartTask()
{
    if (markerTarget)
        markerTarget->SetColor(markerTargetSettings.PulseAnimationCurve, 0.0f, markerTargetSettings.TweenColorDuration * 2.0f,
                               markerTargetSettings.DefaultColor, true);
    if (markerGuide) markerGuide->SetColor(0.0f, markerGuideSettings.TweenColorDuration, markerGuideSettings.DefaultColor);
    if (pathMarkerStart) pathMarkerStart->SetColor(0.0f, PathMarkerSettings.TweenColorDuration, PathMarkerSettings.DefaultColor);
    // From here OnUpdate may push the target; Initilize leaves this on if the message came before
    // it.
    EnablePush = true;
    Platform::Log::Info("[PathMonitor] Starting Path Follow Task!", &Object());
}

void PathMonitor::FinishTask()
{
    if (challengeTask) challengeTask->FinishTask();
    if (pathMarkerFinish) {
        pathMarkerFinish->SetColor(0.0f, PathMarkerSettings.TweenColorDuration, PathMarkerSettings.RewardColor);
        pathMarkerFinish->SetScale(PathMarkerSettings.PunchAnimationCurve, PathMarkerSettings.PunchScale, 0.0f,
                                   PathMarkerSettings.PunchDuration, false);
        pathMarkerFinish->SetColor(0.0f, PathMarkerSettings.TweenColorDuration, PathMarkerSettings.RewardColor.WithAlpha(0.0f));
    }
    if (markerTarget) markerTarget->SetColor(0.0f, markerTargetSettings.TweenColorDuration, 0.0f);
    if (markerGuide) markerGuide->SetColor(0.0f, markerGuideSettings.TweenColorDuration, 0.0f);
    EnablePush = false;
    Platform::Log::Info("[PathMonitor] Finished task!", &Object());
}

void PathMonitor::RemapReferences(const Platform::CloneMap& map)
{
    path = map.Remap(path);
    pathMeshTarget = map.Remap(pathMeshTarget);
    pathMeshGuide = map.Remap(pathMeshGuide);
    markerTarget = map.Remap(markerTarget);
    markerGuide = map.Remap(markerGuide);
    challengeTask = map.Remap(challengeTask);
    pathMarkerStart = map.Remap(pathMarkerStart);
    pathMarkerFinish = map.Remap(pathMarkerFinish);
    meshColliderMonitor = map.Remap(meshColliderMonitor);
}
