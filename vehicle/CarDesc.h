#pragma once

#include "platform/math/Bounds.h"
#include "vehicle/CarTypes.h"
#include "vehicle/Inertia.h"
#include "vehicle/TyreModel.h"

#include <memory>
#include <vector>

namespace Ruvex {

// Mass and its distribution. Percentages run 0..100.
class Weight {
public:
    float mass = 1100.0f;                        // kg
    bool calcFrontCenterMassFromWheels = true;   // front-to-back span from the wheels, not bounds
    float frontPercent = 60.0f;                  // 0 = rear end, 100 = front end
    bool calcRightCenterMassFromWheels = true;   // left-to-right span from the wheels, not bounds
    float rightPercent = 50.0f;                  // 0 = left end, 100 = right end
    float upPercent = 25.0f;                     // between bottom and top of bounds
    Platform::Bounds bounds{Platform::Vec3(0.0f, 0.0f, 0.0f), Platform::Vec3(1.0f, 1.0f, 1.0f)};
};

class GearBox {
public:
    float finalDrive = 3.9f;
    float gearR = 3.5f;                // sign ignored
    std::vector<float> gears;          // forward ratios, first gear first
    float gearUpRPM = 3800.0f;
    float gearDownRPM = 2300.0f;
    float gearShiftingDelay = 0.25f;   // s
    float standingStartRPMDown = 2200.0f;
    float standingStartRPMUp = 2900.0f;
};

class Transmission {
public:
    GearType gearType = GearType::GEAR_FWD;
    GearShiftType gearShiftType = GearShiftType::Auto;
    float diffLockCoef = 10.0f;
    float clutchMaxTorque = 500.0f;    // N m
};

class TorqueCurveSample {
public:
    TorqueCurveSample() = default;
    TorqueCurveSample(float torque_, float rpm_) : torque(torque_), rpm(rpm_) {}
    float torque = 0.0f;  // N m
    float rpm = 0.0f;
};

class Engine {
public:
    float maxTorque = 120.0f;          // N m, used without curve samples
    float maxTorqueRPM = 3400.0f;
    float brakeTorqueRatio = 0.07f;
    float inertiaRatio = 1.0f;
    // Up to 16 used. Copies of a description share the sample objects.
    std::vector<std::shared_ptr<TorqueCurveSample>> torqueCurveSamples;
    float revLimiter = 8000.0f;
    float cutRPM = 300.0f;
    float idleRPM = 1000.0f;
    bool turboCharged = false;
    float turboPressure = 0.0f;
    bool useTC = false;
};

class Brakes {
public:
    float maxTorque = 2000.0f;         // N m at full pedal
    float frontPercent = 60.0f;
    bool useABS = true;
};

class Tyre {
public:
    TyreType tyreType = TyreType::Sport;
    float width = 225.0f;              // mm
    float profile = 60.0f;             // percent of the width
    float pressure = 200000.0f;        // Pa
    float discDiam = 16.0f;            // inches
};

class Suspension {
public:
    virtual ~Suspension() = default;
    float stabilizer = 10000.0f;
    SuspensionType suspType = SuspensionType::Mcferson;
    float springLength = 0.15f;        // m of travel
    float stiffness = 45000.0f;        // N/m
    float absorbCoef = 4000.0f;        // kept and copied, not applied
    float slowBump = 4000.0f;
    float fastBump = 2000.0f;
    float slowRebound = 5000.0f;
    float fastRebound = 4000.0f;
    float toeIn = 0.0f;                // degrees
    float camber = 0.0f;               // degrees
};

class SteerSuspension : public Suspension {
public:
    float caster = 4.0f;               // degrees
    float ackerman = 0.0f;             // percent
    float frontLock = 30.0f;           // degrees
};

class Aero {
public:
    float cx = 0.35f;
    float sx = 2.2f;
    float frontDownforce = 10.0f;      // kg of load at 27.8 m/s
    float rearDownforce = 10.0f;
};

// The complete physical description of one car.
class CarDesc {
public:
    CarDesc() { Reset(); }
    // A plain copy takes every field, the flags included; the samples are then shared.
    CarDesc(const CarDesc&) = default;
    CarDesc& operator=(const CarDesc&) = default;

    // Writes every default into the nested records.
    void Reset();
    // Copies every field except the two weight-span flags; gears are copied, curve samples
    // are shared.
    void CopyFrom(const CarDesc& from);
    // A copy that owns its own curve samples.
    CarDesc DeepCopy() const;

    Weight weight;
    GearBox gearBox;
    Transmission transmission;
    Engine engine;
    Brakes brakes;
    Tyre frontTyre;
    Tyre rearTyre;
    SteerSuspension frontSuspension;
    Suspension rearSuspension;
    Aero aero;
};

} // namespace Ruvex
