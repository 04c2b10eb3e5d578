/*
 * Finds a touch by its screen position and reports its force and radius as ratios from 0 to 1.
 * Positions become list indexes first, and -1 for no match passes through the index check as zero
 * force.
 */
#include "core/safearea/TouchExtra.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/math/Scalar.h"

using Platform::Input;

namespace {

bool ValidIndex(int index) { return index >= 0 && index < Input::TouchCount(); }

// Non-finite ratios (a device reporting no maximum) read as no pressure.
float Ratio01(float value, float full)
{
    // Written as a negation so that NaN is caught along with zero and negative values.
    if (!(full > 0.0f))
        return 0.0f;
    const float r = value / full;
    return std::isfinite(r) ? Platform::Clamp01(r) : 0.0f;
}

} // namespace

int TouchExtra::PosToFingerID(const Platform::Vec2& position)
{
    const auto& touches = Input::Touches();
    if (touches.empty())
        return -1;
    // Both sides are rounded to whole pixels, halves to the even number, so 10.5 matches 10.2. The
    // first touch on that pixel wins.
    const float x = Platform::RoundHalfEven(position.x);
    const float y = Platform::RoundHalfEven(position.y);
    for (std::size_t i = 0; i < touches.size(); ++i)
        if (Platform::RoundHalfEven(touches[i].position.x) == x && Platform::RoundHalfEven(touches[i].position.y) == y)
            return static_cast<int>(i);
    return -1;
}

float TouchExtra::GetForceForTouch(const Platform::Vec2& position) { return GetForceForTouch(PosToFingerID(position)); }

float TouchExtra::GetForceForTouch(int index)
{
    if (!ValidIndex(index))
        return 0.0f;
    const Platform::Touch touch = Input::GetTouch(index);
    // A pressure of 2 out of 4 gives 0.5, and 6 out of 4 is capped at 1.
    return Ratio01(touch.pressure, touch.maximumPossiblePressure);
}

float TouchExtra::GetRadiusForTouch(int index)
{
    if (!ValidIndex(index))
        return 0.0f;
    return Ratio01(Input::GetTouch(index).radius, MaxRadius);
}

bool TouchExtra::CanUse3DTouch() { return Input::TouchPressureSupported(); }
