/*
 * Keeps one current level box per engine and puts stray objects back inside it. A LevelBounds
 * publishes its box on creation and withdraws it on destruction, while PreventOutOfBounds tests
 * against that shared box on every physics step. With no box set, the test falls back to a default
 * one.
 */
#include "scoring/props/LevelBounds.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using namespace Platform;

namespace {
struct CurrentLevelBounds {
    Platform::Bounds current;
    bool isSet = false;
    const LevelBounds* owner = nullptr;
};
} // namespace

Platform::Bounds LevelBounds::Current()
{
    const auto& slot = PerEngine<CurrentLevelBounds>();
    return slot.isSet ? slot.current : Platform::Bounds(Vec3::Zero(), Vec3{1000.0f, 1000.0f, 1000.0f});
}

void LevelBounds::OnCreate()
{
    auto& slot = PerEngine<CurrentLevelBounds>();
    slot.current = Bounds;
    slot.isSet = true;
    // The latest box created takes the slot over, and the owner pointer lets OnDestroy tell
    // whether the slot is still its own.
    slot.owner = this;
}

void LevelBounds::OnDestroy()
{
    // A newer box of another arena stays.
    auto& slot = PerEngine<CurrentLevelBounds>();
    if (slot.owner == this) {
        slot.isSet = false;
        slot.owner = nullptr;
    }
}

void PreventOutOfBounds::OnStart()
{
    _startPosition = GetTransform().Position();
    _startRotation = GetTransform().Rotation();
}

void PreventOutOfBounds::OnPhysicsStep()
{
    if (LevelBounds::Current().Contains(GetTransform().Position())) return;
    Log::Warning("[PreventOutOfBounds] " + Object().Name() + " was out of bounds, reseting!", &Object());
    GetTransform().SetPositionAndRotation(_startPosition, _startRotation);
    // Moving the transform leaves the motion as it was, so the bodies found are stopped too;
    // otherwise they would carry on at their old speed from the start pose.
    for (Rigidbody* body : Object().GetComponentsInChildren<Rigidbody>(true)) {
        body->SetVelocity(Vec3::Zero());
        body->SetAngularVelocity(Vec3::Zero());
    }
}

void KnockOver::OnTriggerEnter(Collider& other) { Log::Info("[KnockOver] Bang!  " + other.Object().Name()); }
