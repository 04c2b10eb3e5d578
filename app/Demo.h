#pragma once

#include <iosfwd>
#include <string>

namespace Vevozer {

// A headless scene showing the engine at work: objects, routines, time scale, stored settings.
int RunDemo(std::ostream& out);
// The scripted drive of the default car.
int RunDrive(std::ostream& out, const std::string& imagePath);

} // namespace Vevozer
