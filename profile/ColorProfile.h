#pragma once

#include <cstdint>
#include <memory>

enum class FinishType : int32_t { Gloss = 0, Matte = 1, Chrome = 2 };

// Hue (fraction of a turn), saturation, brightness and alpha, each 0..1.
struct HSBColor {
    float h = 0.0f;
    float s = 0.0f;
    float b = 1.0f;
    float a = 1.0f;

    // Standard HSV model, channels 0..1; alpha passes through.
    static HSBColor FromRGB(float r, float g, float b, float a = 1.0f);
    void ToRGB(float& r, float& g, float& b) const;

    friend bool operator==(const HSBColor&, const HSBColor&) = default;
};

// The colour of a paintable thing; a new one is opaque white with a gloss finish.
class ColorProfile {
public:
    FinishType Finish = FinishType::Gloss;
    HSBColor ChannelA;

    ColorProfile() = default;
    ColorProfile(FinishType finish, HSBColor channel) : Finish(finish), ChannelA(channel) {}

    // Exact float comparison of the four channels and the finish.
    bool SameAsOtherProfile(const ColorProfile& other) const;
    std::shared_ptr<ColorProfile> Clone() const;

    friend bool operator==(const ColorProfile&, const ColorProfile&) = default;
};
