/*
 * Writes a colour as six hexadecimal digits and reads such text back. Writing drops alpha. Reading
 * takes digits of either case and gives up at the first pair that is incomplete or holds another
 * character.
 */
#include "core/ColourPalette.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AppendHex(std::string& out, float channel)
{
    constexpr char digits[] = "0123456789ABCDEF";
    float scaled = std::floor(channel * 255.0f);
    // NaN has to be caught before the cast: clamp would pass it through, and converting it to int
    // is undefined. Infinities end at 0 or 255.
    int v = std::isnan(scaled) ? 0 : static_cast<int>(std::clamp(scaled, 0.0f, 255.0f));
    // High four bits first: 0.5 gives floor(127.5) = 127, written "7F".
    out += digits[v >> 4];
    out += digits[v & 15];
}

} // namespace

std::string ColourPalette::ColourToHex(const Platform::Color& colour)
{
    std::string out;
    AppendHex(out, colour.r);
    AppendHex(out, colour.g);
    AppendHex(out, colour.b);
    return out;
}

std::optional<Platform::Color> ColourPalette::HexToColour(std::string_view hex)
{
    float channels[3];
    for (int i = 0; i < 3; ++i) {
        const size_t at = static_cast<size_t>(i) * 2;
        // Both positions must exist, so a lone trailing digit counts as missing.
        const int hi = at + 1 < hex.size() ? HexDigit(hex[at]) : -1;
        const int lo = at + 1 < hex.size() ? HexDigit(hex[at + 1]) : -1;
        if (hi < 0 || lo < 0) {
            Platform::Log::Warning("[ColourPalette] not a hexadecimal colour: \"" + std::string(hex) + "\"");
            return std::nullopt;
        }
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Platform::Color(channels[0], channels[1], channels[2], 1.0f);
}
