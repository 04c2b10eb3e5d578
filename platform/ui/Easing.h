#pragma once

namespace Platform::UI {

// Easing methods of the tweens.
enum class TweenMethod { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };

// Maps a linear factor 0..1 through the method. Steeper curves apply the same easing twice,
// which sharpens the start and end without changing the end points.
float Ease(TweenMethod method, float factor, bool steeperCurves = false);

} // namespace Platform::UI
