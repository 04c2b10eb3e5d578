#include "platform/physics/bullet/LeanStep.h"

namespace Platform::PhysicsInternal {

void LeanDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject())
            continue;
        if (body->getLinearDamping() != btScalar(0) || body->getAngularDamping() != btScalar(0))
            body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void LeanDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    if (getDispatchInfo().m_useContinuous)
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            const btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getCcdSquareMotionThreshold() != btScalar(0) && body->getCollisionShape()->isConvex()) {
                btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
                return;
            }
        }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        m_nonStaticRigidBodies[i]->setHitFraction(1.f);
}

namespace {

constexpr int kGyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                            BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;

// A body the shortcut handles as the solver would: its own solver body, no gyroscopic term.
bool Plain(const btCollisionObject* object) {
    const btRigidBody* body = btRigidBody::upcast(object);
    return body != nullptr && !body->isStaticOrKinematicObject() && body->getInvMass() != btScalar(0) &&
           (body->getFlags() & kGyroscopic) == 0;
}

// A manifold's object that the solver would give no solver body of its own: one it maps to
// its fixed body (no velocity written back).
bool Fixed(const btCollisionObject* object) {
    const btRigidBody* body = btRigidBody::upcast(object);
    return object->getCompanionId() < 0 && !(body != nullptr && (body->getInvMass() != btScalar(0) ||
                                                                  body->isKinematicObject()));
}

} // namespace

btScalar LeanSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                const btContactSolverInfo& info, btIDebugDraw* debugDrawer, btDispatcher* dispatcher) {
    bool empty = numConstraints == 0 && numBodies > 0;
    for (int i = 0; i < numBodies && empty; ++i)
        empty = Plain(bodies[i]);
    if (empty) {
        // The solver's conversion marks each body with its solver body; the mark tells the
        // group's bodies from others in its manifolds.
        for (int i = 0; i < numBodies; ++i)
            bodies[i]->setCompanionId(0);
        for (int i = 0; i < numManifolds && empty; ++i) {
            const btPersistentManifold& m = *manifolds[i];
            empty = m.getNumContacts() == 0 && (m.getBody0()->getCompanionId() == 0 || Fixed(m.getBody0())) &&
                    (m.getBody1()->getCompanionId() == 0 || Fixed(m.getBody1()));
        }
        for (int i = 0; i < numBodies; ++i)
            bodies[i]->setCompanionId(-1);
    }
    if (!empty)
        return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds,
                                                               constraints, numConstraints, info, debugDrawer,
                                                               dispatcher);
    ++m_shortcuts;
    // What the solver's body set-up and write-back do, in their operations: the impulses of
    // the step's force and torque, added to the velocities after the solver's own (zero)
    // velocity changes; with split impulses the pose is written back as it was.
    const btVector3 zero(0, 0, 0);
    for (int i = 0; i < numBodies; ++i) {
        btCollisionObject* object = bodies[i];
        if (object->getCompanionId() >= 0)
            continue;  // listed twice: one solver body
        object->setCompanionId(0);
        btRigidBody& body = *btRigidBody::upcast(object);
        const btVector3 forceImpulse = body.getTotalForce() * body.getInvMass() * info.m_timeStep;
        const btVector3 torqueImpulse = body.getTotalTorque() * body.getInvInertiaTensorWorld() * info.m_timeStep;
        btVector3 linear = body.getLinearVelocity();
        btVector3 angular = body.getAngularVelocity();
        linear += zero;
        angular += zero;
        const btTransform pose = body.getWorldTransform();
        body.setLinearVelocity(linear + forceImpulse);
        body.setAngularVelocity(angular + torqueImpulse);
        if (info.m_splitImpulse)
            body.setWorldTransform(pose);
    }
    for (int i = 0; i < numBodies; ++i)
        bodies[i]->setCompanionId(-1);
    return 0.f;
}

} // namespace Platform::PhysicsInternal
