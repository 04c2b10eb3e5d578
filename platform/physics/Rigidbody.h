#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace Platform {

namespace PhysicsInternal {
class World;
struct BodyRecord;
} // namespace PhysicsInternal

// Force: dv = F dt / m, dw = I^-1 t dt. Acceleration: dv = a dt, dw = t dt (inertia ignored).
// Impulse: dv = J / m, dw = I^-1 J. VelocityChange: dv = v, dw = w.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// World axes along which the body may not move or turn.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(std::uint32_t(a) | std::uint32_t(b));
}
inline RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(std::uint32_t(a) & std::uint32_t(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (std::uint32_t(set) & std::uint32_t(flag)) == std::uint32_t(flag);
}

// A simulated body. Colliders on its object and on children without a nearer Rigidbody
// make its shape. Its object's transform is the body frame; the centre of mass sits at an
// offset in that frame. Forces added between steps act in the next step's integration, so
// velocity reads return the value the step will start from.
class Rigidbody : public Component {
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;
    PLATFORM_CLONEABLE(Rigidbody)

    float Mass() const { return m_mass; }
    void SetMass(float mass);

    // In the object's local frame (rotation only, not scaled). Computed from the colliders
    // (volume-weighted) until set.
    Vec3 CenterOfMass() const;
    void SetCenterOfMass(const Vec3& localPoint);
    void ResetCenterOfMass();
    Vec3 WorldCenterOfMass() const;

    // Principal moments (kg m^2) about the centre of mass, along axes rotated by
    // InertiaTensorRotation from the object frame. Computed from the colliders and the mass
    // until either is set; from then on both stay as set whatever the mass, centre of mass
    // or colliders do, until ResetInertiaTensor.
    Vec3 InertiaTensor() const;
    void SetInertiaTensor(const Vec3& principalMoments);
    Quat InertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quat& rotation);
    void ResetInertiaTensor();

    // World space, of the centre of mass.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    // World space, radians per second.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& angularVelocity);

    // Each step scales the step-start velocity by 1 / (1 + drag dt) before the step's forces
    // act (angular drag likewise for the angular velocity).
    float Drag() const { return m_drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);

    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool use);

    // Moved only by MovePosition / MoveRotation and its transform; pushes dynamic bodies.
    bool IsKinematic() const { return m_kinematic; }
    void SetKinematic(bool kinematic);

    RigidbodyConstraints Constraints() const { return m_constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    // Mass-normalised kinetic energy (0.5 v^2, also 0.5 w^2) below which the body may fall
    // asleep after resting for two seconds. Zero or NeverSleep keeps it awake.
    float SleepThreshold() const { return m_sleepThreshold; }
    void SetSleepThreshold(float threshold);
    bool NeverSleeps() const { return m_neverSleep; }
    void SetNeverSleep(bool never);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // Force in the object's local axes.
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // The force at the centre of mass plus its moment about it.
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

    // v + w x (p - world centre of mass).
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;
    Vec3 GetRelativePointVelocity(const Vec3& localPoint) const;

    // Kinematic: the body travels to the target during the next step (pushing what it meets).
    // Dynamic: the body is placed there before the next step, keeping its velocities.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    // Pose of the body frame (the object's frame), as the simulation holds it.
    Vec3 Position() const;
    Quat Rotation() const;
    // Places body and object at once (a teleport).
    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsInternal::World;

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.0f;
    float m_sleepThreshold = 0.005f;
    bool m_useGravity = true;
    bool m_kinematic = false;
    bool m_neverSleep = false;
    bool m_explicitCenterOfMass = false;
    bool m_explicitInertia = false;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    Vec3 m_centerOfMass;
    Vec3 m_inertia{1.0f, 1.0f, 1.0f};
    Quat m_inertiaRotation;
    // Held while not in a world; the world's copy rules while in one.
    Vec3 m_velocity;
    Vec3 m_angularVelocity;

    // Adds waiting for the next step: linear acceleration and velocity change, torque and
    // angular impulse (through the inverse inertia), angular acceleration and velocity change.
    Vec3 m_addedAcceleration;
    Vec3 m_addedVelocity;
    Vec3 m_addedTorque;
    Vec3 m_addedAngularImpulse;
    Vec3 m_addedAngularAcceleration;
    Vec3 m_addedAngularVelocity;
    std::optional<Vec3> m_movePosition;
    std::optional<Quat> m_moveRotation;

    std::weak_ptr<PhysicsInternal::World> m_world;
    PhysicsInternal::World* m_worldPointer = nullptr;  // what m_world points at while it lives
    PhysicsInternal::BodyRecord* m_record = nullptr;

    PhysicsInternal::World* LiveWorld() const;
    // Once per body and step.
    void ClearAdded() {
        m_addedAcceleration = m_addedVelocity = m_addedTorque = Vec3::Zero();
        m_addedAngularImpulse = m_addedAngularAcceleration = m_addedAngularVelocity = Vec3::Zero();
    }
    // Logs and returns false for a non-finite value.
    bool Check(const Vec3& v, const char* call) const;
};

} // namespace Platform
