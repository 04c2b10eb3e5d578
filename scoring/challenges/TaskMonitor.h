#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "scoring/paths/Marker.h"

#include <string_view>

class ChallengeTask;
class ColliderMonitor;
namespace Platform {
class Collider;
}

// Decides when a challenge task is done and shows where and what through two markers: the move
// sign and the range area, whose trigger collider (with its collider monitor) tells when the car
// enters or leaves. This base is the check point: the task is done when the car drives into the
// area. It sits on a direct child of the task's object and answers "PreviewTask" and
// "StartTask"; the area cannot be entered before the task starts.
class TaskMonitor : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TaskMonitor)
    TaskMonitor() = default;
    TaskMonitor(const TaskMonitor& other);

    bool debug = false;
    Platform::Ref<ChallengeTask> challengeTask; // the task this monitor finishes
    Platform::Ref<Marker> MoveMarker;
    Platform::Ref<Marker> RangeMarker;
    MarkerSettings MoveMarkerSettings;
    MarkerSettings RangeMarkerSettings;

    virtual void InRange();
    virtual void OutOfRange();
    virtual void PreviewTask();
    virtual void StartTask();
    virtual void FinishTask();
    virtual Platform::Routine HideMoveMarkersDelayed(float delay);

    void RegisterColliderMonitorCallbacks(ColliderMonitor* monitor, bool reg);
    Platform::Collider* RangeCollider() const { return _rangeColllider.Get(); }
    ColliderMonitor* RangeColliderMonitor() const { return _rangeColliderMonitor.Get(); }

    bool OnMessage(std::string_view name, std::string_view argument) override;
    void OnStart() override;
    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    void SetupMarkers();
    void GetColliders();
    void EnableRange(bool enable);
    void HideDirectionHelper();
    void LogDebug(std::string_view text);

    void PreviewMoveMarker();
    void DefaultMoveMarker();
    void RewardMoveMarker();
    void HideMoveMarker();
    void PreviewRangeMarker();
    void DefaultRangeMarker();
    void RewardRangeMarker();
    void HideRangeMarker();
    static void Fade(Marker* marker, const Platform::Color& color, float duration, float delay = 0.0f);
    static void FadeAlpha(Marker* marker, float alpha, float duration, float delay = 0.0f);
    static void Punch(Marker* marker, const MarkerSettings& settings);

    Platform::Ref<ColliderMonitor> _rangeColliderMonitor;
    Platform::Ref<Platform::Collider> _rangeColllider;
    // A task may be previewed or started before this monitor's own start (a short countdown):
    // the start then keeps the range area open and the markers as the task left them.
    bool _messaged = false;
    bool _rangeOpen = false;
};
