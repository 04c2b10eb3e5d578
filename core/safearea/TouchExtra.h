#pragma once

#include "platform/math/Vec2.h"

// Pressure and size of touches for the pressure-sensitive driving controls.
class TouchExtra {
public:
    // The touch radius, in pixels, that counts as full size.
    static inline float MaxRadius = 128.0f;

    // Index in the current touch list of the first touch at the position, both rounded to
    // whole pixels (half to even, per axis); -1 when none matches.
    static int PosToFingerID(const Platform::Vec2& position);
    static float GetForceForTouch(const Platform::Vec2& position);
    // Pressure over the touch's maximum possible pressure, 0..1; 0 for -1 or no such touch.
    static float GetForceForTouch(int index);
    // Radius over MaxRadius, 0..1; 0 for -1 or no such touch.
    static float GetRadiusForTouch(int index);
    static bool CanUse3DTouch();
    static bool CanUseTouchRadius() { return true; }
};
