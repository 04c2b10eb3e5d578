#pragma once

#include "car/blowouts/BlowoutLinks.h"
#include "catalogue/PlayerManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Curve.h"
#include "vehicle/Surface.h"

#include <memory>

namespace Ruvex {
class IWheel;
class RUVEXCar;
}
class CarProfile;
class CarWheelManager;
class EngineBlowoutManager;
class TyreBlowoutManager;

// A car's wear and heat over a race, measured each frame from its rear wheels and engine:
// normalised rear slip, rim heat, tyre heat with the tyre catching fire and going out, the
// skin's burn, tyre wear and engine heat. Worn-out tyres and an overheated engine blow once,
// each with its reward. At the end of an event the condition goes back into the profile of the
// car that raced, when the player owns it.
class CarMonitor : public Platform::Component, public IPlayerComponent, public ITyreCondition {
public:
    PLATFORM_CLONEABLE(CarMonitor)
    CarMonitor() = default;
    CarMonitor(const CarMonitor&) = default;

    int playerID = 0;
    bool enable = false;
    Platform::Ref<Ruvex::RUVEXCar> m_car;
    Ruvex::IWheel* wheelLeft = nullptr;
    Ruvex::IWheel* wheelRight = nullptr;
    Platform::Ref<CarWheelManager> carWheelManager;
    float tyreSlipLeft = 0.0f, tyreSlipRight = 0.0f;
    float tyreSlip = 0.0f;
    float tyreSlipSmooth = 0.0f;
    float tyreSlipChangeRate = 5.0f;
    // The kit's skid amounts run 0 (grip) to 1.5 (sliding flat out); its slips are multiples
    // of the tyre's peak: under 1 while driving, 5..20 in a slide, hundreds in a burnout.
    float saVolMin = 1.4f, srVolMin = 0.7f;
    float tyreSlipMin = 10.0f, tyreSlipMax = 100.0f;
    float alloyHeat = 0.0f;
    float alloyHeatMultiplier = 0.005f;
    float alloyHeatDissipationMultiplier = 0.002f;
    float tyreHeat = 0.0f;
    float tyreHeatMultiplier = 0.005f;
    float tyreHeatDissipationMultiplier = 0.002f;
    Platform::Curve tyreHeatDissipationRateCurve;
    float tyreHeatDissapationMaxAtSpeed = 30.0f;
    float minHeatTorque = 160.0f, maxHeatTorque = 1000.0f;
    float burnValue = 0.0f;
    float burnValueMultiplier = 0.5f;
    float tyreWear = 0.0f;
    float tyreWearRate = 0.0f;
    float tyreWarningWear = 0.95f;
    float tyreWearOnFireMultiplier = 2.0f;
    float engineHeat = 0.0f;
    float engineHeatMultiplier = 0.001f;
    float engineHeatDissipationMultiplier = 0.0005f;
    Platform::Curve engineHeatDissipationRateCurve;
    float engineHeatDissapationMaxAtSpeed = 30.0f;
    float engineWarningHeat = 0.9f;
    float startingEngineHeat = 0.1f;
    bool tyresBlown = false, engineBlown = false;
    Platform::Ref<TyreBlowoutManager> tyreBlowoutManager;
    Platform::Ref<EngineBlowoutManager> engineBlowoutManager;
    std::shared_ptr<CarProfile> _cachedCarProfile;

    bool isTyreOnFire() const { return m_tyreOnFire; }
    void isTyreOnFire(bool value) { m_tyreOnFire = value; }

    std::shared_ptr<PlayerManager::Player> myPlayer() const;
    // The cached profile; without one, the tutorial car in the tutorial, else the saved
    // profile's active car (logged).
    std::shared_ptr<CarProfile> cprCarProfile();

    PlayerRole PlayerComponentRole() const override { return PlayerRole::CarMonitor; }
    void SetPlayerID(int id) override { playerID = id; }

    void SetCar(Ruvex::RUVEXCar* car);
    bool GetWheels();
    // Slip of one wheel: |slip ratio| + |slip angle| while either amount passes its gate, else 0.
    bool CalculateWheelSlip(const Ruvex::IWheel& wheel, float& slip) const;
    bool IsCarOnSurface(Ruvex::SurfaceType surfaceType) const;
    static bool IsWheelOnSurface(const Ruvex::IWheel* wheel, Ruvex::SurfaceType surfaceType);
    // Writes burn, engine damage and tyre life into the profile of the car that raced, when the
    // live profile owns that car and the mode keeps damage.
    void SaveCarCondition();
    void ResetCarMonitor();
    bool AreTiresLow() const { return tyreWear >= 0.8f; }
    void SetTyreWear(float wear) { tyreWear = wear; }
    void SetVehicleDamage(bool active);

    // ITyreCondition
    bool TyreOnFire() const override { return m_tyreOnFire; }
    float SmoothedTyreSlip() const override { return tyreSlipSmooth; }
    float AlloyHeat() const override { return alloyHeat; }

    // One frame of measuring with the given frame time (the update calls it).
    void Step(float deltaTime);

    void OnCreate() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void StepSlip(float dt);
    void StepTyreHeat(float dt);
    void StepWear(float dt);
    void BlowTyres();
    void StepEngineHeat(float dt);
    void BlowEngine();
    // The profile damage may be written to: the car that raced, owned by the live profile,
    // and not the taxi.
    std::shared_ptr<CarProfile> OwnedProfile() const;

    bool m_tyreOnFire = false;
};

// Registers "DisposableManagers/CarMonitor", the object every built car carries its monitor on.
void RegisterCarMonitorTemplate();
