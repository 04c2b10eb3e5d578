#include "arena/cameras/CameraBehaviourCar3rdPerson.h"

#include "arena/cameras/CameraMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "vehicle/Car.h"

void CameraBehaviourCar3rdPerson::SetTargetTransform(Platform::Transform* target)
{
    TargetTransform = GetChild(target, TargetName);
    Car = target ? target->Object().GetComponent<Ruvex::Car>() : nullptr;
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
    CameraData.Position = car->Position() + Platform::Quat::Euler(0.0f, CameraMath::YawOf(r), 0.0f) * rig->LocalPosition();
    CameraData.FieldOfView = FieldOfView;
    ApplyTilt(initialize);
    _rotationOld = r;
}
