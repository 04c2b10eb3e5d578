/*
 * Holds a camera on a tagged point of the car and smooths only its heading. Setting a target finds
 * the point and snaps to it; each late update then takes the point's position, pitch and roll
 * directly and moves the yaw toward the point's.
 */
#include "vehicle/scene/StaticCamera.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quat.h"
#include "platform/math/Scalar.h"
#include "vehicle/Car.h"

namespace Ruvex {

StaticCamera::StaticCamera(const StaticCamera& other)
    : Platform::Component(other),
      m_target(other.m_target),
      m_smoothSpeed(other.m_smoothSpeed),
      m_staticPointTag(other.m_staticPointTag)
{
}

void StaticCamera::RemapReferences(const Platform::CloneMap& map) { m_target = map.Remap(m_target); }

void StaticCamera::OnCreate() { m_transform = &GetTransform(); }

void StaticCamera::OnStart() { SetTarget(m_target.Get()); }

void StaticCamera::SetTarget(Car* car)
{
    m_target = car;
    m_staticPointTransform = FindCarPoint(car, m_staticPointTag);
    // Clearing the smoothing speed keeps the turn made on the previous car from carrying over.
    m_smoothVelocity = 0.0f;
    if (Platform::Transform* point = m_staticPointTransform.Get()) {
        m_yaw = point->EulerAngles().y;
        GetTransform().SetPositionAndRotation(point->Position(), point->Rotation());
    }
}

void StaticCamera::OnLateUpdate()
{
    const float dt = Platform::Time::DeltaTime();
    Platform::Transform* point = m_staticPointTransform.Get();
    if (!m_target || !point || dt == 0.0f) return;
    const Platform::Vec3 angles = point->EulerAngles();
    // Toward the point's heading along the shorter way.
    const float goal = m_yaw + Platform::DeltaAngle(m_yaw, angles.y);
    // From yaw 350 to a point at 10, the goal is 370, so the camera turns 20 degrees forward;
    // Repeat then wraps the result below 360.
    m_yaw = Platform::Repeat(Platform::SmoothDamp(m_yaw, goal, m_smoothVelocity, m_smoothSpeed, dt), 360.0f);
    GetTransform().SetPositionAndRotation(point->Position(), Platform::Quat::Euler(angles.x, m_yaw, angles.z));
}

} // namespace Ruvex
