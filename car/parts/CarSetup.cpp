/*
 * A set-up mode is turned into on/off states for the car's parts, found by role below the car's
 * object. SetupType, the enable and create hooks, the work-finished event and the delayed reapply
 * all end in SetupChange, which picks a fixed row of switches and hands it to Apply. Pinning goes
 * through a CarMovementStopper on the same object, which Apply configures and which then corrects
 * the pose in its own late update. Applying a mode again is normal here: it reaches parts added
 * since the last time and pins the car where it then stands.
 */
#include "car/parts/CarSetup.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include "platform/audio/EngineSoundPlayer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "vehicle/scene/RUVEXCar.h"
#include "vehicle/scene/WheelSkidmark.h"

namespace {

template <class F>
void ForEachPart(Platform::SceneObject& root, CarSetupRole role, F&& f)
{
    // CarSetupPart is not a Component, so the part is found by a cross-cast from each component; a
    // class has to derive from both to be seen here.
    for (Platform::Component* c : root.GetComponentsInChildren<Platform::Component>(true))
        if (auto* part = dynamic_cast<CarSetupPart*>(c); part && part->SetupRole() == role) f(*c);
}

} // namespace

Platform::Event<>& CarSetup::WorkFinished()
{
    return Platform::PerEngineValue<CarSetup, Platform::Event<>>();
}

Ruvex::RUVEXCar* CarSetup::Car()
{
    if (!cxcRuvexCar) cxcRuvexCar = GetComponent<Ruvex::RUVEXCar>();
    return cxcRuvexCar.Get();
}

void CarSetup::SetupType(CarSetupType type)
{
    // An equal mode does nothing, so parts added under an unchanged mode need SetupChange,
    // ReaplySetup or DelayReaplySetup.
    if (type == cstCarSetupType) return;
    cstCarSetupType = type;
    SetupChange();
}

void CarSetup::SetupChange()
{
    //                                 sounds lockXZ lockYaw tyreBO skids smoke shake engineBO
    static constexpr Mode kBaseMenu{false, true, true, false, false, true, false, false};
    static constexpr Mode kEngineMenu{true, true, true, false, false, true, true, false};
    static constexpr Mode kRace{true, false, false, true, true, true, true, true};
    switch (cstCarSetupType) {
    case CarSetupType::BASE_MENU: Apply(kBaseMenu); break;
    case CarSetupType::ENGINE_MENU: Apply(kEngineMenu); break;
    case CarSetupType::RACE: Apply(kRace); break;
    case CarSetupType::SUMMARY: SetupForSummary(); break;
    // Without a mode no part is touched, so everything keeps the state its template gave it.
    case CarSetupType::NOT_SETUP:
    case CarSetupType::COUNT: break;
    }
}

void CarSetup::SetupForSummary()
{
    // Only the car component is switched off; sounds, smoke and pins stay as the previous mode
    // left them.
    if (Ruvex::RUVEXCar* car = Car()) car->SetEnabled(false);
}

void CarSetup::Apply(const Mode& mode)
{
    EnableSounds(mode.sounds);
    LockMovement(mode.lockMovement, false);
    LockMovement(mode.lockYaw, true);
    EnableFirst(CarSetupRole::TyreBlowoutManager, mode.tyreBlowout);
    for (Ruvex::RUVEXWheelSkidmark* s : Object().GetComponentsInChildren<Ruvex::RUVEXWheelSkidmark>(true)) s->SetEnabled(mode.skidmarks);
    ForEachPart(Object(), CarSetupRole::WheelSmoke, [&](Platform::Component& c) {
        c.Object().SetActive(mode.wheelSmoke);
        c.SetEnabled(mode.wheelSmoke);
    });
    EnableFirst(CarSetupRole::EngineShake, mode.engineShake);
    EnableFirst(CarSetupRole::EngineBlowoutManager, mode.engineBlowout);
}

void CarSetup::EnableSounds(bool on)
{
    ForEachPart(Object(), CarSetupRole::Sound, [on](Platform::Component& c) { c.SetEnabled(on); });
    for (Platform::EngineSoundPlayer* p : Object().GetComponentsInChildren<Platform::EngineSoundPlayer>(true)) p->SetEnabled(on);
}

void CarSetup::EnableFirst(CarSetupRole role, bool on)
{
    // ForEachPart cannot stop early, so the flag makes the later matches fall through; a second
    // manager of the same role keeps its state.
    bool done = false;
    ForEachPart(Object(), role, [&](Platform::Component& c) {
        if (done) return;
        c.SetEnabled(on);
        done = true;
    });
}

void CarSetup::LockMovement(bool on, bool yaw)
{
    CarMovementStopper* stopper = GetComponent<CarMovementStopper>();
    if (!stopper) {
        // Unlocking a car that was never pinned needs no stopper, so none is added for it.
        if (!on) return;
        stopper = Object().AddComponent<CarMovementStopper>().get();
    }
    // The pose is recorded afresh on both of Apply's calls, so a repeated set-up pins the car at
    // its present place, not at the first one.
    stopper->SetConstrainPosition(10);
    if (yaw) {
        stopper->bConstrainYRotation = on;
    } else {
        stopper->bConstrainXMovement = on;
        stopper->bConstrainZMovement = on;
    }
}

void CarSetup::ReaplySetup(Platform::SceneObject& car)
{
    if (CarSetup* setup = car.GetComponentInChildren<CarSetup>(true)) setup->SetupChange();
}

void CarSetup::DelayReaplySetup(Platform::SceneObject& car)
{
    CarSetup* setup = car.GetComponentInChildren<CarSetup>(true);
    if (!setup || setup->bDelayedSetupInProgress) return;
    // Set before the routine starts, so several requests within one frame share a single reapply.
    setup->bDelayedSetupInProgress = true;
    setup->StartRoutine(setup->DelayedReapply());
}

Platform::Routine CarSetup::DelayedReapply()
{
    co_await Platform::Wait::NextFrame();
    // The mode is read after the wait, so a change made in the meantime is the one applied.
    SetupChange();
    bDelayedSetupInProgress = false;
}

void CarSetup::OnCreate() { SetupChange(); }

void CarSetup::OnEnable()
{
    SetupChange();
    if (!m_subscribed) {
        WorkFinished().Subscribe(this, &CarSetup::SetupChange);
        m_subscribed = true;
    }
}

void CarSetup::OnDisable()
{
    WorkFinished().Unsubscribe(this, &CarSetup::SetupChange);
    m_subscribed = false;
}

// The event must not keep a handler that points at a destroyed component.
void CarSetup::OnDestroy() { OnDisable(); }

void CarSetup::OnUpdate()
{
    if (cstCarSetupType != CarSetupType::BASE_MENU && cstCarSetupType != CarSetupType::ENGINE_MENU) return;
    if (Ruvex::RUVEXCar* car = Car()) car->handbrake(1.0f);
}

void CarMovementStopper::SetConstrainPosition(int)
{
    vecPosition = GetTransform().LocalPosition();
    vecRotation = GetTransform().LocalEulerAngles();
}

void CarMovementStopper::OnDisable()
{
    // A stopper that is enabled again therefore pins nothing until LockMovement sets its flags
    // anew.
    bConstrainXMovement = bConstrainYMovement = bConstrainZMovement = false;
    bConstrainXRotation = bConstrainYRotation = bConstrainZRotation = false;
}

void CarMovementStopper::OnLateUpdate()
{
    if (bDelayedSetPosActive) return;
    Platform::Transform& t = GetTransform();
    Platform::Vec3 p = t.LocalPosition();
    Platform::Vec3 r = t.LocalEulerAngles();
    // Only flagged axes are put back: with x pinned at 2.0 and the car pushed to x 2.3, y 0.4, it
    // ends at x 2.0 and keeps y 0.4.
    if (bConstrainXMovement) p.x = vecPosition.x;
    if (bConstrainYMovement) p.y = vecPosition.y;
    if (bConstrainZMovement) p.z = vecPosition.z;
    if (bConstrainXRotation) r.x = vecRotation.x;
    if (bConstrainYRotation) r.y = vecRotation.y;
    if (bConstrainZRotation) r.z = vecRotation.z;
    t.SetLocalRotation(Platform::Quat::Euler(r));
    t.SetLocalPosition(p);
}
