/*
 * Stores ints, bools, floats, strings, vectors and colours as encrypted text in StoredSettings and
 * reads them back. Each setter turns its value into text that ends in Put, where it is encrypted
 * before it reaches the store. The int, bool and float getters share Read, which decrypts, parses
 * and falls back to the default; strings need no parsing and use Plain directly. Vectors and
 * colours are built from separate float entries. No setter calls Save itself.
 */
#include "profile/save/PlayerPrefsEncrypted.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"
#include "profile/save/Cryptography.h"

using Platform::StoredSettings;

namespace {

// Returns a view into the caller's characters, valid only as long as they are. Text of nothing but
// blanks comes back empty, which the parsers refuse.
std::string_view Trim(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// Folds only A to Z, so the result does not depend on the locale; comparing sizes first keeps b[i]
// in range.
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

void Unreadable(std::string_view key, std::string_view type)
{
    Platform::Log::Warning("[PlayerPrefsEncrypted] \"" + std::string(key) + "\" does not hold a readable " +
                           std::string(type) + "; reading the default");
}

// The decrypted text of a key; none when it does not decrypt (already logged).
std::optional<std::string> Plain(std::string_view key)
{
    std::string plain;
    if (!Cryptography::TryDecrypt(StoredSettings::GetString(key), plain))
        return std::nullopt;
    return plain;
}

void Put(std::string_view key, std::string_view text)
{
    const std::string cipher = Cryptography::Encrypt(text);
    // An empty cipher means the encryption failed. Returning before SetString keeps the value
    // stored earlier under the key.
    if (cipher.empty()) {
        Platform::Log::Error("[PlayerPrefsEncrypted] \"" + std::string(key) + "\" is not stored: it cannot be encrypted");
        return;
    }
    StoredSettings::SetString(key, cipher);
}

// Parses into a local value, so a failed parse cannot leak a partial result: for "12x" ParseInt
// writes 12 and returns false, and the caller gets defaultValue.
template <class T, class Parse>
T Read(std::string_view key, T defaultValue, std::string_view type, Parse parse)
{
    const auto plain = Plain(key);
    T value{};
    if (plain && parse(*plain, value))
        return value;
    Unreadable(key, type);
    return defaultValue;
}

std::string Suffixed(std::string_view key, const char* suffix) { return std::string(key) + suffix; }

} // namespace

bool PlayerPrefsEncrypted::ParseInt(std::string_view text, int& value)
{
    text = Trim(text);
    // from_chars accepts a minus sign but no plus sign, so a leading plus is removed by hand.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "42" passes, "42.0" stops at the point and fails, and a
    // number outside the range of int fails through ec.
    return ec == std::errc() && end == text.data() + text.size();
}

bool PlayerPrefsEncrypted::ParseBool(std::string_view text, bool& value)
{
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) {
        value = true;
        return true;
    }
    if (EqualsIgnoreCase(text, "false")) {
        value = false;
        return true;
    }
    return false;
}

std::string PlayerPrefsEncrypted::FloatText(float value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

bool PlayerPrefsEncrypted::ParseFloat(std::string_view text, float& value)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (EqualsIgnoreCase(text, "NaN")) {
        value = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (EqualsIgnoreCase(text, "Infinity") || text == "\xE2\x88\x9E") {
        value = std::numeric_limits<float>::infinity();
        return true;
    }
    if (EqualsIgnoreCase(text, "-Infinity") || text == "-\xE2\x88\x9E") {
        value = -std::numeric_limits<float>::infinity();
        return true;
    }
    if (text.empty())
        return false;
    // The comma is replaced in place, which a view does not allow. "1,5" becomes "1.5" and "1,234"
    // reads as 1.234, while "1,234.5" keeps its comma, stops there and is refused.
    std::string copy(text);
    // One decimal comma and no point: a device whose number format uses a comma wrote it.
    if (copy.find('.') == std::string::npos && copy.find(',') == copy.rfind(',') && copy.find(',') != std::string::npos)
        copy[copy.find(',')] = '.';
    const auto [end, ec] = std::from_chars(copy.data(), copy.data() + copy.size(), value);
    return ec == std::errc() && end == copy.data() + copy.size();
}

bool PlayerPrefsEncrypted::HasKey(std::string_view key) { return StoredSettings::HasKey(key); }
void PlayerPrefsEncrypted::Save() { StoredSettings::Save(); }
void PlayerPrefsEncrypted::DeleteAll() { StoredSettings::DeleteAll(); }
void PlayerPrefsEncrypted::DeleteKey(std::string_view key) { StoredSettings::DeleteKey(key); }

void PlayerPrefsEncrypted::SetInt(std::string_view key, int value) { Put(key, std::to_string(value)); }

int PlayerPrefsEncrypted::GetInt(std::string_view key, int defaultValue)
{
    return Read<int>(key, defaultValue, "int", ParseInt);
}

void PlayerPrefsEncrypted::SetBool(std::string_view key, bool value) { Put(key, value ? "True" : "False"); }

bool PlayerPrefsEncrypted::GetBool(std::string_view key)
{
    return Read<bool>(key, false, "bool", ParseBool);
}

bool PlayerPrefsEncrypted::GetBool(std::string_view key, bool defaultValue)
{
    // Checks for the key first because Read would log a missing key as unreadable; a stored value
    // that cannot be read still gets the log line.
    if (!HasKey(key))
        return defaultValue;
    return Read<bool>(key, defaultValue, "bool", ParseBool);
}

void PlayerPrefsEncrypted::SetFloat(std::string_view key, float value) { Put(key, FloatText(value)); }

float PlayerPrefsEncrypted::GetFloat(std::string_view key, float defaultValue)
{
    return Read<float>(key, defaultValue, "float", ParseFloat);
}

void PlayerPrefsEncrypted::SetString(std::string_view key, std::string_view value) { Put(key, value); }

std::string PlayerPrefsEncrypted::GetString(std::string_view key, std::string_view defaultValue)
{
    // No Unreadable call is needed: text that decrypts is already the string, and a failure was
    // logged on the way.
    const auto plain = Plain(key);
    return plain ? *plain : std::string(defaultValue);
}

void PlayerPrefsEncrypted::SetVector3(std::string_view key, const Platform::Vec3& value)
{
    SetFloat(Suffixed(key, "_x"), value.x);
    SetFloat(Suffixed(key, "_y"), value.y);
    SetFloat(Suffixed(key, "_z"), value.z);
}

Platform::Vec3 PlayerPrefsEncrypted::GetVector3(std::string_view key)
{
    // A component that is absent or unreadable reads as 0 on its own; the others keep their stored
    // values.
    return {GetFloat(Suffixed(key, "_x")), GetFloat(Suffixed(key, "_y")), GetFloat(Suffixed(key, "_z"))};
}

void PlayerPrefsEncrypted::SetColor(std::string_view key, const Platform::Color& value)
{
    SetFloat(Suffixed(key, "_r"), value.r);
    SetFloat(Suffixed(key, "_g"), value.g);
    SetFloat(Suffixed(key, "_b"), value.b);
    SetFloat(Suffixed(key, "_a"), value.a);
}

Platform::Color PlayerPrefsEncrypted::GetColor(std::string_view key)
{
    // Alpha follows the same rule as the other channels, so a colour that was never stored reads
    // as 0 in all four, not as opaque.
    return {GetFloat(Suffixed(key, "_r")), GetFloat(Suffixed(key, "_g")), GetFloat(Suffixed(key, "_b")),
            GetFloat(Suffixed(key, "_a"))};
}
