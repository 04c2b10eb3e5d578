#include "arena/cameras/CameraBehaviourCar3rdPerson.h"

#include "arena/cameras/CameraMath.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Car.h"

void CameraBehaviourCar3rdPerson::SetTargetTransform(Platform::Transform* target)
{
    TargetTransform = GetChild(target, TargetName);
    Car = target ? target->Object().GetComponent<Ruvex::Car>() : nullptr;
}

Platform::Vec3 CameraBehaviourCar3rdPerson::Unblocked(const Platform::Vec3& carPosition, const Platform::Vec3& wanted) const
{
    if (ClearanceRadius <= 0.0f) return wanted;
    // From above the car's middle, so kerbs and ramps under the line of sight do not count.
    const Platform::Vec3 pivot = carPosition + Platform::Vec3(0.0f, PivotHeight, 0.0f);
    const Platform::Vec3 along = wanted - pivot;
    const float length = along.Magnitude();
    if (length < 1e-3f) return wanted;
    Platform::QueryFilter filter;
    filter.ignoreBody = Car ? Car->Object().GetComponentInParent<Platform::Rigidbody>() : nullptr;
    // Scenery only: a loose prop the car knocks about should not pull the camera in.
    for (int tries = 0; tries < 4; ++tries) {
        auto hit = Platform::Physics::SphereCast(pivot, ClearanceRadius, along, length, filter);
        if (!hit || !hit->collider) return wanted;
        if (hit->collider->AttachedRigidbody()) {
            filter.ignoreColliders.push_back(hit->collider);
            continue;
        }
        return pivot + along * (std::max(0.0f, hit->distance) / length);
    }
    return wanted;
}

void CameraBehaviourCar3rdPerson::UpdateCameraData(bool initialize)
{
    Platform::Transform* rig = TargetTransform.Get();
    Platform::Transform* car = CarTransform();
    if (!rig || !car) return;
    Platform::Vec3 heading = CameraMath::Flat(Car->velocity()) + CameraMath::Flat(car->Forward()) * ForwardOffset;
    Platform::Quat r = CameraMath::LookAlong(heading) * rig->LocalRotation();
    if (!initialize) r = Platform::Quat::Slerp(_rotationOld, r, Platform::Clamp01(RotationChangeRate * Platform::Time::UnscaledDeltaTime()));
    CameraData.Rotation = r;
    // The rig offset turns with the camera's heading only, not with the car's pitch and roll.
    CameraData.Position = Unblocked(car->Position(), car->Position() + Platform::Quat::Euler(0.0f, CameraMath::YawOf(r), 0.0f) * rig->LocalPosition());
    CameraData.FieldOfView = FieldOfView;
    ApplyTilt(initialize);
    _rotationOld = r;
}
