#pragma once

#include <iosfwd>
#include <string>

#include "flow/race/RaceHarness.h"

namespace Vevozer {

// `vevozer race --frames DIR`: the headless race (RunRace) drawn offscreen, its arena and car
// dressed with simple shapes and seen through the race's driving cameras, a PNG every `every`
// frames.
struct FramesOptions {
    std::string framesDirectory;
    int every = 10;
    int width = 1280;
    int height = 720;
    // When set, also this PNG: every written frame as a thumbnail 160 pixels wide, eight to a row.
    std::string contactSheet;
};
int RunRaceFrames(std::ostream& out, const FramesOptions& options, ::RaceOptions race);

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
