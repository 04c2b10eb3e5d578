#pragma once

#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vec3.h"

// Stored settings whose values are kept encrypted (Cryptography); key names stay plain. A
// vector is kept under key + "_x", "_y", "_z" and a colour under key + "_r", "_g", "_b", "_a";
// the bare key stays unset. A value that is absent, does not decrypt or does not parse reads as
// the given default, with a log line; the stored text is left as it is. A value that cannot be
// encrypted (the key setting is malformed) is not stored, with a log line.
class PlayerPrefsEncrypted {
public:
    static bool HasKey(std::string_view key);
    // Writes the store to its file now.
    static void Save();
    // Every stored setting of the installation, encrypted or not.
    static void DeleteAll();
    // That key only (a vector's or colour's components are not touched by the bare key).
    static void DeleteKey(std::string_view key);

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key);
    // The stored bool when the key exists, else defaultValue without a log line.
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetVector3(std::string_view key, const Platform::Vec3& value);
    static Platform::Vec3 GetVector3(std::string_view key);
    static void SetColor(std::string_view key, const Platform::Color& value);
    static Platform::Color GetColor(std::string_view key);

    // The text forms: invariant digits, the shortest that reads back as the same float;
    // "Infinity", "-Infinity", "NaN" for the special values.
    static std::string FloatText(float value);
    // Also reads a decimal comma, as devices with other number formats wrote.
    static bool ParseFloat(std::string_view text, float& value);
    static bool ParseInt(std::string_view text, int& value);
    // "True" / "False" in any letter case.
    static bool ParseBool(std::string_view text, bool& value);
};
