/*
 * Computes the in-car view once per late update and writes it to this object's transform.
 * SetTarget finds the place point on the car, OnLateUpdate takes that point and the velocity into
 * the car's frame, and the controller adds offsets there before going back to world space.
 */
#include "vehicle/scene/CockpitCamera.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "vehicle/Car.h"

namespace Ruvex {

using Platform::Quat;
using Platform::Vec3;

void CockpitCameraController::Update(const Platform::Transform& car, const Vec3& placeLocal, float sideAccel,
                                      float vertAccel, float longAccel, const Vec3& localVelocity)
{
    Vec3 local = placeLocal + Vec3::Up() * height;
    // An acceleration of 10 moves the eye 5 mm sideways, 15 mm down or 5 mm back.
    local.x += sideAccel * 0.0005f;
    local.y -= vertAccel * 0.0015f;
    local.z -= longAccel * 0.0005f;
    lastLocalPosition = local;
    position = car.TransformPoint(local);

    float speed = localVelocity.Magnitude();
    // The two branches meet at speed 10, where v has length 1; the slow one also avoids dividing
    // by zero at rest.
    Vec3 v = speed > 10.0f ? localVelocity / speed : localVelocity * 0.1f;
    // Since v is never longer than 1, the view turns by at most about 6 degrees and can't become
    // zero.
    Vec3 view = Vec3::Forward() + v * 0.1f;
    Quat look = Quat::LookRotation(view, Vec3::Up());
    if (lookAngle != 0.0f) look = Quat::AngleAxis(lookAngle, Vec3::Up()) * look;
    rotation = car.Rotation() * look;
}

CockpitCamera::CockpitCamera(const CockpitCamera& other)
    : Platform::Component(other),
      m_target(other.m_target),
      m_height(other.m_height),
      m_placePointTag(other.m_placePointTag),
      m_lookAngle(other.m_lookAngle)
{
}

void CockpitCamera::RemapReferences(const Platform::CloneMap& map) { m_target = map.Remap(m_target); }

void CockpitCamera::OnCreate() { m_transform = &GetTransform(); }

void CockpitCamera::OnStart() { SetTarget(m_target.Get()); }

void CockpitCamera::SetTarget(Car* car)
{
    m_target = car;
    // The tag is read just here, so a later change to it needs another SetTarget.
    m_placeTransform = FindCarPoint(car, m_placePointTag);
}

void CockpitCamera::OnLateUpdate()
{
    Car* car = m_target.Get();
    if (!car || !m_placeTransform || Platform::Time::DeltaTime() == 0.0f) return;
    Platform::Transform& carTransform = *car->getTransform();
    m_cameraCtrl.height = m_height;
    m_cameraCtrl.lookAngle = m_lookAngle;
    Vec3 placeLocal = carTransform.InverseTransformPoint(m_placeTransform.Get()->Position());
    Vec3 localVelocity = carTransform.InverseTransformDirection(car->velocity());
    m_cameraCtrl.Update(carTransform, placeLocal, car->sideAccel(), car->vertAccel(), car->longAccel(), localVelocity);
    GetTransform().SetPositionAndRotation(m_cameraCtrl.position, m_cameraCtrl.rotation);
}

} // namespace Ruvex
