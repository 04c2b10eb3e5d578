#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"
#include "scoring/challenges/TaskMonitor.h"

#include <vector>

namespace Platform {
class Rigidbody;
}

// A loose object a task watches (a bowling pin, a ball). Locked (heavy, frozen axes, drag) from
// level creation until its task starts; its subclass latches ConditionMet.
class ObjectMonitor : public Platform::Component {
public:
    bool ConditionMet = false;
    bool StartLock = true;
    float LockMass = 100.0f;
    bool LockRotationAxisX = false, LockRotationAxisY = false, LockRotationAxisZ = false;
    bool LockPositionAxisX = false, LockPositionAxisY = false, LockPositionAxisZ = false;
    float LockDragRotation = 1.0f;
    float LockDragPosition = 1.0f;

    void LockObject(bool enableLock);
    virtual void InitializeDerived() = 0;
    virtual bool Check() = 0;

    void OnStart() override;
    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    ObjectMonitor() = default;
    ObjectMonitor(const ObjectMonitor& other);

    Platform::Ref<Platform::Rigidbody> _rigidbody;
    float _mass = 1.0f, _dragRotation = 0.0f, _dragPosition = 0.0f;

private:
    // Takes the body and its own mass and drags once.
    void ReadBody();
    bool _bodyRead = false;
    bool _released = false; // unlocked by its task, perhaps before this start
};

// Judges an object by how far one of its own axes has tipped from where it started.
class ObjectMonitorRotation : public ObjectMonitor {
public:
    PLATFORM_CLONEABLE(ObjectMonitorRotation)
    ObjectMonitorRotation() = default;
    ObjectMonitorRotation(const ObjectMonitorRotation&) = default;

    enum class ReferenceAxis : int { X = 0, Y = 1, Z = 2 };
    ReferenceAxis Axis = ReferenceAxis::Y;
    Platform::Vec3 _starting;
    float RotationCondition = 15.0f; // degrees
    float _angle = 0.0f;

    void InitializeDerived() override;
    bool Check() override;

private:
    Platform::Vec3 AxisNow() const;
};

// A task done when every watched object below it has met its condition; the objects are freed
// when the task starts.
class TaskMonitorObject : public TaskMonitor {
public:
    PLATFORM_CLONEABLE(TaskMonitorObject)
    TaskMonitorObject() = default;
    TaskMonitorObject(const TaskMonitorObject& other);

    std::vector<Platform::Ref<ObjectMonitor>> ObjectMonitors;
    bool _monitoringObjects = false;

    // The objects still to move.
    int ActiveObjectMonitorCount();

    void InRange() override;
    void OutOfRange() override;
    void StartTask() override;

    void OnStart() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void CollectObjectMonitors();
    Platform::Routine Watch();
    bool _objectMonitorsCollected = false;
};

// Set once anything touches the gate.
class GateSmashCheck : public Platform::Component {
public:
    PLATFORM_CLONEABLE(GateSmashCheck)
    GateSmashCheck() = default;
    GateSmashCheck(const GateSmashCheck&) = default;
    bool isSmashed = false;
    void OnContactEnter(const Platform::Contact& contact) override;
};

// Set once the ball (an object named "SoccerBall") enters the goal's trigger.
class GoalCheck : public Platform::Component {
public:
    PLATFORM_CLONEABLE(GoalCheck)
    GoalCheck() = default;
    GoalCheck(const GoalCheck&) = default;
    bool isGoal = false;
    void OnTriggerEnter(Platform::Collider& other) override;
};
