/*
 * Keeps an object turned toward the main camera by overwriting its local rotation with a single z
 * angle. Enabling starts Follow, which waits one interval and then calls Face, over and over until
 * the component is disabled or the object goes inactive. Face gathers the live positions and
 * directions, and FacingAngle computes from those arguments alone.
 */
#include "core/scene/LookAtCamera.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quat.h"
#include "platform/render/Camera.h"

using Platform::Vec3;

float LookAtCamera::FacingAngle(const Vec3& objectPosition, const Vec3& forward, const Vec3& parentUp,
                                const Vec3& cameraPosition, float offset)
{
    const Vec3 toCamera = cameraPosition - objectPosition;
    const Vec3 out = Vec3::Cross(forward, toCamera);
    // Angle gives 0 for a degenerate pair, which takes the first form below.
    const float angle = Vec3::Angle(out, parentUp);
    // The angle between two vectors carries no sign, so the camera's side of the parent's up
    // direction supplies it. With offset 0 and angle 30 the result is -60 on the up side and -120
    // on the other.
    if (Vec3::Angle(parentUp, toCamera) < 90.0f)
        return offset + angle - 90.0f;
    return offset - angle - 90.0f;
}

void LookAtCamera::Face()
{
    Platform::Camera* camera = Platform::Camera::Main();
    if (camera == nullptr)
        return;
    Platform::Transform& t = GetTransform();
    const Vec3 up = t.Parent() != nullptr ? t.Parent()->Up() : Vec3::Up();
    const float z = FacingAngle(t.Position(), t.Forward(), up, camera->GetTransform().Position(), angleOffset);
    t.SetLocalRotation(Platform::Quat::Euler(0.0f, 0.0f, z));
}

void LookAtCamera::OnEnable() { StartRoutine(Follow()); }

void LookAtCamera::OnDisable() { StopAllRoutines(); }

Platform::Routine LookAtCamera::Follow()
{
    // A rate of 0 or less turns every frame.
    const double interval = updatePerSecond > 0.0f ? 1.0 / updatePerSecond : 0.0;
    while (Object().ActiveInHierarchy()) {
        co_await Platform::Wait::RealSeconds(interval);
        Face();
    }
}
