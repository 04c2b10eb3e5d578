#include "vehicle/VehicleBody.h"

#include "vehicle/VehicleMath.h"

#include <cmath>

namespace Ruvex {

using Platform::Quat;
using Platform::Vec3;

Platform::Mat4 StandaloneBody::LocalToWorld() const
{
    return Platform::Mat4::TRS(m_position, m_rotation, Vec3::One());
}

void StandaloneBody::Integrate(float dt, const Vec3& gravity)
{
    // Angular impulse through the world inverse inertia. The rotation is LocalToWorld's without
    // its unit scale and position, which leave the rotation's entries as they are.
    VehicleMath::Pose pose = VehicleMath::PoseFromMat4(Platform::Mat4::Rotate(m_rotation));
    Vec3 local = pose.r.TransposeMul(m_pendingAngular);
    local = {local.x / m_inertia.x, local.y / m_inertia.y, local.z / m_inertia.z};
    m_angularVelocity += pose.r * local;
    m_velocity += m_pendingLinear * (1.0f / m_mass);
    if (m_useGravity) m_velocity += gravity * dt;
    m_pendingLinear = Vec3::Zero();
    m_pendingAngular = Vec3::Zero();

    // Turn and move about the centre of mass.
    Vec3 com = WorldCenterOfMass() + m_velocity * dt;
    float angle = VehicleMath::Length(m_angularVelocity) * dt;
    if (angle > 0.0f) {
        Quat turn = Quat::AngleAxis(angle * VehicleMath::kRadToDeg, m_angularVelocity);
        m_rotation = (turn * m_rotation).Normalized();
    }
    m_position = com - m_rotation * m_centerOfMass;
}

} // namespace Ruvex
