/*
 * Answers queries for obstacle spheres by index, adding the component's position to the stored
 * offset. Both getters share one range check that logs a warning.
 */
#include "vehicle/scene/SmokeObstacles.h"

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

#include <string>

namespace Ruvex {

void RUVEXSmokeObstacles::OnCreate() { m_transform = &GetTransform(); }

namespace {

bool InRange(int i, int count)
{
    if (i >= 0 && i < count) return true;
    Platform::Log::Warning("[RUVEXSmokeObstacles] No obstacle " + std::to_string(i) + " of " + std::to_string(count));
    return false;
}

} // namespace

Platform::Vec3 RUVEXSmokeObstacles::GetObstacleCenter(int i) const
{
    if (!InRange(i, count())) return Platform::Vec3::Zero();
    // The cached transform is null until OnCreate has run, including in a fresh copy, so earlier
    // calls look it up.
    const Platform::Transform& t = m_transform ? *m_transform : GetTransform();
    return m_obstacles[static_cast<size_t>(i)].center + t.Position();
}

float RUVEXSmokeObstacles::GetObstacleRadius(int i) const
{
    if (!InRange(i, count())) return 0.0f;
    return m_obstacles[static_cast<size_t>(i)].radius;
}

} // namespace Ruvex
