#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Vec3.h"

#include <vector>

namespace Platform {
class Transform;
}

namespace Ruvex {

// Spheres that tyre smoke keeps out of, placed around the component's position (turn and
// scale of the object do not apply).
class RUVEXSmokeObstacles : public Platform::Component {
public:
    class Obstacle {
    public:
        float radius = 0.0f;
        Platform::Vec3 center;  // offset from the component's position
    };

    RUVEXSmokeObstacles() = default;
    RUVEXSmokeObstacles(const RUVEXSmokeObstacles& other) : Platform::Component(other), m_obstacles(other.m_obstacles) {}
    PLATFORM_CLONEABLE(RUVEXSmokeObstacles)

    void OnCreate() override;

    int count() const { return static_cast<int>(m_obstacles.size()); }
    // World centre; zero (with a log line) for an index outside the list.
    Platform::Vec3 GetObstacleCenter(int i) const;
    // 0 (with a log line) for an index outside the list.
    float GetObstacleRadius(int i) const;

    std::vector<Obstacle> m_obstacles;
    Platform::Transform* m_transform = nullptr;
};

} // namespace Ruvex
