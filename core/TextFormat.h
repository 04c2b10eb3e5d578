#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// Number and composite text in the invariant culture: "." for decimals, "," between thousands.
// Numeric formats follow the usual standard letters ("N0", "D2", "X2", "F", "G") and custom
// patterns ("00", "0.0", "#,##0", "+#;-#;0"). Rounding to the shown digits is half to even.
namespace TextFormat {

class Arg {
public:
    enum class Kind { Signed, Unsigned, Single, Double, Bool, Text };

    template <typename T>
        requires(std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, bool>)
    Arg(T v) : m_kind(Kind::Signed), m_signed(v) {}
    template <typename T>
        requires(std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>)
    Arg(T v) : m_kind(Kind::Unsigned), m_unsigned(v) {}
    Arg(float v) : m_kind(Kind::Single), m_double(v) {}
    Arg(double v) : m_kind(Kind::Double), m_double(v) {}
    Arg(bool v) : m_kind(Kind::Bool), m_signed(v ? 1 : 0) {}
    Arg(const char* v) : m_kind(Kind::Text), m_text(v ? v : "") {}
    Arg(std::string_view v) : m_kind(Kind::Text), m_text(v) {}
    Arg(const std::string& v) : m_kind(Kind::Text), m_text(v) {}

    // The argument's text under a format ("" = its ordinary text).
    std::string ToText(std::string_view format = {}) const;

private:
    Kind m_kind;
    int64_t m_signed = 0;
    uint64_t m_unsigned = 0;
    double m_double = 0;
    std::string m_text;
};

// Ordinary text of a number: the shortest digits that read back to the same value,
// scientific ("1E+20") only for very large or very small magnitudes.
std::string FloatText(float value);
std::string DoubleText(double value);
std::string BoolText(bool value); // "True" / "False"

// A number under a standard or custom numeric format.
std::string FormatNumber(double value, std::string_view format);
std::string FormatInteger(int64_t value, std::string_view format);

// "{index[,alignment][:format]}" items, "{{" and "}}" for braces. None when the pattern is
// malformed or names a missing argument.
std::optional<std::string> Format(std::string_view pattern, std::span<const Arg> args);
inline std::optional<std::string> Format(std::string_view pattern, std::initializer_list<Arg> args)
{
    return Format(pattern, std::span<const Arg>(args.begin(), args.size()));
}

} // namespace TextFormat
