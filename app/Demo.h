#pragma once

#include <iosfwd>

namespace Vevozer {

// A headless scene showing the engine at work: objects, routines, time scale, stored settings.
int RunDemo(std::ostream& out);
// The scripted drive of the default car.
int RunDrive(std::ostream& out);

} // namespace Vevozer
