#include "arena/cameras/CameraBehaviourSpline.h"

#include "arena/cameras/CameraMath.h"
#include "arena/cameras/SplineCurve.h"
#include "catalogue/PlayerManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "vehicle/scene/RUVEXCar.h"

#include <cmath>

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
    // Outside the dead zone around its curve point the camera heads for it, at most at the speed
    // the curve gives for its distance from the look point; inside, it settles on the last point
    // it headed for. (Measured against a goal one step ahead of the camera itself, as a literal
    // reading has it, the dead zone is never left and the camera stays where it started.)
    float c = (p - CameraData.Position).Magnitude();
    if (c > 1.0f && c * c > deadZone) {
        cameraPositionDesired = p;
        cameraRestPosition = p;
        restSpeed = _cameraSpeed;
    } else {
        cameraPositionDesired = cameraRestPosition;
    }
    CameraData.Position = Vec3::SmoothDamp(CameraData.Position, cameraPositionDesired, cameraVelocityActual, cameraDampingSpeed, dt,
                                           std::fmax(restSpeed, 0.01f));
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
