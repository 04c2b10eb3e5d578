#pragma once

#include "arena/cameras/CameraBehaviourCar.h"
#include "platform/engine/Ref.h"
#include "platform/math/Curve.h"

class SplineCurve;

// A driving camera that travels along a track-side curve, keeping up with the car (faster the
// farther it falls behind) and looking at a point ahead of it.
class CameraBehaviourSpline : public CameraBehaviourCar {
public:
    PLATFORM_CLONEABLE(CameraBehaviourSpline)
    CameraBehaviourSpline() = default;
    CameraBehaviourSpline(const CameraBehaviourSpline&) = default;

    Platform::Ref<SplineCurve> Curve;
    float bestDistance = 10.0f; // compared with the squared distance to the car
    float searchArea = 0.1f;
    float CameraSpeed = 0.4f;
    float currentCameraSplineTime = 1.0f;
    bool enableZoom = false;
    float zoomTime = 0.5f;
    float zoomVelocity = 0.0f;
    float zoomMinDistance = 5.0f;
    float zoomMaxDistance = 35.0f;
    float zoomMin = 65.0f;
    float zoomMax = 15.0f;
    float zoomTarget = 0.0f;
    Platform::Curve zoomCurve;
    Platform::Curve cameraSpeedCurve; // speed factor over the camera-to-look-point distance
    float _targetDistance = 0.0f;
    float _cameraSpeed = 1.0f;
    Platform::Vec3 cameraVelocity;
    Platform::Vec3 cameraVelocityActual;
    Platform::Vec3 cameraPositionDesired;
    Platform::Vec3 cameraRestPosition;
    float restSpeed = 0.0f;
    float cameraDampingSpeed = 2.4f;
    float cameraRotationSpeed = 2.0f;
    float velocityFalloff = 0.9f;
    float lead = 3.0f;     // seconds of car velocity the look point leads the car
    float deadZone = 10.0f; // squared distance to its curve point within which it settles

    void UpdateCameraData(bool initialize) override;
    using CameraBehaviour::UpdateCameraData;
    float GetZoomTarget() const;
    void RemapReferences(const Platform::CloneMap& map) override;
};
