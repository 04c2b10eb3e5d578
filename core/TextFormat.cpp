/*
 * Turns numbers into text by letting std::to_chars produce correctly rounded digits and then
 * laying those digits out by hand. Format parses a pattern and hands each item to Arg::ToText,
 * which picks the integer or floating-point path by the argument's kind. FormatNumber and
 * FormatInteger call each other: the integer side handles D and X itself and passes other formats
 * on, while the number side sends back just D and X, so the recursion ends. Custom patterns are
 * read twice, first by ReadSection to count placeholders and then by ApplySection to fill them. No
 * state is kept between calls.
 */
#include "core/TextFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace TextFormat {
namespace {

// Shortest round-trip digits of a finite, non-zero magnitude: digits without a point and the
// decimal exponent of the first digit.
struct Shortest {
    std::string digits;
    // Power of ten of the first digit: 1500 is digits "15" with exponent 3, and 0.00125 is "125"
    // with exponent -3.
    int exponent = 0;
};

// Without a precision, to_chars writes the fewest digits that identify the value in its own type,
// so T matters: 0.1f gives "1", while the same value widened to double needs many more digits. The
// digit filter drops the sign and the point; callers add the sign.
template <typename T>
Shortest ShortestDigits(T value)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
    Shortest s;
    size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9')
            s.digits += c;
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    // from_chars does not accept a leading plus sign, which to_chars writes for exponents of zero
    // and above.
    if (!exp.empty() && exp[0] == '+')
        exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    s.exponent = exponent;
    while (s.digits.size() > 1 && s.digits.back() == '0')
        s.digits.pop_back();
    return s;
}

// Pads with zeros but never cuts: (5, 2) gives "+05", (-7, 3) gives "-007" and (120, 2) gives
// "+120".
std::string ExponentText(int exponent, int minDigits)
{
    std::string out = exponent < 0 ? "-" : "+";
    std::string d = std::to_string(std::abs(exponent));
    while (static_cast<int>(d.size()) < minDigits)
        d.insert(d.begin(), '0');
    return out + d;
}

template <typename T>
std::string OrdinaryText(T value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    // Also catches negative zero, which therefore prints without a sign.
    if (value == 0)
        return "0";
    Shortest s = ShortestDigits(value);
    std::string out = value < 0 ? "-" : "";
    const int n = static_cast<int>(s.digits.size());
    // Plain notation covers exponents -5 to 14: 0.00001 prints as "0.00001", but 0.000001 as
    // "1E-06" and 1e15 as "1E+15".
    if (s.exponent >= 15 || s.exponent < -5) {
        out += s.digits[0];
        if (n > 1)
            out += "." + s.digits.substr(1);
        return out + "E" + ExponentText(s.exponent, 2);
    }
    // The three plain layouts: 0.00125 puts two zeros after "0.", 1500 appends two zeros to "15",
    // and 12.5 splits "125" after exponent + 1 = 2 digits.
    if (s.exponent < 0)
        return out + "0." + std::string(static_cast<size_t>(-s.exponent - 1), '0') + s.digits;
    if (n <= s.exponent + 1)
        return out + s.digits + std::string(static_cast<size_t>(s.exponent + 1 - n), '0');
    return out + s.digits.substr(0, static_cast<size_t>(s.exponent + 1)) + "." +
           s.digits.substr(static_cast<size_t>(s.exponent + 1));
}

// |value| rounded half to even at `decimals` places, split into integer and fraction digits.
struct Fixed {
    std::string intDigits;
    std::string fracDigits;
    // Judged on the rounded digits, not the input: 0.004 at 2 decimals is "0.00" and counts as
    // zero, so callers can avoid printing "-0.00".
    bool zero = true;
};

Fixed FixedDigits(double magnitude, int decimals)
{
    // The largest double has 309 integer digits, so 340 leaves room for them and the point, with
    // the decimals added on top.
    std::vector<char> buf(static_cast<size_t>(340 + decimals));
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, std::chars_format::fixed, decimals);
    std::string text(buf.data(), r.ptr);
    Fixed f;
    size_t dot = text.find('.');
    f.intDigits = text.substr(0, dot);
    if (dot != std::string::npos)
        f.fracDigits = text.substr(dot + 1);
    for (char c : text)
        if (c >= '1' && c <= '9')
            f.zero = false;
    return f;
}

// A comma follows a digit when the number of digits still to come is a non-zero multiple of three:
// "1234567" becomes "1,234,567".
std::string Group(const std::string& digits)
{
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        out += digits[i];
        size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0)
            out += ',';
    }
    return out;
}

// Accepts a letter with at most two digits, so precision stays within 0 to 99, or -1 when none is
// given. The letter comes back in upper case. An unknown letter returns false, and the text is
// then treated as a custom pattern.
bool IsStandard(std::string_view format, char& letter, int& precision)
{
    if (format.empty() || !std::isalpha(static_cast<unsigned char>(format[0])) || format.size() > 3)
        return false;
    for (char c : format.substr(1))
        if (c < '0' || c > '9')
            return false;
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
    precision = -1;
    if (format.size() > 1)
        std::from_chars(format.data() + 1, format.data() + format.size(), precision);
    return std::string_view("NFDXGRPEC").find(letter) != std::string_view::npos;
}

// One section of a custom pattern, read once.
struct Section {
    // A view into the caller's format string, which must outlive the section.
    std::string_view text;
    int intPlaceholders = 0;
    // Counts integer placeholders from the first '0' on, so "#,##0" needs 1 digit and "0##" needs
    // 3.
    int minInt = 0;
    int maxDecimals = 0;
    // Position of the last '0' after the point: "0.0#" has a minimum of 1 and a maximum of 2.
    int minDecimals = 0;
    bool grouping = false;
    int scaleThousands = 0;
    bool percent = false;
};

// Semicolons inside quotes or after a backslash do not split. The result has at least one entry,
// even for an empty format, which lets FormatCustom take sections[0] unchecked.
std::vector<std::string_view> SplitSections(std::string_view format)
{
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

// Skips quoted and escaped characters just as ApplySection does; if the two disagreed, the counts
// would no longer match the placeholders being filled.
Section ReadSection(std::string_view text)
{
    Section s;
    s.text = text;
    bool afterPoint = false;
    bool seenZero = false;
    int pendingCommas = 0;
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        switch (c) {
        case '\'':
        case '"': quote = c; break;
        case '\\': ++i; break;
        case '0':
        case '#':
            if (afterPoint) {
                ++s.maxDecimals;
                if (c == '0')
                    s.minDecimals = s.maxDecimals;
            } else {
                // A comma's meaning depends on what follows. Between integer placeholders it turns
                // on grouping, as in "#,##0"; still pending at the point or the end, it divides by
                // 1000, so "0,," shows millions.
                if (pendingCommas > 0 && s.intPlaceholders > 0)
                    s.grouping = true;
                pendingCommas = 0;
                ++s.intPlaceholders;
                if (c == '0')
                    seenZero = true;
                if (seenZero)
                    ++s.minInt;
            }
            break;
        case ',':
            if (!afterPoint)
                ++pendingCommas;
            break;
        case '.':
            if (!afterPoint) {
                afterPoint = true;
                s.scaleThousands += pendingCommas;
                pendingCommas = 0;
            }
            break;
        case '%': s.percent = true; break;
        default: break;
        }
    }
    if (!afterPoint)
        s.scaleThousands += pendingCommas;
    return s;
}

// Expects digits already rounded to s.maxDecimals. The minus goes in front of the whole section,
// before any literal text.
std::string ApplySection(const Section& s, const Fixed& digits, bool minus)
{
    std::string intDigits = digits.intDigits;
    while (intDigits.size() > 1 && intDigits[0] == '0')
        intDigits.erase(intDigits.begin());
    // A lone zero is dropped and comes back only if minInt asks for it: 0.5 gives ".5" under "#.#"
    // but "0.5" under "0.0".
    if (intDigits == "0")
        intDigits.clear();
    while (static_cast<int>(intDigits.size()) < s.minInt)
        intDigits.insert(intDigits.begin(), '0');
    std::string frac = digits.fracDigits.substr(0, static_cast<size_t>(s.maxDecimals));
    // Optional decimals vanish when they are trailing zeros: under "0.0#", 1.50 keeps "5" and 1.00
    // keeps "0".
    while (static_cast<int>(frac.size()) > s.minDecimals && frac.back() == '0')
        frac.pop_back();

    std::string out = minus ? "-" : "";
    const int length = static_cast<int>(intDigits.size());
    int placeholder = 0; // integer placeholders met so far
    size_t fracIndex = 0;
    bool afterPoint = false;
    auto emitDigit = [&](int index) {
        out += intDigits[static_cast<size_t>(index)];
        int left = length - 1 - index;
        if (s.grouping && left > 0 && left % 3 == 0)
            out += ',';
    };
    for (size_t i = 0; i < s.text.size(); ++i) {
        char c = s.text[i];
        if (c == '\'' || c == '"') {
            size_t end = s.text.find(c, i + 1);
            if (end == std::string_view::npos)
                end = s.text.size();
            out += s.text.substr(i + 1, end - i - 1);
            i = end;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < s.text.size())
                out += s.text[++i];
            continue;
        }
        if ((c == '0' || c == '#') && !afterPoint) {
            // Positive when there are more digits than placeholders, and the first placeholder
            // then writes the surplus: 12345 under "00" has first = 3, so "123" precedes "4" and
            // "5". Negative when there are fewer: 5 under "##0" has first = -2, and two
            // placeholders write nothing.
            int first = length - s.intPlaceholders; // digit index of this placeholder
            int index = first + placeholder;
            if (placeholder == 0)
                for (int k = 0; k < first; ++k)
                    emitDigit(k);
            if (index >= 0)
                emitDigit(index);
            ++placeholder;
            continue;
        }
        if ((c == '0' || c == '#') && afterPoint) {
            if (fracIndex < frac.size())
                out += frac[fracIndex++];
            continue;
        }
        if (c == '.') {
            if (!afterPoint) {
                afterPoint = true;
                // With no integer placeholder the integer digits would be lost, so they are
                // written at the point: 12.5 under ".00" gives "12.50".
                if (s.intPlaceholders == 0)
                    for (int k = 0; k < length; ++k)
                        emitDigit(k);
                // No decimals left means no point either: 3 under "0.#" is "3".
                if (!frac.empty())
                    out += '.';
            }
            continue;
        }
        // Commas had their effect in ReadSection, as grouping or scaling.
        if (c == ',')
            continue;
        out += c;
    }
    return out;
}

std::string FormatCustom(double value, std::string_view format)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    std::vector<std::string_view> texts = SplitSections(format);
    std::vector<Section> sections;
    for (std::string_view t : texts)
        sections.push_back(ReadSection(t));

    auto scaled = [](const Section& s, double v) {
        if (s.percent)
            v *= 100;
        for (int i = 0; i < s.scaleThousands; ++i)
            v /= 1000;
        return v;
    };
    const Section& first = sections[0];
    double v = scaled(first, value);
    // The first section's rounding decides the sign and zero tests: -0.2 under "0;(0);none" rounds
    // to zero and prints "none".
    Fixed digits = FixedDigits(std::fabs(v), first.maxDecimals);
    bool negative = value < 0 && !digits.zero;
    if (digits.zero && sections.size() >= 3 && !texts[2].empty())
        return ApplySection(sections[2], FixedDigits(0, sections[2].maxDecimals), false);
    // The negative section gets no automatic minus, since its own text shows the sign: -5 under
    // "+#;-#;0" gives "-5". An empty one falls back to the first section with a minus. Scaling is
    // redone because each section has its own percent and commas.
    if (negative && sections.size() >= 2 && !texts[1].empty()) {
        const Section& neg = sections[1];
        Fixed d = FixedDigits(std::fabs(scaled(neg, value)), neg.maxDecimals);
        return ApplySection(neg, d, false);
    }
    return ApplySection(first, digits, negative);
}

// Receives N, F, P, C, E, G or R; FormatNumber diverts D and X beforehand. A precision of -1
// selects the default: 2 decimals, or 6 for E. For example, 1234.5 under "N0" is a tie and gives
// "1,234", and 0.256 under "P0" gives "26 %".
std::string FormatStandard(double value, char letter, int precision)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    switch (letter) {
    case 'N':
    case 'F':
    case 'P':
    case 'C': {
        int decimals = precision < 0 ? 2 : precision;
        double v = letter == 'P' ? value * 100 : value;
        Fixed d = FixedDigits(std::fabs(v), decimals);
        std::string out = (v < 0 && !d.zero) ? "-" : "";
        if (letter == 'C')
            out += "\xC2\xA4";
        out += letter == 'F' ? d.intDigits : Group(d.intDigits);
        if (decimals > 0)
            out += "." + d.fracDigits;
        if (letter == 'P')
            out += " %";
        return out;
    }
    case 'E': {
        int p = precision < 0 ? 6 : precision;
        if (value == 0)
            return "0" + (p > 0 ? "." + std::string(static_cast<size_t>(p), '0') : "") + "E+000";
        char buf[400];
        auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, p);
        std::string text(buf, r.ptr);
        size_t e = text.find('e');
        int exponent = std::atoi(text.c_str() + e + 1);
        // The exponent is rewritten with at least three digits: 12345 under "E2" gives
        // "1.23E+004".
        return (value < 0 ? "-" : "") + text.substr(0, e) + "E" + ExponentText(exponent, 3);
    }
    default: { // G, R
        if (precision <= 0)
            return DoubleText(value);
        // Here precision counts significant digits, and to_chars chooses the notation: 1234.5
        // under "G2" gives "1.2E+03".
        char buf[400];
        auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
        std::string text(buf, r.ptr);
        size_t e = text.find('e');
        if (e == std::string::npos)
            return text;
        int exponent = std::atoi(text.c_str() + e + 1);
        return text.substr(0, e) + "E" + ExponentText(exponent, 2);
    }
    }
}

} // namespace

// Kept apart from DoubleText so that the digits are the shortest for a float: 0.1f prints as
// "0.1".
std::string FloatText(float value) { return OrdinaryText(value); }
std::string DoubleText(double value) { return OrdinaryText(value); }
std::string BoolText(bool value) { return value ? "True" : "False"; }

std::string FormatNumber(double value, std::string_view format)
{
    if (format.empty())
        return DoubleText(value);
    char letter = 0;
    int precision = -1;
    if (IsStandard(format, letter, precision)) {
        // D and X need a whole number; under the default rounding mode nearbyint takes ties to
        // even, so 2.5 under "D2" gives "02". NaN and infinities keep their ordinary text.
        if (letter == 'D' || letter == 'X')
            return std::isfinite(value) ? FormatInteger(static_cast<int64_t>(std::nearbyint(value)), format)
                                        : DoubleText(value);
        return FormatStandard(value, letter, precision);
    }
    return FormatCustom(value, format);
}

std::string FormatInteger(int64_t value, std::string_view format)
{
    if (format.empty())
        return std::to_string(value);
    char letter = 0;
    int precision = -1;
    if (IsStandard(format, letter, precision) && (letter == 'D' || letter == 'X')) {
        std::string digits;
        if (letter == 'D') {
            // Negating in unsigned arithmetic also works for INT64_MIN, whose magnitude does not
            // fit in int64_t.
            uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
            digits = std::to_string(magnitude);
        } else {
            char buf[24];
            // Negative values show their 64-bit two's complement, so -1 gives sixteen F digits.
            // The case of the format letter sets the case of the digits.
            auto r = std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(value), 16);
            digits.assign(buf, r.ptr);
            if (format[0] == 'X')
                for (char& c : digits)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // Padding comes before the sign, which does not count toward the width: -5 under "D3" is
        // "-005".
        while (static_cast<int>(digits.size()) < precision)
            digits.insert(digits.begin(), '0');
        return (letter == 'D' && value < 0 ? "-" : "") + digits;
    }
    // Integers below 2^53 are exact as doubles; the formats above need no more.
    return FormatNumber(static_cast<double>(value), format);
}

std::string Arg::ToText(std::string_view format) const
{
    switch (m_kind) {
    case Kind::Signed: return FormatInteger(m_signed, format);
    case Kind::Unsigned:
        // Only values that fit in int64_t may take the integer path; larger ones would turn
        // negative in the cast.
        if (m_unsigned <= static_cast<uint64_t>(INT64_MAX))
            return FormatInteger(static_cast<int64_t>(m_unsigned), format);
        return format.empty() ? std::to_string(m_unsigned) : FormatNumber(static_cast<double>(m_unsigned), format);
    case Kind::Single:
        // The float was widened on construction, so narrowing it back is exact and restores the
        // short float text.
        return format.empty() ? FloatText(static_cast<float>(m_double)) : FormatNumber(m_double, format);
    case Kind::Double: return format.empty() ? DoubleText(m_double) : FormatNumber(m_double, format);
    case Kind::Bool: return BoolText(m_signed != 0);
    case Kind::Text: return m_text;
    }
    return {};
}

// Any malformed item drops the text built so far and returns nullopt. Argument text is appended as
// is, so braces inside it are not parsed again.
std::optional<std::string> Format(std::string_view pattern, std::span<const Arg> args)
{
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        std::string_view item = pattern.substr(i + 1, close - i - 1);
        std::string_view format;
        // The format is cut off before the comma is looked for; otherwise the comma in "{0:#,##0}"
        // would be taken for an alignment.
        if (size_t colon = item.find(':'); colon != std::string_view::npos) {
            format = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int alignment = 0;
        if (size_t comma = item.find(','); comma != std::string_view::npos) {
            std::string_view a = item.substr(comma + 1);
            while (!a.empty() && a.front() == ' ')
                a.remove_prefix(1);
            auto r = std::from_chars(a.data(), a.data() + a.size(), alignment);
            // The number must use up all the text, so "{0,5x}" is rejected. The index below is
            // held to the same rule, apart from trailing spaces.
            if (r.ec != std::errc() || r.ptr != a.data() + a.size())
                return std::nullopt;
            item = item.substr(0, comma);
        }
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        size_t index = 0;
        auto r = std::from_chars(item.data(), item.data() + item.size(), index);
        if (item.empty() || r.ec != std::errc() || r.ptr != item.data() + item.size() || index >= args.size())
            return std::nullopt;
        std::string text = args[index].ToText(format);
        // Width is a minimum, counted in bytes: 42 under "{0,5}" gets three spaces in front, under
        // "{0,-5}" three behind, and longer text is not cut.
        size_t width = static_cast<size_t>(std::abs(alignment));
        if (text.size() < width) {
            std::string pad(width - text.size(), ' ');
            text = alignment > 0 ? pad + text : text + pad;
        }
        out += text;
        i = close + 1;
    }
    return out;
}

} // namespace TextFormat
