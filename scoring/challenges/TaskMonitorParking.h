#pragma once

#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"
#include "scoring/challenges/TaskMonitor.h"

#include <array>

namespace Platform {
class BoxCollider;
class Rigidbody;
}
namespace Ruvex {
class IWheel;
}

enum class TransformAxis : int { X = 0, Y = 1, Z = 2 };

// A task done when the car stands still inside the range area for long enough, optionally with
// enough wheels on the ground inside the parking box and lined up with the task's axis (nose or
// tail first).
class TaskMonitorParking : public TaskMonitor {
public:
    PLATFORM_CLONEABLE(TaskMonitorParking)
    TaskMonitorParking() = default;
    TaskMonitorParking(const TaskMonitorParking& other);

    Platform::Ref<Platform::BoxCollider> Collider; // the parking box
    float VelocityThreshold = 0.01f;  // m/s
    float StaticTimeThreshold = 0.5f; // s
    bool UseWheelCount = false;
    int WheelContactCount = 4;
    bool UseAngle = false;
    TransformAxis ReferenceAxis = TransformAxis::Z;
    float AngleThreshold = 10.0f; // degrees
    bool IsInRange = false;

    static bool PointInOABB(const Platform::Vec3& point, const Platform::BoxCollider& box);
    bool WheelTest() const;
    bool AngleTest() const;

    void InRange() override;
    void OutOfRange() override;
    void StartTask() override;

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine Watch();

    Platform::Ref<Platform::Rigidbody> _rigidbody;
    std::array<Ruvex::IWheel*, 4> _wheels{};
    Platform::Ref<Platform::Component> _carComponent; // keeps the wheels' owner checkable
    Platform::Ref<ChallengeTask> _challengeTask;
};
