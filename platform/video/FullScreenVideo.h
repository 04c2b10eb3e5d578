#pragma once

#include "platform/engine/Event.h"
#include "platform/math/Color.h"

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

enum class VideoControlMode { Full, Minimal, CancelOnInput, Hidden };
enum class VideoScalingMode { None, AspectFit, AspectFill, Fill };

// Full-screen movies. Headless a movie "plays" for its length in real (unscaled) time and then
// ends; the length comes from SetDuration, else from data/Video/Videos.json ({"name": seconds}).
// A caller waits for the end as a routine: Wait::Until([] { return !FullScreenVideo::IsPlaying(); }).
class FullScreenVideo {
public:
    static void SetDuration(std::string_view name, float seconds);
    // None for a movie nobody knows.
    static std::optional<float> Duration(std::string_view name);

    // False, with a log line, when another movie plays; an unknown movie ends at the next frame.
    static bool Play(std::string_view name, const Color& background = Color::Black(),
                     VideoControlMode control = VideoControlMode::Hidden,
                     VideoScalingMode scaling = VideoScalingMode::AspectFit);
    static bool IsPlaying();
    static std::string Current();
    static float Elapsed();
    static VideoControlMode ControlMode();
    static VideoScalingMode ScalingMode();
    static Color Background();
    // Ends the movie now (a tap on a skippable movie does the same).
    static void Skip();
    // Raised once per movie with its name and whether it was skipped.
    static Event<const std::string&, bool>& Ended();
    static int PlayCount();

    static void Reset();
};

} // namespace Platform
