/*
 * Ties the simulated car to its scene objects. OnCreate wraps the Rigidbody in an adapter,
 * measures the wheel objects and creates the rig from both; OnStart applies the car description,
 * and UpdateWheels writes the simulated wheel poses back to the scene. m_bound is set only at the
 * end of a complete OnCreate, and the later steps do nothing without it, so a car with no
 * Rigidbody is never registered with the simulator.
 */
#include "vehicle/Car.h"

#include "vehicle/scene/WheelAccessor.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/PhysicsRayTracer.h"
#include "vehicle/Simulator.h"
#include "vehicle/VehicleWorld.h"

namespace Ruvex {

using Platform::Vec3;

// The car's view of its engine rigid body.
class Car::RigidbodyBody final : public IVehicleBody {
public:
    explicit RigidbodyBody(Platform::Rigidbody& body) : m_body(&body), m_transform(&body.GetTransform()) {}

    float Mass() const override { return m_body->Mass(); }
    void SetMass(float mass) override { m_body->SetMass(mass); }
    Vec3 CenterOfMass() const override { return m_body->CenterOfMass(); }
    void SetCenterOfMass(const Vec3& local) override { m_body->SetCenterOfMass(local); }
    Vec3 InertiaTensor() const override { return m_body->InertiaTensor(); }
    void SetInertiaTensor(const Vec3& diagonal) override
    {
        // The rotation is reset first, so that the diagonal is taken along the body's own axes.
        m_body->SetInertiaTensorRotation(Platform::Quat::Identity());
        m_body->SetInertiaTensor(diagonal);
    }
    void SetUseGravity(bool use) override { m_body->SetUseGravity(use); }
    Vec3 Velocity() const override { return m_body->Velocity(); }
    void SetVelocity(const Vec3& v) override { m_body->SetVelocity(v); }
    Vec3 AngularVelocity() const override { return m_body->AngularVelocity(); }
    void SetAngularVelocity(const Vec3& w) override { m_body->SetAngularVelocity(w); }
    Platform::Mat4 LocalToWorld() const override { return m_transform->LocalToWorld(); }
    void AddTorqueImpulse(const Vec3& j) override { m_body->AddTorque(j, Platform::ForceMode::Impulse); }
    void AddForceImpulse(const Vec3& j) override { m_body->AddForce(j, Platform::ForceMode::Impulse); }

private:
    Platform::Rigidbody* m_body;
    Platform::Transform* m_transform;
};

Car::Car() = default;

// The rigid body, its adapter and m_bound are left out: they belong to the original's object, and
// the copy gets its own in OnCreate.
Car::Car(const Car& other)
    : Platform::Component(other),
      CarRig(other),
      m_frontLeftWheel(other.m_frontLeftWheel),
      m_frontRightWheel(other.m_frontRightWheel),
      m_rearLeftWheel(other.m_rearLeftWheel),
      m_rearRightWheel(other.m_rearRightWheel),
      m_rear1LeftWheel(other.m_rear1LeftWheel),
      m_rear1RightWheel(other.m_rear1RightWheel),
      m_rear2LeftWheel(other.m_rear2LeftWheel),
      m_rear2RightWheel(other.m_rear2RightWheel)
{
}

// Defined here because the unique_ptr to RigidbodyBody needs the complete class to delete it, and
// the header only declares it.
Car::~Car() = default;

Platform::Ref<Platform::SceneObject>& Car::WheelObject(int index)
{
    // One table for all cars: the frame's pose update looks every wheel up.
    static constexpr Platform::Ref<Platform::SceneObject> Car::* kWheels[8] = {
        &Car::m_frontLeftWheel, &Car::m_frontRightWheel, &Car::m_rearLeftWheel,  &Car::m_rearRightWheel,
        &Car::m_rear1LeftWheel, &Car::m_rear1RightWheel, &Car::m_rear2LeftWheel, &Car::m_rear2RightWheel};
    // An index outside 0 to 7 falls back to the front left wheel, so -1 and 8 both give slot 0 and
    // the reference is valid for any input.
    return this->*kWheels[index < 0 || index > 7 ? 0 : index];
}

void Car::RemapReferences(const Platform::CloneMap& map)
{
    // The copied references still name the original's wheels until they are remapped; without this
    // a clone would move the wheels of the car it was made from.
    for (int i = 0; i < maxNumberOfWheels; ++i) WheelObject(i) = map.Remap(WheelObject(i));
}

Platform::Transform* Car::getTransform() const { return &GetTransform(); }

void Car::OnCreate()
{
    Platform::Rigidbody* body = Object().GetComponent<Platform::Rigidbody>();
    if (!body) {
        Platform::Log::Warning("[Car] No Rigidbody on " + Object().Name() + "; the car stays still", &Object());
        return;
    }
    m_rigidbody = body;
    m_bodyAdapter = std::make_unique<RigidbodyBody>(*body);
    body->SetNeverSleep(true);

    SetRayTracer(std::make_shared<PhysicsRayTracer>(m_rayTracerMask, body));

    Platform::Transform& self = GetTransform();
    WheelMount mounts[maxNumberOfWheels];
    for (int i = 0; i < maxNumberOfWheels; ++i) {
        Platform::SceneObject* wheel = WheelObject(i).Get();
        // An empty slot keeps its default mount, and its index stays reserved: the wheels after it
        // do not move up.
        if (!wheel) continue;
        Platform::Transform& t = wheel->GetTransform();
        mounts[i].present = true;
        // The wheel's place in the car's own frame (its local position when it is a direct child).
        mounts[i].topPos = self.InverseTransformPoint(t.Position());
        // Compares the sideways axes of wheel and car. A wheel aligned with the car gives 1 and so
        // false; one turned 180 degrees about the up axis, as BuildCar does for odd slots, gives
        // -1 and so true.
        mounts[i].leftHanded = Vec3::Dot(t.Right(), self.Right()) <= 0.0f;
    }
    // The rig gets a bare pointer, so m_bodyAdapter must not be replaced while the rig uses it.
    Create(m_bodyAdapter.get(), mounts);
    // Accessors that come with the wheel objects reach this car's wheels from the start.
    BindWheelAccessors(*this);
    m_bound = true;
}

void Car::OnStart()
{
    if (m_bound) ApplyCarDesc();
}

void Car::OnEnable()
{
    if (!m_bound) return;
    Simulator::AddCar(this);
    VehicleWorld::Instance().AddCar(&Core());
}

void Car::OnDisable()
{
    if (!m_bound) return;
    // Leaves in the reverse order of OnEnable.
    VehicleWorld::Instance().RemoveCar(&Core());
    Simulator::RemoveCar(this);
}

void Car::UpdateWheels()
{
    if (!m_bound) return;
    Platform::Transform& self = GetTransform();
    // Must come before the loop, which reads the poses it updates.
    UpdateWheelPoses(self.LocalToWorld());
    for (int i = 0; i < maxNumberOfWheels; ++i) {
        const WheelSim& wheel = Core().wheels[static_cast<size_t>(i)];
        if (!wheel.m_enabled) continue;
        Platform::SceneObject* object = WheelObject(i).Get();
        if (!object) continue;
        Platform::Transform& t = object->GetTransform();
        if (t.Parent() == &self) {
            // A direct child takes the pose in the car's frame as it is.
            t.SetLocalPositionAndRotation(wheel.m_wheelLocal.p, VehicleMath::RotationToQuat(wheel.m_wheelLocal.r));
            continue;
        }
        // A wheel nested deeper has another parent frame, so it is placed by its world pose
        // instead.
        Platform::Quat rotation;
        Vec3 position;
        wheel.GetRotationAndPosition(rotation, position);
        t.SetPositionAndRotation(position, rotation);
    }
}

// The rig's own overload takes the time step as an argument; this one supplies the frame's.
void Car::SetSteer(float steer, bool useAssistent) { CarRig::SetSteer(steer, useAssistent, Platform::Time::DeltaTime()); }

} // namespace Ruvex
