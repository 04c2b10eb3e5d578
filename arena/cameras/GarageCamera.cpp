/*
 * Moves a camera round the shown car on a rail of three numbers kept in CameraRailPosition: x is
 * pitch, y is yaw in turns, z is zoom from 0 (near) to 1 (far). Touch, scroll and the Glide
 * routine change those numbers; each late update then limits them, springs the _current values
 * after them, and casts rays at an inner and an outer collider to get a position and rotation.
 * Pressing on the car's body also revs it. The summary view is the exception: SummaryMove writes
 * the camera root directly while _cameraPositionUpdate is false.
 */
#include "arena/cameras/GarageCamera.h"

#include "arena/cameras/CameraMath.h"

#include "car/parts/CarChassis.h"
#include "catalogue/garage/GarageCarManager.h"
#include "catalogue/garage/GarageCarTracker.h"
#include "car/parts/CarTuner.h"
#include "car/parts/CarWheelManager.h"
#include "core/HelperMethods.h"
#include "core/quality/FPSStabilityMonitor.h"
#include "core/scene/TransformConstraints.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventCamera.h"
#include "profile/ProfileSave.h"
#include "vehicle/scene/RUVEXCar.h"

#include <algorithm>
#include <cmath>

using Platform::Quat;
using Platform::Vec2;
using Platform::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;

void Leave(std::vector<int>& list, int id)
{
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

void Join(std::vector<int>& list, int id)
{
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

Vec2 PointerPosition(int id)
{
    const Platform::UI::PointerTouch* touch = Platform::UI::EventCamera::GetTouch(id);
    return touch ? touch->position : Vec2::Zero();
}

// Yaw in turns into [0, 1).
float WrapTurns(float yaw)
{
    // fmod keeps the sign of its input, so a turn is added first: -0.25 becomes 0.75, and 1.25
    // becomes 0.25. The input must be above -1 for the result to land in range.
    if (yaw < 0.0f) yaw += 1.0f;
    return std::fmod(yaw, 1.0f);
}

// The normalised component blend of two rotations (the second negated across the hemisphere).
Quat Blend(const Quat& a, Quat b, float t)
{
    // q and -q are the same rotation; flipping one makes the blend take the shorter way.
    if (Quat::Dot(a, b) < 0.0f) b = Quat(-b.x, -b.y, -b.z, -b.w);
    Quat q(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 0.0f ? Quat(q.x / n, q.y / n, q.z / n, q.w / n) : Quat::Identity();
}

} // namespace

// Restarts the clock that OnLateUpdate uses to tween the shop offset. Passing the value already
// held restarts the tween too.
void GarageCamera::IsInShops(bool value)
{
    s_isInShops = value;
    _timeSinceShopToMenuChange = 0.0f;
}

void GarageCamera::OnCreate()
{
    ActiveCamera = this;
}

void GarageCamera::OnDestroy()
{
    // Cleared only while it still points here, so a camera that has since taken over keeps its
    // place.
    if (ActiveCamera->Get() == this) ActiveCamera = nullptr;
    if (Platform::UI::EventCamera::FallThrough() == &Object()) Platform::UI::EventCamera::SetFallThrough(nullptr);
}

void GarageCamera::OnStart()
{
    Platform::UI::EventCamera::SetFallThrough(&Object());
    // The sprung values start on the rail, so the camera does not swing in from elsewhere on its
    // first frames.
    _currentXRot = CameraRailPosition.x;
    _currentYRot = CameraRailPosition.y;
    _currentZoomLevel = CameraRailPosition.z;
    if (Platform::CapsuleCollider* inner = InnerRegion.Get()) _innerCapsuleTargetHeight = inner->Height();
    GetTransform().SetRotation(Quat::Identity());
}

// Keeps the ids of pointers that are down but not dragging; Rev tests these against the car's
// body.
void GarageCamera::OnPress(bool pressed)
{
    int id = Platform::UI::EventCamera::CurrentTouchId();
    if (pressed)
        Join(_trackedPress, id);
    else
        Leave(_trackedPress, id);
}

void GarageCamera::OnDragStart()
{
    if (!InputEnabled) return;
    int id = Platform::UI::EventCamera::CurrentTouchId();
    // A press that turns into a drag moves to the other list, so orbiting the camera stops revving
    // the car.
    Leave(_trackedPress, id);
    Join(_trackedTouch, id);
    if (_trackedTouch.size() == 2) _lastFingerZoomDistance = PointerPosition(_trackedTouch[0]) - PointerPosition(_trackedTouch[1]);
}

void GarageCamera::OnDragEnd()
{
    Leave(_trackedTouch, Platform::UI::EventCamera::CurrentTouchId());
}

// Compares pitch and yaw only and ignores zoom. The first of equally near targets wins, and an
// empty list gives the zero vector, which GoToNearestRailPosition would then glide to.
Vec3 GarageCamera::NearestRailPosition(const std::vector<Vec3>& targets) const
{
    Vec3 best = Vec3::Zero();
    float bestDistance = 0.0f;
    bool found = false;
    for (const Vec3& t : targets) {
        float d = Vec2(t.x - CameraRailPosition.x, t.y - CameraRailPosition.y).Magnitude();
        if (!found || d < bestDistance) {
            best = t;
            bestDistance = d;
            found = true;
        }
    }
    return best;
}

void GarageCamera::GoToRailPosition(const Vec3& target, float speed, bool waitForSmoothFPS)
{
    // A glide still running would pull the rail toward its own target, so it is stopped first. If
    // it had already switched input off, the new glide switches it back on when it arrives.
    StopAllRoutines();
    StartRoutine(Glide(target, speed, waitForSmoothFPS));
}

void GarageCamera::GoToNearestRailPosition(const std::vector<Vec3>& targets, float speed, bool waitForSmoothFPS)
{
    StopAllRoutines();
    StartRoutine(Glide(NearestRailPosition(targets), speed, waitForSmoothFPS));
}

void GarageCamera::GoTest()
{
    GoToRailPosition(DebugTargetCameraRailPosition, DebugSpeed, false);
}

void GarageCamera::GoToSummaryPosition()
{
    // Makes Place leave the root alone once a summary position is set; otherwise both would write
    // it in the same frame.
    _cameraPositionUpdate = false;
    StartRoutine(SummaryMove(0.7f));
}

void GarageCamera::ExitSummaryPosition()
{
    // This stops SummaryMove before Place is allowed to write the root again.
    GoToNearestRailPosition(CarPositions, 0.85f, false);
    _cameraPositionUpdate = true;
}

// Moves the rail position toward the target a step per frame with input off, then snaps to it
// exactly. The springs still follow behind, so the visible camera settles a little after the
// routine ends. The target should lie inside the rail's limits, because ApplyLimits rewrites the
// position every late update.
Platform::Routine GarageCamera::Glide(Vec3 target, float speed, bool waitForSmoothFPS)
{
    co_await Platform::Wait::NextFrame();
    if (speed <= 0.0f) {
        Platform::Log::Error("Speed should be non-zero + positive. Using '1' as speed instead.", &Object());
        speed = 1.0f;
    }
    InputEnabled = false;
    if (waitForSmoothFPS) co_await StartRoutine(FPSStabilityMonitor::WaitForStableFPS(3.0f));
    while ((CameraRailPosition - target).Magnitude() > 0.01f) {
        float dt = Platform::Time::DeltaTime();
        CameraRailPosition.x = Platform::MoveTowards(CameraRailPosition.x, target.x, AxisSensitivity.x * speed * dt);
        CameraRailPosition.z = Platform::MoveTowards(CameraRailPosition.z, target.z, AxisSensitivity.z * speed * dt);
        float step = AxisSensitivity.y * speed * dt;
        float delta = target.y - CameraRailPosition.y;
        // From 0.9 to 0.1 the difference is -0.8; rounding gives -1, so delta becomes +0.2 and the
        // yaw goes up through 1 instead of back.
        delta -= std::round(delta); // the shorter way round, in turns
        CameraRailPosition.y = std::fabs(delta) <= step ? target.y : WrapTurns(CameraRailPosition.y + (delta > 0.0f ? step : -step));
        co_await Platform::Wait::NextFrame();
    }
    CameraRailPosition = target;
    InputEnabled = true;
}

Platform::Routine GarageCamera::SummaryMove(float duration)
{
    Platform::Transform* root = ChildCameraRoot.Get();
    Platform::Transform* spot = TuningSummaryPosition.Get();
    for (float remaining = duration; remaining > 0.0f && root && spot; remaining -= Platform::Time::DeltaTime()) {
        // The blend starts from where the root is now, not from where the move began. Halfway
        // through the time u is 0.5 and that frame closes half of the gap still left, so the
        // approach speeds up.
        float u = Platform::Clamp01(1.0f - remaining / duration);
        root->SetRotation(Blend(root->Rotation(), spot->Rotation(), u));
        root->SetPosition(root->Position() + (spot->Position() - root->Position()) * u);
        if (Platform::Camera* camera = ChildCamera.Get()) camera->GetTransform().SetLocalRotation(Quat::Identity());
        co_await Platform::Wait::NextFrame();
        // Both are fetched again after the wait, since either may have gone in the meantime; the
        // loop then ends.
        root = ChildCameraRoot.Get();
        spot = TuningSummaryPosition.Get();
    }
}

// Finds the car to show, from the shownCar callback if one is set, else from the garage's primary
// tracker. The parts are looked up only when the car changes, so the per-frame call is cheap.
void GarageCamera::FollowShownCar()
{
    Platform::SceneObject* car = nullptr;
    if (shownCar) {
        car = shownCar();
    } else if (GarageCarManager* garage = GarageCarManager::Instance()) {
        if (const auto& primary = garage->GetPrimaryCarTracker()) car = primary->_objTrackedCar.Get();
    }
    if (car == _currentCar.Get()) return;
    // The old car's throttle is released here because Rev only drives the current one.
    if (Ruvex::RUVEXCar* old = _currentRuvex.Get()) old->accelerate(0.0f);
    _currentCar = car;
    _currentCarCollider = nullptr;
    _currentRuvex = nullptr;
    _currentCarChassis = nullptr;
    if (!car) return;
    // Our cars carry a box or hull rather than a mesh: the first collider of any kind serves.
    Platform::Collider* collider = car->GetComponentInChildren<Platform::MeshCollider>(false);
    if (!collider) collider = car->GetComponentInChildren<Platform::Collider>(false);
    _currentCarCollider = collider;
    Vec3 half = collider ? collider->Bounds().extents : Vec3::Zero();
    // The longer horizontal side of the bounds. OnLateUpdate adds the pad and sets it as the inner
    // capsule's height, so a longer car gets a longer orbit.
    _innerCapsuleTargetHeight = std::max(2.0f * half.x, 2.0f * half.z);
    _currentRuvex = car->GetComponentInChildren<Ruvex::RUVEXCar>(false);
    _currentCarChassis = car->GetComponentInChildren<CarChassis>(false);
    if (CarWheelManager* wheels = car->GetComponentInChildren<CarWheelManager>(false)) {
        auto pin = [](Platform::SceneObject* wheel) -> RestrictTransformPosition* {
            if (!wheel) return nullptr;
            auto added = wheel->AddComponent<RestrictTransformPosition>();
            // Added switched off; Rev enables the pins for the wheelspin and disables them when
            // revTime is back at 0.
            added->SetEnabled(false);
            return added.get();
        };
        _currentCarFlWheelRestrictTransformPosition = pin(wheels->_objWheels[0].Get());
        _currentCarFrWheelRestrictTransformPosition = pin(wheels->_objWheels[1].Get());
    }
    activeCarTuner = car->GetComponentInChildren<CarTuner>(true);
    // Works on half the car's length: with sizes 2 to 3, a half length of 2.5 gives the middle of
    // the offset range. The two sizes must differ, as their difference is the divisor.
    _currentCamRotOffset = CamRotOffsetMin + (CamRotOffsetMax - CamRotOffsetMin) * Platform::Clamp01((half.z - CarMinSize) / (CarMaxSize - CarMinSize));
}

void GarageCamera::ReadInput()
{
    if (!InputEnabled) {
        // Pointers held when input goes off are forgotten, so they do not carry on steering once
        // it returns.
        _trackedTouch.clear();
        _trackedPress.clear();
        return;
    }
    int touches = Platform::Input::TouchCount();
    // With nothing held down the lists must be empty, even if an end or release event never came.
    if (!Platform::Input::GetMouseButton(0) && !Platform::Input::GetMouseButton(1) && touches == 0) {
        _trackedTouch.clear();
        _trackedPress.clear();
    }
    float width = static_cast<float>(std::max(1, Platform::Application::ScreenWidth()));
    float height = static_cast<float>(std::max(1, Platform::Application::ScreenHeight()));
    float dt = Platform::Time::DeltaTime();
    if (_trackedTouch.size() == 1 && touches < 2) {
        const Platform::UI::PointerTouch* touch = Platform::UI::EventCamera::GetTouch(_trackedTouch[0]);
        Vec2 d = touch ? touch->delta : Vec2::Zero();
        // Both axes divide by the width, so a drag of a given length counts the same either way,
        // apart from the sensitivities and the factor of -2.
        CameraRailPosition.x += YSensitivityRange.GetValue(_currentZoomLevel) * (d.y / width * -2.0f);
        CameraRailPosition.y += XSensitivtyRange.GetValue(_currentZoomLevel) * (d.x / width);
    } else if (touches == 2) {
        Vec2 v = Platform::Input::GetTouch(0).position - Platform::Input::GetTouch(1).position;
        // When the second finger lands there is no earlier spread to compare with, so the baseline
        // is reset and the zoom does not jump.
        if (touches != _lastTouchCount) _lastFingerZoomDistance = v;
        float m = (v - _lastFingerZoomDistance).Magnitude();
        // The size of the change gets its sign from whether the fingers closed: a spread going
        // from 100 to 130 pixels along one line gives +30, and going back gives -30.
        if (v.Magnitude() < _lastFingerZoomDistance.Magnitude()) m = -m;
        _lastFingerZoomDistance = v;
        // Spreading the fingers brings the camera closer.
        CameraRailPosition.z -= ZoomSensitivity * m * dt / height;
    }
    CameraRailPosition.z -= Platform::Input::MouseScrollDelta().y * dt;
}

void GarageCamera::ApplyLimits()
{
    float& pitch = CameraRailPosition.x;
    float& zoom = CameraRailPosition.z;
    float over = 0.0f;
    // The eased value is stored back, so an overshoot shrinks each frame even without input. With
    // a limit of 0.8 and a width of 0.1, 0.9 becomes about 0.879, then about 0.867.
    pitch = CameraMath::SoftLimit(pitch, XRotRange.rangeStart, XRotRange.rangeEnd, RotOvershootAllowed, RotOvershootAllowed, true, over);
    zoom = CameraMath::SoftLimit(zoom, 0.0f, 1.0f, ZoomOvershootAllowed, ZoomOvershootAllowed, true, over);
    pitch = Platform::Clamp01(pitch);
    zoom = Platform::Clamp01(zoom);
    CameraRailPosition.y = WrapTurns(CameraRailPosition.y);
}

// Revs the car while a tracked press hits its collider. Holding long enough starts the wheelspin;
// the throttle, clutch, brakes, pins and animator are all driven from revTime. A blown engine gets
// no throttle and never enters the wheelspin.
void GarageCamera::Rev()
{
    Ruvex::RUVEXCar* car = _currentRuvex.Get();
    Platform::Camera* camera = ChildCamera.Get();
    Platform::Collider* body = _currentCarCollider.Get();
    float dt = Platform::Time::DeltaTime();
    bool pressed = false;
    float force = 1.0f;
    CarIsAcelerating = false;
    bool pressure = Platform::Input::TouchPressureSupported();
    for (int id : _trackedPress) {
        const Platform::UI::PointerTouch* touch = Platform::UI::EventCamera::GetTouch(id);
        if (!touch || !camera || !body) continue;
        Platform::CameraRay ray = camera->ScreenPointToRay(Vec3(touch->position.x, touch->position.y, 0.0f));
        if (!body->Raycast(ray.origin, ray.direction, 1000.0f)) continue;
        CarIsAcelerating = pressed = true;
        const auto& profile = ProfileSave::Live();
        if (pressure && profile && profile->EnableThreeDTouch) {
            // The share of full pressure becomes the throttle. Touches that report no maximum are
            // skipped, which also avoids dividing by zero, and force stays 1.
            for (const Platform::Touch& t : Platform::Input::Touches())
                if (t.fingerId == id && t.maximumPossiblePressure > 0.0f) force = t.pressure / t.maximumPossiblePressure;
        }
        break;
    }
    // Fills in one second of pressing and drains in about 1.33. It is capped at 1, so revMaxTime
    // must not be above 1 or the wheelspin is never reached.
    revTime = Platform::Clamp01(revTime + (pressed ? dt : -0.75f * dt));
    CarChassis* chassis = _currentCarChassis.Get();
    bool blown = chassis && chassis->bIsEngineBlown;
    if (!car) return;
    if (pressure) {
        car->accelerate(pressed && !blown ? force : 0.0f);
    } else if (pressed && !blown) {
        // Without pressure the throttle wanders toward a new random aim each frame; a range of 0.2
        // puts the aim between 0.8 and 1.
        float aim = 1.0f - Platform::Random::Engine().Range(0.0f, 1.0f) * CarRevFluxuationRange;
        car->accelerate(Platform::MoveTowards(car->accelerate(), aim, CarRevFluxuationAdaptSpeed * dt));
    } else {
        car->accelerate(0.0f);
    }
    CarTuner* tuner = activeCarTuner.Get();
    Platform::Animator* animator = GarageAnimator.Get();
    if (!blown && revTime >= revMaxTime) {
        // The standing vevozer: front wheels pinned, all the brake at the front.
        if (tuner) tuner->ContinuousRefresh = false;
        // Replaces the throttle set above. The test looks at revTime and not at the press, so the
        // wheelspin lasts a little after release: from 1 down to a revMaxTime of 0.7 takes 0.4
        // seconds.
        car->accelerate(0.75f);
        car->handbrake(0.0f);
        car->clutch(0.0f);
        car->brakeFrontBalance(1.0f);
        if (animator) animator->SetBool("OnSkid", true);
        for (auto* pin : {_currentCarFlWheelRestrictTransformPosition.Get(), _currentCarFrWheelRestrictTransformPosition.Get()})
            if (pin && !pin->Enabled()) pin->SetEnabled(true);
    } else {
        if (tuner) tuner->ContinuousRefresh = true;
        car->handbrake(0.0f);
        car->clutch(1.0f);
        // The brake balance and the wheel pins are held until revTime has drained fully, while the
        // clutch and animator change as soon as it drops below revMaxTime.
        if (revTime <= 0.0f) {
            car->brakeFrontBalance(0.6f);
            for (auto* pin : {_currentCarFlWheelRestrictTransformPosition.Get(), _currentCarFrWheelRestrictTransformPosition.Get()})
                if (pin) pin->SetEnabled(false);
        }
        if (animator) animator->SetBool("OnSkid", false);
    }
}

void GarageCamera::Springs()
{
    float h = Platform::Time::DeltaTime();
    // Damping and speed are read once, before the zoom moves, so all three springs use the same
    // pair this frame.
    float zeta = SpringinessRange.GetValue(_currentZoomLevel);
    float omega = AdaptSpeedRange.GetValue(_currentZoomLevel);
    _currentZoomLevel = HelperMethods::Spring(_currentZoomLevel, CameraRailPosition.z, _zoomVelocity, omega, zeta, h);
    _currentXRot = HelperMethods::Spring(_currentXRot, CameraRailPosition.x, _XRotVelocity, omega, zeta, h);
    // Yaw needs the wrapping spring, because 0.98 and 0.02 are only 0.04 of a turn apart.
    _currentYRot = HelperMethods::SpringAngle01(_currentYRot, CameraRailPosition.y, _YRotVelocity, omega, zeta, h);
}

// Maps yaw to a point on the region's outline seen from above, then pitch to a height on its
// surface. The outline is two half circles joined by straight sides along z, and equal yaw steps
// cover equal lengths of it. A sphere is the same with no straight sides. Other collider types
// leave the perimeter at 0 and give an invalid hit.
GarageCamera::CapsuleSurfaceHit GarageCamera::SurfaceHit(const Platform::Collider& region, float yaw, float pitch)
{
    float r = 0.0f, length = 0.0f;
    Vec3 c;
    if (const auto* capsule = dynamic_cast<const Platform::CapsuleCollider*>(&region)) {
        r = capsule->Radius();
        c = capsule->Center();
        length = std::max(0.0f, capsule->Height() - 2.0f * r);
    } else if (const auto* sphere = dynamic_cast<const Platform::SphereCollider*>(&region)) {
        r = sphere->Radius();
        c = sphere->Center();
    }
    float y = WrapTurns(yaw);
    float perimeter = 2.0f * kPi * r + 2.0f * length;
    if (perimeter <= 0.0f) return {};
    // Shares of the outline for a half circle, a quarter and one side. With radius 1 and length 2
    // they are about 0.306, 0.153 and 0.194, so yaw 0.25 falls on the first side with theta 90 and
    // k 0.5, its middle.
    float a = kPi * r / perimeter, q = a / 2.0f, s = length / perimeter;
    auto frac = [](float v, float span) { return span > 0.0f ? Platform::Clamp01(v / span) : 0.0f; };
    float theta, k;
    if (y <= q) {
        theta = 90.0f * frac(y, q), k = 0.0f;
    } else if (y <= q + s) {
        theta = 90.0f, k = frac(y - q, s);
    } else if (y <= q + s + a) {
        theta = 90.0f + 180.0f * frac(y - q - s, a), k = 1.0f;
    } else if (y <= q + 2.0f * s + a) {
        theta = 270.0f, k = 1.0f - frac(y - q - s - a, s);
    } else {
        theta = 270.0f + 90.0f * frac(y - q - 2.0f * s - a, q), k = 0.0f;
    }
    Vec3 d = Quat::AngleAxis(theta, Vec3::Up()) * Vec3::Forward();
    // The ray starts 25 units back and runs toward the axis, so it meets the side facing the
    // camera. The surface must be nearer to the axis than that for the start to be outside.
    Vec3 start = c + Vec3(0.0f, 0.0f, length * (k - 0.5f)) - d * 25.0f;
    auto first = region.Raycast(start, d, 100.0f);
    if (!first) return {};
    // Steps one unit off the surface, rises by up to one radius with pitch, and casts back the
    // same way. The second normal then tilts the view down at the car.
    Vec3 back = first->point + first->normal + Vec3::Up() * (r * pitch);
    auto second = region.Raycast(back, -first->normal, 100.0f);
    if (!second) return {};
    CapsuleSurfaceHit hit;
    hit.Position = second->point;
    hit.Rotation = Quat::LookRotation(-second->normal, Vec3::Up());
    hit.Valid = true;
    hit.RayTravelDistance = first->distance + second->distance;
    return hit;
}

GarageCamera::CapsuleSurfaceHit GarageCamera::Average(const std::vector<CapsuleSurfaceHit>& hits)
{
    CapsuleSurfaceHit out;
    if (hits.empty()) return out;
    Vec3 sum;
    for (const auto& h : hits) sum += h.Position;
    out.Position = sum / static_cast<float>(hits.size());
    out.Valid = true;
    Quat q = hits[0].Rotation;
    Platform::Vec4 total(q.x, q.y, q.z, q.w);
    for (std::size_t i = 1; i < hits.size(); ++i) {
        Quat sample = hits[i].Rotation;
        // Each sample is brought to the running rotation's hemisphere, or opposite signs of the
        // same rotation would cancel in the sum.
        if (Quat::Dot(sample, q) < 0.0f) sample = Quat(-sample.x, -sample.y, -sample.z, -sample.w);
        total += Platform::Vec4(sample.x, sample.y, sample.z, sample.w);
        Platform::Vec4 mean = total / static_cast<float>(i);
        float n2 = mean.SqrMagnitude();
        if (n2 > 0.0f) mean = mean / n2;
        q = Quat(mean.x, mean.y, mean.z, mean.w);
    }
    out.Rotation = q;
    return out;
}

// Turns the sprung pitch, yaw and zoom into the camera's pose. It returns without touching the
// root when a region or the root is absent.
void GarageCamera::Place()
{
    float y = WrapTurns(_currentYRot);
    if (Platform::Transform* colliders = ColliderRoot.Get())
        colliders->SetRotation(y >= 0.25f && y <= 0.75f ? Quat::AngleAxis(180.0f, Vec3::Up()) : Quat::Identity());
    // The colliders may have just been turned; the rays below must see them in their new pose.
    Platform::Physics::SyncTransforms();
    Platform::CapsuleCollider* innerRegion = InnerRegion.Get();
    Platform::SphereCollider* outerRegion = OutterRegion.Get();
    Platform::Transform* root = ChildCameraRoot.Get();
    if (!innerRegion || !outerRegion || !root) return;
    std::vector<CapsuleSurfaceHit> samples;
    int n = InnerSmoothingIteration;
    for (int i = 0; i < n; ++i) {
        // Samples are spread round the current yaw, five of them at +2, +1, 0, -1 and -2 offsets,
        // and averaged. This softens the change where the capsule's straight sides meet its round
        // ends.
        CapsuleSurfaceHit hit = SurfaceHit(*innerRegion, _currentYRot - InnerSmoothingOffset * static_cast<float>(i - n / 2), _currentXRot);
        if (hit.Valid) samples.push_back(hit);
    }
    // With no inner sample the camera stays where it was.
    if (samples.empty()) return;
    CapsuleSurfaceHit inner = Average(samples);
    CapsuleSurfaceHit outer = SurfaceHit(*outerRegion, _currentYRot, _currentXRot);
    if (!outer.Valid) outer = inner;
    if (!_cameraPositionUpdate && TuningSummaryPosition) return;
    // Zoom 0 is on the inner surface and 1 on the outer. It is not clamped here, so a springy zoom
    // may carry the position slightly past either, while the rotation blend below is clamped.
    Vec3 position = (inner.Position - outer.Position).Magnitude() < 1e-5f ? inner.Position
                                                                         : inner.Position + (outer.Position - inner.Position) * _currentZoomLevel;
    root->SetPosition(position);
    root->SetRotation(Blend(inner.Rotation, outer.Rotation, Platform::Clamp01(_currentZoomLevel)));
    if (Platform::Camera* camera = ChildCamera.Get()) {
        Platform::Transform& view = camera->GetTransform();
        // Reset first, so the turn below is applied to the root's rotation and does not add to
        // last frame's.
        view.SetLocalRotation(Quat::Identity());
        float turn = _currentCamRotOffset * OffsetRemap.Evaluate(_currentYRot) + _currentShopConstant;
        view.SetRotation(Quat::AngleAxis(turn, Vec3::Up()) * view.Rotation());
    }
}

// The order matters: the car sets the capsule's height before rays are cast, input is limited
// before the springs chase it, and Place uses the sprung result. The shop offset is worked out
// last, so Place shows it one frame later.
void GarageCamera::OnLateUpdate()
{
    float dt = Platform::Time::DeltaTime();
    _timeSinceShopToMenuChange += dt;
    FollowShownCar();
    if (Platform::CapsuleCollider* inner = InnerRegion.Get()) inner->SetHeight(InnerRegionHeightPad + _innerCapsuleTargetHeight);
    ReadInput();
    // Recorded after ReadInput, which compares it with the new count to notice a second finger
    // landing.
    _lastTouchCount = Platform::Input::TouchCount();
    ApplyLimits();
    if (_currentCar) Rev();
    Springs();
    Place();
    float t = ShopConstantOffsetTweenTime > 0.0f ? _timeSinceShopToMenuChange / ShopConstantOffsetTweenTime : 1.0f;
    // Leaving runs the same curve backwards: with a tween of 2 seconds, half a second after the
    // change reads it at 0.25 on entering and 0.75 on leaving.
    _currentShopConstant = ShopConstantOffset * Platform::Clamp01(ShopConstantOffsetTweenCurve.Evaluate(s_isInShops ? t : 1.0f - t));
}
