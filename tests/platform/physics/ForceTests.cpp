/*
 * Checks how forces, torques, drag and spin change a rigid body's velocities over a step. The
 * tests share one body whose mass is 2 and whose three moments differ, turned a quarter about y,
 * so a mix-up of world and object axes or of moments gives a wrong number. Adds are queued on the
 * body and read back only after a frame or step has run. Expected values are worked out by hand
 * from mass, moment and step length.
 */
#include "platform/physics/PhysicsFixture.h"

#include <functional>

using namespace PhysicsTest;
using MathExpect::Near;

namespace {

class PhysicsForces : public PhysicsFixture {
protected:
    // Mass 2, principal moments (1, 2, 4) along the object's axes, turned 90 degrees about
    // y: world x is the object's z (moment 4), world z is the object's -x (moment 1).
    std::shared_ptr<SceneObject> SpinBody() {
        auto o = SceneObject::Create("Body");
        o->GetTransform().SetRotation(Quat::AngleAxis(90, Vec3::Up()));
        o->AddComponent<BoxCollider>();
        auto rb = o->AddComponent<Rigidbody>();
        // With gravity off, a change of velocity can come only from what the test itself applies.
        rb->SetUseGravity(false);
        rb->SetMass(2);
        rb->SetInertiaTensor({1, 2, 4});
        return o;
    }
};

TEST_F(PhysicsForces, EachModeChangesVelocityAsItsFormulaSays) {
    using Add = std::function<void(Rigidbody&)>;
    // dv and dw are the expected changes in world axes after one step. Torque 8 about world x
    // meets moment 4: 8 / 4 * 0.02 = 0.04; about world z it meets moment 1: 0.16. A relative
    // impulse of -8 about the object's x is +8 about world z, hence 8 / 1 = 8.
    struct Case {
        const char* name;
        Add add;
        Vec3 dv;
        Vec3 dw;
    };
    const auto F = ForceMode::Force;
    const auto A = ForceMode::Acceleration;
    const auto I = ForceMode::Impulse;
    const auto V = ForceMode::VelocityChange;
    // dt = 0.02, m = 2.
    const Case cases[] = {
        {"force", [=](Rigidbody& b) { b.AddForce({10, 0, 0}, F); }, {0.1f, 0, 0}, {}},
        {"acceleration", [=](Rigidbody& b) { b.AddForce({10, 0, 0}, A); }, {0.2f, 0, 0}, {}},
        {"impulse", [=](Rigidbody& b) { b.AddForce({10, 0, 0}, I); }, {5, 0, 0}, {}},
        {"velocity change", [=](Rigidbody& b) { b.AddForce({10, 0, 0}, V); }, {10, 0, 0}, {}},
        {"relative force", [=](Rigidbody& b) { b.AddRelativeForce({0, 0, 10}, F); }, {0.1f, 0, 0}, {}},
        {"relative acceleration", [=](Rigidbody& b) { b.AddRelativeForce({0, 0, 10}, A); }, {0.2f, 0, 0}, {}},
        {"relative impulse", [=](Rigidbody& b) { b.AddRelativeForce({0, 0, 10}, I); }, {5, 0, 0}, {}},
        {"relative velocity change", [=](Rigidbody& b) { b.AddRelativeForce({0, 0, 10}, V); }, {10, 0, 0}, {}},
        {"torque", [=](Rigidbody& b) { b.AddTorque({8, 0, 0}, F); }, {}, {0.04f, 0, 0}},
        {"torque about the light axis", [=](Rigidbody& b) { b.AddTorque({0, 0, 8}, F); }, {}, {0, 0, 0.16f}},
        {"angular acceleration ignores inertia", [=](Rigidbody& b) { b.AddTorque({8, 0, 0}, A); }, {}, {0.16f, 0, 0}},
        {"angular impulse", [=](Rigidbody& b) { b.AddTorque({8, 0, 8}, I); }, {}, {2, 0, 8}},
        {"angular velocity change", [=](Rigidbody& b) { b.AddTorque({8, 0, 0}, V); }, {}, {8, 0, 0}},
        {"relative torque", [=](Rigidbody& b) { b.AddRelativeTorque({0, 0, 8}, F); }, {}, {0.04f, 0, 0}},
        {"relative angular acceleration", [=](Rigidbody& b) { b.AddRelativeTorque({0, 0, 8}, A); }, {}, {0.16f, 0, 0}},
        {"relative angular impulse", [=](Rigidbody& b) { b.AddRelativeTorque({-8, 0, 0}, I); }, {}, {0, 0, 8}},
        {"relative angular velocity change", [=](Rigidbody& b) { b.AddRelativeTorque({0, 8, 0}, V); }, {}, {0, 8, 0}},
        {"adds accumulate",
         [=](Rigidbody& b) {
             // Modes mix within one step: x gets 10 / 2 = 5, y gets 10 / 2 * 0.02 = 0.1, and the
             // spin about y gets 2 directly plus 2 / 2 = 1 through the moment, 3 in all.
             b.AddForce({10, 0, 0}, I);
             b.AddForce({0, 10, 0}, F);
             b.AddTorque({0, 2, 0}, V);
             b.AddTorque({0, 2, 0}, I);
         },
         {5, 0.1f, 0},
         {0, 3, 0}},
        {"force at a point adds its moment",
         [=](Rigidbody& b) { b.AddForceAtPosition({0, 0, 2}, b.WorldCenterOfMass() + Vec3(0, 1, 0), I); },
         {0, 0, 1},
         {0.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto o = SpinBody();
        auto& rb = Body(o);
        // The start velocity is not zero, so an add that replaced the velocity instead of changing
        // it would fail.
        rb.SetVelocity({0, 1, 0});
        rb.SetAngularVelocity({0, 0, 0});
        c.add(rb);
        // Adds act in the next step's integration: reads before it see the step-start value.
        EXPECT_TRUE(Near(rb.Velocity(), {0, 1, 0}, 0)) << c.name;
        EXPECT_TRUE(Near(rb.AngularVelocity(), {0, 0, 0}, 0)) << c.name;
        engine.RunFrame(kDt);
        EXPECT_TRUE(Near(rb.Velocity() - Vec3(0, 1, 0), c.dv, 1e-5f)) << c.name;
        EXPECT_TRUE(Near(rb.AngularVelocity(), c.dw, 1e-5f)) << c.name;
        // Nothing is left over for the step after.
        Vec3 v = rb.Velocity();
        Vec3 w = rb.AngularVelocity();
        // If a queued add were not cleared by the first step, it would act again here and move the
        // values just saved.
        engine.RunFrame(kDt);
        EXPECT_TRUE(Near(rb.Velocity(), v, 1e-6f)) << c.name;
        EXPECT_TRUE(Near(rb.AngularVelocity(), w, 1e-6f)) << c.name;
    }
}

// VelocityChange needs neither mass nor moment, so an ignored add here is down to the kinematic
// flag alone. The tolerance of 0 asks for no movement whatever.
TEST_F(PhysicsForces, KinematicBodiesIgnoreForces) {
    auto o = SpinBody();
    Body(o).SetKinematic(true);
    Body(o).AddForce({10, 0, 0}, ForceMode::VelocityChange);
    Body(o).AddTorque({10, 0, 0}, ForceMode::VelocityChange);
    Steps(2);
    EXPECT_TRUE(Near(o->GetTransform().Position(), {0, 0, 0}, 0));
    EXPECT_TRUE(Near(Body(o).Velocity(), {0, 0, 0}, 0));
}

// Drag divides the velocity by 1 + drag * dt: with dt = 0.02, 10 / 1.01 is about 9.901 and the
// spin 4 / 1.04 is about 3.846.
TEST_F(PhysicsForces, DragScalesTheStepStartVelocity) {
    auto o = SpinBody();
    auto& rb = Body(o);
    rb.SetDrag(0.5f);
    rb.SetAngularDrag(2.0f);
    rb.SetVelocity({10, 0, 0});
    rb.SetAngularVelocity({0, 4, 0});
    Steps(1);
    EXPECT_NEAR(rb.Velocity().x, 10.0f / (1.0f + 0.5f * kDt), 1e-5f);
    EXPECT_NEAR(rb.AngularVelocity().y, 4.0f / (1.0f + 2.0f * kDt), 1e-5f);
    // Forces of the step act after the drag.
    rb.SetVelocity({10, 0, 0});
    rb.AddForce({1, 0, 0}, ForceMode::VelocityChange);
    Steps(1);
    // The order shows in the number: drag first gives 9.901 + 1 = 10.901, while adding first would
    // give 11 / 1.01, about 10.891, far outside the tolerance.
    EXPECT_NEAR(rb.Velocity().x, 10.0f / (1.0f + 0.5f * kDt) + 1.0f, 1e-5f);
}

// A spin of 100 about one principal axis would expose a cap. The other two spins mix axes with
// different moments, where a gyroscopic term would make w drift over the ten steps.
TEST_F(PhysicsForces, AFreeBodyKeepsItsSpinUncapped) {
    // No angular-velocity cap and no gyroscopic term: w stays as set, whatever the axis.
    for (Vec3 w : {Vec3(0, 100, 0), Vec3(3, 3, 0), Vec3(1, -2, 5)}) {
        Engine engine;
        auto o = SpinBody();
        Body(o).SetAngularVelocity(w);
        Steps(10);
        EXPECT_TRUE(Near(Body(o).AngularVelocity(), w, 1e-4f)) << w;
    }
}

TEST_F(PhysicsForces, PointVelocityAddsTheTurnAboutTheCentreOfMass) {
    auto o = SpinBody();
    auto& rb = Body(o);
    // The object's z is world x, so with the body at the origin this puts the centre of mass at
    // world (1, 0, 0), away from the body's position.
    rb.SetCenterOfMass({0, 0, 1});
    rb.SetVelocity({1, 0, 0});
    rb.SetAngularVelocity({0, 2, 0});
    Vec3 c = rb.WorldCenterOfMass();
    // At the centre of mass the arm is zero, so the spin adds nothing and just the linear velocity
    // is left.
    EXPECT_TRUE(Near(rb.GetPointVelocity(c), {1, 0, 0}));
    // w x r = (0, 2, 0) x (0, 0, 3) = (6, 0, 0)
    EXPECT_TRUE(Near(rb.GetPointVelocity(c + Vec3(0, 0, 3)), {7, 0, 0}));
    // The point is given in object space and is the centre of mass again, so the turn adds
    // nothing; the result comes back in world axes.
    EXPECT_TRUE(Near(rb.GetRelativePointVelocity({0, 0, 1}), {1, 0, 0}));
}

} // namespace
