#pragma once

#include "platform/math/Mat4.h"
#include "platform/math/Vec3.h"
#include "vehicle/Inertia.h"
#include "vehicle/VehicleMath.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#if defined(__GNUC__)
#define RUVEX_BODY_INLINE inline __attribute__((always_inline))
#else
#define RUVEX_BODY_INLINE inline
#endif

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

    class SubSteps;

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

// The integration of a physics step's sub-steps, each AddForce(force1), AddForce(force2),
// AddTorque(torque) and Integrate() with the same operations in the same order. What stays over
// the step (the three impulses, the inverse mass and inertia) is taken once, and the step sums
// are held here until End hands them to the body; the body's velocities and impulses stay
// where the wheels read and add them.
class ChassisBody::SubSteps {
public:
    SubSteps(ChassisBody& body, const Platform::Vec3& force1, const Platform::Vec3& force2,
             const Platform::Vec3& torque);
    void Integrate();
    void End();

private:
    ChassisBody& m_body;
#if defined(__SSE2__)
    static __m128 Load(const Platform::Vec3& v)
    {
        return _mm_movelh_ps(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&v.x)), _mm_load_ss(&v.z));
    }
    static void Store(Platform::Vec3& v, __m128 x)
    {
        _mm_storel_pi(reinterpret_cast<__m64*>(&v.x), x);
        _mm_store_ss(&v.z, _mm_movehl_ps(x, x));
    }
    __m128 m_force1, m_force2, m_torque, m_invMass, m_c0, m_c1, m_c2, m_stepImpulse, m_stepAngular;
#else
    Platform::Vec3 m_force1, m_force2, m_torque;
#endif
};

inline ChassisBody::SubSteps::SubSteps(ChassisBody& body, const Platform::Vec3& force1, const Platform::Vec3& force2,
                                       const Platform::Vec3& torque)
    : m_body(body)
{
#if defined(__SSE2__)
    m_force1 = Load(force1);
    m_force2 = Load(force2);
    m_torque = Load(torque);
    m_invMass = _mm_set1_ps(body.m_invMass);
    m_c0 = Load(body.m_worldInvInertia.c0);
    m_c1 = Load(body.m_worldInvInertia.c1);
    m_c2 = Load(body.m_worldInvInertia.c2);
    m_stepImpulse = Load(body.m_stepImpulse);
    m_stepAngular = Load(body.m_stepAngularImpulse);
#else
    m_force1 = force1;
    m_force2 = force2;
    m_torque = torque;
#endif
}

// Every sub-step: kept inline.
RUVEX_BODY_INLINE void ChassisBody::SubSteps::Integrate()
{
    ChassisBody& b = m_body;
#if defined(__SSE2__)
    const __m128 impulse = _mm_add_ps(_mm_add_ps(Load(b.m_impulse), m_force1), m_force2);
    const __m128 angular = _mm_add_ps(Load(b.m_angularImpulse), m_torque);
    Store(b.m_velocity, _mm_add_ps(Load(b.m_velocity), _mm_mul_ps(impulse, m_invMass)));
    // c0 x + c1 y + c2 z, as Rot3 applies it.
    const __m128 turn = _mm_add_ps(
        _mm_add_ps(_mm_mul_ps(m_c0, _mm_shuffle_ps(angular, angular, _MM_SHUFFLE(0, 0, 0, 0))),
                   _mm_mul_ps(m_c1, _mm_shuffle_ps(angular, angular, _MM_SHUFFLE(1, 1, 1, 1)))),
        _mm_mul_ps(m_c2, _mm_shuffle_ps(angular, angular, _MM_SHUFFLE(2, 2, 2, 2))));
    Store(b.m_angularVelocity, _mm_add_ps(Load(b.m_angularVelocity), turn));
    m_stepImpulse = _mm_add_ps(m_stepImpulse, impulse);
    m_stepAngular = _mm_add_ps(m_stepAngular, angular);
    b.m_impulse = Platform::Vec3::Zero();
    b.m_angularImpulse = Platform::Vec3::Zero();
#else
    b.AddForce(m_force1);
    b.AddForce(m_force2);
    b.AddTorque(m_torque);
    b.Integrate();
#endif
}

inline void ChassisBody::SubSteps::End()
{
#if defined(__SSE2__)
    Store(m_body.m_stepImpulse, m_stepImpulse);
    Store(m_body.m_stepAngularImpulse, m_stepAngular);
#endif
}

} // namespace Ruvex
