/*
 * Turns touches into a photo camera pose. Yaw turns the behaviour's own transform, pitch turns the
 * tilt node, the arm marks the full camera distance and the spring is where the camera really
 * sits. Each update applies the touches, pulls the spring in front of obstacles, reads the target
 * pose from it and eases the shown pose toward that target. Orbit and pan moves that would hit
 * something are undone by restoring the saved transform.
 */
#include "arena/cameras/CameraBehaviourPhoto.h"

#include "platform/engine/Application.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Physics.h"
#include "ui/widgets/ClickHelpers.h"

#include <cmath>

using Platform::Quat;
using Platform::Vec2;
using Platform::Vec3;

namespace {

std::uint32_t LayerBit(const char* name)
{
    return static_cast<std::uint32_t>(Platform::Layers::Mask(Platform::Layers::NameToLayer(name)));
}

} // namespace

CameraBehaviourPhoto::CameraBehaviourPhoto()
{
    // Lets CameraManager keep updating this behaviour while delta time is zero.
    ignoreTimescale = true;
}

// The members are listed by hand, so a new setting must be added here to reach clones. targetData
// is left out; the initializing update fills it.
CameraBehaviourPhoto::CameraBehaviourPhoto(const CameraBehaviourPhoto& other)
    : CameraBehaviour(other), mask(other.mask), carOnly(other.carOnly), carMask(other.carMask), yawSensitivity(other.yawSensitivity),
      pitchSensitivity(other.pitchSensitivity), maxPitch(other.maxPitch), panSensitivity(other.panSensitivity),
      zoomSensitivity(other.zoomSensitivity), panZoomDecisionFactor(other.panZoomDecisionFactor), sphereRadius(other.sphereRadius),
      maxDistance(other.maxDistance), verticalPivotOffset(other.verticalPivotOffset), tilt(other.tilt), arm(other.arm), spring(other.spring)
{
}

#include "platform/engine/CloneMap.h"

void CameraBehaviourPhoto::RemapReferences(const Platform::CloneMap& map)
{
    CameraBehaviour::RemapReferences(map);
    // With these pointing at the clone's own nodes, BuildRig finds a rig in place and does not add
    // a second one.
    tilt = map.Remap(tilt);
    arm = map.Remap(arm);
    spring = map.Remap(spring);
}

void CameraBehaviourPhoto::OnCreate()
{
    mask = LayerBit("Road") | LayerBit("Barriers");
    carOnly = LayerBit("Car");
    carMask = carOnly | mask;
}

void CameraBehaviourPhoto::OnStart()
{
    BuildRig();
}

void CameraBehaviourPhoto::BuildRig()
{
    // Called from OnStart and from every update, so it must do nothing once the rig exists.
    if (tilt) return;
    auto t = Platform::SceneObject::Create("Tilt", &Object());
    t->GetTransform().SetLocalPosition({0.0f, verticalPivotOffset, 0.0f});
    // Tilts the arm 18 degrees up. With the default 7.31 arm and 0.5 pivot offset the camera
    // starts about 2.76 above the behaviour's origin.
    t->GetTransform().SetLocalRotation(Quat::Euler(0.0f, 0.0f, 18.0f));
    auto a = Platform::SceneObject::Create("Arm", t.get());
    a->GetTransform().SetLocalPosition({maxDistance, 0.0f, 0.0f});
    // Turns the arm's forward axis back toward the pivot, since the arm sits out along x.
    a->GetTransform().SetLocalRotation(Quat::Euler(0.0f, -90.0f, 0.0f));
    auto s = Platform::SceneObject::Create("Spring", a.get());
    tilt = t.get();
    arm = a.get();
    spring = s.get();
}

// Null until BuildRig has run. Orbit, PinchOrPan and PlaceSpring use these nodes unchecked, so the
// update builds the rig first.
Platform::Transform* CameraBehaviourPhoto::CameraTilt() const
{
    return tilt ? &tilt->GetTransform() : nullptr;
}
Platform::Transform* CameraBehaviourPhoto::CameraArm() const
{
    return arm ? &arm->GetTransform() : nullptr;
}
Platform::Transform* CameraBehaviourPhoto::CameraSpring() const
{
    return spring ? &spring->GetTransform() : nullptr;
}

void CameraBehaviourPhoto::SetTargetTransform(Platform::Transform* target)
{
    TargetTransform = target;
    if (!target) return;
    GetTransform().SetParent(target, true);
    GetTransform().SetLocalPosition(Vec3::Zero());
}

Vec2 CameraBehaviourPhoto::GetTouchDelta(const Platform::Touch& touch)
{
    // At least 1, to keep the division valid. Both axes use the width, so equal finger travel
    // counts the same either way: 108 pixels on a 1080 wide screen give 0.1, or 22.3 degrees of
    // yaw before the Android factor.
    float width = static_cast<float>(std::max(1, Platform::Application::ScreenWidth()));
    Vec2 d = touch.deltaPosition / width;
    if (Platform::Application::Platform() == Platform::AppPlatform::Android) d = d * 8.0f;
    return d;
}

// Sweeps a sphere along the whole move, so an obstacle between the two points counts as well as
// one at the end. A zero move has no direction and reports no hit.
bool CameraBehaviourPhoto::IsOverlapping(const Vec3& newPos, const Vec3& oldPos, std::uint32_t layerMask) const
{
    Vec3 move = newPos - oldPos;
    float distance = move.Magnitude();
    if (distance <= 0.0f) return false;
    return Platform::Physics::SphereCast(oldPos, sphereRadius, move / distance, distance, layerMask).has_value();
}

void CameraBehaviourPhoto::Orbit(const Vec2& d)
{
    Platform::Transform& root = GetTransform();
    Platform::Transform& tiltT = *CameraTilt();
    Platform::Transform& springT = *CameraSpring();
    Quat rootRotation = root.Rotation();
    Vec3 before = springT.Position();
    root.SetRotation(Quat::AngleAxis(d.x * yawSensitivity, root.Up()) * rootRotation);
    // Yaw is undone for the car alone; road and barriers are left to PlaceSpring, which shortens
    // the arm. Pitch is tested separately, so a blocked yaw does not stop it.
    if (IsOverlapping(springT.Position(), before, carOnly)) root.SetRotation(rootRotation);

    Vec3 angles = tiltT.LocalEulerAngles();
    // Read again because the yaw may have moved the spring.
    before = springT.Position();
    Vec3 turned = angles;
    turned.z -= d.y * pitchSensitivity;
    tiltT.SetLocalRotation(Quat::Euler(turned));
    // A pitch of 5 turned down by 10 reads back as 355 and is set to 0.1; one of 95 is set to
    // maxPitch.
    float z = tiltT.LocalEulerAngles().z;
    if (z > maxPitch) {
        // Above 270 the pitch went below the ground plane.
        turned.z = z > 270.0f ? 0.1f : maxPitch;
        tiltT.SetLocalRotation(Quat::Euler(turned));
    }
    if (IsOverlapping(springT.Position(), before, carMask)) tiltT.SetLocalRotation(Quat::Euler(angles));
}

void CameraBehaviourPhoto::PinchOrPan(const Platform::Touch& first, const Platform::Touch& second)
{
    Vec2 d0 = GetTouchDelta(first), d1 = GetTouchDelta(second);
    Vec2 p0 = first.position, p1 = second.position;
    float now = (p0 - p1).Magnitude();
    float before = ((p0 - d0) - (p1 - d1)).Magnitude();
    // Positive when the fingers spread. Moving them apart by 0.05 each gives about 0.1, which
    // takes 6 degrees off the view at the default sensitivity.
    float pinch = now - before;
    Vec2 pan = d0 + d1 * 0.5f;
    // One update either zooms or pans, whichever movement is larger after weighting.
    if (std::fabs(pinch) * panZoomDecisionFactor > pan.Magnitude()) {
        // Spreading the fingers narrows the view.
        targetData.FieldOfView = Platform::Clamp(targetData.FieldOfView - pinch * zoomSensitivity, 10.0f, 100.0f);
        return;
    }
    Platform::Transform& root = GetTransform();
    Platform::Transform& springT = *CameraSpring();
    Vec3 f = springT.Forward();
    f.y = 0.0f;
    // Looking straight down leaves no level forward direction, so vertical drags then do not pan.
    f = f.Magnitude() < 0.00001f ? Vec3::Zero() : f.Normalized();
    Vec3 rootBefore = root.Position(), springBefore = springT.Position();
    root.SetPosition(rootBefore + f * (-pan.y * panSensitivity) + springT.Right() * (-pan.x * panSensitivity));
    // Pivot and camera are both swept, and a hit on either undoes the whole pan.
    if (IsOverlapping(root.Position(), rootBefore, mask) || IsOverlapping(springT.Position(), springBefore, carMask))
        root.SetPosition(rootBefore);
}

void CameraBehaviourPhoto::PlaceSpring()
{
    Platform::Transform& tiltT = *CameraTilt();
    Platform::Transform& armT = *CameraArm();
    Vec3 from = tiltT.Position();
    Vec3 toward = armT.Position() - from;
    float length = toward.Magnitude();
    float distance = maxDistance;
    if (length > 0.0f) {
        // Cast from the pivot at full length every time, so the camera moves back out once the
        // obstacle is gone. A hit at 3 puts it 3 from the pivot.
        if (auto hit = Platform::Physics::SphereCast(from, sphereRadius, toward / length, maxDistance, mask)) distance = hit->distance;
        CameraSpring()->SetPosition(from + toward / length * distance);
    }
    targetData.Position = CameraSpring()->Position();
    targetData.Rotation = CameraSpring()->Rotation();
}

void CameraBehaviourPhoto::UpdateCameraData(bool initialize)
{
    BuildRig();
    Platform::Transform& root = GetTransform();
    if (initialize) {
        // The rig is levelled and dropped to world height 0 before the spring is read, so that the
        // first pose matches it. Setting both poses alike avoids an ease-in.
        root.SetRotation(Quat::Identity());
        Vec3 p = root.Position();
        root.SetPosition({p.x, 0.0f, p.z});
        targetData = ::CameraData(CameraSpring()->Position(), CameraSpring()->Rotation(), 75.0f);
        CameraData = targetData;
    }
    // A photo-screen button being held keeps its touches off the camera.
    if (!UIDisablePhotoModeInput::EnablePhotoModeInput) return;
    // Three or more touches move nothing, but the placement and easing below still run.
    if (Platform::Input::TouchCount() == 1)
        Orbit(GetTouchDelta(Platform::Input::GetTouch(0)));
    else if (Platform::Input::TouchCount() == 2)
        PinchOrPan(Platform::Input::GetTouch(0), Platform::Input::GetTouch(1));
    // The transforms moved above must reach physics before PlaceSpring casts.
    Platform::Physics::SyncTransforms();
    PlaceSpring();
    // Closes 20% of the gap in a 0.02 s frame, and all of it from 0.1 s up. Unscaled time keeps it
    // moving during a pause.
    float a = Platform::Clamp01(10.0f * Platform::Time::UnscaledDeltaTime());
    CameraData.Position = CameraData.Position + (targetData.Position - CameraData.Position) * a;
    CameraData.Rotation = Quat::Lerp(CameraData.Rotation, targetData.Rotation, a);
    CameraData.FieldOfView = CameraData.FieldOfView + (targetData.FieldOfView - CameraData.FieldOfView) * a;
}
