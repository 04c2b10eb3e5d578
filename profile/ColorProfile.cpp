/*
 * Converts colours between RGB and hue, saturation and brightness, and compares and copies the
 * paint record that holds one; RGB in 0..1 sent through FromRGB and then ToRGB comes back the same
 * within float rounding.
 */
#include "profile/ColorProfile.h"

#include <algorithm>
#include <cmath>

HSBColor HSBColor::FromRGB(float r, float g, float b, float a) {
    HSBColor out;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    out.b = max;
    out.a = a;
    // Black has a maximum of 0, so it gets saturation 0 instead of a division by zero.
    out.s = max > 0.0f ? (max - min) / max : 0.0f;
    const float delta = max - min;
    float hue = 0.0f;
    if (delta > 0.0f) {
        // The largest channel picks the third of the wheel: RGB 0.2, 0.4, 0.8 gives 4 + (0.2 -
        // 0.4) / 0.6 = 3.67, so 220 degrees, stored as 0.611.
        if (max == r) hue = (g - b) / delta;
        else if (max == g) hue = 2.0f + (b - r) / delta;
        else hue = 4.0f + (r - g) / delta;
        hue *= 60.0f;
        // Reds leaning to blue come out negative: RGB 1, 0, 0.5 gives -30, which becomes 330.
        if (hue < 0.0f) hue += 360.0f;
    }
    out.h = hue / 360.0f;
    return out;
}

void HSBColor::ToRGB(float& r, float& g, float& bOut) const {
    const float v = b;
    if (s <= 0.0f) {
        r = g = bOut = v;
        return;
    }
    // Keeps only the fraction of a turn, so -0.25 reads as 0.75.
    float hue = h - std::floor(h);
    hue *= 6.0f;
    // A hue read as NaN or infinity takes the last sector (its channels come out NaN).
    const int sector = hue >= 0.0f && hue < 6.0f ? static_cast<int>(std::floor(hue)) % 6 : 5;
    const float f = hue - std::floor(hue);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
    case 0: r = v, g = t, bOut = p; break;
    case 1: r = q, g = v, bOut = p; break;
    case 2: r = p, g = v, bOut = t; break;
    case 3: r = p, g = q, bOut = v; break;
    case 4: r = t, g = p, bOut = v; break;
    default: r = v, g = p, bOut = q; break;
    }
}

bool ColorProfile::SameAsOtherProfile(const ColorProfile& other) const {
    return ChannelA.h == other.ChannelA.h && ChannelA.s == other.ChannelA.s && ChannelA.b == other.ChannelA.b &&
           ChannelA.a == other.ChannelA.a && Finish == other.Finish;
}

std::shared_ptr<ColorProfile> ColorProfile::Clone() const { return std::make_shared<ColorProfile>(Finish, ChannelA); }
