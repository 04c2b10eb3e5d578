#pragma once

#include <iosfwd>
#include <string>

namespace Vevozer {

// A headless scene showing the engine at work: objects, routines, time scale, stored settings.
int RunDemo(std::ostream& out);
// The scripted drive of the default car.
int RunDrive(std::ostream& out, const std::string& imagePath);
// The game's start-up links with its content, then every catalogue car driven stock on the flat.
int RunCars(std::ostream& out);

} // namespace Vevozer
