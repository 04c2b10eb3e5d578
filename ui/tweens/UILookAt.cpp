/*
 * Re-aims objects in the late update; both classes skip a zero-length direction, which defines no
 * rotation.
 */
#include "ui/tweens/UILookAt.h"

#include "platform/engine/SceneObject.h"
#include "platform/math/Quat.h"
#include "platform/render/Camera.h"

using namespace Platform;

void UILookAt::OnLateUpdate()
{
    if (lookDirection.SqrMagnitude() > 0.0f) GetTransform().SetRotation(Quat::LookRotation(lookDirection));
}

void Billboard::OnLateUpdate()
{
    Camera* camera = Camera::Main();
    if (!camera) return;
    Transform& t = GetTransform();
    Vec3 target = camera->GetTransform().Position();
    // Using the object's own height keeps the direction level, so the object does not tilt.
    target.y = t.Position().y;
    if ((target - t.Position()).SqrMagnitude() > 0.0f) t.LookAt(target);
}
