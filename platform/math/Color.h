#pragma once

#include "platform/math/Scalar.h"
#include "platform/math/Vec4.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Linear floating-point colour, channels nominally 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    static Color Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Clamp01(t)); }
    static Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }

    // Hue, saturation and value, each 0..1 (hue 1 = a full turn).
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    // Alpha 1. Hue wraps; saturation and value are clamped to 0..1.
    static Color HSVToRGB(float h, float s, float v);

    float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float MaxColorComponent() const { return std::fmax(std::fmax(r, g), b); }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    explicit operator Vec4() const { return {r, g, b, a}; }
};

inline Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
inline Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
inline Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
inline Color operator*(const Color& x, float k) { return {x.r * k, x.g * k, x.b * k, x.a * k}; }
inline Color operator*(float k, const Color& x) { return x * k; }
inline Color operator/(const Color& x, float k) { return {x.r / k, x.g / k, x.b / k, x.a / k}; }
bool operator==(const Color& x, const Color& y);
inline bool operator!=(const Color& x, const Color& y) { return !(x == y); }

// Eight bits per channel.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to 0..1, times 255, halves to even.
    static Color32 FromColor(const Color& c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    friend bool operator==(const Color32&, const Color32&) = default;
};

// "RRGGBB" / "RRGGBBAA" in upper-case hexadecimal.
std::string ToHexRGB(const Color32& c);
std::string ToHexRGBA(const Color32& c);
// Accepts "rrggbb" or "rrggbbaa" (either case, optional leading '#'); none for anything else.
std::optional<Color32> ParseHexColor(std::string_view text);

} // namespace Platform
