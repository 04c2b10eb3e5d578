#pragma once

#include "scoring/challenges/RewardMonitor.h"

#include <vector>

class PathBase;
class PathMarker;

// A task done when one ongoing move lasts while the car passes the range area and then every
// goal along a path, in order. A move that ends before the last goal resets the goals.
class OngoingRewardMonitor : public RewardMonitor {
public:
    PLATFORM_CLONEABLE(OngoingRewardMonitor)
    OngoingRewardMonitor() = default;
    OngoingRewardMonitor(const OngoingRewardMonitor& other);

    Platform::Ref<MarkerTextureAnimation> markerTextureAnimation;
    Platform::Ref<PathBase> pathBase;
    Platform::Ref<Marker> PathMarker;
    MarkerSettings PathMarkerSettings;
    int GoalCount = 3;
    float StartOffset = 1.5f; // metres along the path before the goals' share begins
    Platform::Ref<Platform::SceneObject> GoalMarkerTemplate, GoalMarkerTemplate_End;
    float tweenOffset = 0.25f;

    // Entry 0 is the move marker with the range area's collider and monitor; 1.. the goals.
    std::vector<Platform::Ref<Marker>> _goalMarkers;
    std::vector<Platform::Ref<Platform::Collider>> _goalColliders;
    std::vector<Platform::Ref<ColliderMonitor>> _goalColliderMonitors;

    // Builds the goals along the path (normally ahead of play).
    void Setup();
    void InRangeGoal() { IsInRange = true; }
    void ResetTask();

    void OnRewardAdded(const std::shared_ptr<Reward>& reward) override;
    void InRange() override;
    void OutOfRange() override;
    void PreviewTask() override;
    void StartTask() override;
    void FinishTask() override;
    Platform::Routine HideMoveMarkersDelayed(float delay) override;

    void OnStart() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine Watch(std::shared_ptr<Reward> reward);
    void PreviewPathMarker();
    void DefaultPathMarker();
    void HidePathMarker();
    void RegisterGoalHandlers();
};
