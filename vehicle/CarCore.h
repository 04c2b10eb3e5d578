#pragma once

#include "platform/math/Mat4.h"
#include "platform/math/Vec3.h"
#include "vehicle/CarTypes.h"
#include "vehicle/ChassisBody.h"
#include "vehicle/TyreBatch.h"
#include "vehicle/TyreModel.h"
#include "vehicle/WheelLanes.h"
#include "vehicle/WheelSim.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace Ruvex {

class CarCore;

// A trailer hitch. Kept for the car's trailer call; nothing couples cars.
struct CarCoupling {
    CarCore* trailer = nullptr;
    Platform::Vec3 hitchOnCar;
    Platform::Vec3 hitchOnTrailer;
    float spring = 0.0f;
    float damper = 0.0f;
    float horAngLimit = 0.0f;
    float screwAngLimit = 0.0f;
    float hillAngLimit = 0.0f;
};

// The simulation of one car: wheels, engine, clutch, gearbox, drive train, brakes, steering,
// aerodynamics and the chassis body. Stepped once per physics step as PreStep, n x SubStep,
// PostStep. Units are SI; angles in radians; engine speed in rad/s.
class CarCore {
public:
    static constexpr int kMaxWheels = 8;
    static constexpr int kMaxGears = 25;
    static constexpr int kGearSlots = 27;
    static constexpr int kMaxCurveSamples = 16;

    CarCore();
    CarCore(const CarCore&) = delete;
    CarCore& operator=(const CarCore&) = delete;

    // Set-up
    void SetAxleWheels(Axle axle, int left, int right);
    void SetAxleTyre(Axle axle, TyreType type, float widthMm, float profilePercent);
    void SetCoupling(const CarCoupling& coupling);
    bool PairExists(Axle axle) const;
    // Wheel object for an index slot, or null when the slot is unbound.
    WheelSim* SlotWheel(int slot);
    const WheelSim* SlotWheel(int slot) const;

    // Step
    void SetBodyState(const BodyState& state);
    // The sub-steps for one physics step of dt: integrationSteps (kept to 1..20), raised with a
    // log line when a sub-step that long would let a wheel's hub shake itself apart (the tyre's
    // vertical spring on the hub mass, stepped explicitly), up to kMaxSubSteps.
    int SubStepsFor(float dt);
    // The longest stable sub-step for the enabled wheels' hubs in s (infinite in the simple
    // model, which has no hub mass).
    float MaxStableSubStep() const;
    static constexpr int kMaxSubSteps = 64;
    void PreStep(const Platform::Vec3& gravity, float dt, float invDt, int n);
    void SubStep(const Platform::Vec3& gravity, float dt, int n);
    // The sub-steps of two cars with the same n at once, their wheels side by side in one set
    // of lanes; the results are those of a.SubStep and b.SubStep. False (nothing done) when the
    // pair cannot share the lanes.
    static bool SubStepPair(CarCore& a, CarCore& b, float dt, int n);
    void PostStep(const Platform::Vec3& gravity, float dt, float invDt);
    void GetForces(Platform::Vec3& impulse, Platform::Vec3& angularImpulse) const;
    void UpdateWheelPoses(const Platform::Mat4& bodyMatrix);
    // Clears velocities, spins and every state value that is not finite after a non-finite
    // result, so that the next step gives forces again.
    void ResetDynamics();

    IWheel* GetWheel(int index);
    const IWheel* GetWheel(int index) const;
    ChassisBody& Body() { return body; }
    const ChassisBody& Body() const { return body; }

    // Engine, clutch and rev limiter
    void SetTorqueCurveNumSamples(int n);
    void SetTorqueCurveSample(int i, float rpm, float torque);
    // False (and the previous curve kept) when no sample has a positive torque.
    bool FinalizeTorqueCurve();
    bool SetMaxTorque(float torque, float rpm);
    bool SetDefaultTorqueCurve();
    void DeriveEngineInertia();
    float EvalTorqueCurve(float rpm) const;
    // The curve at rpm as a step's sub-steps take it: through the segment of the step's starting
    // speed fromRpm while rpm is in it (the same value as EvalTorqueCurve).
    float EvalTorqueCurveFrom(float fromRpm, float rpm) const;
    float EngineTorque(float rpm, float curveTorque) const;
    float GetClutchTorque() const;
    static void SolveClutch(float Kh, float E, float D, float Ie, float Jr, float we, float wd,
                            float& engineSide, float& driveSide);
    void UpdateTurbo(float dt);
    void GetTurboParams(float& maxPressure, float& pressure, float& blowOff) const;
    float GetEnginePower() const;
    float GetWheelPower() const;
    void SetRpm(float rpm);
    void ShutdownEngine();

    // Gearbox and drive train
    void SetGearRatio(int n, float ratio);
    float GetGearRatio(int n) const;
    void SetNumGears(int n);
    void SetGear(int gear);
    void GearUp();
    void GearDown();
    void ResetTransmission();
    void DriveWheels(float h, float invH);
    void DriveSimple(float h, float invH);
    void DriveAxle(float h, float invH, WheelSim& left, WheelSim& right);
    void DriveTwoAxles(float h, float invH, WheelSim& firstLeft, WheelSim& firstRight,
                       WheelSim& secondLeft, WheelSim& secondRight);
    void DriveAwd(float h, float invH, WheelSim& fl, WheelSim& fr, WheelSim& rl, WheelSim& rr);
    void FreeWheel(float h, float invH, WheelSim& wheel);
    // Friction at most stops the wheel: the impulse over h of drive d and friction f.
    static float LimitWheelTorque(float d, float f, float h, float inertia, float w);

    // Brakes, traction control and steering
    void SetBrake(float b);
    void SetHandbrake(float h);
    void SetSteerAngle(float delta);
    float GetSteerAlignMoment() const;
    void GetFrontAxleWheels(int& left, int& right) const;
    float TractionControlCut() const;

    // Chassis, aerodynamics and anti-roll bars
    void ApplyAntiRoll();
    void ApplySolidAxle(WheelSim& left, WheelSim& right, SuspensionType type);
    void GetWheelSpan(const Platform::Vec3& axis, float& low, float& high) const;
    Platform::Vec3 CalcInertia(float mass, float width, float height, float length) const;
    Platform::Vec3 CalcCenterOfMass(bool rightFromWheels, bool frontFromWheels, const Platform::Vec3& boundsMin,
                                    const Platform::Vec3& boundsMax, float rightPercent, float frontPercent,
                                    float upPercent) const;
    float GetLongAccel() const;
    float GetSideAccel() const;
    float GetVertAccel() const;

    // Wheels and layout
    std::array<WheelSim, kMaxWheels> wheels;
    std::array<int, kMaxWheels> wheelIndexOf;
    std::array<bool, kMaxWheels> wheelContact{};
    std::array<int, kMaxWheels> contactSubSteps{};

    // Inputs
    float accelerate = 0.0f;
    float brake = 0.0f;
    float handbrake = 0.0f;
    float clutch = 0.5f;
    float starter = 0.0f;
    float steerAngle = 0.0f;
    int targetGearSlot = 2;

    // Switches
    bool autoClutch = true;
    bool useABS = true;
    bool useTC = false;
    bool simpleSimulation = false;
    bool engineStopped = false;
    int integrationSteps = 10;
    int lastSubSteps = 0;  // what the last SubStepsFor gave
    static bool extended;
    // Steps the full model's wheels four at a time (same results, faster); off steps them one by one.
    static bool batchTyres;
    // Works out the wheel torques of a single driven axle and two free wheels side by side (same
    // results, faster); off takes them one wheel at a time.
    static bool batchDrive;

    // Engine
    float engineSpeed = 104.71976f;
    float engineTorque = 0.0f;
    float engineInertia = 0.0f;
    float engineInertiaRatio = 1.0f;
    float maxTorque = 370.0f;
    float maxTorqueRPM = 4000.0f;
    float maxCurveRPM = 0.0f;
    std::array<float, kMaxCurveSamples> curveRPM{};
    std::array<float, kMaxCurveSamples> curveTorque{};
    int curveSamples = 0;
    float idleRPM = 500.0f;
    float engineCutRPM = 300.0f;
    float revLimiter = 8000.0f;
    float engineBrakeTorqueRatio = 0.07f;
    float starterTorque = 0.0f;
    float starterMaxRPM = 800.0f;
    float starterTime = 0.0f;
    float throttle = 0.0f;
    float idleThrottle = 0.0f;
    float throttleScale = 1.0f;
    float limiterTime = 0.0f;
    float turboMaxPressure = 0.0f;
    float turboPressure = 0.0f;
    float turboBlowOff = 0.0f;
    float load = 0.0f;
    float stepRPM = 0.0f;
    float rpmRate = 0.0f;

    // Clutch, gearbox and drive train
    float clutchMaxTorque = 500.0f;
    std::array<float, kGearSlots> gearRatios{};
    float finalDrive = 5.42f;
    int numGears = 6;
    int gearSlot = 2;
    float gearShiftingDelay = 0.25f;
    float shiftTimer = 0.0f;
    float clutchShiftTimer = 0.0f;
    float autoShiftLock = 0.0f;
    float gearUpRPM = 3500.0f;
    float gearDownRPM = 2000.0f;
    float standingStartRPMDown = 2200.0f;
    float standingStartRPMUp = 2900.0f;
    GearType gearType = GearType::GEAR_FWD;
    GearShiftType gearShiftType = GearShiftType::Auto;
    float diffLockCoef = 10.0f;
    float gearboxInertia = 0.0f;
    float shaftInertia = 0.0f;
    float shaftSpeed = 0.0f;
    float frontShaftSpeed = 0.0f;
    float rearAxleSpeed = 0.0f;
    float clutchSlipDamping = 0.6f;

    // Brakes and steering
    float brakeTorque = 2000.0f;
    float brakeFrontShare = 0.6f;
    float frontBrakeFactor = 0.0f;
    float rearBrakeFactor = 0.0f;
    float ackerman = 0.0f;
    std::array<float, kMaxWheels> prevSteerAngle{};

    // Chassis, aero and anti-roll
    ChassisBody body;
    float cx = 0.35f;
    float sx = 2.2f;
    float frontDownforce = 0.0f;
    float rearDownforce = 0.0f;
    Platform::Vec3 aeroImpulse;
    Platform::Vec3 aeroTorqueImpulse;
    Platform::Vec3 gravityImpulse;
    Platform::Vec3 stepGravityImpulse;  // gravity over the whole physics step
    float frontStabilizer = 20000.0f;
    float rearStabilizer = 20000.0f;
    SuspensionType frontSuspType = SuspensionType::Mcferson;
    SuspensionType rearSuspType = SuspensionType::Mcferson;
    float speed = 0.0f;
    float angAccel = 0.0f;
    float prevYawRate = 0.0f;

    // Coupling (never set)
    CarCoupling coupling;
    CarCore* towingCar = nullptr;

private:
    float WheelExternalTorque(WheelSim& wheel, float lockTorque, float h, float invH) const;
    // Engine torque now (and engineTorque); the second also sets the load from it.
    float EngineTorqueNow(float& curveTorque);
    float EvaluateEngine(float& curveTorque);
    // What the sub-steps of one physics step take from values that change only between steps:
    // the driven axle's inertias, the engine-brake scale, the idle share of the throttle and
    // the clutch's standing-start band at the step's speed.
    // The clutch solve's two denominators for each direction of flow, [0] with the drive side
    // turning forward: they follow from the inertias alone.
    struct ClutchTerms {
        float slip[2];  // c Ie - Jr
        float grip[2];  // d Ie + Jr
    };
    static ClutchTerms ClutchTermsOf(float Ie, float Jr);
    static void SolveClutch(float Kh, float E, float D, float Ie, float Jr, float we, float wd, const ClutchTerms& t,
                            float& engineSide, float& driveSide);
    // What the single axle's solve takes from the gear: kept for the gear the step began in
    // and taken anew when a sub-step engages another.
    struct GearTerms {
        int slot;
        float G;       // the gear's ratio times the final drive
        bool coupled;  // in a gear with a ratio: the clutch joins engine and drive train
        float Jr;      // the drive train's inertia at the engine, J / G^2
        ClutchTerms clutch;
    };
    struct StepTerms {
        float driveJ;       // gearbox, shaft and the driven axle's two wheels
        float driveSum;     // 2 Iw + J
        float engineBrake;  // maxTorque * engineBrakeTorqueRatio
        float idleShare;    // 1 - idleThrottle
        bool plainEngine;   // no turbo, starter or stall: the engine torque without their terms
        // The torque curve's segment at the step's starting speed, for a curve of two or more
        // samples in order: the search ends in it while !(curveFrom > rpm) && curveTo > rpm
        // (never for a curve that is not), and its terms.
        float curveFrom, curveTo;
        float curveLowRPM, curveSpan, curveLowTorque, curveRise;
        bool curveFlat;         // two samples at one speed
        float curveFlatTorque;  // FMax(high torque, 0)
        float clutchDown, clutchUp;
        float clutchBand;   // up - down
        GearTerms gear;
        // The four side-by-side wheels' spin inertias and handbrake torques (see Slots::quad).
        alignas(16) float quadInertia[4];
        alignas(16) float quadHandbrake[4];
    };
    StepTerms TermsNow(const WheelSim* drivenLeft) const;
    GearTerms GearTermsOf(int slot, float driveJ) const;
    float EngineTorqueWith(float rpm, float curveTorque, float engineBrake, float idleShare, bool plain) const;
    // EvalTorqueCurve through the step's segment where the speed is still in it.
    float EvalTorqueCurve(float rpm, const StepTerms& terms) const;
    void CurveSegmentTerms(StepTerms& t, float rpm) const;
    // Values only reported (engineTorque, load, the wheels' angular accelerations) are set on
    // the last sub-step of a step only: nothing reads them in between.
    float EngineTorqueNow(float& curveTorque, const StepTerms& terms, bool last);
    void FreeWheel(float h, float invH, WheelSim& wheel, bool last);
    void AutoClutch(float h, float& tcCut, float down, float up, float band);
    void RevLimiterAndThrottle(float h, float tcCut);
    void AutoGearbox(float dt);
    void IdleThrottle();
    void StallAndRestart(float dt);
    float DeadBandLock(float delta) const;
    void StepWheelsInOrder(float h);
    // The wheel of each slot, fixed while a step runs, so the sub-steps take them once, with
    // what follows from them and from which axles have their pair: the anti-roll bars (axles
    // with both wheels, in axle order), the drive layout's solve and the wheels that roll freely.
    enum class Drive { None, FrontAxle, RearAxle, FourWheel, AllWheel, Rear1Four, Rear2Four };
    struct Slots {
        WheelSim* wheel[kMaxWheels];
        int bars;
        WheelSim* barLeft[4];
        WheelSim* barRight[4];
        float barStiffness[4];
        Drive drive;
        WheelSim* drivenLeft;  // the left wheel of a single driven axle, else null
        int freeCount;
        WheelSim* freeWheel[kMaxWheels];
        // A single driven axle and two free wheels, four wheels apart (driven left and right, the
        // free ones): their torques are worked out side by side.
        bool quad;
        WheelSim* quadWheel[4];
    };
    StepTerms TermsNow(const Slots& slots) const;
    // The slots as last built while the layout they follow from stays: the slot table, which
    // wheels are enabled, the drive layout and the bar stiffnesses (compared by bits).
    const Slots& TakeSlots();
    void BuildSlots(Slots& slots);
    struct SlotsKey {
        std::array<int, kMaxWheels> index;
        std::uint32_t enabled;
        GearType gear;
        std::uint32_t frontBar, rearBar;
        bool batchDrive;
        bool operator==(const SlotsKey&) const = default;
    };
    SlotsKey m_slotsKey{};
    bool m_slotsValid = false;
    Slots m_slots{};
    void ApplyAntiRoll(const Slots& slots);
    void DriveWheels(float h, float invH, const Slots& slots, StepTerms& terms, bool last);
    void DriveAxle(float h, float invH, WheelSim& left, WheelSim& right, StepTerms& terms, bool last);
    // The axle's solve from its wheels' external torques XL and XR.
    void DriveAxleFrom(float h, float invH, WheelSim& left, WheelSim& right, float XL, float XR, StepTerms& terms,
                       bool last);
    // The driven axle and the two free wheels of Slots::quad.
    void DriveQuad(float h, float invH, const Slots& slots, StepTerms& terms, bool last);
    void TurnAxle(WheelSim& left, WheelSim& right, float M, float XL, float XR, float h, float shaft, bool last);
    // Drive train, body, traction control, clutch and rev limiter: the sub-step after the wheels.
    // The body takes gravity and the aerodynamic impulses, then integrates.
    void StepAfterWheels(float h, float invH, const Slots& slots, StepTerms& terms,
                         ChassisBody::SubSteps& integration, bool last);
    ChassisBody::SubSteps BodySubSteps() { return {body, gravityImpulse, aeroImpulse, aeroTorqueImpulse}; }
    void StepWheelsBatched(float h);

    TyreBatch m_tyreBatch;
    WheelLanes m_wheelLanes;

    // The last raise of the sub-step count that was logged, to log each change once.
    int m_raisedFrom = 0;
    int m_raisedTo = 0;

    // Curve kept for a refused finalize.
    std::array<float, kMaxCurveSamples> m_goodCurveRPM{};
    std::array<float, kMaxCurveSamples> m_goodCurveTorque{};
    int m_goodCurveSamples = 0;
};

// Called several times a sub-step: kept inline.
inline WheelSim* CarCore::SlotWheel(int slot)
{
    if (slot < 0 || slot >= kMaxWheels) return nullptr;
    int index = wheelIndexOf[static_cast<size_t>(slot)];
    return index < 0 ? nullptr : &wheels[static_cast<size_t>(index)];
}

inline const WheelSim* CarCore::SlotWheel(int slot) const { return const_cast<CarCore*>(this)->SlotWheel(slot); }

inline bool CarCore::PairExists(Axle axle) const
{
    int a = static_cast<int>(axle);
    const WheelSim* left = SlotWheel(a * 2);
    const WheelSim* right = SlotWheel(a * 2 + 1);
    return left && right && left->m_enabled;
}

} // namespace Ruvex

#include "vehicle/CarCoreInline.h"
