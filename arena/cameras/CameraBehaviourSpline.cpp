#include "arena/cameras/CameraBehaviourSpline.h"

#include "arena/cameras/CameraMath.h"
#include "arena/cameras/SplineCurve.h"
#include "catalogue/PlayerManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "vehicle/scene/RUVEXCar.h"

using Platform::Vec3;

#include "platform/engine/CloneMap.h"

void CameraBehaviourSpline::RemapReferences(const Platform::CloneMap& map)
{
    CameraBehaviourCar::RemapReferences(map);
    Curve = map.Remap(Curve);
}

float CameraBehaviourSpline::GetZoomTarget() const
{
    return CameraMath::ZoomTarget(_targetDistance, zoomMinDistance, zoomMaxDistance, zoomMin, zoomMax);
}

void CameraBehaviourSpline::UpdateCameraData(bool initialize)
{
    Platform::Transform* target = TargetTransform.Get();
    SplineCurve* curve = Curve.Get();
    if (!target || !curve) return;
    float dt = Platform::Time::DeltaTime();
    if (initialize) {
        CameraData.Position = curve->GetBestDistancePosition(bestDistance, target->Position(), 0.0f,
                                                             static_cast<float>(curve->splinePositions.size()) - 1.0f);
        CameraData.Rotation = CameraMath::LookAlong(target->Position() - CameraData.Position);
        cameraVelocity = cameraVelocityActual = Vec3::Zero();
        CameraData.FieldOfView = 60.0f;
        return;
    }
    auto focus = PlayerManager::UIFocus();
    Ruvex::RUVEXCar* focusCar = focus ? focus->car.Get() : nullptr;
    if (!focusCar) return;
    Vec3 look = target->Position() + focusCar->velocity() * lead;
    currentCameraSplineTime = curve->GetClosestPosition(look, currentCameraSplineTime - searchArea, currentCameraSplineTime + searchArea);
    Vec3 p = curve->GetPointFromTime(currentCameraSplineTime);
    Vec3 d = p - CameraData.Position;
    float c = d.Magnitude();
    if (c > 1.0f && (CameraData.Position - cameraPositionDesired).SqrMagnitude() > deadZone) {
        cameraPositionDesired = CameraData.Position + (d / c) * _cameraSpeed * dt;
        cameraRestPosition = p;
        restSpeed = _cameraSpeed;
    } else {
        cameraPositionDesired = CameraData.Position + (cameraRestPosition - CameraData.Position) * restSpeed * 0.5f * dt;
    }
    CameraData.Position = Vec3::SmoothDamp(CameraData.Position, cameraPositionDesired, cameraVelocityActual, cameraDampingSpeed, dt);
    CameraData.Rotation = Platform::Quat::Slerp(CameraData.Rotation, CameraMath::LookAlong(look - CameraData.Position), dt * cameraRotationSpeed);
    if (enableZoom) {
        _targetDistance = (CameraData.Position - look).Magnitude();
        zoomTarget = GetZoomTarget();
        CameraData.FieldOfView = Platform::SmoothDamp(CameraData.FieldOfView, zoomTarget, zoomVelocity, zoomTime, dt);
    } else {
        CameraData.FieldOfView = 60.0f;
    }
    _cameraSpeed = cameraSpeedCurve.Evaluate(_targetDistance) * CameraSpeed;
    ApplyTilt(false);
}
