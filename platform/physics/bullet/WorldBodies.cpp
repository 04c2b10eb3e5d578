/*
 * Keeps Bullet's rigid bodies in step with the game's objects. A Bullet body sits at the centre of
 * mass, turned to the principal axes of inertia, so its pose is the object's pose times the
 * record's offset, and each way across goes through that offset or its inverse. SyncBody takes in
 * changed shapes, mass and transforms, ApplyMovesAndForces feeds in requested moves, drag and
 * forces, and WriteBack copies the simulated pose to the transform. The seen and written poses in
 * the record tell a move by game code from one by the simulation.
 */
#include "platform/physics/bullet/World.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

// Rigid bodies: mass and inertia, settings, moves by game code, forces and the poses written back.
namespace Platform::PhysicsInternal {

namespace {

btTransform Inverse(const btTransform& t) { return t.inverse(); }

// One factor per axis, 0 where frozen and 1 where free: FreezePositionY alone gives (1, 0, 1) for
// movement.
Vec3 FactorsOf(RigidbodyConstraints c, bool rotation) {
    using RC = RigidbodyConstraints;
    if (rotation)
        return {HasFlag(c, RC::FreezeRotationX) ? 0.0f : 1.0f, HasFlag(c, RC::FreezeRotationY) ? 0.0f : 1.0f,
                HasFlag(c, RC::FreezeRotationZ) ? 0.0f : 1.0f};
    return {HasFlag(c, RC::FreezePositionX) ? 0.0f : 1.0f, HasFlag(c, RC::FreezePositionY) ? 0.0f : 1.0f,
            HasFlag(c, RC::FreezePositionZ) ? 0.0f : 1.0f};
}

} // namespace

void World::AddBodyToWorld(BodyRecord& rec) {
    if (rec.inWorld)
        return;
    // Group and mask are given because Bullet's shorter overload files kinematic bodies under its
    // static filter, which keeps them from pairing with static ones.
    m_dynamics->addRigidBody(rec.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rec.inWorld = true;
    m_movableDirty = true;
    // Adding sets the world's gravity; per-body gravity rules.
    ApplyGravity(rec);
}

void World::RemoveBodyFromWorld(BodyRecord& rec) {
    // RebuildBody calls this for bodies that may not have been added yet, so being out of the
    // world is a normal case.
    if (!rec.inWorld)
        return;
    m_dynamics->removeRigidBody(rec.body.get());
    rec.inWorld = false;
    m_movableDirty = true;
}

void World::ApplyGravity(BodyRecord& rec) {
    btRigidBody& b = *rec.body;
    if (rec.owner->m_useGravity) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(ToBt(m_gravity));
    } else {
        // Without this flag Bullet would put the world's gravity back over the zero when the body
        // is added or the world's gravity is set.
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
}

// Treats the solid colliders as one body of even density. The first pass finds the volume-weighted
// centre, the second sums each collider's inertia about that centre, and the sum is then split
// into principal moments and their rotation. Volumes 1 at x = 0 and 2 at x = 3 put the centre at x
// = 2.
void World::ComputeAutoMass(BodyRecord& rec) {
    const Rigidbody& rb = *rec.owner;
    float total = 0.0f;
    btVector3 weighted(0, 0, 0);
    for (const ColliderRecord* c : rec.solids)
        if (c->shape && c->poseValid) {
            total += c->volume;
            weighted += c->pose.getOrigin() * c->volume;
        }
    // Written as a negation so that a NaN total also ends up here and is never divided by.
    if (!(total > 0.0f)) {
        // No shape to go by: a solid ball of 0.5 m radius at the origin.
        rec.autoCenterOfMass = Vec3::Zero();
        // A solid ball has 2/5 m r², and 0.4 * 0.5² is 0.1, so a mass of 10 gives 1 on each axis.
        float k = 0.1f * rb.m_mass;
        rec.autoInertia = Vec3(k, k, k);
        rec.autoInertiaRotation = Quat::Identity();
        return;
    }
    rec.autoCenterOfMass = FromBt(weighted / total);
    // The tensor is taken about the centre the body will really use, so an explicit centre changes
    // the automatic inertia too.
    btVector3 com = ToBt(rb.m_explicitCenterOfMass ? rb.m_centerOfMass : rec.autoCenterOfMass);
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const ColliderRecord* c : rec.solids) {
        if (!c->shape || !c->poseValid)
            continue;
        // Mass is shared out by volume: 6 over volumes 1 and 2 gives 2 and 4.
        float m = rb.m_mass * c->volume / total;
        btVector3 local;
        c->shape->calculateLocalInertia(m, local);
        const btMatrix3x3& r = c->pose.getBasis();
        btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
        btMatrix3x3 rotated = r * diag * r.transpose();
        btVector3 d = c->pose.getOrigin() - com;
        float d2 = d.length2();
        // Parallel axis theorem. A part of mass 4 lying 2 along x from the centre adds nothing
        // about x and 4 * 4 = 16 about y and z.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                tensor[i][j] += rotated[i][j] + m * ((i == j ? d2 : 0.0f) - d[i] * d[j]);
    }
    btMatrix3x3 rot;
    // Bullet bodies take only a diagonal inertia. The rotation that makes the tensor diagonal is
    // kept, and becomes part of the body's offset.
    tensor.diagonalize(rot, 1e-7f, 32);
    rec.autoInertia = Vec3(tensor[0][0], tensor[1][1], tensor[2][2]);
    btQuaternion q;
    rot.getRotation(q);
    rec.autoInertiaRotation = FromBt(q).Normalized();
}

void World::ApplyMass(BodyRecord& rec) {
    const Rigidbody& rb = *rec.owner;
    btRigidBody& b = *rec.body;
    if (rb.m_kinematic) {
        b.setMassProps(0, btVector3(0, 0, 0));
        // setMassProps marks a body of zero mass as static, so that flag is taken off again to
        // leave it kinematic only.
        b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        Vec3 inertia = rb.m_explicitInertia ? rb.m_inertia : rec.autoInertia;
        b.setMassProps(rb.m_mass, ToBt(inertia));
        b.setCollisionFlags(b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                       btCollisionObject::CF_KINEMATIC_OBJECT));
    }
    // The world-space inverse inertia is cached by Bullet; ApplyMovesAndForces reads it to turn
    // torque into spin.
    b.updateInertiaTensor();
}

// Lays out the body again from its solid colliders. The object's pose is read through the old
// offset before anything changes and put back through the new one, so the object stays where it is
// even when its centre of mass moves.
void World::RebuildBody(BodyRecord& rec) {
    const Rigidbody& rb = *rec.owner;
    Vec3 objPos;
    Quat objRot;
    ObjectPose(rec, objPos, objRot);
    RemoveBodyFromWorld(rec);

    ComputeAutoMass(rec);
    Vec3 com = rb.m_explicitCenterOfMass ? rb.m_centerOfMass : rec.autoCenterOfMass;
    Quat inertiaRot = rb.m_explicitInertia ? rb.m_inertiaRotation : rec.autoInertiaRotation;
    rec.offset = ToBt(com, inertiaRot.Normalized());
    rec.offsetInverse = Inverse(rec.offset);
    const btTransform& toBody = rec.offsetInverse;

    // The body must not point at the old compound when the next line frees it. The empty shape
    // also stays in place if no collider turns out usable.
    rec.body->setCollisionShape(&m_emptyShape);
    rec.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec.solids.size()));
    rec.layerBits = 0;
    rec.layerMask = 0;
    int index = 0;
    for (ColliderRecord* c : rec.solids) {
        // childIndex is the collider's place in the compound, or -1 when it has none. With the
        // second of three colliders lacking a shape, the indices are 0, -1 and 1.
        c->childIndex = -1;
        if (!c->shape || !c->poseValid)
            continue;
        rec.compound->addChildShape(toBody * c->pose, c->shape.get());
        c->childIndex = index++;
        // The union of the colliders' layers lets a query pass over the whole body at once: layers
        // 0 and 3 give bits 9. The shift needs layers from 0 to 31.
        rec.layerBits |= 1u << c->layer;
        rec.layerMask |= m_layerMasks[c->layer];
    }
    if (index > 0)
        rec.body->setCollisionShape(rec.compound.get());
    ApplyMass(rec);

    btTransform pose = ToBt(objPos, objRot) * rec.offset;
    rec.body->setCenterOfMassTransform(pose);
    // For a kinematic body the call above leaves the old pose as the interpolation pose, and the
    // next step would read the difference as velocity.
    rec.body->setInterpolationWorldTransform(pose);
    rec.writtenPose = pose;
    rec.shapeDirty = false;
    rec.massDirty = false;
    AddBodyToWorld(rec);
    ApplyBodySettings(rec);
    for (ColliderRecord* t : rec.triggers)
        PlaceTrigger(*t);
}

void World::ApplyBodySettings(BodyRecord& rec) {
    const Rigidbody& rb = *rec.owner;
    btRigidBody& b = *rec.body;
    ApplyGravity(rec);
    // Bullet's damping stays off because ApplyMovesAndForces applies drag itself; with both,
    // bodies would be slowed twice.
    b.setDamping(0, 0);
    b.setLinearFactor(ToBt(FactorsOf(rb.m_constraints, false)));
    b.setAngularFactor(ToBt(FactorsOf(rb.m_constraints, true)));
    // The threshold is kinetic energy per unit of mass, so v = sqrt(2e): 0.005 gives a speed of
    // 0.1. The same number serves as the angular limit.
    float speed = std::sqrt(2.0f * std::max(0.0f, rb.m_sleepThreshold));
    b.setSleepingThresholds(speed, speed);
    if (rb.m_kinematic || rb.m_neverSleep || !(rb.m_sleepThreshold > 0.0f)) {
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else if (b.getActivationState() == DISABLE_DEACTIVATION) {
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0);
    }
}

// Only marks the work; SyncBody does it, so several changes in a row cost one update.
void World::MassPropertiesChanged(BodyRecord& rec) {
    rec.massDirty = true;
    m_structureDirty = true;
}

void World::UpdateMass(BodyRecord& rec) {
    const Rigidbody& rb = *rec.owner;
    ComputeAutoMass(rec);
    Vec3 com = rb.m_explicitCenterOfMass ? rb.m_centerOfMass : rec.autoCenterOfMass;
    Quat inertiaRot = rb.m_explicitInertia ? rb.m_inertiaRotation : rec.autoInertiaRotation;
    // The compare is exact. If centre and axes are unchanged, new mass and inertia can be set
    // without touching the compound or the world.
    if (!(ToBt(com, inertiaRot.Normalized()) == rec.offset)) {
        // The body frame moves: children and pose are laid out again.
        RebuildBody(rec);
        return;
    }
    ApplyMass(rec);
    rec.massDirty = false;
}

void World::KinematicChanged(BodyRecord& rec) {
    // Static and kinematic bodies meet different partners: pairs are found again.
    RemoveBodyFromWorld(rec);
    ApplyMass(rec);
    if (rec.owner->m_kinematic) {
        rec.body->setLinearVelocity(btVector3(0, 0, 0));
        rec.body->setAngularVelocity(btVector3(0, 0, 0));
        // Makes the last known pose the current one, so that the first kinematic step derives no
        // velocity from it.
        rec.body->setInterpolationWorldTransform(rec.body->getWorldTransform());
    }
    AddBodyToWorld(rec);
    ApplyBodySettings(rec);
    rec.body->activate(true);
    for (ColliderRecord* t : rec.triggers)
        if (t->inBroadphase) {
            RemoveFromBroadphase(*t);
            AddToBroadphase(*t);
        }
}

void World::ObjectPose(const BodyRecord& rec, Vec3& position, Quat& rotation) const {
    btTransform obj = rec.body->getWorldTransform() * rec.offsetInverse;
    position = FromBt(obj.getOrigin());
    btQuaternion q;
    obj.getBasis().getRotation(q);
    rotation = FromBt(q).Normalized();
}

void World::Teleport(BodyRecord& rec, const Vec3& position, const Quat& rotation) {
    // The body pose is object pose times offset; ObjectPose undoes this with the inverse.
    btTransform pose = ToBt(position, rotation.Normalized()) * rec.offset;
    rec.body->setCenterOfMassTransform(pose);
    rec.body->setInterpolationWorldTransform(pose);
    rec.writtenPose = pose;
    rec.seenPosition = position;
    // Kept as passed, not normalised: SyncBody hands over the transform's own values and later
    // compares against them.
    rec.seenRotation = rotation;
    if (!rec.owner->m_kinematic)
        rec.body->activate(true);
    // Refreshes the broadphase box at once instead of at the next step. A body outside the world
    // has no box to refresh.
    if (rec.inWorld)
        m_dynamics->updateSingleAabb(rec.body.get());
    for (ColliderRecord* t : rec.triggers)
        PlaceTrigger(*t);
}

void World::SyncBody(BodyRecord& rec) {
    // Shape and mass come before the pose, because Teleport needs the new offset. A rebuild covers
    // the mass as well, hence the else.
    if (rec.shapeDirty)
        RebuildBody(rec);
    else if (rec.massDirty)
        UpdateMass(rec);
    const Transform& t = rec.owner->GetTransform();
    Vec3 p = t.Position();
    Quat q = t.Rotation();
    if (SameBits(p, rec.seenPosition) && SameBits(q, rec.seenRotation))
        return;
    if (!IsFinite(p) || !IsUsableRotation(q)) {
        Log::Error("[Physics] Rigidbody on " + NameOf(*rec.owner) +
                   " was moved to a non-finite pose; the move is ignored");
        // Remembering the refused pose keeps the same error from being logged on every call.
        rec.seenPosition = p;
        rec.seenRotation = q;
        return;
    }
    Teleport(rec, p, q);
}

void World::ApplyMovesAndForces(BodyRecord& rec, float dt) {
    Rigidbody& rb = *rec.owner;
    if (rb.m_movePosition || rb.m_moveRotation) {
        Vec3 p;
        Quat q;
        ObjectPose(rec, p, q);
        // A move of position alone keeps the body's present rotation, and the other way round.
        Vec3 targetP = rb.m_movePosition.value_or(p);
        Quat targetQ = rb.m_moveRotation.value_or(q);
        rb.m_movePosition.reset();
        rb.m_moveRotation.reset();
        if (rb.m_kinematic) {
            // The step turns the pose change into the body's velocity.
            btTransform pose = ToBt(targetP, targetQ.Normalized()) * rec.offset;
            // Only the world pose is set. The interpolation pose stays behind, and the gap between
            // them is what yields the velocity; Teleport sets both and so gives none.
            rec.body->setWorldTransform(pose);
            rec.body->updateInertiaTensor();
        } else {
            Teleport(rec, targetP, targetQ);
        }
    }
    if (rb.m_kinematic) {
        rb.ClearAdded();
        return;
    }
    btRigidBody& b = *rec.body;
    bool added = !IsZero(rb.m_addedAcceleration) || !IsZero(rb.m_addedVelocity) || !IsZero(rb.m_addedTorque) ||
                 !IsZero(rb.m_addedAngularImpulse) || !IsZero(rb.m_addedAngularAcceleration) ||
                 !IsZero(rb.m_addedAngularVelocity);
    if (added)
        b.activate(true);
    if (b.isActive() && rec.inWorld) {
        btVector3 v = b.getLinearVelocity();
        btVector3 w = b.getAngularVelocity();
        if (rb.m_drag > 0.0f)
            v *= 1.0f / (1.0f + rb.m_drag * dt);
        if (rb.m_angularDrag > 0.0f)
            w *= 1.0f / (1.0f + rb.m_angularDrag * dt);
        if (added) {
            btVector3 dv = ToBt(rb.m_addedAcceleration) * dt + ToBt(rb.m_addedVelocity);
            const btMatrix3x3& invI = b.getInvInertiaTensorWorld();
            // Torque and angular impulse pass through the inverse inertia; angular acceleration
            // and velocity are added as they are.
            btVector3 dw = invI * (ToBt(rb.m_addedTorque) * dt + ToBt(rb.m_addedAngularImpulse)) +
                           ToBt(rb.m_addedAngularAcceleration) * dt + ToBt(rb.m_addedAngularVelocity);
            // The factors mask only the change, so added forces cannot push along a frozen axis.
            btVector3 nv = v + dv * b.getLinearFactor();
            btVector3 nw = w + dw * b.getAngularFactor();
            // If either result overflows, both changes are dropped, while the drag above is kept.
            if (IsFinite(FromBt(nv)) && IsFinite(FromBt(nw))) {
                v = nv;
                w = nw;
            } else {
                Log::Error("[Physics] Rigidbody on " + NameOf(rb) +
                           ": the forces added for this step overflow; they are dropped");
            }
        }
        b.setLinearVelocity(v);
        b.setAngularVelocity(w);
    }
    rb.ClearAdded();
    // Kept from before contacts are solved, for the relative velocity in contact events.
    rec.stepVelocity = b.getLinearVelocity();
}

void World::WriteBack(BodyRecord& rec) {
    if (!rec.inWorld)
        return;
    const btTransform& pose = rec.body->getWorldTransform();
    // A body that has not moved, such as a sleeping one, leaves its transform untouched.
    if (pose == rec.writtenPose)
        return;
    Vec3 p;
    Quat q;
    ObjectPose(rec, p, q);
    Vec3 v = FromBt(rec.body->getLinearVelocity());
    Vec3 w = FromBt(rec.body->getAngularVelocity());
    if (!IsFinite(p) || !IsUsableRotation(q) || !IsFinite(v) || !IsFinite(w)) {
        // Finite inputs can still overflow; the game never sees the result.
        Log::Error("[Physics] Rigidbody on " + NameOf(*rec.owner) +
                   " left the finite range; it is put back at rest where it was");
        rec.body->setLinearVelocity(btVector3(0, 0, 0));
        rec.body->setAngularVelocity(btVector3(0, 0, 0));
        // writtenPose is replaced only after the checks here pass, so it is still the last good
        // pose.
        rec.body->setCenterOfMassTransform(rec.writtenPose);
        rec.body->setInterpolationWorldTransform(rec.writtenPose);
        for (ColliderRecord* t : rec.triggers)
            PlaceTrigger(*t);
        return;
    }
    rec.writtenPose = pose;
    Transform& t = rec.owner->GetTransform();
    t.SetPositionAndRotation(p, q);
    // Read back from the transform rather than taken from p and q: any rounding there would
    // otherwise look to SyncBody like a move by game code.
    rec.seenPosition = t.Position();
    rec.seenRotation = t.Rotation();
}

} // namespace Platform::PhysicsInternal
