/*
 * Places a chase camera behind a car's focus point once per frame, in the late update. The
 * component owns the settings and copies them into the controller before each step, so a changed
 * setting takes effect on the next frame. The controller keeps what evolves over time: distance,
 * direction and filtered acceleration. Choosing a target looks up the focus point and restarts the
 * controller, whose next step seeds direction and velocity afresh.
 */
#include "vehicle/scene/RearCamera.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"
#include "vehicle/Car.h"

#include <algorithm>

namespace Ruvex {

using Platform::Vec3;

namespace {

Vec3 Horizontal(const Vec3& v) { return Vec3(v.x, 0.0f, v.z); }

} // namespace

void RearCameraController::Update(const Vec3& focusPosition, const Vec3& focusForward, const Vec3& velocity,
                                  float frameTime)
{
    // Cutting long frames to 0.1 s keeps the distance blend of 2 * dt at 0.2 or less, so it cannot
    // overshoot. The negated test below also turns away a NaN time.
    const float dt = std::min(frameTime, kMaxTimeStep);
    if (!(dt > 0.0f)) return;
    if (!m_started) {
        m_started = true;
        // Starting from the present velocity makes the first acceleration zero; a car already at
        // 30 m/s would otherwise read as a sudden jump.
        lastVelocity = velocity;
        smoothedAcceleration = Vec3::Zero();
        Vec3 back = Horizontal(focusForward);
        currentDirection = back.SqrMagnitude() > 1e-8f ? back.Normalized() : Vec3::Forward();
    }

    const Vec3 acceleration = (velocity - lastVelocity) / dt;
    lastVelocity = velocity;
    smoothedAcceleration = Vec3::Lerp(smoothedAcceleration, acceleration, Platform::Clamp01(20.0f * dt));

    // With distance 7, zoom 1 and a unit forward vector, speeding up at 5 m/s² gives 7 + 0.08 * 5
    // = 7.4 m, and braking as hard gives 6.6 m.
    const float target = distance + zoom * 0.08f * Vec3::Dot(smoothedAcceleration, focusForward);
    currentDistance += (Platform::Clamp(target, minDistance, maxDistance) - currentDistance) * (2.0f * dt);

    const Vec3 limited = Vec3::ClampMagnitude(Horizontal(velocity), 10.0f);
    // The velocity's weight grows with the square of speed: 0.01 at 1 m/s, 1.0 from 10 m/s up,
    // against a fixed 0.1 for the car's nose. A standing car is viewed from behind, a fast or
    // sliding one along its travel.
    const Vec3 wanted = Horizontal(focusForward) * 0.1f + limited * (0.01f * limited.Magnitude());
    if (wanted.SqrMagnitude() > 1e-10f)
        currentDirection = SlerpDirection(currentDirection, wanted.Normalized(), dt * alignSpeed).Normalized();

    position = focusPosition - currentDirection * currentDistance + Vec3::Up() * height;
    Vec3 look = focusPosition - position;
    if (look.SqrMagnitude() > 1e-10f) rotation = Platform::Quat::LookRotation(look, Vec3::Up());
}

RearCamera::RearCamera(const RearCamera& other)
    : Platform::Component(other),
      m_target(other.m_target),
      m_distance(other.m_distance),
      m_minDistance(other.m_minDistance),
      m_maxDistance(other.m_maxDistance),
      m_height(other.m_height),
      m_alignSpeed(other.m_alignSpeed),
      m_zoom(other.m_zoom),
      m_focusPointTag(other.m_focusPointTag)
{
}

void RearCamera::RemapReferences(const Platform::CloneMap& map) { m_target = map.Remap(m_target); }

void RearCamera::OnCreate()
{
    m_transform = &GetTransform();
    m_cameraCtrl = RearCameraController{};
    CopySettings();
    m_cameraCtrl.currentDistance = m_distance;
}

void RearCamera::OnStart() { SetTarget(m_target.Get()); }

void RearCamera::SetTarget(Car* car)
{
    m_target = car;
    m_focusTransform = FindCarPoint(car, m_focusPointTag);
    // The restart leaves currentDistance alone, so the camera keeps its present distance when it
    // changes cars.
    m_cameraCtrl.Restart();
}

void RearCamera::distance(float value)
{
    m_distance = value;
    m_cameraCtrl.distance = value;
    // Skips the easing. A value outside the minimum and maximum drifts back into range over the
    // next frames.
    m_cameraCtrl.currentDistance = value;
}

void RearCamera::CopySettings()
{
    m_cameraCtrl.distance = m_distance;
    m_cameraCtrl.minDistance = m_minDistance;
    m_cameraCtrl.maxDistance = m_maxDistance;
    m_cameraCtrl.height = m_height;
    m_cameraCtrl.alignSpeed = m_alignSpeed;
    m_cameraCtrl.zoom = m_zoom;
}

void RearCamera::OnLateUpdate()
{
    Car* car = m_target.Get();
    const float dt = Platform::Time::DeltaTime();
    if (!car || !m_focusTransform || dt == 0.0f) return;
    CopySettings();
    Platform::Transform* focus = m_focusTransform.Get();
    m_cameraCtrl.Update(focus->Position(), focus->Forward(), car->velocity(), dt);
    GetTransform().SetPositionAndRotation(m_cameraCtrl.position, m_cameraCtrl.rotation);
}

} // namespace Ruvex
