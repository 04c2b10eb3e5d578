#pragma once

#include <array>
#include <memory>

#include "catalogue/WheelParts.h"

class ColorProfile;
class WheelSmokeManager;
namespace Platform {
class SceneObject;
}
namespace Ruvex {
class Car;
}

// The game's own tyre-smoke and grass-spray emitters and their fitting to a car's wheels.
namespace WheelSmokeKit {

// The paths the tyre factory's rubbers and grass set name by default.
inline constexpr const char* kSmokeTemplate = WheelEmitterPaths::kTyreSmoke;
inline constexpr const char* kInitSmokeTemplate = WheelEmitterPaths::kInitSmoke;
inline constexpr const char* kGrassTemplate = WheelEmitterPaths::kGrassSet;

// The wheel object's accessor, given one bound to the car's slot when it has none.
void EnsureWheelAccessor(Ruvex::Car& car, Platform::SceneObject& wheel, int slot);
// Registers the emitter templates in the current engine (once).
void RegisterTemplates();
// Gives each of the car's four wheels a smoke manager (a child "WheelSmoke_<n>" of the car,
// reused when there) with the smoke emitters in `colour` (white when none) and the grass
// emitters: the fitted rubber's and the grass set of the wheel's corner through the tyre
// factory, else the kit's own; wheels without an accessor get one. Returns the managers in wheel order (empty
// slots for wheels the car lacks).
std::array<WheelSmokeManager*, 4> Fit(Platform::SceneObject& car, const std::shared_ptr<ColorProfile>& colour);

} // namespace WheelSmokeKit
