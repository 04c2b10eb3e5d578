#pragma once

#include "platform/math/Mat4.h"
#include "platform/math/Vec3.h"

namespace Ruvex {

// The rigid body a car drives: what the kit reads before a physics step and the impulses it
// hands back after. The car's object frame is the body frame; the centre of mass sits at an
// offset in it.
class IVehicleBody {
public:
    virtual ~IVehicleBody() = default;

    virtual float Mass() const = 0;
    virtual void SetMass(float mass) = 0;
    virtual Platform::Vec3 CenterOfMass() const = 0;  // body space
    virtual void SetCenterOfMass(const Platform::Vec3& local) = 0;
    virtual Platform::Vec3 InertiaTensor() const = 0;  // diagonal, kg m^2
    virtual void SetInertiaTensor(const Platform::Vec3& diagonal) = 0;
    // The kit applies gravity itself.
    virtual void SetUseGravity(bool use) = 0;
    virtual Platform::Vec3 Velocity() const = 0;         // world, of the centre of mass
    virtual void SetVelocity(const Platform::Vec3& v) = 0;
    virtual Platform::Vec3 AngularVelocity() const = 0;  // world, rad/s
    virtual void SetAngularVelocity(const Platform::Vec3& w) = 0;
    virtual Platform::Mat4 LocalToWorld() const = 0;
    // Impulses at the centre of mass, world space.
    virtual void AddTorqueImpulse(const Platform::Vec3& angularImpulse) = 0;
    virtual void AddForceImpulse(const Platform::Vec3& impulse) = 0;
};

// A free rigid body integrated by the kit itself, for running cars without a physics engine.
// Integrate applies the pending impulses to the velocities, then moves the pose by them.
class StandaloneBody final : public IVehicleBody {
public:
    StandaloneBody() = default;
    StandaloneBody(const Platform::Vec3& position, const Platform::Quat& rotation) : m_position(position), m_rotation(rotation) {}

    float Mass() const override { return m_mass; }
    void SetMass(float mass) override { m_mass = mass; }
    Platform::Vec3 CenterOfMass() const override { return m_centerOfMass; }
    void SetCenterOfMass(const Platform::Vec3& local) override { m_centerOfMass = local; }
    Platform::Vec3 InertiaTensor() const override { return m_inertia; }
    void SetInertiaTensor(const Platform::Vec3& diagonal) override { m_inertia = diagonal; }
    void SetUseGravity(bool use) override { m_useGravity = use; }
    bool UseGravity() const { return m_useGravity; }
    Platform::Vec3 Velocity() const override { return m_velocity; }
    void SetVelocity(const Platform::Vec3& v) override { m_velocity = v; }
    Platform::Vec3 AngularVelocity() const override { return m_angularVelocity; }
    void SetAngularVelocity(const Platform::Vec3& w) override { m_angularVelocity = w; }
    Platform::Mat4 LocalToWorld() const override;
    void AddTorqueImpulse(const Platform::Vec3& angularImpulse) override { m_pendingAngular += angularImpulse; }
    void AddForceImpulse(const Platform::Vec3& impulse) override { m_pendingLinear += impulse; }

    // One step of dt: impulses (and gravity when on) into velocities, then the pose about the
    // centre of mass.
    void Integrate(float dt, const Platform::Vec3& gravity);

    Platform::Vec3 Position() const { return m_position; }
    void SetPosition(const Platform::Vec3& p) { m_position = p; }
    Platform::Quat Rotation() const { return m_rotation; }
    void SetRotation(const Platform::Quat& q) { m_rotation = q; }
    Platform::Vec3 WorldCenterOfMass() const { return m_position + m_rotation * m_centerOfMass; }

private:
    float m_mass = 1.0f;
    Platform::Vec3 m_centerOfMass;
    Platform::Vec3 m_inertia{1.0f, 1.0f, 1.0f};
    bool m_useGravity = true;
    Platform::Vec3 m_velocity;
    Platform::Vec3 m_angularVelocity;
    Platform::Vec3 m_position;
    Platform::Quat m_rotation;
    Platform::Vec3 m_pendingLinear;
    Platform::Vec3 m_pendingAngular;
};

} // namespace Ruvex
