/*
 * Gives the vehicle tests a surface with chosen values and a car to drive over it. The car's
 * constructor joins rig, ground plane and body, so a test can step it at once. Each step runs the
 * rig's set-up, the core's three phases and the hand-over of forces, in that order, before the
 * body moves.
 */
#pragma once

#include "vehicle/CarRig.h"
#include "vehicle/PlaneRayTracer.h"
#include "vehicle/Surface.h"
#include "vehicle/VehicleBody.h"

#include <memory>

namespace VehicleTest {

// A surface with chosen values.
class TestMaterial final : public Ruvex::IMaterial {
public:
    explicit TestMaterial(Ruvex::SurfaceType type = Ruvex::SurfaceType::Asphalt, float friction = 1.0f,
                          float rollFriction = 0.01f, float bumpMin = 0.0f, float bumpMax = 0.0f, float bumpScale = 30.0f)
        : m_type(type), m_friction(friction), m_roll(rollFriction), m_bumpMin(bumpMin), m_bumpMax(bumpMax),
          m_bumpScale(bumpScale)
    {
    }
    float rollFriction() const override { return m_roll; }
    float bumpMin() const override { return m_bumpMin; }
    float bumpMax() const override { return m_bumpMax; }
    float bumpScale() const override { return m_bumpScale; }
    float friction() const override { return m_friction; }
    Ruvex::SurfaceType surfaceType() const override { return m_type; }

private:
    Ruvex::SurfaceType m_type;
    float m_friction;
    float m_roll;
    float m_bumpMin;
    float m_bumpMax;
    float m_bumpScale;
};

// A four-wheeled car on a flat plane, integrated without a physics engine. Body origin at
// ground level; wheel tops 0.4 m up, 2.6 m wheelbase, 1.56 m track.
struct FlatCar {
    // Starts 0.05 m above the plane, which puts the wheel tops at 0.45 m until the car settles.
    Ruvex::StandaloneBody body{Platform::Vec3(0.0f, 0.05f, 0.0f), Platform::Quat::Identity()};
    Ruvex::CarRig rig;
    std::shared_ptr<Ruvex::PlaneRayTracer> ground;
    Platform::Vec3 gravity{0.0f, -9.81f, 0.0f};
    // Must stay above zero: Step passes on its inverse and Run divides by it.
    float dt = 0.02f;
    float time = 0.0f;

    static Ruvex::CarDesc Description()
    {
        Ruvex::CarDesc d;
        d.weight.bounds = Platform::Bounds(Platform::Vec3(0.0f, 0.7f, 0.0f), Platform::Vec3(1.8f, 1.3f, 4.3f));
        return d;
    }

    // The material comes as a bare pointer, so the caller keeps it alive as long as the car.
    explicit FlatCar(const Ruvex::CarDesc& desc = Description(), const Ruvex::IMaterial* material = nullptr)
    {
        ground = std::make_shared<Ruvex::PlaneRayTracer>(Platform::Vec3::Zero(), Platform::Vec3::Up(), material);
        rig.SetRayTracer(ground);
        Ruvex::CarRig::WheelMount mounts[8];
        const float x = 0.78f, y = 0.4f, z = 1.3f;
        mounts[0] = {true, {-x, y, z}, false};
        mounts[1] = {true, {x, y, z}, true};
        mounts[2] = {true, {-x, y, -z}, false};
        mounts[3] = {true, {x, y, -z}, true};
        rig.SetCarDesc(desc, false);
        rig.Create(&body, mounts);
        rig.ApplyCarDesc();
    }

    void Step()
    {
        rig.SetupRigidbody();
        Ruvex::CarCore& c = rig.Core();
        // Worked out once, so that PreStep and SubStep get the same count.
        const int n = c.SubStepsFor(dt);
        c.PreStep(gravity, dt, 1.0f / dt, n);
        c.SubStep(gravity, dt, n);
        c.PostStep(gravity, dt, 1.0f / dt);
        rig.ApplyForces();
        body.Integrate(dt, gravity);
        time += dt;
    }

    void Run(float seconds)
    {
        // Adding a half rounds to the nearest step: 0.035 s at 0.02 s is 1.75 steps, so 2 are run.
        int steps = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < steps; ++i) Step();
    }

    // Heading about the up axis in degrees, positive toward +x.
    float Heading() const
    {
        Platform::Vec3 f = body.Rotation() * Platform::Vec3::Forward();
        // The vertical part is left out, so pitch alone does not turn the heading. Facing +x gives
        // atan2(1, 0), about 90 degrees.
        return std::atan2(f.x, f.z) * 57.29578f;
    }
};

} // namespace VehicleTest
