#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace Platform {
class Engine;
}

namespace Ruvex {

class Car;

// What the demonstration drive asks of the controls for one step. Steer +1 is the full lock
// the kit's SetSteer calls positive; pedals 0..1.
struct DriveDemoControls {
    float steer = 0.0f;
    float throttle = 0.0f;
    float brake = 0.0f;
    float handbrake = 0.0f;
};

// The demonstration drive of a car already standing in the running engine: launch with shifts,
// a handbrake turn on power, a straight, a stop to below stopSpeed (m/s). `apply` hands each
// step's controls to the car (straight into the kit, or through a car control's input). Prints
// one telemetry line per simulated second and a summary; with an image path, also a top-down
// PNG of the skid marks and the path. 0 when the drive finished and its picture was written.
int RunDemoDriveOf(Platform::Engine& engine, Car& car, std::ostream& out, const std::string& imagePath,
                   const std::function<void(const DriveDemoControls&)>& apply, float stopSpeed);

// A scripted drive of the default car in a flat arena on the engine's physics: the drive above
// with the controls written straight into the kit. Returns 0 on success.
int RunDriveDemo(std::ostream& out, const std::string& imagePath = "");

} // namespace Ruvex
