/*
 * Holds what the car-following cameras have in common. Setting a target also looks up the car on
 * the same object, and derived cameras read that car's transform in their updates. The tilt roll
 * is eased from the previous angle, so it carries state between updates, and it is applied to a
 * rotation already written to CameraData.
 */
#include "arena/cameras/CameraBehaviourCar.h"

#include "arena/cameras/CameraManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Scalar.h"
#include "vehicle/Car.h"

#include "platform/engine/CloneMap.h"

void CameraBehaviourCar::RemapReferences(const Platform::CloneMap& map)
{
    CameraBehaviour::RemapReferences(map);
    Car = map.Remap(Car);
}

void CameraBehaviourCar::SetTargetTransform(Platform::Transform* target)
{
    TargetTransform = target;
    Car = target ? target->Object().GetComponent<Ruvex::Car>() : nullptr;
}

Platform::Transform* CameraBehaviourCar::CarTransform() const
{
    Ruvex::Car* car = Car.Get();
    return car ? &car->GetTransform() : nullptr;
}

Platform::Quat CameraBehaviourCar::GetCameraTiltRotation(bool initialize)
{
    float target = -Platform::Input::Acceleration().x * TiltMultiplier;
    // An initialising update takes the angle at once, others ease towards it. With the default
    // values, an acceleration of 0.5 asks for -30 degrees, and a 0.02 second frame covers 7 * 0.02
    // = 0.14 of the way, so from 0 the first step gives -4.2.
    float angle = initialize ? target : Platform::LerpAngle(_tiltAmountOld, target, TiltChangeRate * Platform::Time::DeltaTime());
    _tiltAmount = _tiltAmountOld = angle;
    return Platform::Quat::AngleAxis(angle, Platform::Vec3(0.0f, 0.0f, 1.0f));
}

void CameraBehaviourCar::ApplyTilt(bool initialize)
{
    CameraManager* manager = CameraManager::Instance();
    // Multiplied on the right, the roll turns about the camera's own z axis. Without a manager
    // there is no roll.
    if (EnableCameraTilt && manager && manager->EnableCameraTilt)
        CameraData.Rotation = CameraData.Rotation * GetCameraTiltRotation(initialize);
}

Platform::Transform* CameraBehaviourCar::GetChild(Platform::Transform* parent, std::string_view name)
{
    // A null parent gives null, so callers can pass a missing target straight on. The parent's own
    // name is not tested.
    if (!parent) return nullptr;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        Platform::Transform* child = parent->Child(i);
        if (!child) continue;
        if (child->Object().Name() == name) return child;
        if (Platform::Transform* found = GetChild(child, name)) return found;
    }
    return nullptr;
}
