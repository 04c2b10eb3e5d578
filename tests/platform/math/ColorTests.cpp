/*
 * Colour conversions are checked against known values and by round trips: RGB to HSV and back,
 * float channels to bytes, and bytes to and from hex text. Hue is a fraction of a full turn, not
 * degrees. Odd input has fixed results too, such as hues outside one turn, channels out of range,
 * values that are not numbers and malformed text.
 */
#include "platform/math/Color.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform;

TEST(MathColor, HSVOfKnownColours) {
    struct Case { Color rgb; float h; float s; float v; };
    // Greys and black have no hue of their own and must report hue and saturation 0. For (0.5,
    // 0.25, 0) the spread is 0.5, so the hue is 0.25 / 0.5 / 6 = 1/12.
    const Case cases[] = {
        {Color::Red(), 0.0f, 1.0f, 1.0f},
        {Color::Green(), 1.0f / 3.0f, 1.0f, 1.0f},
        {Color::Blue(), 2.0f / 3.0f, 1.0f, 1.0f},
        {Color(1, 0, 1), 5.0f / 6.0f, 1.0f, 1.0f},
        {Color(0.5f, 0.5f, 0.5f), 0.0f, 0.0f, 0.5f},
        {Color::Black(), 0.0f, 0.0f, 0.0f},
        {Color(0.5f, 0.25f, 0.0f), 1.0f / 12.0f, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
    }
}

TEST(MathColor, HSVRoundTrip) {
    const Color colours[] = {
        {0.2f, 0.4f, 0.6f}, {0.9f, 0.1f, 0.3f}, {0.05f, 0.8f, 0.75f}, {1, 1, 0}, {0.3f, 0.3f, 0.31f},
        {0.7f, 0.2f, 0.9f},
    };
    for (const Color& c : colours) {
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        Color back = Color::HSVToRGB(h, s, v);
        EXPECT_NEAR(back.r, c.r, 1e-5f);
        EXPECT_NEAR(back.g, c.g, 1e-5f);
        EXPECT_NEAR(back.b, c.b, 1e-5f);
    }
    // Hue wraps a full turn.
    EXPECT_EQ(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::Red());
    // Minus a third of a turn is the same hue as two thirds, which is blue.
    EXPECT_EQ(Color::HSVToRGB(-1.0f / 3.0f, 1.0f, 1.0f), Color::Blue());
    // A hue that is not a number keeps value and the grey floor; the third channel has no answer.
    Color odd = Color::HSVToRGB(std::nanf(""), 0.5f, 0.5f);
    // Red holds the value 0.5, and green the floor 0.5 * (1 - 0.5) = 0.25.
    EXPECT_EQ(odd.r, 0.5f);
    EXPECT_EQ(odd.g, 0.25f);
    EXPECT_TRUE(std::isnan(odd.b));
}

TEST(MathColor, BytesAndHexText) {
    // 0.5 * 255 = 127.5 goes to the even 128; out-of-range channels clamp.
    Color32 c = Color32::FromColor(Color(0.5f, 1.5f, -0.2f, 1.0f));
    EXPECT_EQ(c, Color32(128, 255, 0, 255));
    EXPECT_EQ(Color32::FromColor(Color(std::nanf(""), 1.0f, 0.0f, 1.0f)), Color32(0, 255, 0, 255))
        << "a channel that is not a number reads as 0";
    EXPECT_EQ(ToHexRGB(Color32(253, 255, 229, 255)), "FDFFE5");
    EXPECT_EQ(ToHexRGBA(Color32(1, 2, 171, 16)), "0102AB10");

    struct Case { const char* text; std::optional<Color32> parsed; };
    // Six digits give alpha 255 and eight carry their own, so 80 reads as 128. Either letter case
    // and a leading # are accepted; the three-digit short form, a seven-digit text and a non-hex
    // letter are refused.
    const Case cases[] = {
        {"b1b1b1", Color32(177, 177, 177, 255)},
        {"#FDFFE5FF", Color32(253, 255, 229, 255)},
        {"00ff0080", Color32(0, 255, 0, 128)},
        {"fff", std::nullopt},
        {"12345g", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"1234567", std::nullopt},
    };
    for (const Case& k : cases) EXPECT_EQ(ParseHexColor(k.text), k.parsed) << k.text;
    Color back = Color32(255, 0, 51, 255).ToColor();
    EXPECT_FLOAT_EQ(back.b, 0.2f);
    // The blend factor 2 is clamped to 1, so the result stops at white.
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White());
}
