#pragma once

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace Platform {

// A strip through points, in world space or the object's space.
class LineRenderer : public Renderer {
public:
    PLATFORM_CLONEABLE(LineRenderer)
    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;

    bool useWorldSpace = true;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int PositionCount() const { return static_cast<int>(m_positions.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, const Vec3& position);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> positions) { m_positions = std::move(positions); }
    const std::vector<Vec3>& Positions() const { return m_positions; }
    // Width at a fraction 0..1 along the line.
    float WidthAt(float t) const;

    Bounds WorldBounds() const override;

private:
    std::vector<Vec3> m_positions;
};

// A strip left behind a moving object: a point is added whenever the object moved at least
// minVertexDistance, and points older than `time` seconds (scaled) fade out.
class TrailRenderer : public Renderer {
public:
    PLATFORM_CLONEABLE(TrailRenderer)
    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer&) = default;

    float time = 5.0f;
    float minVertexDistance = 0.1f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    bool emitting = true;
    bool autodestruct = false;

    struct Point {
        Vec3 position;
        float age = 0.0f;
    };
    const std::vector<Point>& Points() const { return m_points; }
    int PositionCount() const { return static_cast<int>(m_points.size()); }
    void Clear() { m_points.clear(); }
    void AddPosition(const Vec3& position) { m_points.push_back({position, 0.0f}); }

    void OnLateUpdate() override;
    void Advance(float deltaTime);

private:
    std::vector<Point> m_points;
    bool m_hadPoints = false;
};

} // namespace Platform
