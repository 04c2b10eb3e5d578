/*
 * An update steps the position once in the chosen space and on the chosen clock, writes it, and on
 * arrival stops and raises the listeners.
 */
#include "platform/ui/SpringPosition.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/SpringMath.h"

namespace Platform::UI {

SpringPosition* SpringPosition::Begin(SceneObject& object, const Vec3& position, float strength)
{
    return SpringMath::Begin<SpringPosition>(object, position, strength);
}

void SpringPosition::OnUpdate()
{
    float dt = ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    Transform& t = GetTransform();
    Vec3 current = worldSpace ? t.Position() : t.LocalPosition();
    Vec3 next = SpringMath::Step(current, target, strength, dt);
    bool arrived = (next - target).SqrMagnitude() <= SpringMath::kArriveDistance * SpringMath::kArriveDistance;
    // The exponential step alone only nears the target, so the last one lands on it exactly; it is
    // written before listeners run.
    if (arrived) next = target;
    if (worldSpace) t.SetPosition(next);
    else t.SetLocalPosition(next);
    if (arrived) {
        SetEnabled(false);
        onFinished.Raise();
    }
}

} // namespace Platform::UI
