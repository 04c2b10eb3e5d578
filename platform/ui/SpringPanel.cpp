/*
 * Advance steps the local position towards the target, and MoveTo applies the step, shifts the
 * clip offset to match and refreshes the scrollbars.
 */
#include "platform/ui/SpringPanel.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SpringMath.h"

namespace Platform::UI {

SpringPanel* SpringPanel::Begin(SceneObject& object, const Vec3& position, float strength)
{
    return SpringMath::Begin<SpringPanel>(object, position, strength);
}

void SpringPanel::MoveTo(const Vec3& position)
{
    Transform& t = GetTransform();
    Vec3 before = t.LocalPosition();
    t.SetLocalPosition(position);
    if (Panel* panel = Object().GetComponent<Panel>()) {
        // The move is subtracted from the offset: going from x 0 to 30 takes 30 off offset.x,
        // which keeps the window where it was.
        Vec3 moved = position - before;
        Vec2 offset = panel->ClipOffset();
        panel->SetClipOffset(Vec2(offset.x - moved.x, offset.y - moved.y));
    }
    if (ScrollView* sv = Object().GetComponent<ScrollView>()) sv->UpdateScrollbars(false);
}

void SpringPanel::Advance(float deltaTime)
{
    Vec3 current = GetTransform().LocalPosition();
    Vec3 next = SpringMath::Step(current, target, strength, deltaTime);
    if ((next - target).SqrMagnitude() <= SpringMath::kArriveDistance * SpringMath::kArriveDistance) {
        MoveTo(target);
        // Disabling before raising lets a listener start the spring again without it being
        // switched off afterwards.
        SetEnabled(false);
        onFinished.Raise();
        return;
    }
    MoveTo(next);
}

void SpringPanel::OnUpdate() { Advance(Time::UnscaledDeltaTime()); }

} // namespace Platform::UI
