#pragma once

#include "platform/math/Color.h"

#include <optional>
#include <string>
#include <string_view>

class ColourPalette {
public:
    // "RRGGBB" of floor(channel x 255), each channel held to 0..255.
    static std::string ColourToHex(const Platform::Color& colour);
    // The first three hexadecimal pairs as red, green, blue; alpha 1; later characters ignored.
    // None (and a warning) when fewer than six hexadecimal digits lead the text.
    static std::optional<Platform::Color> HexToColour(std::string_view hex);

    static constexpr Platform::Color BurntDuco{253.0f / 255.0f, 1.0f, 229.0f / 255.0f, 1.0f}; // "FDFFE5FF"
};
