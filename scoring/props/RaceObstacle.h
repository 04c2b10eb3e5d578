#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vec3.h"

#include <array>
#include <vector>

namespace Platform {
class SceneObject;
}

enum class ObstacleType : int { Static = 0, Moving = 1, Parked = 2, Jump = 3 };

struct obstacleWaypoint {
    int Start = 0, End = 0;
    obstacleWaypoint() = default;
    obstacleWaypoint(int start, int end) : Start(start), End(end) {}
};

struct obstacleRacePosition {
    float Start = 0.0f, End = 0.0f;
    obstacleRacePosition() = default;
    obstacleRacePosition(float start, float end) : Start(start), End(end) {}
};

// Describes an obstacle on a race course for the drivers: its kind, difficulty, the stretch it
// covers and the lane offsets marked by its helper children "LeftOffset", "RightOffset",
// "CentreOffsetStart" and "CentreOffsetEnd".
class RaceObstacle : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RaceObstacle)
    RaceObstacle() = default;
    RaceObstacle(const RaceObstacle&) = default;

    static constexpr std::array<const char*, 4> kHelperNames{"LeftOffset", "RightOffset", "CentreOffsetStart", "CentreOffsetEnd"};

    ObstacleType obstacleType = ObstacleType::Static;
    float obstacleAggression = 0.0f, obstacleSkill = 0.0f;
    int obstacleIndex = 0;
    std::vector<Platform::Ref<Platform::SceneObject>> offsetHelpers; // 4 once found
    std::vector<Platform::Vec3> offsetHelperPosition;              // 4 once updated
    bool m_debug = true;
    bool gizmosEnable = true;
    float gizmoSize = 0.35f;
    Platform::Color gizmoColour{1, 1, 0, 1};
    float leftOffset = 0.0f, rightOffset = 0.0f, centreOffsetStart = 0.0f;
    Platform::Vec3 leftHelperPosition, rightHelperPosition, centreHelperStartPosition, centreHelperEndPosition;
    obstacleWaypoint waypoint;
    obstacleRacePosition racePosition;

    float ObstacleAggression() const { return obstacleAggression; }
    float ObstacleSkill() const { return obstacleSkill; }
    float CentreOffset() const { return centreOffsetStart; }
    ObstacleType Type() const { return obstacleType; }

    void findOffsetHelpers();
    // Ground positions of the helpers; a missing helper leaves the obstacle's own ground point
    // in its entry (with a warning), so drivers never steer to the origin.
    void updateOffsetHelperPosition();
    static Platform::Vec3 vector3ZeroY(Platform::Vec3 v)
    {
        v.y = 0.0f;
        return v;
    }

    void RemapReferences(const Platform::CloneMap& map) override;
};

// A trigger that notes which numbered cars ("Car_0" .. "Car_9") passed through it.
class RacePositionTrigger : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RacePositionTrigger)
    RacePositionTrigger() = default;
    RacePositionTrigger(const RacePositionTrigger&) = default;

    bool automaticDriverCount = true;
    int driverCount = 0;
    std::vector<bool> triggered;
    int triggerCount = 0;

    const std::vector<bool>& Triggered() const { return triggered; }
    void ResetTrigger();

    void OnCreate() override;
    void OnTriggerEnter(Platform::Collider& other) override;
};
