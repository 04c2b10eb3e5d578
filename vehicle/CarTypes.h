#pragma once

#include <cstdint>

namespace Ruvex {

// Drive layouts: which axles the engine drives and through which solve.
enum class GearType : int32_t {
    GEAR_RWD = 0,
    GEAR_FWD = 1,
    GEAR_4WD = 2,
    GEAR_0WD = 3,
    GEAR_AWD = 4,
    GEAR_4WDR1 = 5,
    GEAR_4WDR2 = 6,
};

enum class GearShiftType : int32_t { Auto = 0, Manual = 1 };

enum class SuspensionType : int32_t { Mcferson = 0, Dependent = 1, Doublewishbone = 2 };

// Wheel slots of a car: 0-1 the steered front axle, 2-3 the rear, 4-5 and 6-7 extra rear axles.
enum class WheelIndex : int32_t {
    FrontLeft = 0,
    FrontRight = 1,
    RearLeft = 2,
    RearRight = 3,
    Rear1Left = 4,
    Rear1Right = 5,
    Rear2Left = 6,
    Rear2Right = 7,
};

// Axle positions; each binds a left and a right wheel slot.
enum class Axle : int32_t { Front = 0, Rear = 1, Rear1 = 2, Rear2 = 3 };

} // namespace Ruvex
