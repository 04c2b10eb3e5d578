/*
 * Builds the same physics scene twice, once on Bullet's world and solver and once on the lean
 * ones, drives both with the same inputs for 240 steps and compares their state byte for byte
 * after each step. Scene owns everything Bullet points to and turns its state into a byte string;
 * Scenario picks the extras added to the base scene. The test also reads the lean solver's count
 * of shortcuts, so that a lean solver that left every step to Bullet could not pass unnoticed.
 * Bodies must be added in the same order in both scenes, because the state is read by index.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet/LeanStep.h"

// The lean world and solver against Bullet's own, stepped side by side: every pose, velocity
// and contact must match to the bit, through contacts, flights and the cases the shortcuts
// leave to Bullet.
namespace {

using Platform::PhysicsInternal::LeanDynamicsWorld;
using Platform::PhysicsInternal::LeanSolver;

struct Scenario {
    const char* name;
    bool splitImpulse;
    bool sweptBall;     // a convex body with a swept-motion threshold: predictive contacts
    bool spinningBox;   // a body with Bullet's gyroscopic term
    bool kinematic;     // a moving kinematic box the car body lands on
    bool joint = false;  // a ball hung from a point in the air: a constraint, no contacts
    bool damped = false;  // the drifting ball slows its spin (angular damping only)
};

// One self-contained world with its bodies. Bullet keeps raw pointers to shapes, bodies,
// constraint and mesh, so this class holds the owners, and two scenes can live side by side
// without sharing anything.
class Scene {
public:
    Scene(bool lean, const Scenario& s) {
        m_dispatcher = std::make_unique<btCollisionDispatcher>(&m_configuration);
        if (lean) {
            m_solver = std::make_unique<LeanSolver>();
            m_world = std::make_unique<LeanDynamicsWorld>(m_dispatcher.get(), &m_broadphase, m_solver.get(),
                                                          &m_configuration);
        } else {
            m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
            m_world = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), &m_broadphase, m_solver.get(),
                                                                &m_configuration);
        }
        m_world->getSolverInfo().m_splitImpulse = s.splitImpulse;

        // Flat ground of two triangles, as the arenas are, and a box on it.
        m_mesh.addTriangle({-40, 0, -40}, {40, 0, -40}, {40, 0, 40});
        m_mesh.addTriangle({-40, 0, -40}, {40, 0, 40}, {-40, 0, 40});
        // The shape reads the triangles through this pointer and does not copy them, so m_mesh has
        // to outlive it.
        Keep(std::make_unique<btBvhTriangleMeshShape>(&m_mesh, true));
        Add(0.0f, m_shapes.back().get(), btVector3(0, 0, 0));
        Keep(std::make_unique<btBoxShape>(btVector3(1, 0.5f, 1)));
        Add(0.0f, m_shapes.back().get(), btVector3(6, 0.5f, 0));

        // A car-like body: a box inside a compound, no gyroscopic term, dropped onto the ground.
        Keep(std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2.0f)));
        auto compound = std::make_unique<btCompoundShape>();
        // The child is turned and shifted, so the car's shape is not centred on its body. The
        // compound refers to the child without owning it, which is why both go into m_shapes,
        // child first. The child's underside starts at 0.8 + 0.1 - 0.3 = 0.6 above the ground.
        compound->addChildShape(btTransform(btQuaternion(0.1f, 0.0f, 0.0f), btVector3(0, 0.1f, 0.2f)),
                                m_shapes.back().get());
        Keep(std::move(compound));
        m_car = Add(1200.0f, m_shapes.back().get(), btVector3(0.3f, 0.8f, -0.2f), true);
        // Flying with -0 velocity parts and no gravity: the solver's zero velocity change turns
        // them to +0. A ball inside a compound, so that the only convex body is the swept one.
        Keep(std::make_unique<btSphereShape>(0.4f));
        auto wrapped = std::make_unique<btCompoundShape>();
        wrapped->addChildShape(btTransform::getIdentity(), m_shapes.back().get());
        Keep(std::move(wrapped));
        m_drifter = Add(3.0f, m_shapes.back().get(), btVector3(-10, 20, 5), true);
        // This has to follow Add: joining the world gives a body the world's gravity, which would
        // overwrite a zero set earlier. The flag on the next line keeps the world from setting it
        // again.
        m_drifter->setGravity(btVector3(0, 0, 0));
        m_drifter->setFlags(m_drifter->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // -0 and +0 are equal to ==, but their bits differ, so the byte comparison sees whether
        // the sign was turned in the same way.
        m_drifter->setLinearVelocity(btVector3(-0.0f, -0.0f, 0.5f));
        m_drifter->setAngularVelocity(btVector3(-0.0f, 0.25f, -0.0f));
        if (s.damped)
            m_drifter->setDamping(0.0f, 0.3f);
        if (s.sweptBall) {
            Keep(std::make_unique<btSphereShape>(0.1f));
            btRigidBody* ball = Add(0.2f, m_shapes.back().get(), btVector3(3, 4, 3), true);
            // At 60 units a second the ball covers 1.2 in a step of 0.02, six times its diameter
            // and well over the threshold of 0.05, so Bullet's swept handling comes into play
            // before it reaches the ground.
            ball->setLinearVelocity(btVector3(0, -60, 0));
            ball->setCcdMotionThreshold(0.05f);
            ball->setCcdSweptSphereRadius(0.08f);
        }
        if (s.spinningBox) {
            Keep(std::make_unique<btBoxShape>(btVector3(0.2f, 0.5f, 1.0f)));
            // Not plain, so the body keeps Bullet's default gyroscopic flag. Three different side
            // lengths and a spin about no single axis make that term matter.
            btRigidBody* box = Add(5.0f, m_shapes.back().get(), btVector3(-4, 6, -4), false);
            box->setAngularVelocity(btVector3(3, 7, 1));
        }
        if (s.joint) {
            Keep(std::make_unique<btSphereShape>(0.3f));
            auto wrapped = std::make_unique<btCompoundShape>();
            wrapped->addChildShape(btTransform::getIdentity(), m_shapes.back().get());
            Keep(std::move(wrapped));
            btRigidBody* ball = Add(2.0f, m_shapes.back().get(), btVector3(12, 15, -6), true);
            ball->setActivationState(DISABLE_DEACTIVATION);
            // With one body given, the pivot is fixed in the world where it lies now: (12, 15, -6)
            // + (0.5, 1.5, 0.25) = (12.5, 16.5, -5.75). Being off to the side, it makes the ball
            // swing.
            m_joint = std::make_unique<btPoint2PointConstraint>(*ball, btVector3(0.5f, 1.5f, 0.25f));
            m_world->addConstraint(m_joint.get());
        }
        if (s.kinematic) {
            Keep(std::make_unique<btBoxShape>(btVector3(2, 0.2f, 2)));
            // Centred under the car with its top at 0.1 + 0.2 = 0.3, so the car meets the platform
            // before it could reach the ground.
            m_platform = Add(0.0f, m_shapes.back().get(), btVector3(0.3f, 0.1f, -0.2f), false, true);
            m_platform->setActivationState(DISABLE_DEACTIVATION);
        }
    }

    // Members die in reverse order of declaration, so the bodies go before the world, whose own
    // destructor still visits any object left in it. Everything is therefore taken out first, and
    // the joint before the bodies it holds on to.
    ~Scene() {
        if (m_joint)
            m_world->removeConstraint(m_joint.get());
        // Removal shrinks the array, so the loop runs from the end and its index stays valid.
        for (int i = m_world->getNumCollisionObjects() - 1; i >= 0; --i)
            m_world->removeCollisionObject(m_world->getCollisionObjectArray()[i]);
    }

    // Input depends only on the step number and the scene's own state, so two scenes that agree so
    // far get identical input. The world clears forces after a step, so they are applied anew each
    // time.
    void Step(int step) {
        // Engine and steering as forces, a jump and a throw to leave the ground for a while.
        m_car->activate(true);
        m_car->applyCentralForce(btVector3(0, 0, 3000.0f + 10.0f * static_cast<float>(step % 7)));
        m_car->applyTorque(btVector3(0, 400.0f, -0.0f));
        // With Bullet's default gravity of 10, a jump at 6 lasts about 2 * 6 / 10 = 1.2 seconds,
        // some 60 steps, which gives a long stretch without the car's contacts.
        if (step == 60)
            m_car->setLinearVelocity(m_car->getLinearVelocity() + btVector3(0, 6, 0));
        if (step % 50 == 10)
            m_drifter->applyCentralImpulse(btVector3(0, 0.0f, 0.25f));
        if (m_platform != nullptr) {
            // Moves 0.01 a step, 0.5 a second. Add makes bodies without a motion state, so the
            // pose is written straight to the body.
            btTransform t = m_platform->getWorldTransform();
            t.setOrigin(t.getOrigin() + btVector3(0.01f, 0, 0));
            m_platform->getMotionState() != nullptr ? m_platform->getMotionState()->setWorldTransform(t)
                                                    : m_platform->setWorldTransform(t);
        }
        // Zero substeps tells Bullet to advance by exactly the time given, in one go, so each call
        // is one step and no remainder is carried over or interpolated.
        m_world->stepSimulation(0.02f, 0, 0.02f);
    }

    // Every number the step leaves behind, as bits.
    std::vector<unsigned char> State() const {
        std::vector<unsigned char> out;
        auto put = [&out](const void* p, std::size_t n) {
            const auto* b = static_cast<const unsigned char*>(p);
            out.insert(out.end(), b, b + n);
        };
        // A btVector3 stores four floats and the fourth is no part of the value, so only the first
        // three are compared.
        auto vec = [&put](const btVector3& v) { put(v.m_floats, 3 * sizeof(btScalar)); };
        auto pose = [&vec](const btTransform& t) {
            for (int r = 0; r < 3; ++r)
                vec(t.getBasis()[r]);
            vec(t.getOrigin());
        };
        for (int i = 0; i < m_world->getNumCollisionObjects(); ++i) {
            const btCollisionObject* o = m_world->getCollisionObjectArray()[i];
            pose(o->getWorldTransform());
            pose(o->getInterpolationWorldTransform());
            vec(o->getInterpolationLinearVelocity());
            vec(o->getInterpolationAngularVelocity());
            const btScalar hit = o->getHitFraction();
            put(&hit, sizeof hit);
            // Bookkeeping counts as well: a difference in sleep state or island would change how
            // later steps are solved, even while the poses still agree.
            const int ints[] = {o->getActivationState(), o->getCompanionId(), o->getUpdateRevisionInternal(),
                                o->getIslandTag()};
            put(ints, sizeof ints);
            if (const btRigidBody* b = btRigidBody::upcast(o)) {
                vec(b->getLinearVelocity());
                vec(b->getAngularVelocity());
                vec(b->getTotalForce());
                vec(b->getTotalTorque());
                const btScalar time = b->getDeactivationTime();
                put(&time, sizeof time);
            }
        }
        btDispatcher* d = m_world->getDispatcher();
        // The counts go in ahead of the data, so a differing number of manifolds or points shows
        // up by itself. Manifolds are taken in the dispatcher's order, so that order must match
        // too.
        const int manifolds = d->getNumManifolds();
        put(&manifolds, sizeof manifolds);
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
            const int n = m->getNumContacts();
            put(&n, sizeof n);
            for (int j = 0; j < n; ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                vec(p.m_positionWorldOnA);
                vec(p.m_positionWorldOnB);
                vec(p.m_normalWorldOnB);
                // Bullet starts the next solve from these impulses, so a difference here would
                // surface in the velocities a step later.
                const btScalar f[] = {p.m_distance1, p.m_appliedImpulse, p.m_appliedImpulseLateral1,
                                      p.m_appliedImpulseLateral2};
                put(f, sizeof f);
                put(&p.m_lifeTime, sizeof p.m_lifeTime);
            }
        }
        return out;
    }

    // Adds up contact points and not manifolds, because a manifold can exist for a pair that is
    // near but has no points.
    int Contacts() const {
        int n = 0;
        for (int i = 0; i < m_world->getDispatcher()->getNumManifolds(); ++i)
            n += m_world->getDispatcher()->getManifoldByIndexInternal(i)->getNumContacts();
        return n;
    }

    // Returned as the base type; only a scene built with lean = true may have it cast to
    // LeanSolver.
    const btConstraintSolver& Solver() const { return *m_solver; }

private:
    // Callers pick the new shape up with m_shapes.back(), so it must be used before the next Keep.
    // The vector may grow freely, since the shapes themselves stay where they are.
    void Keep(std::unique_ptr<btCollisionShape> shape) { m_shapes.push_back(std::move(shape)); }

    btRigidBody* Add(float mass, btCollisionShape* shape, const btVector3& at, bool plain = false,
                     bool kinematic = false) {
        // Mass 0 makes a static body in Bullet and leaves the inertia at zero. The call is skipped
        // for it because a triangle mesh shape does not support computing inertia.
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f)
            shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        m_bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = m_bodies.back().get();
        if (plain)
            body->setFlags(body->getFlags() & ~(BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT |
                                                BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                                                BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY));
        // The flags must be settled before addRigidBody, which reads them: a body still marked
        // static would be put to sleep and left out of the list of moving bodies.
        if (kinematic)
            body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
        m_world->addRigidBody(body);
        return body;
    }

    // The order of these members matters. The dispatcher, broadphase and solver are declared
    // before the world that uses them, and the mesh before the shapes that read it, so each
    // outlives its user.
    btDefaultCollisionConfiguration m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    btDbvtBroadphase m_broadphase;
    std::unique_ptr<btConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    btTriangleMesh m_mesh;
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
    btRigidBody* m_car = nullptr;
    btRigidBody* m_drifter = nullptr;
    btRigidBody* m_platform = nullptr;
    std::unique_ptr<btTypedConstraint> m_joint;
};

TEST(PhysicsLeanStep, StepsAsBulletsOwnWorldAndSolverToTheBit) {
    const Scenario scenarios[] = {
        {"plain bodies, split impulses", true, false, false, false},
        {"plain bodies, no split impulses", false, false, false, false},
        {"a swept ball", true, true, false, false},
        {"a gyroscopic box", true, false, true, false},
        {"a kinematic platform", true, false, false, true},
        {"a hanging ball", true, false, false, false, true},
        {"a damped spin", true, false, false, false, false, true},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Scene bullet(false, s);
        Scene lean(true, s);
        int contactSteps = 0;
        for (int step = 0; step < 240; ++step) {
            bullet.Step(step);
            lean.Step(step);
            // Stops at the first step that differs, since later differences would only follow from
            // it; the step number tells where to look.
            ASSERT_EQ(bullet.State(), lean.State()) << "after step " << step;
            // Counts steps with at least one contact, not contacts. Bullet's own scene is asked,
            // though the states are known to be equal by now.
            contactSteps += bullet.Contacts() > 0;
        }
        // The run has steps with contacts, left to Bullet's solver, and steps without.
        EXPECT_GT(contactSteps, 20);
        // The cast holds because this scene was built with lean = true.
        const long shortcuts = static_cast<const LeanSolver&>(lean.Solver()).Shortcuts();
        if (s.spinningBox || s.joint) {
            EXPECT_EQ(shortcuts, 0) << "a gyroscopic body or a constraint is left to Bullet's solver";
        } else {
            EXPECT_GT(shortcuts, 0);
            // More than 20 steps had contacts and go to Bullet's solver, so at most 240 - 21 = 219
            // shortcuts remain. A count of 220 or more would mean a step with contacts was cut
            // short.
            EXPECT_LT(shortcuts, 240 - 20);
        }
    }
}

} // namespace
