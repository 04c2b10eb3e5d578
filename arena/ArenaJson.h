/*
 * Reads single keys of a JSON object as vectors, numbers, texts or flags. Each reader checks the
 * kind before converting and returns the caller's fallback, or nothing from Vec3At, when the check
 * fails, so one odd field does not spoil its entry.
 */
#pragma once

#include "platform/engine/JsonText.h"
#include "platform/math/Vec3.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

// Reading arena data leniently: a value of the wrong kind reads as missing.
namespace ArenaJson {

// All or nothing: [1, 2] and [1, "2", 3] both give no vector. The object and key tests come first
// because indexing a constant JSON value needs both to hold.
inline std::optional<Platform::Vec3> Vec3At(const nlohmann::json& data, const char* key)
{
    if (!data.is_object() || !data.contains(key) || !data[key].is_array() || data[key].size() != 3) return std::nullopt;
    Platform::Vec3 v;
    for (int i = 0; i < 3; ++i) {
        if (!data[key][i].is_number()) return std::nullopt;
        (i == 0 ? v.x : i == 1 ? v.y : v.z) = data[key][i].get<float>();
    }
    return v;
}

inline Platform::Vec3 Vec3Or(const nlohmann::json& data, const char* key, Platform::Vec3 fallback)
{
    return Vec3At(data, key).value_or(fallback);
}

// A whole number must be one that T holds, a float a finite one: converting 1e300 to an int
// is undefined.
template <class T>
T NumberOr(const nlohmann::json& data, const char* key, T fallback)
{
    if constexpr (std::is_integral_v<T>) {
        // Keeps out unsigned 64-bit types, whose largest value does not fit the signed 64-bit
        // bounds passed below.
        static_assert(sizeof(T) < sizeof(std::int64_t) || std::is_signed_v<T>);
        auto v = Platform::JsonText::Integer(data, key, static_cast<std::int64_t>(std::numeric_limits<T>::lowest()),
                                             static_cast<std::int64_t>(std::numeric_limits<T>::max()));
        return v ? static_cast<T>(*v) : fallback;
    } else {
        auto v = Platform::JsonText::Number(data, key);
        // For a float, 1e300 lies above the limit of about 3.4e38 and gives the fallback.
        return v && std::fabs(*v) <= static_cast<double>(std::numeric_limits<T>::max()) ? static_cast<T>(*v) : fallback;
    }
}

inline std::string TextOr(const nlohmann::json& data, const char* key, std::string fallback)
{
    return data.is_object() && data.contains(key) && data[key].is_string() ? data[key].get<std::string>() : fallback;
}

// Only true and false count: 1 or "true" gives the fallback.
inline bool FlagOr(const nlohmann::json& data, const char* key, bool fallback)
{
    return data.is_object() && data.contains(key) && data[key].is_boolean() ? data[key].get<bool>() : fallback;
}

} // namespace ArenaJson
