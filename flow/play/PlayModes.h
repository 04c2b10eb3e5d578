#pragma once

#include <iosfwd>
#include <string>

#include "flow/race/RaceHarness.h"

namespace Platform {
class Camera;
namespace UI {
class Atlas;
}
}

namespace Vevozer {

// What `race --frames` adds to a race so that it can be drawn: the arena and the car dressed
// (with their models, or as plain boxes), the race's own camera, and the race screen with the
// move alerts as a HUD drawn from the race screen's atlas by an orthographic camera. Looks only:
// the race ends in the same state drawn or not.
class RaceLook {
public:
    // From the race's onSetUp; false when the race has no car.
    bool SetUp(RaceSession& session, bool models = true);
    // From the race's onFrame: alerts that came up since are put on the HUD and given their art.
    void Frame();
    Platform::Camera* RaceCamera() const { return m_race; }
    Platform::Camera* UiCamera() const { return m_ui; }

private:
    Platform::UI::Atlas* m_atlas = nullptr;
    Platform::Camera* m_race = nullptr;
    Platform::Camera* m_ui = nullptr;
};

// `vevozer race --frames DIR`: the headless race (RunRace) drawn offscreen as RaceLook dresses
// it, seen through the race's driving cameras, a PNG every `every` frames.
struct FramesOptions {
    std::string framesDirectory;
    int every = 10;
    int width = 1280;
    int height = 720;
    // When set, also this PNG: every written frame as a thumbnail 160 pixels wide, eight to a row.
    std::string contactSheet;
    // False: the arena and the car as plain boxes instead of their models.
    bool models = true;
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
