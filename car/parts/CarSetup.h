#pragma once

#include "catalogue/CarSetupType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Vec3.h"

namespace Ruvex {
class RUVEXCar;
}
namespace Platform {
class SceneObject;
class Transform;
} // namespace Platform


// What a car part is to the set-up modes. The car's sound, smoke, blow-out and engine-animation
// components carry it so the set-up finds whichever of them a template has.
enum class CarSetupRole { Sound, TyreBlowoutManager, EngineBlowoutManager, WheelSmoke, EngineShake };
class CarSetupPart {
public:
    virtual ~CarSetupPart() = default;
    virtual CarSetupRole SetupRole() const = 0;
};

// Switches the car's parts for the garage menus, the race and the summary, and pins the car in
// place in the menus.
class CarSetup : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarSetup)
    CarSetup() = default;
    CarSetup(const CarSetup& other) : Component(other), cstCarSetupType(other.cstCarSetupType) {}

    CarSetupType cstCarSetupType = CarSetupType::NOT_SETUP;
    bool bDelayedSetupInProgress = false;
    Platform::Ref<Ruvex::RUVEXCar> cxcRuvexCar;

    CarSetupType SetupType() const { return cstCarSetupType; }
    // Applies the mode when it changes.
    void SetupType(CarSetupType type);
    void SetupChange();
    void SetupForSummary();
    static void ReaplySetup(Platform::SceneObject& car);
    static void DelayReaplySetup(Platform::SceneObject& car);

    // Raised by the garage for each piece of work that finishes or is cancelled.
    static Platform::Event<>& WorkFinished();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    struct Mode {
        bool sounds, lockMovement, lockYaw, tyreBlowout, skidmarks, wheelSmoke, engineShake, engineBlowout;
    };
    void Apply(const Mode& mode);
    void EnableSounds(bool on);
    void LockMovement(bool on, bool yaw);
    void EnableFirst(CarSetupRole role, bool on);
    Ruvex::RUVEXCar* Car();
    Platform::Routine DelayedReapply();
    bool m_subscribed = false;
};

// Pins chosen local position axes and Euler angles of its object every frame.
class CarMovementStopper : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarMovementStopper)
    CarMovementStopper() = default;
    CarMovementStopper(const CarMovementStopper&) = default;

    bool bConstrainXMovement = false, bConstrainYMovement = false, bConstrainZMovement = false;
    bool bConstrainXRotation = false, bConstrainYRotation = false, bConstrainZRotation = false;
    Platform::Vec3 vecPosition, vecRotation;
    bool bDelayedSetPosActive = false;

    Platform::Transform& TargetTransform() { return GetTransform(); }
    // Records the current local pose as the pinned one; the frame delay is not used.
    void SetConstrainPosition(int frameDelay);

    void OnDisable() override;
    void OnLateUpdate() override;
};
