/*
 * Imposes positions, rotations and sizes that other code or the hierarchy would otherwise decide.
 * A differential is centred between two wheels and aimed on every update, an object is pinned to a
 * stored world position in the late update, and a capsule is sized from mesh bounds on request.
 * Object references are resolved again at each use, so one that is changed or lost is noticed at
 * the next update.
 */
#include "core/scene/TransformConstraints.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quat.h"
#include "platform/physics/Collider.h"
#include "vehicle/Car.h"

using Platform::Vec3;

// ---- RestrictDiffPosition ---------------------------------------------------------------

RestrictDiffPosition::RestrictDiffPosition(const RestrictDiffPosition& other)
    : Component(other), leftWheelReference(other.leftWheelReference), rightWheelReference(other.rightWheelReference),
      target(other.target)
{
}

void RestrictDiffPosition::RemapReferences(const Platform::CloneMap& map)
{
    leftWheelReference = map.Remap(leftWheelReference);
    rightWheelReference = map.Remap(rightWheelReference);
    target = map.Remap(target);
}

void RestrictDiffPosition::OnStart()
{
    auto* car = Object().GetComponentInParent<Ruvex::Car>(true);
    // Without a car above, wheel references that were already assigned stay in use.
    if (car == nullptr)
        return;
    leftWheelReference = car->WheelObject(static_cast<int>(Ruvex::WheelIndex::RearLeft));
    rightWheelReference = car->WheelObject(static_cast<int>(Ruvex::WheelIndex::RearRight));
}

void RestrictDiffPosition::OnUpdate()
{
    Platform::SceneObject* left = leftWheelReference.Get();
    Platform::SceneObject* right = rightWheelReference.Get();
    // Both wheels are needed for a midpoint; while either is missing the object stays put and the
    // error is logged on every update.
    if (left == nullptr || right == nullptr) {
        Platform::Log::Error("Differential Position constraint not set", &Object());
        return;
    }
    Platform::Transform& t = GetTransform();
    t.SetPosition((left->GetTransform().Position() + right->GetTransform().Position()) * 0.5f);
    if (Platform::SceneObject* aim = target.Get()) {
        // The turn starts from the parent's orientation each time. Starting from the previous
        // frame's result would let roll build up, because FromToRotation fixes only the direction
        // of the forward axis.
        t.SetLocalRotation(Platform::Quat::Identity());
        const Vec3 toTarget = aim->GetTransform().Position() - t.Position();
        // A target exactly at the midpoint gives no direction to aim along, so the object keeps
        // the identity local rotation set above.
        if (toTarget.SqrMagnitude() > 0.0f)
            t.SetRotation(Platform::Quat::FromToRotation(t.Forward(), toTarget) * t.Rotation());
    }
}

// ---- RestrictTransformPosition ----------------------------------------------------------

void RestrictTransformPosition::OnEnable() { position = GetTransform().Position(); }

// Late updates run after the ordinary ones, so this overrides movement made there. Writing to
// position while enabled moves the pin.
void RestrictTransformPosition::OnLateUpdate() { GetTransform().SetPosition(position); }

// ---- SetCapsuleColliderSize -------------------------------------------------------------

SetCapsuleColliderSize::SetCapsuleColliderSize(const SetCapsuleColliderSize& other)
    : Component(other), setSize(other.setSize), meshCollider(other.meshCollider),
      capsuleCollider(other.capsuleCollider), centerOffsetY(other.centerOffsetY), heightOffset(other.heightOffset)
{
}

void SetCapsuleColliderSize::RemapReferences(const Platform::CloneMap& map)
{
    meshCollider = map.Remap(meshCollider);
    capsuleCollider = map.Remap(capsuleCollider);
}

void SetCapsuleColliderSize::OnUpdate()
{
    if (!setSize)
        return;
    // Cleared before the colliders are checked, so a missing one logs a single error per request
    // instead of one every frame.
    setSize = false;
    Platform::MeshCollider* mesh = meshCollider.Get();
    Platform::CapsuleCollider* capsule = capsuleCollider.Get();
    if (mesh == nullptr || capsule == nullptr) {
        Platform::Log::Error("Aprropriated collider not selected!", &Object());
        return;
    }
    const Platform::Bounds bounds = mesh->Bounds();
    // Half the offset goes on the radius and the whole on the height, so width and length grow
    // equally. Bounds 1.8 wide and 4 long with an offset of 1 give a radius of 0.9 + 0.5 = 1.4 and
    // a height of 5.
    capsule->SetRadius(bounds.extents.x + heightOffset * 0.5f);
    capsule->SetCenter({0.0f, centerOffsetY, 0.0f});
    capsule->SetHeight(bounds.Size().z + heightOffset);
}
