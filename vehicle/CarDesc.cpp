/*
 * Fills and copies the nested records of a car description. The constructor runs Reset, so a new
 * description starts with the same values as the member initialisers, plus the gear ratios, which
 * only Reset supplies. CopyFrom and plain copying leave curve samples shared between descriptions,
 * so editing a sample through one shows in the other; DeepCopy breaks that link.
 */
#include "vehicle/CarDesc.h"

namespace Ruvex {

void CarDesc::Reset()
{
    weight.mass = 1100.0f;
    weight.calcFrontCenterMassFromWheels = true;
    weight.frontPercent = 60.0f;
    weight.calcRightCenterMassFromWheels = true;
    weight.rightPercent = 50.0f;
    weight.upPercent = 25.0f;
    weight.bounds = Platform::Bounds(Platform::Vec3(0.0f, 0.0f, 0.0f), Platform::Vec3(1.0f, 1.0f, 1.0f));

    gearBox.finalDrive = 3.9f;
    gearBox.gearR = 3.5f;
    // Replaces the whole list, so five forward gears remain however many there were before.
    gearBox.gears = {3.63f, 1.95f, 1.36f, 0.94f, 0.78f};
    gearBox.gearUpRPM = 3800.0f;
    gearBox.gearDownRPM = 2300.0f;
    gearBox.gearShiftingDelay = 0.25f;
    gearBox.standingStartRPMDown = 2200.0f;
    gearBox.standingStartRPMUp = 2900.0f;

    transmission.gearType = GearType::GEAR_FWD;
    transmission.gearShiftType = GearShiftType::Auto;
    transmission.diffLockCoef = 10.0f;
    transmission.clutchMaxTorque = 500.0f;

    engine.maxTorque = 120.0f;
    engine.maxTorqueRPM = 3400.0f;
    engine.brakeTorqueRatio = 0.07f;
    engine.inertiaRatio = 1.0f;
    // Drops only this description's references; samples shared with another description live on
    // there.
    engine.torqueCurveSamples = {};
    engine.revLimiter = 8000.0f;
    engine.cutRPM = 300.0f;
    engine.idleRPM = 1000.0f;
    engine.turboCharged = false;
    engine.turboPressure = 0.0f;
    engine.useTC = false;

    brakes.maxTorque = 2000.0f;
    brakes.frontPercent = 60.0f;
    brakes.useABS = true;

    for (Tyre* tyre : {&frontTyre, &rearTyre}) {
        tyre->tyreType = TyreType::Sport;
        tyre->width = 225.0f;
        tyre->profile = 60.0f;
        tyre->pressure = 200000.0f;
        tyre->discDiam = 16.0f;
    }

    // The cast gives both list entries one pointer type, which the braced list needs because the
    // front suspension is a derived class.
    for (Suspension* susp : {static_cast<Suspension*>(&frontSuspension), &rearSuspension}) {
        susp->stabilizer = 10000.0f;
        susp->suspType = SuspensionType::Mcferson;
        susp->springLength = 0.15f;
        susp->stiffness = 45000.0f;
        susp->absorbCoef = 4000.0f;
        susp->slowBump = 4000.0f;
        susp->fastBump = 2000.0f;
        susp->slowRebound = 5000.0f;
        susp->fastRebound = 4000.0f;
        susp->toeIn = 0.0f;
        susp->camber = 0.0f;
    }
    frontSuspension.caster = 4.0f;
    frontSuspension.ackerman = 0.0f;
    frontSuspension.frontLock = 30.0f;

    aero.cx = 0.35f;
    aero.sx = 2.2f;
    aero.frontDownforce = 10.0f;
    aero.rearDownforce = 10.0f;
}

void CarDesc::CopyFrom(const CarDesc& from)
{
    if (this == &from) return;
    // The two span flags stay the target's own.
    bool frontFlag = weight.calcFrontCenterMassFromWheels;
    bool rightFlag = weight.calcRightCenterMassFromWheels;
    // Assigning the whole record overwrites both flags, hence the saved values. With a target flag
    // of false and a source flag of true, the percentages arrive but the flag ends false.
    weight = from.weight;
    weight.calcFrontCenterMassFromWheels = frontFlag;
    weight.calcRightCenterMassFromWheels = rightFlag;

    gearBox = from.gearBox;  // the gears vector is a copy of its own
    transmission = from.transmission;
    engine = from.engine;    // a new array holding the same sample objects
    brakes = from.brakes;
    frontTyre = from.frontTyre;
    rearTyre = from.rearTyre;
    frontSuspension = from.frontSuspension;
    rearSuspension = from.rearSuspension;
    aero = from.aero;
}

CarDesc CarDesc::DeepCopy() const
{
    CarDesc copy(*this);
    // The plain copy still points at the source's samples, so each pointer is replaced through the
    // reference. A null entry becomes a sample of zero torque and zero rpm, which keeps the list
    // length and order.
    for (auto& sample : copy.engine.torqueCurveSamples)
        sample = sample ? std::make_shared<TorqueCurveSample>(*sample) : std::make_shared<TorqueCurveSample>();
    return copy;
}

} // namespace Ruvex
