#pragma once

#include "platform/math/Mat4.h"
#include "platform/math/Vec3.h"
#include "vehicle/CarCore.h"
#include "vehicle/CarDesc.h"
#include "vehicle/SteerAssistant.h"
#include "vehicle/Surface.h"
#include "vehicle/VehicleBody.h"

#include <cstdint>
#include <memory>

namespace Ruvex {

// Everything of the public car that needs no scene: the description and how it becomes core
// and wheel values, the inputs, the telemetry and the tuning properties, bound to a body and a
// ray tracer. The Car component adds the scene binding; tests and benchmarks use it directly.
//
// Properties read with no argument and write with one. Bad values (non-finite, or a
// non-positive mass, inertia, radius, length or pressure) are refused with a "[Car]" log line
// and the previous value stays.
class CarRig {
public:
    static constexpr int maxNumberOfWheels = 8;
    static constexpr int maxNumberOfGears = 25;
    static constexpr int maxNumberOfTorqueCurveSamples = 16;

    CarRig();
    virtual ~CarRig() = default;
    // Copies the stored set-up (flags, steps, mask, description, friction multiplier); the copy
    // builds its own core when it is created.
    CarRig(const CarRig& other);
    CarRig& operator=(const CarRig&) = delete;

    // Creation: axle pairs, wheels (in index order; a wheel without a top position stays
    // disabled), then the description. leftHanded marks mirrored wheel meshes.
    struct WheelMount {
        bool present = false;
        Platform::Vec3 topPos;
        bool leftHanded = false;
    };
    void Create(IVehicleBody* body, const WheelMount (&wheels)[maxNumberOfWheels]);
    void InitWheel(int wheelIndex, const WheelMount& mount);
    void InitRigidbody();
    IVehicleBody* Body() const { return m_body; }

    // Each physics step: body state and wheel rays in, impulses out.
    void SetupRigidbody();
    void ApplyForces();
    // Each frame: wheel display poses from the body matrix.
    void UpdateWheelPoses(const Platform::Mat4& localToWorld);

    // Description
    void GetCarDesc(CarDesc& desc) const;
    void SetCarDesc(const CarDesc& desc, bool apply);
    void ApplyCarDesc();
    void Reset();
    const CarDesc& Desc() const { return m_carDesc; }
    Platform::Vec3 CalcCenterMassLocalSpace(float right_percent, bool calc_right_cm_from_wheels, float front_percent,
                                            bool calc_front_cm_from_wheels, float top_percent) const;
    Platform::Vec3 CalcInertia(float mass, float car_width, float car_height, float car_length) const;

    // Inputs
    float accelerate() const { return m_car.accelerate; }
    void accelerate(float value);
    float brake() const { return m_car.brake; }
    void brake(float value);
    float handbrake() const { return m_car.handbrake; }
    void handbrake(float value);
    float clutch() const { return m_car.clutch; }
    void clutch(float value);
    bool autoClutch() const { return m_car.autoClutch; }
    void autoClutch(bool value) { m_car.autoClutch = value; }
    int gear() const { return m_car.targetGearSlot - 1; }
    void gear(int value) { m_car.SetGear(value); }
    void GearUp() { m_car.GearUp(); }
    void GearDown() { m_car.GearDown(); }
    // Positive steer turns left. With the assistant the angle moves over frameTime seconds.
    void SetSteer(float steer, bool useAssistent, float frameTime);
    float GetSteer() const;
    bool driftMode() const { return m_steerAssistent.driftMode; }
    void driftMode(bool value) { m_steerAssistent.driftMode = value; }
    float starter() const { return m_car.starter; }
    void starter(float value);
    float starterMaxRPM() const { return m_car.starterMaxRPM; }
    void starterMaxRPM(float value);
    void ShutdownEngine() { m_car.ShutdownEngine(); }
    float rpm() const { return m_car.engineSpeed * 9.549296f; }
    void rpm(float value);
    Platform::Vec3 velocity() const;
    void velocity(const Platform::Vec3& value);
    Platform::Vec3 angularVelocity() const;
    void angularVelocity(const Platform::Vec3& value);
    void ResetTransmission() { m_car.ResetTransmission(); }

    // Telemetry
    float speedMPS() const;
    float speedKMH() const { return speedMPS() * 3.6f; }
    float speedMPH() const { return speedMPS() * 2.237f; }
    bool isShifting() const { return m_car.shiftTimer != 0.0f; }
    int numGears() const { return m_car.numGears; }
    float load() const { return m_car.load; }
    float longAccel() const { return m_car.GetLongAccel(); }
    float sideAccel() const { return m_car.GetSideAccel(); }
    float vertAccel() const { return m_car.GetVertAccel(); }
    float angAccel() const { return m_car.angAccel; }
    float steerAlignMom() const { return m_car.GetSteerAlignMoment(); }
    float engineMaxTorque() const { return m_car.maxTorque; }
    float engineMaxTorqueRPM() const { return m_car.maxTorqueRPM; }
    float engineCurTorque() const { return m_car.engineTorque; }
    float engineCurPower() const { return m_car.GetEnginePower(); }
    float engineCurWHP() const { return m_car.GetWheelPower(); }
    bool isEngineWorks() const { return !m_car.engineStopped; }
    void GetEngineTurboParams(float& maxTurboPressure, float& curTurboPressure, float& blowOff) const
    {
        m_car.GetTurboParams(maxTurboPressure, curTurboPressure, blowOff);
    }
    IWheel* GetWheel(int i) { return m_car.GetWheel(i); }
    const IWheel* GetWheel(int i) const { return m_car.GetWheel(i); }
    float GetGearRatio(int num) const { return m_car.GetGearRatio(num); }

    // Tuning properties: core value and description field together.
    bool simpleSimulationMode() const { return m_simpleSimulation; }
    void simpleSimulationMode(bool value);
    // Sub-steps as asked, kept to 1..20; a physics step takes more where the car's hubs need
    // them to stay stable (CarCore::SubStepsFor, which says so in the log).
    int integrationSteps() const { return m_integrationSteps; }
    void integrationSteps(int value);
    float finaldrive() const { return m_car.finalDrive; }
    void finaldrive(float value);
    float gearBoxUpLimitRPM() const { return m_car.gearUpRPM; }
    void gearBoxUpLimitRPM(float value);
    float gearBoxDownLimitRPM() const { return m_car.gearDownRPM; }
    void gearBoxDownLimitRPM(float value);
    float standingStartRPMDown() const { return m_car.standingStartRPMDown; }
    void standingStartRPMDown(float value);
    float standingStartRPMUp() const { return m_car.standingStartRPMUp; }
    void standingStartRPMUp(float value);
    float gearShiftingDelay() const { return m_car.gearShiftingDelay; }
    void gearShiftingDelay(float value);
    GearType gearType() const { return m_car.gearType; }
    void gearType(GearType value);
    GearShiftType gearShifting() const { return m_car.gearShiftType; }
    void gearShifting(GearShiftType value);
    float clutchMaxTorque() const { return m_car.clutchMaxTorque; }
    void clutchMaxTorque(float value);
    float viscoDiffCoef() const { return m_car.diffLockCoef; }
    void viscoDiffCoef(float value);
    float frontStabSpringCoef() const { return m_car.frontStabilizer; }
    void frontStabSpringCoef(float value);
    float rearStabSpringCoef() const { return m_car.rearStabilizer; }
    void rearStabSpringCoef(float value);
    SuspensionType frontSuspensionType() const { return m_car.frontSuspType; }
    void frontSuspensionType(SuspensionType value);
    SuspensionType rearSuspensionType() const { return m_car.rearSuspType; }
    void rearSuspensionType(SuspensionType value);
    bool useABS() const { return m_car.useABS; }
    void useABS(bool value);
    bool useTC() const { return m_car.useTC; }
    void useTC(bool value);
    float engineBrakeTorqueRatio() const { return m_car.engineBrakeTorqueRatio; }
    void engineBrakeTorqueRatio(float value);
    float engineInertiaRatio() const { return m_car.engineInertiaRatio; }
    void engineInertiaRatio(float value);
    float engineRevLimiter() const { return m_car.revLimiter; }
    void engineRevLimiter(float value);
    float engineCutRPM() const { return m_car.engineCutRPM; }
    void engineCutRPM(float value);
    float engineIdleRPM() const { return m_car.idleRPM; }
    void engineIdleRPM(float value);
    float engineTurboPressure() const { return m_carDesc.engine.turboPressure; }
    void engineTurboPressure(float value);
    bool engineTurboCharged() const { return m_carDesc.engine.turboCharged; }
    void engineTurboCharged(bool value);
    float brakeTorque() const { return m_car.brakeTorque; }
    void brakeTorque(float value);
    float brakeFrontBalance() const { return m_car.brakeFrontShare; }
    void brakeFrontBalance(float fraction);
    float ackerman() const { return m_car.ackerman; }
    void ackerman(float fraction);
    float aeroCx() const { return m_car.cx; }
    void aeroCx(float value);
    float aeroSx() const { return m_car.sx; }
    void aeroSx(float value);
    float aeroFrontDownforce() const { return m_car.frontDownforce; }
    void aeroFrontDownforce(float value);
    float aeroRearDownforce() const { return m_car.rearDownforce; }
    void aeroRearDownforce(float value);
    TyreType frontTyreType() const;
    void frontTyreType(TyreType value);
    TyreType rearTyreType() const;
    void rearTyreType(TyreType value);
    float frontTyreWidth() const;
    void frontTyreWidth(float mm);
    float rearTyreWidth() const;
    void rearTyreWidth(float mm);
    float frontTyreProfile() const;
    void frontTyreProfile(float percent);
    float rearTyreProfile() const;
    void rearTyreProfile(float percent);
    float frontTyreDiscDiam() const { return m_carDesc.frontTyre.discDiam; }
    void frontTyreDiscDiam(float inches);
    float rearTyreDiscDiam() const { return m_carDesc.rearTyre.discDiam; }
    void rearTyreDiscDiam(float inches);

    // Engine curve and gears
    void SetEngineMaxTorque(float tor, float rpm);
    void SetEngineTorqueCurveNumSamples(int n) { m_car.SetTorqueCurveNumSamples(n); }
    void SetEngineTorqueCurveSample(int i, float rpm, float tor);
    void SetEngineTorqueCurveFinalize() { m_car.FinalizeTorqueCurve(); }
    void SetGearRatio(int num, float val);

    // Other
    void SetRayTracer(std::shared_ptr<IRayTracer> rayTracer) { m_rayTracer = std::move(rayTracer); }
    IRayTracer* RayTracer() const { return m_rayTracer.get(); }
    // Accepted and ignored: trailers are not coupled.
    void SetTrailer(CarRig* trailer, const Platform::Vec3& loc1, const Platform::Vec3& loc2, float spring, float damper,
                    float horAngLimit, float screwAngLimit, float hillAngLimit);

    static bool extended() { return CarCore::extended; }
    static void extended(bool value) { CarCore::extended = value; }

    CarCore& Core() { return m_car; }
    const CarCore& Core() const { return m_car; }
    SteerAssistant& Assistant() { return m_steerAssistent; }
    const SteerAssistant& Assistant() const { return m_steerAssistent; }

    // Stored set-up.
    bool m_simpleSimulation = false;
    int m_integrationSteps = 10;
    std::uint32_t m_rayTracerMask = 0xffffffffu;
    float m_wheelsFrictionMultiplier = 1.0f;

protected:
    CarDesc m_carDesc;

private:
    void ApplySuspDescToWheel(int index, const Suspension& susp);
    void ApplyTyreDescToWheel(int index, const Tyre& tyre);
    void ApplyFrontSuspension();
    void ApplyRearSuspension();
    void ApplyTyreRecords();
    void RebuildTyres(bool front);

    CarCore m_car;
    SteerAssistant m_steerAssistent{0.5235988f};
    std::shared_ptr<IRayTracer> m_rayTracer;
    IVehicleBody* m_body = nullptr;
    bool m_warnedImpulse = false;
};

// Replaces each bad field of desc (non-finite, non-positive where a size, mass or pressure
// must be positive, a curve without positive torque) by fallback's and logs it. True when
// nothing was replaced.
bool SanitiseCarDesc(CarDesc& desc, const CarDesc& fallback);

} // namespace Ruvex
