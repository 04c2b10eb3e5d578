#pragma once

#include "vehicle/Car.h"

#include <cstdint>

namespace Ruvex {

class RUVEXWheelAccessor;

enum class VumoGearShiftType : int32_t { Auto = 0, Manual = 1 };

// The car component the game refers to: the kit's car with its player slot, gear-shift
// choice and axle widths.
class RUVEXCar : public Car {
public:
    RUVEXCar() = default;
    RUVEXCar(const RUVEXCar&) = default;
    PLATFORM_CLONEABLE(RUVEXCar)

    // Widths between the wheels' suspension tops, m; writing places wheels 0-1 (front) or 2-3
    // (rear) symmetrically about the car's centre line.
    float frontAxleWidth() const { return GetAxleWidthSafe(static_cast<int>(WheelIndex::FrontRight)); }
    void frontAxleWidth(float value);
    float rearAxleWidth() const { return GetAxleWidthSafe(static_cast<int>(WheelIndex::RearRight)); }
    void rearAxleWidth(float value);

    // 2 x the x of the wheel's top position; without such a wheel, from its accessor's place;
    // 0 when neither exists.
    float GetAxleWidthSafe(int index) const;
    // Moves the wheel's top position across the car; false when there is no such wheel.
    bool SetWheelAxelOffset(int index, float offset);
    // The first accessor below the car on the side (x) and end (z) of the wheel slot.
    RUVEXWheelAccessor* GetWheelAccessorFromIndex(int index) const;

    int playerID = 0;
    VumoGearShiftType gearShiftType = VumoGearShiftType::Auto;
};

} // namespace Ruvex
