/*
 * Locks loose objects until their task starts, then frees them and finishes the task once each has
 * met its own condition. ObjectMonitor holds a body heavy and frozen from its start, and its
 * subclass judges the movement and latches the result. TaskMonitorObject gathers the monitors
 * below it, and its StartTask launches the Watch routine, which releases them and polls Check
 * every frame. The range area here only changes markers and never ends the task. The two small
 * checks at the end latch a flag on a contact or a trigger entry.
 */
#include "scoring/challenges/TaskMonitorObject.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scoring/challenges/ChallengeTask.h"
#include "scoring/challenges/UIChallengeInstructions.h"

#include <cmath>

using Platform::RigidbodyConstraints;
using Platform::Vec3;

ObjectMonitor::ObjectMonitor(const ObjectMonitor& other)
    : Component(other), ConditionMet(other.ConditionMet), StartLock(other.StartLock), LockMass(other.LockMass),
      LockRotationAxisX(other.LockRotationAxisX), LockRotationAxisY(other.LockRotationAxisY),
      LockRotationAxisZ(other.LockRotationAxisZ), LockPositionAxisX(other.LockPositionAxisX),
      LockPositionAxisY(other.LockPositionAxisY), LockPositionAxisZ(other.LockPositionAxisZ),
      LockDragRotation(other.LockDragRotation), LockDragPosition(other.LockDragPosition)
{
}

// Has to run before the first lock: once LockObject has written LockMass and the lock drags into
// the body, its own values could no longer be read back for the release.
void ObjectMonitor::ReadBody()
{
    if (_bodyRead) return;
    _bodyRead = true;
    _rigidbody = Object().GetComponent<Platform::Rigidbody>();
    if (_rigidbody) {
        _mass = _rigidbody->Mass();
        _dragPosition = _rigidbody->Drag();
        _dragRotation = _rigidbody->AngularDrag();
    }
}

void ObjectMonitor::OnStart()
{
    ReadBody();
    // A task that started first has already set _released, so locking here would freeze an object
    // the player is meant to move.
    if (!_released) LockObject(StartLock);
    InitializeDerived();
}

void ObjectMonitor::LockObject(bool enableLock)
{
    ReadBody();
    // Recorded before the body check, so the release counts even when no Rigidbody is found, and
    // nothing here clears it again.
    if (!enableLock) _released = true;
    if (!_rigidbody) {
        Platform::Log::Warning("[ObjectMonitor] No Rigidbody found!", &Object());
        return;
    }
    // Release puts back the saved mass and drags but clears the constraints outright, as no
    // earlier constraints are saved.
    if (!enableLock) {
        _rigidbody->SetConstraints(RigidbodyConstraints::None);
        _rigidbody->SetMass(_mass);
        _rigidbody->SetDrag(_dragPosition);
        _rigidbody->SetAngularDrag(_dragRotation);
        return;
    }
    // The flags combine into one mask: with LockPositionAxisX and LockRotationAxisZ set, the body
    // gets FreezePositionX | FreezeRotationZ and can still move or turn on the other axes.
    RigidbodyConstraints frozen = RigidbodyConstraints::None;
    const std::pair<bool, RigidbodyConstraints> axes[] = {
        {LockPositionAxisX, RigidbodyConstraints::FreezePositionX}, {LockPositionAxisY, RigidbodyConstraints::FreezePositionY},
        {LockPositionAxisZ, RigidbodyConstraints::FreezePositionZ}, {LockRotationAxisX, RigidbodyConstraints::FreezeRotationX},
        {LockRotationAxisY, RigidbodyConstraints::FreezeRotationY}, {LockRotationAxisZ, RigidbodyConstraints::FreezeRotationZ},
    };
    for (const auto& [on, flag] : axes)
        if (on) frozen = frozen | flag;
    _rigidbody->SetConstraints(frozen);
    _rigidbody->SetMass(LockMass);
    _rigidbody->SetDrag(LockDragPosition);
    _rigidbody->SetAngularDrag(LockDragRotation);
}

void ObjectMonitor::RemapReferences(const Platform::CloneMap& map) { _rigidbody = map.Remap(_rigidbody); }

Vec3 ObjectMonitorRotation::AxisNow() const
{
    const Platform::Transform& t = GetTransform();
    switch (Axis) {
    case ReferenceAxis::X: return t.Right();
    case ReferenceAxis::Y: return t.Up();
    case ReferenceAxis::Z: return t.Forward();
    }
    return Vec3::Zero();
}

void ObjectMonitorRotation::InitializeDerived()
{
    if (Axis == ReferenceAxis::X || Axis == ReferenceAxis::Y || Axis == ReferenceAxis::Z) _starting = AxisNow();
}

// Measures the angle between the starting axis and the same axis now. An upright pin tipped by 20
// degrees gives a normalised dot of about 0.94, so _angle is 20 and passes the default 15; exactly
// 15 does not. Spinning about the chosen axis leaves the angle at 0. Once met, the result stays
// true even if the object is set upright again.
bool ObjectMonitorRotation::Check()
{
    if (ConditionMet) return true;
    if (Axis == ReferenceAxis::X || Axis == ReferenceAxis::Y || Axis == ReferenceAxis::Z) {
        const Vec3 now = AxisNow();
        const float d = std::sqrt(_starting.SqrMagnitude() * now.SqrMagnitude());
        // The clamp keeps rounding from pushing the cosine past 1, where acos returns NaN and the
        // comparison below would fail. A near-zero length counts as no tilt.
        _angle = d < 1e-15f ? 0.0f : std::acos(Platform::Clamp(Vec3::Dot(_starting, now) / d, -1.0f, 1.0f)) * Platform::kRad2Deg;
    }
    ConditionMet = _angle > RotationCondition;
    return ConditionMet;
}

TaskMonitorObject::TaskMonitorObject(const TaskMonitorObject& other) : TaskMonitor(other) {}

// Start, Watch and the count all call this, so the list is built by whichever comes first and then
// kept.
void TaskMonitorObject::CollectObjectMonitors()
{
    if (_objectMonitorsCollected) return;
    ObjectMonitors.clear();
    for (ObjectMonitor* m : Object().GetComponentsInChildren<ObjectMonitor>(false)) ObjectMonitors.emplace_back(m);
    _objectMonitorsCollected = true;
}

int TaskMonitorObject::ActiveObjectMonitorCount()
{
    CollectObjectMonitors();
    int count = 0;
    for (auto& m : ObjectMonitors)
        if (m && !m->ConditionMet) ++count;
    return count;
}

void TaskMonitorObject::OnStart()
{
    SetupMarkers();
    GetColliders();
    CollectObjectMonitors();
}

void TaskMonitorObject::StartTask()
{
    DefaultMoveMarker();
    DefaultRangeMarker();
    EnableRange(true);
    RegisterColliderMonitorCallbacks(_rangeColliderMonitor.Get(), true);
    // The flag keeps a repeated start from running a second Watch while one is still polling.
    if (!_monitoringObjects && Object().ActiveInHierarchy()) StartRoutine(Watch());
    LogDebug("Starting task!");
}

void TaskMonitorObject::InRange()
{
    HideDirectionHelper();
    HideRangeMarker();
}

void TaskMonitorObject::OutOfRange() { DefaultRangeMarker(); }

// Finishing is tested before counting, so the pass that sees the last object move is followed by
// FinishTask on the next frame. With no monitors, 0 >= 0 finishes on the first pass.
Platform::Routine TaskMonitorObject::Watch()
{
    _monitoringObjects = true;
    CollectObjectMonitors();
    for (auto& m : ObjectMonitors)
        if (m) m->LockObject(false); // free to move only now
    int done = 0, last = 0;
    const int total = static_cast<int>(ObjectMonitors.size());
    while (true) {
        if (done >= total) {
            FinishTask();
            _monitoringObjects = false;
            co_return;
        }
        done = 0;
        for (auto& m : ObjectMonitors)
            if (m && m->Check()) ++done;
        // Refreshes the instruction line on progress short of completion: with ten pins, going
        // from 2 to 3 down updates the text, while reaching 10 leaves it to FinishTask.
        if (last < done && done < total)
            if (UIChallengeInstructions* panel = UIChallengeInstructions::Instance(); panel && challengeTask)
                panel->UpdateCurrentTaskInstructions(challengeTask->GetInstructions().value_or(""));
        last = done;
        co_await Platform::Wait::NextFrame();
    }
}

void TaskMonitorObject::RemapReferences(const Platform::CloneMap& map)
{
    TaskMonitor::RemapReferences(map);
    for (auto& m : ObjectMonitors) m = map.Remap(m);
}

void GateSmashCheck::OnContactEnter(const Platform::Contact&)
{
    Platform::Log::Info("[GateSmashCheck] I got Smashed", &Object());
    isSmashed = true;
}

void GoalCheck::OnTriggerEnter(Platform::Collider& other)
{
    // The match is on the exact object name, so renaming the ball in a level stops goals from
    // registering.
    if (other.Object().Name() == "SoccerBall") isGoal = true;
}
