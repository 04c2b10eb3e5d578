/*
 * Loads the body's state for a physics step, derives the world-space centre of mass and inverse
 * inertia, and resets and closes the bookkeeping around the sub-steps.
 */
#include "vehicle/ChassisBody.h"

namespace Ruvex {

using Platform::Vec3;
using VehicleMath::Rot3;

void ChassisBody::SetState(const BodyState& state)
{
    m_mass = state.mass;
    // Mass and all three moments must be non-zero, since each is inverted here.
    m_invMass = 1.0f / state.mass;
    m_inertia = state.inertia;
    m_invInertiaBody = {1.0f / state.inertia.Ixx, 1.0f / state.inertia.Iyy, 1.0f / state.inertia.Izz};
    m_centerOfMass = state.centerOfMass;
    m_velocity = state.velocity;
    m_angularVelocity = state.angularVelocity;
    // Comes last: SetMatrix reads the centre of mass and inverse inertia stored above.
    SetMatrix(state.localToWorld);
}

void ChassisBody::SetMatrix(const Platform::Mat4& localToWorld)
{
    m_matrix = localToWorld;
    m_pose = VehicleMath::PoseFromMat4(localToWorld);
    m_worldCenterOfMass = m_pose.Point(m_centerOfMass);
    const Rot3& r = m_pose.r;
    // Scaling R's columns first makes this R * diag(1/I) * R^T with one matrix product.
    Rot3 scaled{r.c0 * m_invInertiaBody.x, r.c1 * m_invInertiaBody.y, r.c2 * m_invInertiaBody.z};
    m_worldInvInertia = scaled * r.Transposed();
}

void ChassisBody::BeginStep()
{
    m_impulse = Vec3::Zero();
    m_angularImpulse = Vec3::Zero();
    m_stepImpulse = Vec3::Zero();
    m_stepAngularImpulse = Vec3::Zero();
    m_prevVelocity = m_velocity;
}

void ChassisBody::EndStep(float invDt)
{
    m_acceleration = (m_velocity - m_prevVelocity) * invDt;
    m_prevVelocity = m_velocity;
}

} // namespace Ruvex
