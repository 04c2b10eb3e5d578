#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"

namespace Platform {
class CapsuleCollider;
class MeshCollider;
class SceneObject;
class Transform;
} // namespace Platform

// Keeps a differential between the rear wheels of the kit car above it, pointing at target.
class RestrictDiffPosition : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RestrictDiffPosition)
    RestrictDiffPosition() = default;
    RestrictDiffPosition(const RestrictDiffPosition& other);

    Platform::Ref<Platform::SceneObject> leftWheelReference;
    Platform::Ref<Platform::SceneObject> rightWheelReference;
    Platform::Ref<Platform::SceneObject> target;

    // Takes the rear-left and rear-right wheel objects of the car among the parents.
    void OnStart() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Stays at the world position it had when enabled, whatever moved it during the frame.
class RestrictTransformPosition : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RestrictTransformPosition)
    RestrictTransformPosition() = default;
    RestrictTransformPosition(const RestrictTransformPosition&) = default;

    Platform::Vec3 position;

    void OnEnable() override;
    void OnLateUpdate() override;
};

// A marker without behaviour.
class KeepAlignedToAxis : public Platform::Component {
public:
    PLATFORM_CLONEABLE(KeepAlignedToAxis)
    KeepAlignedToAxis() = default;
    KeepAlignedToAxis(const KeepAlignedToAxis&) = default;
};

// Fits a capsule to a mesh collider's bounds in the frame after setSize is ticked.
class SetCapsuleColliderSize : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SetCapsuleColliderSize)
    SetCapsuleColliderSize() = default;
    SetCapsuleColliderSize(const SetCapsuleColliderSize& other);

    bool setSize = false;
    Platform::Ref<Platform::MeshCollider> meshCollider;
    Platform::Ref<Platform::CapsuleCollider> capsuleCollider;
    float centerOffsetY = 0.65f;
    float heightOffset = 1.0f;

    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
