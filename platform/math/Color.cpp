#include "platform/math/Color.h"

#include <cmath>

namespace Platform {

bool operator==(const Color& x, const Color& y) {
    float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
    float max = std::fmax(c.r, std::fmax(c.g, c.b));
    float min = std::fmin(c.r, std::fmin(c.g, c.b));
    float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths;
    if (max == c.r)
        sixths = (c.g - c.b) / delta;
    else if (max == c.g)
        sixths = 2.0f + (c.b - c.r) / delta;
    else
        sixths = 4.0f + (c.r - c.g) / delta;
    h = sixths / 6.0f;
    if (h < 0.0f) h += 1.0f;
    if (h >= 1.0f) h -= 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v) {
    s = Clamp01(s);
    v = Clamp01(v);
    if (s == 0.0f) return {v, v, v, 1.0f};
    float hh = Repeat(h, 1.0f) * 6.0f;
    if (hh >= 6.0f) hh = 0.0f;
    // A hue that is not a number goes to the last sector (its channels come out NaN).
    int sector = hh >= 0.0f ? static_cast<int>(std::floor(hh)) : 5;
    float f = hh - static_cast<float>(sector);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
    case 0: return {v, t, p, 1.0f};
    case 1: return {q, v, p, 1.0f};
    case 2: return {p, v, t, 1.0f};
    case 3: return {p, q, v, 1.0f};
    case 4: return {t, p, v, 1.0f};
    default: return {v, p, q, 1.0f};
    }
}

namespace {

std::uint8_t ToByte(float channel) {
    // NaN passes Clamp01 unchanged; it reads as 0.
    if (std::isnan(channel)) return 0;
    return static_cast<std::uint8_t>(RoundHalfEven(Clamp01(channel) * 255.0f));
}

void AppendHex(std::string& out, std::uint8_t value) {
    static const char kDigits[] = "0123456789ABCDEF";
    out += kDigits[value >> 4];
    out += kDigits[value & 15];
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

Color32 Color32::FromColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

std::string ToHexRGB(const Color32& c) {
    std::string s;
    AppendHex(s, c.r);
    AppendHex(s, c.g);
    AppendHex(s, c.b);
    return s;
}

std::string ToHexRGBA(const Color32& c) {
    std::string s = ToHexRGB(c);
    AppendHex(s, c.a);
    return s;
}

std::optional<Color32> ParseHexColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = HexDigit(text[i]);
        int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
}

} // namespace Platform
