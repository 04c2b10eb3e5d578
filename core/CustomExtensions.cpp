/*
 * Holds the longer helpers for vectors, rotations, date recognition and random indices. IsDate
 * trims the text, tries the strict ISO reader, then falls back on ParseLoose, which splits the
 * text into tokens and lets DateTime::FromParts judge the resulting values. The rotation helpers
 * work on Euler angles and keep their progress in the caller's velocity. Shuffle draws its
 * positions through UniformIndex, by default fed by CryptoBytes.
 */
#include "core/CustomExtensions.h"

#include "core/DateTime.h"
#include "core/HelperMethods.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Time.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"

#include <array>
#include <cctype>
#include <limits>
#include <random>
#include <string>
#include <vector>

using Platform::Quat;
using Platform::Vec3;

namespace CustomExtensions {
namespace {

// ---- invariant date and time text ----

struct Token {
    enum Kind { Number, Word, Separator } kind;
    std::string text;
};

// Splits text into digit runs, lowercased letter runs and single other characters, dropping white
// space. "2:05PM" becomes 2, ":", 05, pm, so a number and a word need no space between them.
std::vector<Token> Tokenize(std::string_view s)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t j = i + 1;
        if (std::isdigit(c)) {
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
                ++j;
            tokens.push_back({Token::Number, std::string(s.substr(i, j - i))});
        } else if (std::isalpha(c)) {
            while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j])))
                ++j;
            std::string word(s.substr(i, j - i));
            for (char& ch : word)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            tokens.push_back({Token::Word, word});
        } else if (!std::isspace(c)) {
            tokens.push_back({Token::Separator, std::string(1, static_cast<char>(c))});
        }
        i = j;
    }
    return tokens;
}

// Returns 1 to 12, or 0 when the word is no month, which lets the caller use the result as a
// condition. Full names, three-letter forms and "sept" match; the word must already be lowercase,
// as Tokenize leaves it.
int MonthOf(const std::string& word)
{
    static const std::array<const char*, 12> names = {"january", "february", "march",     "april",   "may",      "june",
                                                      "july",    "august",   "september", "october", "november", "december"};
    for (int m = 0; m < 12; ++m) {
        std::string_view name = names[static_cast<size_t>(m)];
        if (word == name || (word.size() == 3 && name.substr(0, 3) == word) || (m == 8 && word == "sept"))
            return m + 1;
    }
    return 0;
}

bool IsDayName(const std::string& word)
{
    static const std::array<const char*, 7> names = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
    for (std::string_view name : names)
        if (word == name || (word.size() == 3 && name.substr(0, 3) == word))
            return true;
    return false;
}

bool ToInt(const std::string& digits, int& value)
{
    // Nine digits at most always fit an int, so std::stoi cannot throw here.
    if (digits.empty() || digits.size() > 9)
        return false;
    value = std::stoi(digits);
    return true;
}

// One or two digits are placed in a century: 49 gives 2049, 50 gives 1950. The digit count
// decides, not the value, so "0024" stays year 24.
int FullYear(const std::string& digits, int value)
{
    if (digits.size() <= 2)
        return value < 50 ? 2000 + value : 1900 + value;
    return value;
}

// Works in two passes over the tokens. The first finds one clock time and marks its tokens as
// used; the second sorts what is left into month name, numbers and separator. The count and length
// of the numbers then choose the date order.
bool ParseLoose(std::string_view text)
{
    std::vector<Token> t = Tokenize(text);
    std::vector<bool> used(t.size(), false);
    // Both lookups answer false past the end, so the code below may probe ahead without its own
    // bounds checks.
    auto isSep = [&](size_t i, char c) { return i < t.size() && t[i].kind == Token::Separator && t[i].text[0] == c; };
    auto isNum = [&](size_t i) { return i < t.size() && t[i].kind == Token::Number; };

    // Time: h:mm[:ss[.fff]] [am|pm]
    bool hasTime = false;
    int hour = 0, minute = 0, second = 0;
    // Stops at the first time found. The colon of a second one stays unused and makes the next
    // pass refuse the text.
    for (size_t i = 0; i + 2 < t.size() && !hasTime; ++i) {
        if (!(isNum(i) && isSep(i + 1, ':') && isNum(i + 2)))
            continue;
        if (t[i + 2].text.size() != 2 || !ToInt(t[i].text, hour) || !ToInt(t[i + 2].text, minute))
            return false;
        used[i] = used[i + 1] = used[i + 2] = true;
        size_t next = i + 3;
        if (isSep(next, ':') && isNum(next + 1)) {
            if (t[next + 1].text.size() != 2 || !ToInt(t[next + 1].text, second))
                return false;
            used[next] = used[next + 1] = true;
            next += 2;
            if (isSep(next, '.') && isNum(next + 1)) {
                // Fraction digits are only marked as used; their value has no bearing on whether
                // the text is a date.
                used[next] = used[next + 1] = true;
                next += 2;
            }
        }
        if (next < t.size() && t[next].kind == Token::Word && (t[next].text == "am" || t[next].text == "pm")) {
            if (hour < 1 || hour > 12)
                return false;
            // 12 am becomes 0, 12 pm becomes 12 and 2 pm becomes 14. Without am or pm the hour is
            // left to the 0 to 23 check in FromParts.
            hour = hour % 12 + (t[next].text == "pm" ? 12 : 0);
            used[next] = true;
        }
        hasTime = true;
    }

    int monthName = 0;
    std::vector<const Token*> numbers;
    char dateSeparator = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (used[i])
            continue;
        const Token& token = t[i];
        if (token.kind == Token::Word) {
            // Day names and the markers t, z, utc and gmt are accepted without effect, and a day
            // name is not compared with the date. Another unknown word, or a second month, refuses
            // the text.
            if (int m = MonthOf(token.text)) {
                if (monthName)
                    return false;
                monthName = m;
            } else if (!IsDayName(token.text) && token.text != "t" && token.text != "z" && token.text != "utc" &&
                       token.text != "gmt") {
                return false;
            }
        } else if (token.kind == Token::Number) {
            numbers.push_back(&token);
        } else {
            const char c = token.text[0];
            if (c == '/' || c == '-' || c == '.') {
                // One kind of separator must serve the whole date: "03/01-2024" is refused. Commas
                // may stand anywhere.
                if (dateSeparator && dateSeparator != c)
                    return false;
                dateSeparator = c;
            } else if (c != ',') {
                return false;
            }
        }
    }

    // A date without a year is tested in the current local year, so "February 29" passes only in a
    // leap year.
    const int thisYear = DateTime::FromTicks(Platform::Clock::LocalNowTicks()).value_or(DateTime()).Year();
    int year = thisYear, month = 1, day = 1;
    std::vector<int> v;
    for (const Token* n : numbers) {
        int value;
        if (!ToInt(n->text, value))
            return false;
        v.push_back(value);
    }
    if (monthName) {
        if (dateSeparator && dateSeparator != '-' && dateSeparator != '.')
            return false;
        month = monthName;
        if (v.size() == 2) {
            // A number is taken as the year when it has three or more digits or exceeds 31. "March
            // 1, 2024" gives day 1 and year 2024; "2024 March 1" gives the same.
            const bool firstIsYear = numbers[0]->text.size() >= 3 || v[0] > 31;
            year = firstIsYear ? FullYear(numbers[0]->text, v[0]) : FullYear(numbers[1]->text, v[1]);
            day = firstIsYear ? v[1] : v[0];
        } else if (v.size() == 1) {
            // A single number is a year or a day by the same test: "March 2024" means its first
            // day, "March 15" a day of this year.
            if (numbers[0]->text.size() >= 3 || v[0] > 31)
                year = FullYear(numbers[0]->text, v[0]);
            else
                day = v[0];
        } else {
            return false;
        }
    } else if (v.size() == 3) {
        // A long first number means year, month, day; otherwise the order is month, day, year, so
        // "03/01/24" is March 1, 2024.
        if (numbers[0]->text.size() >= 3) {
            year = v[0], month = v[1], day = v[2];
        } else {
            month = v[0], day = v[1], year = FullYear(numbers[2]->text, v[2]);
        }
    } else if (v.size() == 2 && dateSeparator) {
        // Two bare numbers count as month and day only with a separator between or around them; "3
        // 1" is refused.
        month = v[0], day = v[1];
    } else if (!v.empty() || !hasTime) {
        return false;
    }
    // Ranges are checked here in one place, including month lengths and the hour, minute and
    // second.
    return DateTime::FromParts(year, month, day, hour, minute, second).has_value();
}

} // namespace

Vec3 CustomExtensions::ClampY(const Vec3& v, float min, float max)
{
    // NaN fails both comparisons and passes through unchanged.
    float y = v.y;
    if (y < min)
        y = min;
    else if (y > max)
        y = max;
    return {v.x, y, v.z};
}

Vec3 CustomExtensions::Spring(const Vec3& current, const Vec3& target, Vec3& velocity, float strength, float dampening,
                              float timeDelta)
{
    return {HelperMethods::Spring(current.x, target.x, velocity.x, strength, dampening, timeDelta),
            HelperMethods::Spring(current.y, target.y, velocity.y, strength, dampening, timeDelta),
            HelperMethods::Spring(current.z, target.z, velocity.z, strength, dampening, timeDelta)};
}

// With a zero step the velocity stays as it was too, and the result is the current rotation
// rebuilt from its angles.
Quat CustomExtensions::Spring(const Quat& current, const Quat& target, Vec3& velocity, float strength, float dampening,
                              float timeDelta)
{
    Vec3 a = current.EulerAngles();
    const Vec3 b = target.EulerAngles();
    if (timeDelta != 0.0f)
        a = Spring(a, b, velocity, strength, dampening, timeDelta);
    return Quat::Euler(a);
}

Quat CustomExtensions::SmoothDamp(const Quat& current, const Quat& target, Vec3& velocity, float time)
{
    Vec3 a = current.EulerAngles();
    const Vec3 b = target.EulerAngles();
    const float dt = Platform::Time::DeltaTime();
    if (dt != 0.0f) {
        auto axis = [&](float from, float to, float& v) {
            // The difference is brought to the short way round. From 350 to 10 it is -340, which
            // wraps to 20, so the goal becomes 370; from 10 to 350 it is 340, which becomes -20.
            float d = Platform::Repeat(to - from, 360.0f);
            if (d > 180.0f)
                d -= 360.0f;
            return Platform::SmoothDamp(from, from + d, v, time, dt);
        };
        a = {axis(a.x, b.x, velocity.x), axis(a.y, b.y, velocity.y), axis(a.z, b.z, velocity.z)};
    }
    return Quat::Euler(a);
}

float CustomExtensions::Truncate(float value, int digits)
{
    // A negative count cuts whole digits: 37 with -1 gives trunc(3.7) / 0.1 = 30.
    const double p = std::pow(10.0, digits);
    return static_cast<float>(std::trunc(p * static_cast<double>(value)) / p);
}

bool CustomExtensions::IsDate(std::string_view text)
{
    size_t first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos)
        return false;
    size_t last = text.find_last_not_of(" \t\r\n\f\v");
    std::string_view trimmed = text.substr(first, last - first + 1);
    // The ISO reader comes first because it alone handles numeric offsets such as "+02:00";
    // ParseLoose refuses a plus sign.
    if (DateTime::ParseIso(trimmed))
        return true;
    return ParseLoose(trimmed);
}

// n must be at least 1, as it is used as a divisor. When the byte source fails, the result is
// false and index is left unset.
bool CustomExtensions::UniformIndex(size_t n, const std::function<bool(std::span<uint8_t>)>& bytes, size_t& index)
{
    const size_t width = n <= 0xFF ? 1 : (n <= 0xFFFFFFFFull ? 4 : 8);
    const uint64_t top = width == 8 ? std::numeric_limits<uint64_t>::max() : (uint64_t(1) << (8 * width)) - 1;
    // The largest multiple of n that is not above top. For n = 10 one byte is drawn and limit is
    // 250: values 250 to 255 are drawn again, leaving 25 values for each index. Taking b % n
    // without this would favour the low indices.
    const uint64_t limit = uint64_t(n) * (top / n);
    uint8_t buffer[8];
    for (;;) {
        if (!bytes(std::span<uint8_t>(buffer, width)))
            return false;
        uint64_t b = 0;
        // The first byte is the lowest, whatever the machine's byte order.
        for (size_t i = 0; i < width; ++i)
            b |= uint64_t(buffer[i]) << (8 * i);
        if (b < limit) {
            index = static_cast<size_t>(b % n);
            return true;
        }
    }
}

bool CustomExtensions::CryptoBytes(std::span<uint8_t> out)
{
    if (Platform::CryptoRandomBytes(out))
        return true;
    // The system generator failed (it has logged); a shuffle still has to shuffle.
    static std::random_device device;
    for (uint8_t& b : out)
        b = static_cast<uint8_t>(device());
    // Returning true lets Shuffle run to its end; on false it would stop with the list partly
    // mixed.
    return true;
}

} // namespace CustomExtensions
