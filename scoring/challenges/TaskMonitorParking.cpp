/*
 * Finishes a parking task once the car has stood still in the range area long enough and passes
 * the optional wheel and angle tests. The area callbacks set IsInRange, StartTask looks up the
 * car, its body and wheels, and the Watch routine combines them every frame. Without a car body
 * the standing time never grows, so the task stays open.
 */
#include "scoring/challenges/TaskMonitorParking.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scoring/challenges/ChallengeManager.h"
#include "scoring/challenges/ChallengeTask.h"
#include "vehicle/scene/RUVEXCar.h"

#include <cmath>

using Platform::Vec3;

TaskMonitorParking::TaskMonitorParking(const TaskMonitorParking& other)
    : TaskMonitor(other), Collider(other.Collider), VelocityThreshold(other.VelocityThreshold),
      StaticTimeThreshold(other.StaticTimeThreshold), UseWheelCount(other.UseWheelCount),
      WheelContactCount(other.WheelContactCount), UseAngle(other.UseAngle), ReferenceAxis(other.ReferenceAxis),
      AngleThreshold(other.AngleThreshold)
{
}

// Moving the point into the box's local space turns a rotated box into a plain per-axis comparison
// around its centre. For a Size.x of 4 the half extent is 2: a local x of 1.9 is inside, while 2
// itself is outside.
bool TaskMonitorParking::PointInOABB(const Vec3& point, const Platform::BoxCollider& box)
{
    const Vec3 local = box.GetTransform().InverseTransformPoint(point) - box.Center();
    const Vec3 half = box.Size() * 0.5f;
    return std::fabs(local.x) < half.x && std::fabs(local.y) < half.y && std::fabs(local.z) < half.z;
}

void TaskMonitorParking::InRange()
{
    IsInRange = true;
    RewardRangeMarker();
    HideDirectionHelper();
}

void TaskMonitorParking::OutOfRange()
{
    IsInRange = false;
    DefaultRangeMarker();
}

void TaskMonitorParking::StartTask()
{
    DefaultMoveMarker();
    DefaultRangeMarker();
    EnableRange(true);
    RegisterColliderMonitorCallbacks(_rangeColliderMonitor.Get(), true);
    // Cleared first so that a restart without a manager or car does not keep pointers from an
    // earlier run.
    _wheels = {};
    _rigidbody = nullptr;
    _carComponent = nullptr;
    if (ChallengeManager* manager = ChallengeManager::Instance(); manager && manager->Car) {
        Ruvex::RUVEXCar* car = manager->Car.Get();
        _carComponent = car;
        _rigidbody = car->getRigidbody();
        if (!_rigidbody) _rigidbody = car->Object().GetComponent<Platform::Rigidbody>();
        for (int i = 0; i < 4; ++i) _wheels[static_cast<size_t>(i)] = car->GetWheel(i);
    }
    _challengeTask = Object().GetComponentInParent<ChallengeTask>();
    if (Object().ActiveInHierarchy()) StartRoutine(Watch());
    LogDebug("Starting task!");
}

bool TaskMonitorParking::WheelTest() const
{
    // The wheels are raw pointers owned by the car, so the car reference is checked before they
    // are touched.
    if (!Collider || !_carComponent) return false;
    int count = 0;
    for (Ruvex::IWheel* wheel : _wheels) {
        Vec3 a, b, centre, normal;
        if (!wheel || !wheel->HasPatch() || !wheel->GetPatch(a, b, centre, normal)) continue;
        // A wheel off the ground has no patch and was skipped above. The patch centre is raised by
        // 0.1 because the box test is strict, and a point level with the box's bottom face would
        // otherwise fail.
        if (PointInOABB(centre + Vec3(0, 0.1f, 0), *Collider)) ++count;
    }
    return count >= WheelContactCount;
}

bool TaskMonitorParking::AngleTest() const
{
    if (!_carComponent) return false;
    const Platform::Transform& t = GetTransform();
    Vec3 reference = ReferenceAxis == TransformAxis::X   ? t.Right()
                     : ReferenceAxis == TransformAxis::Y ? t.Up()
                     : ReferenceAxis == TransformAxis::Z ? t.Forward()
                                                         : Vec3(1, 1, 1);
    const Vec3 forward = _carComponent->GetTransform().Forward();
    // Flipping the reference towards the car accepts either direction and keeps the angle within 0
    // to 90 degrees. A car facing 175 degrees from the axis is measured as 5 and passes the
    // default 10.
    if (Vec3::Dot(reference, forward) < 0.0f) reference = -reference;
    const float d = std::sqrt(reference.SqrMagnitude() * forward.SqrMagnitude());
    const float angle = d < 1e-15f ? 0.0f
                                   : std::acos(Platform::Clamp(Vec3::Dot(reference, forward) / d, -1.0f, 1.0f)) *
                                         Platform::kRad2Deg;
    return angle < AngleThreshold;
}

Platform::Routine TaskMonitorParking::Watch()
{
    float standing = 0.0f;
    while (true) {
        const float speed = _rigidbody ? _rigidbody->Velocity().Magnitude() : 0.0f;
        // Standing time must be unbroken: one frame at or above the threshold speed, or outside
        // the area, starts it again from zero.
        if (_rigidbody && speed < VelocityThreshold && IsInRange) standing += Platform::Time::DeltaTime();
        else standing = 0.0f;
        // A failed wheel or angle test leaves the time running, so both are tried again on the
        // next frame and the task ends as soon as they pass.
        if (standing > StaticTimeThreshold) {
            const bool wheels = !UseWheelCount || WheelTest();
            const bool angle = !UseAngle || AngleTest();
            if (wheels && angle) {
                FinishTask();
                co_return;
            }
        }
        co_await Platform::Wait::NextFrame();
    }
}

void TaskMonitorParking::RemapReferences(const Platform::CloneMap& map)
{
    TaskMonitor::RemapReferences(map);
    Collider = map.Remap(Collider);
}
