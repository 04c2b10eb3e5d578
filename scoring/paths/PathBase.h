#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vec3.h"

#include <vector>

class PathWaypoint;
namespace Platform {
class SceneObject;
}

enum class PathOffset : int { Centre = 0, Left = 1, Right = 2 };

// A flat curve on the arena floor through numbered waypoints (children named "<anything>_<n>",
// n = 0..count-1), cubic Bezier segments shaped by each waypoint's handles, with a left and a
// right line a waypoint's width to each side. Positions are asked for by progress: 0 at the
// first waypoint, 1 at the end of the last segment; inside a segment progress runs along the
// straight distance between its waypoints. The data is built once, by the first query.
//
// A waypoint on the same spot as the one before it would make a segment of length 0, so it is
// left out of the build (with a warning); a path needs two distinct waypoints to be built.
class PathBase : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PathBase)
    PathBase() = default;
    PathBase(const PathBase& other);

    bool debug = false;
    bool alwaysUpdate = true;
    bool waypointDataBuilt = false;
    int waypointCount = 0;
    int handleCount = 0;
    int segmentCount = 0;
    int waypointFinish = 0;
    float pathLength = 0.0f;
    float finishLength = 0.0f;
    bool loopPath = false;
    bool autoBezierHandles = false;
    float handleLength = 0.5f;
    bool autoLeftRightWeight = false;
    float leftRightWeight = 0.75f;
    float extraPointCurve = 0.5f;

    std::vector<Platform::Ref<PathWaypoint>> pathWaypoint;
    std::vector<Platform::Vec3> waypointPosition, waypointPositionLeft, waypointPositionRight;
    std::vector<Platform::Vec3> handlePosition, handlePositionLeft, handlePositionRight;
    std::vector<float> segmentLength;
    std::vector<float> waypointPathProgress;

    // Editor drawing only.
    bool gizmosEnable = true;
    float gizmoHeightOffset = 5.0f;
    int curveSegments = 10;
    Platform::Color waypointLineLeftColor{0, 1, 0, 0.5f}, waypointLineRightColor{1, 0, 0, 0.5f};

    Platform::Event<> OnUpdate; // after every successful build

    Platform::Vec3 GetPosition(float progress);
    Platform::Vec3 GetPosition(float progress, PathOffset pathOffset);
    // Across the path: 0 the left line, 0.5 the centre, 1 the right line (clamped, blended).
    Platform::Vec3 GetPosition(float progress, float pathOffset);

    void CheckWaypointData();
    // True when the data was built.
    bool BuildWaypointData();
    const std::vector<Platform::Vec3>& WaypointPosition() const { return waypointPosition; }

    int WrapWaypoint(int a) const { return Wrap(a, waypointCount); }
    int WrapHandle(int a) const { return Wrap(a, handleCount); }
    static int Wrap(int a, int count);

    // The waypoint objects in number order; empty (with a warning) when the naming is wrong.
    std::vector<Platform::SceneObject*> GetWaypoints();
    static Platform::Vec3 CalculateExtraWaypoint(const Platform::Vec3& a, const Platform::Vec3& b,
                                                 const Platform::Vec3& c, float curve);

    void OnCreate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void CalculateAutoLeftRightWeights();
    void PlaceAutoHandles();
    struct Lane {
        PathOffset which; // the line, when blend < 0
        float blend;      // 0..1 from the left line to the right one
    };
    void Segment(float progress, int& c, float& t) const;
    Platform::Vec3 Bezier(float progress, Lane lane) const;
};
