#pragma once

#include "platform/math/Vec3.h"

#include <functional>

namespace Ruvex {
class RUVEXCar;
}

// What the blow-outs reach in the layers above the car: the race timer, the crowd and the
// race screen's tyre warning. The owners install the hooks at start-up; an
// unset hook does nothing.
struct BlowoutLinks {
    // The race ends `delay` seconds from now.
    static inline std::function<void(float delay)> stopRaceTimer;
    // Excitement for every crowd group.
    static inline std::function<void(float amount)> addCrowdExcitement;
    // The tyre-wear gauge's warning sound fades out (the car with the interface blew its tyres).
    static inline std::function<void(Ruvex::RUVEXCar& car)> tyreWarningFadeOut;

    static void Reset()
    {
        stopRaceTimer = nullptr;
        addCrowdExcitement = nullptr;
        tyreWarningFadeOut = nullptr;
    }
};

// The rear tyres' condition as the car monitor keeps it; the tyre blow-out's sparks, glow and
// fire follow it.
class ITyreCondition {
public:
    virtual ~ITyreCondition() = default;
    virtual bool TyreOnFire() const = 0;
    virtual float SmoothedTyreSlip() const = 0;
    virtual float AlloyHeat() const = 0;
};
