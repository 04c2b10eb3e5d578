#pragma once

#include <btBulletDynamicsCommon.h>

namespace Platform::PhysicsInternal {

// Bullet's world step without the work it does for things no body in it has. Each shortcut
// is taken only where Bullet's own call would change nothing but what the shortcut changes,
// in the same operations, so a step gives the same results to the bit.
class LeanDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // Damping by a factor of one leaves the velocities as they are (x * 1 is x, -0 and NaN
    // included), so bodies without damping skip it. No body here uses Bullet's additional
    // damping, which this does not check for (it cannot be read).
    void predictUnconstraintMotion(btScalar timeStep) override;
    // Predictive contacts come only from convex bodies with a swept-motion threshold; without
    // one, the call only resets each body's hit fraction.
    void createPredictiveContacts(btScalar timeStep) override;
};

// The sequential impulse solver; a group with no contact points and no constraints has
// nothing to solve, so its bodies only take the step's force and torque impulses.
class LeanSolver final : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;

    // Groups solved by the shortcut so far.
    long Shortcuts() const { return m_shortcuts; }

private:
    long m_shortcuts = 0;
};

} // namespace Platform::PhysicsInternal
