#pragma once

#include "platform/math/Mat4.h"
#include "platform/math/Vec3.h"
#include "vehicle/Inertia.h"
#include "vehicle/VehicleMath.h"

namespace Ruvex {

// The rigid body as the kit sees it at the start of a physics step.
struct BodyState {
    float mass = 1.0f;
    Inertia inertia;
    Platform::Mat4 localToWorld;
    Platform::Vec3 centerOfMass;     // body space
    Platform::Vec3 velocity;         // world
    Platform::Vec3 angularVelocity;  // world
};

// The kit's copy of the car's rigid body for one physics step. The pose stays that of the
// step start; the sub-steps update only the velocities, and the step's summed impulses go
// back to the engine's body afterwards.
class ChassisBody {
public:
    void SetState(const BodyState& state);
    void SetMatrix(const Platform::Mat4& localToWorld);

    void AddForce(const Platform::Vec3& impulse) { m_impulse += impulse; }
    void AddTorque(const Platform::Vec3& angularImpulse) { m_angularImpulse += angularImpulse; }
    // Impulse at a world point: adds it and its moment about the world centre of mass.
    void AddImpulseAtPoint(const Platform::Vec3& impulse, const Platform::Vec3& point)
    {
        m_impulse += impulse;
        m_angularImpulse += VehicleMath::Cross(point - m_worldCenterOfMass, impulse);
    }
    Platform::Vec3 PointVelocity(const Platform::Vec3& point) const
    {
        return m_velocity + VehicleMath::Cross(m_angularVelocity, point - m_worldCenterOfMass);
    }

    // Velocities take the sub-step's impulses; the step sums grow by them. Every sub-step:
    // kept inline.
    void Integrate()
    {
        m_velocity += m_impulse * m_invMass;
        m_angularVelocity += m_worldInvInertia * m_angularImpulse;
        m_stepImpulse += m_impulse;
        m_stepAngularImpulse += m_angularImpulse;
        m_impulse = Platform::Vec3::Zero();
        m_angularImpulse = Platform::Vec3::Zero();
    }

    // Step bookkeeping: clears accumulators and sums; previous velocity = velocity.
    void BeginStep();
    // Acceleration over the step; previous velocity = velocity.
    void EndStep(float invDt);

    const Platform::Mat4& matrix() const { return m_matrix; }
    Platform::Mat4 inverseMatrix() const { return VehicleMath::Mat4FromPose(m_pose.RigidInverse()); }
    const VehicleMath::Pose& pose() const { return m_pose; }
    Platform::Vec3 right() const { return m_pose.r.c0; }
    Platform::Vec3 up() const { return m_pose.r.c1; }
    Platform::Vec3 forward() const { return m_pose.r.c2; }

    const Platform::Vec3& velocity() const { return m_velocity; }
    void SetVelocity(const Platform::Vec3& v) { m_velocity = v; }
    const Platform::Vec3& angularVelocity() const { return m_angularVelocity; }
    void SetAngularVelocity(const Platform::Vec3& w) { m_angularVelocity = w; }
    const Platform::Vec3& previousVelocity() const { return m_prevVelocity; }
    const Platform::Vec3& acceleration() const { return m_acceleration; }

    float mass() const { return m_mass; }
    float inverseMass() const { return m_invMass; }
    const Inertia& inertia() const { return m_inertia; }
    const Platform::Vec3& centerOfMass() const { return m_centerOfMass; }
    const Platform::Vec3& worldCenterOfMass() const { return m_worldCenterOfMass; }
    const VehicleMath::Rot3& worldInverseInertia() const { return m_worldInvInertia; }

    const Platform::Vec3& impulse() const { return m_impulse; }
    const Platform::Vec3& angularImpulse() const { return m_angularImpulse; }
    const Platform::Vec3& stepImpulse() const { return m_stepImpulse; }
    const Platform::Vec3& stepAngularImpulse() const { return m_stepAngularImpulse; }

private:
    Platform::Mat4 m_matrix;
    VehicleMath::Pose m_pose;
    Platform::Vec3 m_prevVelocity;
    Platform::Vec3 m_velocity;
    Platform::Vec3 m_acceleration;
    Platform::Vec3 m_angularVelocity;
    float m_mass = 1.0f;
    float m_invMass = 1.0f;
    Platform::Vec3 m_centerOfMass;
    Platform::Vec3 m_worldCenterOfMass;
    Inertia m_inertia;
    Platform::Vec3 m_invInertiaBody;
    VehicleMath::Rot3 m_worldInvInertia;
    Platform::Vec3 m_impulse;
    Platform::Vec3 m_angularImpulse;
    Platform::Vec3 m_stepImpulse;
    Platform::Vec3 m_stepAngularImpulse;
};

} // namespace Ruvex
