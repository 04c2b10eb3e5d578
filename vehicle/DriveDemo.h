#pragma once

#include <iosfwd>

namespace Ruvex {

// A scripted drive of the default car in a flat arena on the engine's physics: launch with
// shifts, a handbrake turn, a stop. Prints one telemetry line per simulated second and a
// summary; returns 0 on success.
int RunDriveDemo(std::ostream& out);

} // namespace Ruvex
