#pragma once

#include "arena/cameras/CameraBehaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Mat4.h"

namespace Platform {
class Camera;
class ClipPlayer;
}

// Plays an authored camera clip on its own transform, optionally relative to the target's pose,
// and says when the clip has finished; the camera manager chains these for the race intro.
class CameraBehaviourAnimation : public CameraBehaviour {
public:
    PLATFORM_CLONEABLE(CameraBehaviourAnimation)
    CameraBehaviourAnimation() = default;
    CameraBehaviourAnimation(const CameraBehaviourAnimation&);

    Platform::Ref<Platform::ClipPlayer> Animation;
    float FadeOutDuration = 0.5f;
    bool MakeTargetPositionOrigin = false;
    bool MakeTargetRotationOrigin = false;
    bool UseInitialTargetTransform = false;
    bool _initialTargetTransformCached = false;
    Platform::Vec3 _targetPosititionCached;
    Platform::Quat _targetRotationCached{0.0f, 0.0f, 0.0f, 0.0f};
    Platform::Mat4 _targetMatrixCached;
    Platform::Ref<Platform::Camera> ReferenceCamera; // its field of view, when set
    bool _waiting = false;
    Platform::Event<> OnFinish;
    Platform::Event<> FadeOut; // once, FadeOutDuration before the clip's end

    void UpdateCameraData(bool initialize) override;
    using CameraBehaviour::UpdateCameraData;
    void SetTargetTransform(Platform::Transform* target) override;
    // Stops the clip and the wait; raises nothing.
    void Reset() override;
    void RemapReferences(const Platform::CloneMap& map) override;

    void GetCameraData(Platform::Transform& target);
    void GetCameraData(const Platform::Mat4& targetMatrix, const Platform::Vec3& targetPosition,
                       const Platform::Quat& targetRotation);

private:
    Platform::Routine WaitForFinish();
};
