/*
 * Turns a playing camera clip into camera poses and reports its progress. An initialising update
 * starts the clip and a routine that watches it frame by frame, raising FadeOut near the end and
 * OnFinish once playing stops. Meanwhile each update reads this object's own transform and, if
 * asked, places it relative to the target's live or cached pose. Reset drops clip and routine
 * together, so the next initialising update starts afresh.
 */
#include "arena/cameras/CameraBehaviourAnimation.h"

#include "platform/animation/ClipPlayer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

// Copies the settings only. The cached target pose, the waiting flag and the event subscribers are
// left out, so a copy starts idle and takes its own target pose.
CameraBehaviourAnimation::CameraBehaviourAnimation(const CameraBehaviourAnimation& other)
    : CameraBehaviour(other), Animation(other.Animation), FadeOutDuration(other.FadeOutDuration),
      MakeTargetPositionOrigin(other.MakeTargetPositionOrigin), MakeTargetRotationOrigin(other.MakeTargetRotationOrigin),
      UseInitialTargetTransform(other.UseInitialTargetTransform), ReferenceCamera(other.ReferenceCamera)
{
}

#include "platform/engine/CloneMap.h"

void CameraBehaviourAnimation::RemapReferences(const Platform::CloneMap& map)
{
    CameraBehaviour::RemapReferences(map);
    Animation = map.Remap(Animation);
    ReferenceCamera = map.Remap(ReferenceCamera);
}

void CameraBehaviourAnimation::SetTargetTransform(Platform::Transform* target)
{
    TargetTransform = target;
}

void CameraBehaviourAnimation::UpdateCameraData(bool initialize)
{
    // While a clip is being waited for, another initialising update only recomputes the pose;
    // without the flag it would restart the clip and run a second routine.
    if (initialize && !_waiting) {
        if (Platform::ClipPlayer* player = Animation.Get()) player->Play();
        StartRoutine(WaitForFinish());
    }
    Platform::Transform* target = TargetTransform.Get();
    // Taken at the first update that has a target and kept from then on, so the shot stays put
    // while the target moves away.
    if (target && UseInitialTargetTransform && !_initialTargetTransformCached) {
        _targetPosititionCached = target->Position();
        _targetRotationCached = target->Rotation();
        _targetMatrixCached = target->LocalToWorld();
        _initialTargetTransformCached = true;
    }
    if (target && UseInitialTargetTransform)
        GetCameraData(_targetMatrixCached, _targetPosititionCached, _targetRotationCached);
    else
        GetCameraData(target ? *target : GetTransform());
}

void CameraBehaviourAnimation::GetCameraData(Platform::Transform& target)
{
    GetCameraData(target.LocalToWorld(), target.Position(), target.Rotation());
}

void CameraBehaviourAnimation::GetCameraData(const Platform::Mat4& targetMatrix, const Platform::Vec3& targetPosition,
                                             const Platform::Quat& targetRotation)
{
    Platform::Vec3 own = GetTransform().Position();
    Platform::Quat ownRotation = GetTransform().Rotation();
    CameraData.Position = MakeTargetPositionOrigin ? targetPosition + own : own;
    CameraData.Rotation = MakeTargetRotationOrigin ? targetRotation * ownRotation : ownRotation;
    Platform::Camera* reference = ReferenceCamera.Get();
    CameraData.FieldOfView = reference ? reference->fieldOfView : FieldOfView;
    // Taking the target position off again leaves an offset in the target's space, which the
    // matrix turns and moves. With both flags on, a target at (10, 0, 0) turned 180 degrees about
    // y and own position (0, 0, 2), the sum (10, 0, 2) becomes (0, 0, 2) and ends at (10, 0, -2)
    // at unit scale.
    if (MakeTargetRotationOrigin) CameraData.Position = targetMatrix.MultiplyPoint(CameraData.Position - targetPosition);
}

Platform::Routine CameraBehaviourAnimation::WaitForFinish()
{
    _waiting = true;
    Platform::ClipPlayer* player = Animation.Get();
    std::string clip = player ? player->CurrentClipName() : std::string();
    const Platform::ClipState* state = player ? player->State(clip) : nullptr;
    float length = state ? state->Length() : 0.0f;
    bool fadeStarted = false;
    for (;;) {
        player = Animation.Get();
        if (!player || !player->IsPlaying()) {
            // Raised before the flag clears: a handler that re-initialises this behaviour does
            // not restart the clip (the last intro camera holds its pose).
            OnFinish.Raise();
            _waiting = false;
            co_return;
        }
        // A 4 second clip with a fade of 0.5 raises this from 3.5 seconds on. A clip shorter than
        // the fade raises it at the first check.
        if (!fadeStarted && player->CurrentTime() >= length - FadeOutDuration) {
            FadeOut.Raise();
            fadeStarted = true;
        }
        co_await Platform::Wait::NextFrame();
    }
}

void CameraBehaviourAnimation::Reset()
{
    // Ending the routine keeps the stopped clip from being reported as finished. The routine can
    // then no longer clear the flag, so it is cleared here.
    StopAllRoutines();
    if (Platform::ClipPlayer* player = Animation.Get()) player->Stop();
    _waiting = false;
}
