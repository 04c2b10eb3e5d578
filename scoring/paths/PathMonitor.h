#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Vec3.h"
#include "scoring/paths/Marker.h"

#include <memory>
#include <string_view>

class ChallengeTask;
class ColliderMonitor;
class PathBase;
class PathMarker;
class PathMesh;
class RewardOngoing;

// The path-follow task: a target travels along a path while the car follows close behind it,
// heading the same way; it moves faster the closer and faster the car follows, and the task is
// done when it reaches the path's end. Following earns an ongoing PathFollow reward, failed by a
// collision. Two floor strips start at the target. The push is stated per frame of 1/60 s and
// scales with the frame time, so a follow pushes the same at any frame rate.
class PathMonitor : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PathMonitor)
    PathMonitor() = default;
    PathMonitor(const PathMonitor& other);

    static constexpr float kPushReferenceFrame = 1.0f / 60.0f;

    Platform::Ref<PathBase> path;
    Platform::Ref<PathMesh> pathMeshTarget, pathMeshGuide;
    Platform::Ref<Marker> markerTarget, markerGuide;
    MarkerSettings markerTargetSettings, markerGuideSettings;
    Platform::Ref<ChallengeTask> challengeTask;
    Platform::Ref<PathMarker> pathMarkerStart, pathMarkerFinish;
    MarkerSettings PathMarkerSettings;
    float hideStartMarker = 0.0f;
    bool startMarkerVisible = true;
    float showFinishMarker = 0.0f;
    bool finishMarkerVisible = false;
    float pathProgress = 0.0f;
    float pathProgressSmoothTime = 0.3f;
    float pathProgressTarget = 0.0f;
    float pathPositionVelocity = 0.0f;
    float pathProgressFinish = 1.0f;
    bool pathFinished = false;
    bool EnablePush = false;
    float PushRange = 5.0f;
    float angleThresholdMin = 45.0f, angleThresholdMax = 90.0f;
    float pathDirectionOffset = -5.0f;
    float _distance = 0.0f;
    Platform::Vec3 _targetPosition;
    float distancePushRate = 0.05f; // m per frame of kPushReferenceFrame
    float maxPushAtSpeed = 5.0f;    // km/h
    float velocityPushMultiplier = 1.0f;
    float velocityPushMaxAtRange = 0.5f;
    float exitPathTimeBuffer = 1.5f;
    float enterPathTimeBuffer = 1.0f;
    float rewardTimeBuffer = 2.0f;
    Platform::Vec3 colliderPosition;
    Platform::Vec3 pathDirection;
    float _carVelocityToPathAngle = 0.0f;
    float carDistanceNormalized = 0.0f, velocityDistanceMultiplier = 0.0f, angleMultiplier = 0.0f, carVelocity = 0.0f;
    float lastTimeOnPath = 0.0f;
    bool monitoringPathFollow = false;
    bool FollowPathRewarded = false;
    Platform::Ref<ColliderMonitor> meshColliderMonitor;
    bool collision = false;
    bool FollowPathFailed = false;
    bool debug = false;

    const Platform::Vec3& ColliderPosition() const { return colliderPosition; }

    void Initilize();
    void UpdatePathFollowPosition();
    void PreviewTask();
    void StartTask();
    void FinishTask();
    // One critically damped step from current toward goal.
    static float SmoothStep(float current, float goal, float& velocity, float smoothTime, float dt);

    bool OnMessage(std::string_view name, std::string_view argument) override;
    void OnStart() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine FollowPath();
    bool _messaged = false; // previewed or started before this monitor's own start
    float PathLength() const;
    ColliderMonitor* FindCarColliderMonitor() const;
};
