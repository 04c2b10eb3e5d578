/*
 * Computes the width and bounds of a line whose points the caller sets, and keeps the points of a
 * trail that follows its object. Line indices out of range are ignored on writing and give zero on
 * reading. The trail is driven by the late update, which hands the frame's delta time to Advance.
 */
#include "platform/render/LineRenderer.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Scalar.h"

#include <algorithm>

namespace Platform {

void LineRenderer::SetPositionCount(int count)
{
    m_positions.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, const Vec3& position)
{
    if (index >= 0 && index < PositionCount()) m_positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const
{
    if (index < 0 || index >= PositionCount()) return Vec3::Zero();
    return m_positions[static_cast<std::size_t>(index)];
}

float LineRenderer::WidthAt(float t) const { return Lerp(startWidth, endWidth, t); }

Bounds LineRenderer::WorldBounds() const
{
    if (m_positions.empty()) return Renderer::WorldBounds();
    auto world = [&](const Vec3& p) { return useWorldSpace ? p : GetTransform().TransformPoint(p); };
    // Starts at the first point with no size, so the origin is not drawn into the box.
    Bounds b(world(m_positions[0]), Vec3::Zero());
    for (const Vec3& p : m_positions) b.Encapsulate(world(p));
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

void TrailRenderer::OnLateUpdate() { Advance(Time::DeltaTime()); }

void TrailRenderer::Advance(float deltaTime)
{
    // Ageing and dropping come before adding, so a new point ends its first frame at age 0.
    for (Point& p : m_points) p.age += deltaTime;
    std::erase_if(m_points, [&](const Point& p) { return p.age >= time; });
    if (emitting) {
        Vec3 here = GetTransform().Position();
        // Measured from the last stored point, not from the last frame: with a minimum of 0.1,
        // steps of 0.04 in a straight line add a point on the third step.
        if (m_points.empty() || Vec3::Distance(m_points.back().position, here) >= minVertexDistance)
            m_points.push_back({here, 0.0f});
    }
    if (!m_points.empty()) m_hadPoints = true;
    // An emitting trail that ran empty has just been given a point, so this is reached only with
    // emitting off. m_hadPoints spares a trail that has not had a point yet.
    if (autodestruct && m_hadPoints && m_points.empty()) SceneObject::Destroy(&Object());
}

} // namespace Platform
