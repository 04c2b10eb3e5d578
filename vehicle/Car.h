#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "vehicle/CarRig.h"

#include <memory>

namespace Platform {
class Rigidbody;
class Transform;
}

namespace Ruvex {

// The kit's car on a scene object next to its Rigidbody. The simulator binds the body to the
// core each physics step and moves the wheel objects each frame; everything else drives the
// car through the inputs, tuning and telemetry of CarRig.
class Car : public Platform::Component, public CarRig {
public:
    Car();
    Car(const Car& other);
    ~Car() override;
    PLATFORM_CLONEABLE(Car)

    // Early in the physics step, before the game's own car forces.
    int ExecutionOrder() const override { return -900; }

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Platform::CloneMap& map) override;

    // Each frame: wheel objects follow the simulated wheels.
    void UpdateWheels();

    // With the assistant the angle moves over this frame's time.
    using CarRig::SetSteer;
    void SetSteer(float steer, bool useAssistent);

    Platform::Transform* getTransform() const;
    Platform::Rigidbody* getRigidbody() const { return m_rigidbody.Get(); }

    // The visible wheels in wheel-index order; a missing one disables that wheel.
    Platform::Ref<Platform::SceneObject> m_frontLeftWheel, m_frontRightWheel, m_rearLeftWheel, m_rearRightWheel,
        m_rear1LeftWheel, m_rear1RightWheel, m_rear2LeftWheel, m_rear2RightWheel;
    Platform::Ref<Platform::SceneObject>& WheelObject(int index);

private:
    class RigidbodyBody;

    Platform::Ref<Platform::Rigidbody> m_rigidbody;
    std::unique_ptr<RigidbodyBody> m_bodyAdapter;
    bool m_bound = false;
};

} // namespace Ruvex
