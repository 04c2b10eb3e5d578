#pragma once

#include <iosfwd>
#include <string>

namespace Ruvex {

// A scripted drive of the default car in a flat arena on the engine's physics: launch with
// shifts, a handbrake turn, a stop. Prints one telemetry line per simulated second and a
// summary; returns 0 on success. With an image path, also writes a top-down PNG of the skid
// marks and the car's path there.
int RunDriveDemo(std::ostream& out, const std::string& imagePath = "");

} // namespace Ruvex
