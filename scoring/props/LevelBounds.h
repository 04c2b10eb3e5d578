#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

// The arena's box. Props that leave it are put back; the crowd mesh takes it as its bounds.
class LevelBounds : public Platform::Component {
public:
    PLATFORM_CLONEABLE(LevelBounds)
    LevelBounds() = default;
    LevelBounds(const LevelBounds&) = default;

    Platform::Bounds Bounds{Platform::Vec3::Zero(), Platform::Vec3{1000.0f, 1000.0f, 1000.0f}};

    // The box of the loaded arena, else 1000 m on a side around the origin.
    static Platform::Bounds Current();

    void OnCreate() override;
    void OnDestroy() override;
};

// Returns its object to where it started when it leaves the level box.
class PreventOutOfBounds : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PreventOutOfBounds)
    PreventOutOfBounds() = default;
    PreventOutOfBounds(const PreventOutOfBounds&) = default;

    const Platform::Vec3& StartPosition() const { return _startPosition; }

    void OnStart() override;
    void OnPhysicsStep() override;

private:
    Platform::Vec3 _startPosition;
    Platform::Quat _startRotation;
};

// A trigger that only says it was hit.
class KnockOver : public Platform::Component {
public:
    PLATFORM_CLONEABLE(KnockOver)
    KnockOver() = default;
    KnockOver(const KnockOver&) = default;

    void OnTriggerEnter(Platform::Collider& other) override;
};
