/*
 * Pins down the default values of CarDesc and the difference between its two ways of copying. The
 * defaults matter beyond this type, because readers that fill in just some fields rely on the rest
 * being set already. CopyFrom works on an existing target, keeps two of that target's flags and
 * shares the torque samples through their pointers. DeepCopy returns a new description with the
 * source's flags and with samples of its own.
 */
#include "vehicle/CarDesc.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace Ruvex;

TEST(CarDesc, FreshDescriptionHoldsTheDefaults)
{
    CarDesc d;
    EXPECT_FLOAT_EQ(1100.0f, d.weight.mass);
    EXPECT_TRUE(d.weight.calcFrontCenterMassFromWheels);
    EXPECT_TRUE(d.weight.calcRightCenterMassFromWheels);
    EXPECT_FLOAT_EQ(60.0f, d.weight.frontPercent);
    EXPECT_FLOAT_EQ(50.0f, d.weight.rightPercent);
    EXPECT_FLOAT_EQ(25.0f, d.weight.upPercent);
    // The default body box is a 1 m cube around the origin, so a car that gives no bounds still
    // has a box with volume.
    EXPECT_EQ(Platform::Vec3(1.0f, 1.0f, 1.0f), d.weight.bounds.Size());
    EXPECT_EQ(Platform::Vec3::Zero(), d.weight.bounds.center);

    EXPECT_FLOAT_EQ(3.9f, d.gearBox.finalDrive);
    EXPECT_FLOAT_EQ(3.5f, d.gearBox.gearR);
    // The extra parentheses keep the commas inside the braces from being taken as macro argument
    // separators.
    EXPECT_EQ((std::vector<float>{3.63f, 1.95f, 1.36f, 0.94f, 0.78f}), d.gearBox.gears);
    EXPECT_FLOAT_EQ(3800.0f, d.gearBox.gearUpRPM);
    EXPECT_FLOAT_EQ(2300.0f, d.gearBox.gearDownRPM);
    EXPECT_FLOAT_EQ(0.25f, d.gearBox.gearShiftingDelay);
    EXPECT_FLOAT_EQ(2200.0f, d.gearBox.standingStartRPMDown);
    EXPECT_FLOAT_EQ(2900.0f, d.gearBox.standingStartRPMUp);

    EXPECT_EQ(GearType::GEAR_FWD, d.transmission.gearType);
    EXPECT_EQ(GearShiftType::Auto, d.transmission.gearShiftType);
    EXPECT_FLOAT_EQ(10.0f, d.transmission.diffLockCoef);
    EXPECT_FLOAT_EQ(500.0f, d.transmission.clutchMaxTorque);

    EXPECT_FLOAT_EQ(120.0f, d.engine.maxTorque);
    EXPECT_FLOAT_EQ(3400.0f, d.engine.maxTorqueRPM);
    EXPECT_FLOAT_EQ(0.07f, d.engine.brakeTorqueRatio);
    EXPECT_FLOAT_EQ(1.0f, d.engine.inertiaRatio);
    EXPECT_TRUE(d.engine.torqueCurveSamples.empty());
    EXPECT_FLOAT_EQ(8000.0f, d.engine.revLimiter);
    EXPECT_FLOAT_EQ(300.0f, d.engine.cutRPM);
    EXPECT_FLOAT_EQ(1000.0f, d.engine.idleRPM);
    EXPECT_FALSE(d.engine.turboCharged);
    EXPECT_FLOAT_EQ(0.0f, d.engine.turboPressure);
    EXPECT_FALSE(d.engine.useTC);

    EXPECT_FLOAT_EQ(2000.0f, d.brakes.maxTorque);
    EXPECT_FLOAT_EQ(60.0f, d.brakes.frontPercent);
    EXPECT_TRUE(d.brakes.useABS);

    for (const Tyre* t : {&d.frontTyre, &d.rearTyre}) {
        EXPECT_EQ(TyreType::Sport, t->tyreType);
        EXPECT_FLOAT_EQ(225.0f, t->width);
        EXPECT_FLOAT_EQ(60.0f, t->profile);
        EXPECT_FLOAT_EQ(200000.0f, t->pressure);
        EXPECT_FLOAT_EQ(16.0f, t->discDiam);
    }
    // The two members have different types, so both pointers are cast to the common base; without
    // the casts the braced list has no single element type to deduce.
    for (const Suspension* s : {static_cast<const Suspension*>(&d.frontSuspension), static_cast<const Suspension*>(&d.rearSuspension)}) {
        EXPECT_FLOAT_EQ(10000.0f, s->stabilizer);
        EXPECT_EQ(SuspensionType::Mcferson, s->suspType);
        EXPECT_FLOAT_EQ(0.15f, s->springLength);
        EXPECT_FLOAT_EQ(45000.0f, s->stiffness);
        EXPECT_FLOAT_EQ(4000.0f, s->absorbCoef);
        EXPECT_FLOAT_EQ(4000.0f, s->slowBump);
        EXPECT_FLOAT_EQ(2000.0f, s->fastBump);
        EXPECT_FLOAT_EQ(5000.0f, s->slowRebound);
        EXPECT_FLOAT_EQ(4000.0f, s->fastRebound);
        EXPECT_FLOAT_EQ(0.0f, s->toeIn);
        EXPECT_FLOAT_EQ(0.0f, s->camber);
    }
    EXPECT_FLOAT_EQ(4.0f, d.frontSuspension.caster);
    EXPECT_FLOAT_EQ(0.0f, d.frontSuspension.ackerman);
    EXPECT_FLOAT_EQ(30.0f, d.frontSuspension.frontLock);
    // Only the front carries caster, Ackermann share and steering lock.
    static_assert(std::is_same_v<decltype(d.frontSuspension), SteerSuspension>);
    static_assert(std::is_same_v<decltype(d.rearSuspension), Suspension>);

    EXPECT_FLOAT_EQ(0.35f, d.aero.cx);
    EXPECT_FLOAT_EQ(2.2f, d.aero.sx);
    EXPECT_FLOAT_EQ(10.0f, d.aero.frontDownforce);
    EXPECT_FLOAT_EQ(10.0f, d.aero.rearDownforce);

    // Changes a plain number, a vector and the list of shared samples, so that Reset is tried on
    // each kind of storage.
    d.weight.mass = 5.0f;
    d.gearBox.gears = {1.0f};
    d.engine.torqueCurveSamples.push_back(std::make_shared<TorqueCurveSample>(100.0f, 2000.0f));
    d.Reset();
    EXPECT_FLOAT_EQ(1100.0f, d.weight.mass);
    EXPECT_EQ(5u, d.gearBox.gears.size());
    EXPECT_TRUE(d.engine.torqueCurveSamples.empty());
}

// The two centre-of-mass flags belong to the target in CopyFrom, while the rest of the values
// checked here come from the source.
TEST(CarDesc, CopyKeepsTheTargetsSpanFlagsAndSharesSamples)
{
    CarDesc source;
    // Both flags default to true, so they must be false in the source; otherwise the checks on the
    // copy could not tell kept flags from copied ones.
    source.weight.calcFrontCenterMassFromWheels = false;
    source.weight.calcRightCenterMassFromWheels = false;
    source.weight.mass = 1400.0f;
    source.weight.bounds = Platform::Bounds({0.0f, 0.5f, 0.0f}, {1.9f, 1.2f, 4.5f});
    source.gearBox.gears = {3.1f, 2.0f, 1.4f};
    source.engine.torqueCurveSamples = {std::make_shared<TorqueCurveSample>(180.0f, 2500.0f),
                                        std::make_shared<TorqueCurveSample>(240.0f, 5000.0f)};
    source.frontSuspension.caster = 6.0f;
    source.frontSuspension.frontLock = 38.0f;
    source.rearTyre.tyreType = TyreType::Drag;
    source.aero.cx = 0.3f;

    CarDesc copy;
    copy.CopyFrom(source);
    EXPECT_TRUE(copy.weight.calcFrontCenterMassFromWheels);
    EXPECT_TRUE(copy.weight.calcRightCenterMassFromWheels);
    EXPECT_FLOAT_EQ(1400.0f, copy.weight.mass);
    EXPECT_EQ(source.weight.bounds.Size(), copy.weight.bounds.Size());
    EXPECT_EQ(source.gearBox.gears, copy.gearBox.gears);
    EXPECT_FLOAT_EQ(6.0f, copy.frontSuspension.caster);
    EXPECT_FLOAT_EQ(38.0f, copy.frontSuspension.frontLock);
    EXPECT_EQ(TyreType::Drag, copy.rearTyre.tyreType);
    EXPECT_FLOAT_EQ(0.3f, copy.aero.cx);

    // Gears are the copy's own; samples are shared objects in a new array.
    source.gearBox.gears[0] = 9.0f;
    // The gear vector was copied by value, so the 9.0 written to the source afterwards does not
    // show here.
    EXPECT_FLOAT_EQ(3.1f, copy.gearBox.gears[0]);
    source.engine.torqueCurveSamples[1]->torque = 260.0f;
    // The copy's array points at the same sample objects, so a torque changed through the source
    // shows up in the copy. Code that edits a sample in place edits it for both descriptions.
    EXPECT_FLOAT_EQ(260.0f, copy.engine.torqueCurveSamples[1]->torque);
    source.engine.torqueCurveSamples.push_back(std::make_shared<TorqueCurveSample>());
    // Adding to the source's array does not lengthen the copy's: the arrays are separate even
    // though their elements are shared.
    EXPECT_EQ(2u, copy.engine.torqueCurveSamples.size());

    // A deep copy owns its samples.
    CarDesc deep = source.DeepCopy();
    source.engine.torqueCurveSamples[0]->rpm = 1.0f;
    // The source sample now reads 1 rpm, but the deep copy made its own sample while the value was
    // still 2500.
    EXPECT_FLOAT_EQ(2500.0f, deep.engine.torqueCurveSamples[0]->rpm);
    // Unlike CopyFrom, DeepCopy takes the flag from the source, which turned it off above.
    EXPECT_FALSE(deep.weight.calcFrontCenterMassFromWheels);
}
