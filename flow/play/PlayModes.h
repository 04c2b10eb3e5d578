#pragma once

#include <iosfwd>
#include <string>

namespace Vevozer {

// `vevozer race --frames DIR`: the scripted drive rendered offscreen, a PNG every `every`
// frames from the race camera with its HUD.
struct RaceOptions {
    std::string framesDirectory;
    int every = 10;
    float seconds = 10.0f;
    int width = 1280;
    int height = 720;
};
int RunRaceFrames(std::ostream& out, const RaceOptions& options);

// `vevozer play`: the drive in a window at the display's rate, driven from the keyboard or a
// controller, until the window closes (or for `seconds`, then a screenshot of the window
// to `screenshot` when given).
struct PlayOptions {
    float seconds = 0.0f; // 0: until closed
    std::string screenshot;
    int width = 1280;
    int height = 720;
};
int RunPlay(std::ostream& out, const PlayOptions& options);

} // namespace Vevozer
