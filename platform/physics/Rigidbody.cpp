/*
 * Holds a body's settings and hands them to the physics world while the body is in one. Setters
 * check their input, store it in members, and then, if LiveWorld returns a world, pass the change
 * on. Most getters work the other way round, reading the Bullet body or its record while live and
 * falling back to the members or the transform otherwise. OnEnable links the body to the world and
 * OnDisable cuts the link. Forces, torques and move targets are only gathered in members here, and
 * nothing in these methods integrates them.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/World.h"

namespace Platform {

using PhysicsInternal::FromBt;
using PhysicsInternal::ToBt;

namespace {

// Builds one log line from the method name and the reason. SetMass(-1) on an object named Crate
// gives "[Physics] Rigidbody.SetMass refused a mass of -1.000000 on 'Crate'". The caller still has
// to return by itself.
void Refuse(const Rigidbody& rb, const char* call, const char* what) {
    Log::Error(std::string("[Physics] Rigidbody.") + call + " refused " + what + " on '" + rb.Object().Name() + "'",
               &rb.Object());
}

// Zeroes the components whose axis is frozen, with rotation choosing between the rotation and the
// position flags. With FreezePositionY set and rotation false, (1, 2, 3) becomes (1, 0, 3); with
// rotation true the same flags leave it unchanged.
Vec3 Masked(const Vec3& v, RigidbodyConstraints c, bool rotation) {
    using RC = RigidbodyConstraints;
    RC x = rotation ? RC::FreezeRotationX : RC::FreezePositionX;
    RC y = rotation ? RC::FreezeRotationY : RC::FreezePositionY;
    RC z = rotation ? RC::FreezeRotationZ : RC::FreezePositionZ;
    return {HasFlag(c, x) ? 0.0f : v.x, HasFlag(c, y) ? 0.0f : v.y, HasFlag(c, z) ? 0.0f : v.z};
}

} // namespace

Rigidbody::Rigidbody() = default;

// Settings and velocities are copied; pending adds and the world link are not.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o), m_mass(o.m_mass), m_drag(o.m_drag), m_angularDrag(o.m_angularDrag),
      m_sleepThreshold(o.m_sleepThreshold), m_useGravity(o.m_useGravity), m_kinematic(o.m_kinematic),
      m_neverSleep(o.m_neverSleep), m_explicitCenterOfMass(o.m_explicitCenterOfMass),
      m_explicitInertia(o.m_explicitInertia), m_constraints(o.m_constraints), m_centerOfMass(o.m_centerOfMass),
      m_inertia(o.m_inertia), m_inertiaRotation(o.m_inertiaRotation), m_velocity(o.Velocity()),
      m_angularVelocity(o.AngularVelocity()) {}

// Covers a body destroyed while still linked. If the world went first, LiveWorld returns null and
// the record is not touched.
Rigidbody::~Rigidbody() {
    if (auto* w = LiveWorld(); w != nullptr && m_record != nullptr)
        w->RemoveBody(*this);
}

// The one test for being in a world: a non-null result also means m_record is set, so callers
// dereference the record without a check of their own. The pointer carries no ownership and should
// not be kept past the call.
PhysicsInternal::World* Rigidbody::LiveWorld() const {
    // Asked on every call: whether the world is still there needs no lock, only a look.
    if (m_record == nullptr || m_world.expired())
        return nullptr;
    return m_worldPointer;
}

bool Rigidbody::Check(const Vec3& v, const char* call) const {
    if (PhysicsInternal::IsFinite(v))
        return true;
    Refuse(*this, call, "a non-finite value");
    return false;
}

// The weak link and the raw pointer are set together and before AddBody. LiveWorld still returns
// null until m_record is set as well.
void Rigidbody::OnEnable() {
    PhysicsWorld& world = PhysicsWorld::For(Object().GetEngine());
    m_world = world.Shared();
    m_worldPointer = &world.Internal();
    world.Internal().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // RemoveBody has to come before the fields below are cleared, because LiveWorld returns null
    // as soon as m_record is null and the body would then stay in the world.
    if (auto* w = LiveWorld())
        w->RemoveBody(*this);
    m_record = nullptr;
    m_world.reset();
    m_worldPointer = nullptr;
    // Pending adds and move targets are dropped, so they do not act when the body is enabled
    // again.
    ClearAdded();
    m_movePosition.reset();
    m_moveRotation.reset();
}

// ---------------------------------------------------------------- mass

void Rigidbody::SetMass(float mass) {
    // Zero is refused along with negatives because AddForce divides by the mass.
    if (!std::isfinite(mass) || !(mass > 0.0f)) {
        // The temporary string lives until the end of this full expression, so the pointer from
        // c_str stays valid throughout the call.
        Refuse(*this, "SetMass", ("a mass of " + std::to_string(mass)).c_str());
        return;
    }
    m_mass = mass;
    if (auto* w = LiveWorld())
        w->MassPropertiesChanged(*m_record);
}

// A value that was set wins. Otherwise the computed one is read from the record, after Refresh, so
// this getter can make the world do work. Outside a world there is nothing computed, and the
// stored value is returned, which is zero after a reset.
Vec3 Rigidbody::CenterOfMass() const {
    if (m_explicitCenterOfMass)
        return m_centerOfMass;
    if (auto* w = LiveWorld()) {
        w->Refresh();
        return m_record->autoCenterOfMass;
    }
    return m_centerOfMass;
}

void Rigidbody::SetCenterOfMass(const Vec3& localPoint) {
    if (!Check(localPoint, "SetCenterOfMass"))
        return;
    m_centerOfMass = localPoint;
    m_explicitCenterOfMass = true;
    if (auto* w = LiveWorld())
        w->MassPropertiesChanged(*m_record);
}

void Rigidbody::ResetCenterOfMass() {
    m_explicitCenterOfMass = false;
    m_centerOfMass = Vec3::Zero();
    if (auto* w = LiveWorld())
        w->MassPropertiesChanged(*m_record);
}

// Outside a world only m_centerOfMass is used, rotated but not scaled: position (1, 0, 0), no
// rotation and centre (0, 2, 0) give (1, 2, 0).
Vec3 Rigidbody::WorldCenterOfMass() const {
    if (auto* w = LiveWorld()) {
        w->Refresh();
        return FromBt(m_record->body->getCenterOfMassPosition());
    }
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * m_centerOfMass;
}

Vec3 Rigidbody::InertiaTensor() const {
    if (m_explicitInertia)
        return m_inertia;
    if (auto* w = LiveWorld()) {
        w->Refresh();
        return m_record->autoInertia;
    }
    return m_inertia;
}

Quat Rigidbody::InertiaTensorRotation() const {
    if (m_explicitInertia)
        return m_inertiaRotation;
    if (auto* w = LiveWorld()) {
        w->Refresh();
        return m_record->autoInertiaRotation;
    }
    return m_inertiaRotation;
}

// Moments and rotation share the flag m_explicitInertia, so setting one also fixes the other. The
// current rotation must be fetched before the flag is set, since afterwards InertiaTensorRotation
// would return the stored member instead of the computed value.
void Rigidbody::SetInertiaTensor(const Vec3& moments) {
    if (!PhysicsInternal::IsFinite(moments) || !(moments.x > 0.0f) || !(moments.y > 0.0f) || !(moments.z > 0.0f)) {
        Refuse(*this, "SetInertiaTensor", "moments that are not finite and positive");
        return;
    }
    // The other half of the tensor is frozen as it stands.
    if (!m_explicitInertia)
        m_inertiaRotation = InertiaTensorRotation();
    m_inertia = moments;
    m_explicitInertia = true;
    if (auto* w = LiveWorld())
        w->MassPropertiesChanged(*m_record);
}

void Rigidbody::SetInertiaTensorRotation(const Quat& rotation) {
    if (!PhysicsInternal::IsUsableRotation(rotation)) {
        Refuse(*this, "SetInertiaTensorRotation", "a non-finite or zero rotation");
        return;
    }
    // Mirrors SetInertiaTensor: the computed moments are captured while the flag is still false.
    if (!m_explicitInertia)
        m_inertia = InertiaTensor();
    m_inertiaRotation = rotation.Normalized();
    m_explicitInertia = true;
    if (auto* w = LiveWorld())
        w->MassPropertiesChanged(*m_record);
}

// The stored values go back to unit moments and no rotation, which is what the getters return
// outside a world.
void Rigidbody::ResetInertiaTensor() {
    m_explicitInertia = false;
    m_inertia = Vec3::One();
    m_inertiaRotation = Quat::Identity();
    if (auto* w = LiveWorld())
        w->MassPropertiesChanged(*m_record);
}

// ---------------------------------------------------------------- velocity

Vec3 Rigidbody::Velocity() const {
    if (LiveWorld() != nullptr)
        return FromBt(m_record->body->getLinearVelocity());
    return m_velocity;
}

// The masked value goes to the member and, when live, to the body too. A frozen axis therefore
// cannot gain speed through this call.
void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (!Check(velocity, "SetVelocity"))
        return;
    Vec3 v = Masked(velocity, m_constraints, false);
    m_velocity = v;
    if (LiveWorld() != nullptr) {
        m_record->body->setLinearVelocity(ToBt(v));
        // Zero velocity does not wake a sleeping body, while any other value must, or the body
        // would keep its velocity without moving.
        if (!PhysicsInternal::IsZero(v))
            m_record->body->activate(true);
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    if (LiveWorld() != nullptr)
        return FromBt(m_record->body->getAngularVelocity());
    return m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& angularVelocity) {
    if (!Check(angularVelocity, "SetAngularVelocity"))
        return;
    Vec3 w = Masked(angularVelocity, m_constraints, true);
    m_angularVelocity = w;
    if (LiveWorld() != nullptr) {
        m_record->body->setAngularVelocity(ToBt(w));
        if (!PhysicsInternal::IsZero(w))
            m_record->body->activate(true);
    }
}

void Rigidbody::SetDrag(float drag) {
    // Zero is allowed and means no damping; NaN and infinity are caught by isfinite.
    if (!std::isfinite(drag) || drag < 0.0f) {
        Refuse(*this, "SetDrag", ("a drag of " + std::to_string(drag)).c_str());
        return;
    }
    m_drag = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Refuse(*this, "SetAngularDrag", ("a drag of " + std::to_string(drag)).c_str());
        return;
    }
    m_angularDrag = drag;
}

// ---------------------------------------------------------------- flags

void Rigidbody::SetUseGravity(bool use) {
    m_useGravity = use;
    if (auto* w = LiveWorld())
        w->ApplyBodySettings(*m_record);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // An unchanged value returns early, so KinematicChanged runs only on a real switch.
    if (kinematic == m_kinematic)
        return;
    m_kinematic = kinematic;
    if (auto* w = LiveWorld())
        w->KinematicChanged(*m_record);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    m_constraints = constraints;
    if (auto* w = LiveWorld()) {
        w->ApplyBodySettings(*m_record);
        btRigidBody& b = *m_record->body;
        // Motion the body already has along a newly frozen axis is removed at once: with
        // FreezePositionY, (2, -3, 0) becomes (2, 0, 0). Outside a world the stored velocities get
        // the same treatment.
        b.setLinearVelocity(ToBt(Masked(FromBt(b.getLinearVelocity()), constraints, false)));
        b.setAngularVelocity(ToBt(Masked(FromBt(b.getAngularVelocity()), constraints, true)));
    } else {
        m_velocity = Masked(m_velocity, constraints, false);
        m_angularVelocity = Masked(m_angularVelocity, constraints, true);
    }
}

void Rigidbody::SetSleepThreshold(float threshold) {
    if (!std::isfinite(threshold) || threshold < 0.0f) {
        Refuse(*this, "SetSleepThreshold", ("a threshold of " + std::to_string(threshold)).c_str());
        return;
    }
    m_sleepThreshold = threshold;
    if (auto* w = LiveWorld())
        w->ApplyBodySettings(*m_record);
}

void Rigidbody::SetNeverSleep(bool never) {
    m_neverSleep = never;
    if (auto* w = LiveWorld())
        w->ApplyBodySettings(*m_record);
}

bool Rigidbody::IsSleeping() const {
    return LiveWorld() != nullptr && m_record->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (LiveWorld() != nullptr)
        m_record->body->activate(true);
}

// Does nothing for a body that is kinematic, kept awake or has a zero threshold. Velocities are
// cleared first, so the body does not resume its old motion when woken.
void Rigidbody::Sleep() {
    if (LiveWorld() == nullptr || m_kinematic || m_neverSleep || !(m_sleepThreshold > 0.0f))
        return;
    btRigidBody& b = *m_record->body;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setActivationState(ISLAND_SLEEPING);
}

// ---------------------------------------------------------------- forces

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!Check(force, "AddForce"))
        return;
    switch (mode) {
    case ForceMode::Force: m_addedAcceleration += force / m_mass; break;
    case ForceMode::Acceleration: m_addedAcceleration += force; break;
    case ForceMode::Impulse: m_addedVelocity += force / m_mass; break;
    case ForceMode::VelocityChange: m_addedVelocity += force; break;
    }
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) {
    if (!Check(force, "AddRelativeForce"))
        return;
    // The local axes are turned to world axes now, with the current rotation; turning the body
    // later does not turn the pending force.
    AddForce(Rotation() * force, mode);
}

// Unlike AddForce, nothing is divided here: each mode has its own sum, and torque and angular
// impulse are kept raw until the inverse inertia is applied.
void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!Check(torque, "AddTorque"))
        return;
    switch (mode) {
    case ForceMode::Force: m_addedTorque += torque; break;
    case ForceMode::Acceleration: m_addedAngularAcceleration += torque; break;
    case ForceMode::Impulse: m_addedAngularImpulse += torque; break;
    case ForceMode::VelocityChange: m_addedAngularVelocity += torque; break;
    }
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) {
    if (!Check(torque, "AddRelativeTorque"))
        return;
    AddTorque(Rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (!Check(force, "AddForceAtPosition") || !Check(worldPoint, "AddForceAtPosition"))
        return;
    AddForce(force, mode);
    // The lever arm runs from the centre of mass to the point: an arm of (1, 0, 0) and a force of
    // (0, 10, 0) give a torque of (0, 0, 10). A force through the centre adds none.
    AddTorque(Vec3::Cross(worldPoint - WorldCenterOfMass(), force), mode);
}

// With velocity (1, 0, 0), spin (0, 0, 2) and a point one unit up y from the centre of mass, the
// cross product is (-2, 0, 0) and the result (-1, 0, 0).
Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    return Velocity() + Vec3::Cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

Vec3 Rigidbody::GetRelativePointVelocity(const Vec3& localPoint) const {
    return GetPointVelocity(Position() + Rotation() * localPoint);
}

// ---------------------------------------------------------------- pose

void Rigidbody::MovePosition(const Vec3& position) {
    if (!Check(position, "MovePosition"))
        return;
    m_movePosition = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    if (!PhysicsInternal::IsUsableRotation(rotation)) {
        Refuse(*this, "MoveRotation", "a non-finite or zero rotation");
        return;
    }
    m_moveRotation = rotation.Normalized();
}

// ObjectPose gives the pose of the object's frame, whereas Bullet's own body position is the
// centre of mass.
Vec3 Rigidbody::Position() const {
    if (auto* w = LiveWorld()) {
        Vec3 p;
        Quat q;
        w->ObjectPose(*m_record, p, q);
        return p;
    }
    return GetTransform().Position();
}

Quat Rigidbody::Rotation() const {
    if (auto* w = LiveWorld()) {
        Vec3 p;
        Quat q;
        w->ObjectPose(*m_record, p, q);
        return q;
    }
    return GetTransform().Rotation();
}

void Rigidbody::SetPosition(const Vec3& position) {
    if (!Check(position, "SetPosition"))
        return;
    Transform& t = GetTransform();
    t.SetPosition(position);
    // Teleport takes a whole pose, so the transform is written first and both halves are read back
    // from it.
    if (auto* w = LiveWorld())
        w->Teleport(*m_record, t.Position(), t.Rotation());
}

void Rigidbody::SetRotation(const Quat& rotation) {
    if (!PhysicsInternal::IsUsableRotation(rotation)) {
        Refuse(*this, "SetRotation", "a non-finite or zero rotation");
        return;
    }
    Transform& t = GetTransform();
    t.SetRotation(rotation.Normalized());
    if (auto* w = LiveWorld())
        w->Teleport(*m_record, t.Position(), t.Rotation());
}

} // namespace Platform
