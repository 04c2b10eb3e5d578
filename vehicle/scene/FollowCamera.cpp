/*
 * Moves a camera between tagged scene points and zooms on a car. A routine started in OnEnable
 * calls ChooseTrackingPoint at an interval, while OnLateUpdate aims at the focus point and smooths
 * the lens toward its targets. The two share the controller, which a change of point resets. The
 * camera's own lens values are stored on enable and put back on disable.
 */
#include "vehicle/scene/FollowCamera.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "vehicle/Car.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ruvex {

using Platform::Vec3;

float FollowCameraController::FieldOfViewFor(float distance)
{
    // Written as a negated test so that a NaN distance also gets the wide view.
    if (!(distance > 10.0f)) return kFieldOfView;
    // At 20 the angle is atan(0.3), about 16.7 degrees; from roughly 172 on, the floor of 2
    // degrees holds.
    return std::max(std::atan(6.0f / distance) * Platform::kRad2Deg, 2.0f);
}

float FollowCameraController::NearClipPlaneFor(float distance)
{
    if (!(distance > 10.0f)) return kNearClipPlane;
    // A narrower view pushes the plane out: at distance 20 it is 20 / 16.7 + 0.3, about 1.5, and
    // the 2 degree floor limits it to 10.3.
    return 20.0f / FieldOfViewFor(distance) + kNearClipPlane;
}

void FollowCameraController::Update(float distance, float deltaTime)
{
    // The target drops from 50 to about 31 degrees just past distance 10; the damping spreads that
    // step over time. The velocity is carried from call to call.
    fieldOfView = Platform::SmoothDamp(fieldOfView, FieldOfViewFor(distance), fieldOfViewVelocity, kSmoothTime, deltaTime);
    nearClipPlane =
        Platform::SmoothDamp(nearClipPlane, NearClipPlaneFor(distance), nearClipPlaneVelocity, kSmoothTime, deltaTime);
}

void FollowCameraController::Reset()
{
    nearClipPlane = kNearClipPlane;
    fieldOfView = kFieldOfView;
    nearClipPlaneVelocity = 0.0f;
    fieldOfViewVelocity = 0.0f;
}

FollowCamera::FollowCamera(const FollowCamera& other)
    : Platform::Component(other),
      m_target(other.m_target),
      m_camera(other.m_camera),
      m_trackingPointUpdateRate(other.m_trackingPointUpdateRate),
      m_changeTrackingPointThreshold(other.m_changeTrackingPointThreshold),
      m_focusPointTag(other.m_focusPointTag),
      m_trackingCameraPointTag(other.m_trackingCameraPointTag)
{
}

void FollowCamera::RemapReferences(const Platform::CloneMap& map)
{
    m_target = map.Remap(m_target);
    m_camera = map.Remap(m_camera);
}

void FollowCamera::OnCreate()
{
    m_transform = &GetTransform();
    m_cameraCtrl = FollowCameraController{};
    if (!m_camera) m_camera = GetComponent<Platform::Camera>();
    // Points are gathered once, here; with the tag left at "Untagged" the list stays empty and the
    // camera turns and zooms without moving.
    m_trackingCameraPoints.clear();
    if (m_trackingCameraPointTag != "Untagged")
        for (Platform::SceneObject* point : Platform::SceneObject::FindObjectsWithTag(m_trackingCameraPointTag))
            m_trackingCameraPoints.emplace_back(point);
}

void FollowCamera::OnStart() { SetTarget(m_target.Get()); }

void FollowCamera::SetTarget(Car* car)
{
    m_target = car;
    m_focusTransform = FindCarPoint(car, m_focusPointTag);
}

void FollowCamera::OnEnable()
{
    if (Platform::Camera* camera = m_camera.Get()) {
        m_fieldOfViewStore = camera->fieldOfView;
        m_nearClipPlaneStore = camera->nearClipPlane;
    }
    // No current point, so the next choice takes the nearest one without any margin.
    m_curPntIndex = -1;
    m_repeat = StartRoutine(RepeatChoice());
}

void FollowCamera::OnDisable()
{
    StopRoutine(m_repeat);
    m_repeat = {};
    if (Platform::Camera* camera = m_camera.Get()) {
        camera->fieldOfView = m_fieldOfViewStore;
        camera->nearClipPlane = m_nearClipPlaneStore;
    }
}

Platform::Routine FollowCamera::RepeatChoice()
{
    for (;;) {
        ChooseTrackingPoint();
        // A rate of 0 would spin: choose once a frame at most.
        if (m_trackingPointUpdateRate > 0.0f)
            co_await Platform::Wait::Seconds(m_trackingPointUpdateRate);
        else
            co_await Platform::Wait::NextFrame();
    }
}

void FollowCamera::ChooseTrackingPoint()
{
    Car* car = m_target.Get();
    if (!car || m_trackingCameraPoints.empty()) return;
    const Vec3 carPosition = car->getTransform()->Position();
    // A point whose object is gone counts as infinitely far, so it can't win the strict comparison
    // below.
    auto sqrDistance = [&](int i) -> float {
        Platform::SceneObject* point = m_trackingCameraPoints[static_cast<size_t>(i)].Get();
        return point ? (point->GetTransform().Position() - carPosition).SqrMagnitude()
                     : std::numeric_limits<float>::infinity();
    };
    const int count = static_cast<int>(m_trackingCameraPoints.size());
    float bar = std::numeric_limits<float>::infinity();
    // The margin is taken between squared distances. With the current point 10 away and a
    // threshold of 2, the bar is 100 - 4 = 96, so another point must be nearer than about 9.8. If
    // the current point is gone, the bar stays infinite and the nearest remaining one wins.
    if (m_curPntIndex >= 0 && m_curPntIndex < count)
        bar = sqrDistance(m_curPntIndex) - m_changeTrackingPointThreshold * m_changeTrackingPointThreshold;
    int best = -1;
    for (int i = 0; i < count; ++i) {
        float d = sqrDistance(i);
        if (d < bar) {
            bar = d;
            best = i;
        }
    }
    if (best < 0) return;
    m_curPntIndex = best;
    GetTransform().SetPosition(m_trackingCameraPoints[static_cast<size_t>(best)].Get()->GetTransform().Position());
    // Starts wide again at once, without damping from the old point's zoom.
    m_cameraCtrl.Reset();
}

void FollowCamera::OnLateUpdate()
{
    Car* car = m_target.Get();
    const float dt = Platform::Time::DeltaTime();
    if (!car || !m_focusTransform || dt == 0.0f) return;
    const Vec3 focus = m_focusTransform.Get()->Position();
    // Aim first, then measure; turning doesn't change the distance used for the zoom.
    GetTransform().LookAt(focus);
    if (Platform::Camera* camera = m_camera.Get()) {
        m_cameraCtrl.Update(Vec3::Distance(GetTransform().Position(), focus), dt);
        camera->fieldOfView = m_cameraCtrl.fieldOfView;
        camera->nearClipPlane = m_cameraCtrl.nearClipPlane;
    }
}

} // namespace Ruvex
