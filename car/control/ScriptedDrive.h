#pragma once

#include <iosfwd>
#include <string>

namespace Ruvex {
class RUVEXCar;
}

// A scripted drive of a car through its car control: the script feeds the controller layer's
// driving actions frame by frame (launch with automatic shifts, a handbrake turn, power out, a
// straight, a stop) and the car control turns them into the kit's inputs. Prints one telemetry
// line per simulated second and a summary; 0 when the drive finished.
struct ScriptedDrive {
    // Drives `car`, which must carry a CarControl bound to it, in the current engine.
    static int Run(Ruvex::RUVEXCar& car, std::ostream& out, const std::string& imagePath);
    // `vevozer drive`: a fresh engine and profile, the driving actions installed, the profile's
    // default car built on a flat arena with its forces and control, then Run.
    static int RunFreshProfile(std::ostream& out, const std::string& imagePath);
};
