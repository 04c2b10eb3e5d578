/*
 * Parses JSON text of bounded depth and reads typed values from the resulting tree. Both parse
 * functions scan the raw text first and call nlohmann only if the scan passes, so a malformed text
 * and one nested too deep both come back as a discarded value. The typed readers share one lookup,
 * then check the stored type before converting. The Read overloads build on those readers and tell
 * a missing field from one that does not convert.
 */
#include "platform/engine/JsonText.h"

#include <cmath>
#include <limits>

namespace Platform::JsonText {

// Tracks only bracket depth and whether the scan is inside a string; it neither matches bracket
// kinds nor validates. With maxDepth 2, [[1]] passes and [[[ stops at its third bracket.
bool NestedWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string and
            // brackets after it stay uncounted. A backslash as the last character simply ends the
            // loop.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > maxDepth) return false;
            break;
        case ']':
        case '}':
            // Unbalanced closers make the text invalid; the parser refuses it.
            if (depth > 0) --depth;
            break;
        default: break;
        }
    }
    return true;
}

nlohmann::json Parse(std::string_view text, int maxDepth) {
    if (!NestedWithin(text, maxDepth)) return nlohmann::json(nlohmann::json::value_t::discarded);
    // The null callback and the false turn exceptions off, so a syntax error is reported through
    // the discarded value.
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}

nlohmann::ordered_json ParseOrdered(std::string_view text, int maxDepth) {
    if (!NestedWithin(text, maxDepth)) return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    return nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
}

namespace {

// The result points into object, so it holds only while that tree lives unchanged. A value that is
// no object counts as lacking the key.
const nlohmann::json* Field(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

} // namespace

std::optional<std::string> String(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = Field(object, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

std::optional<bool> Bool(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = Field(object, key);
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

std::optional<double> Number(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = Field(object, key);
    if (!v || !v->is_number()) return std::nullopt;
    const double d = v->get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<std::int64_t> IntegerValue(const nlohmann::json& value, std::int64_t min, std::int64_t max) {
    const nlohmann::json* v = &value;
    std::int64_t result = 0;
    // Must come before the next test, because is_number_integer is also true for unsigned values.
    // Above the int64 maximum the cast would wrap to a negative number.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        result = static_cast<std::int64_t>(u);
    } else if (v->is_number_integer()) {
        result = v->get<std::int64_t>();
    } else if (v->is_number_float()) {
        // 3.0 reads as 3; 1e300 or 2.5 never reach an integer conversion.
        const double d = v->get<double>();
        // The bounds lie just inside the int64 limits of about 9.22e18, so the cast is defined;
        // whole floats between bound and limit are refused too.
        if (!std::isfinite(d) || d != std::floor(d) || d < -9.2e18 || d > 9.2e18) return std::nullopt;
        result = static_cast<std::int64_t>(d);
    } else {
        return std::nullopt;
    }
    if (result < min || result > max) return std::nullopt;
    return result;
}

std::optional<int> IntValue(const nlohmann::json& value) {
    auto v = IntegerValue(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!v) return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<std::int64_t> Integer(const nlohmann::json& object, std::string_view key, std::int64_t min,
                                    std::int64_t max) {
    const nlohmann::json* v = Field(object, key);
    if (!v) return std::nullopt;
    return IntegerValue(*v, min, max);
}

std::optional<int> Int(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = Field(object, key);
    if (!v) return std::nullopt;
    return IntValue(*v);
}

namespace {

// An absent field counts as success and leaves out alone. A field that is there but fails its
// getter, JSON null included, gives false, and out is written only after the getter succeeded.
template <class T, class Get>
bool ReadWith(const nlohmann::json& object, std::string_view key, T& out, Get get) {
    if (!Field(object, key)) return true;
    auto value = get();
    if (!value) return false;
    out = static_cast<T>(*value);
    return true;
}

} // namespace

bool Read(const nlohmann::json& object, std::string_view key, std::string& out) {
    return ReadWith(object, key, out, [&] { return String(object, key); });
}

bool Read(const nlohmann::json& object, std::string_view key, bool& out) {
    return ReadWith(object, key, out, [&] { return Bool(object, key); });
}

bool Read(const nlohmann::json& object, std::string_view key, int& out) {
    return ReadWith(object, key, out, [&] { return Int(object, key); });
}

bool Read(const nlohmann::json& object, std::string_view key, float& out) {
    return ReadWith(object, key, out, [&]() -> std::optional<double> {
        auto d = Number(object, key);
        // A finite double such as 1e39 exceeds the float maximum of about 3.4e38, so it becomes a
        // failed read before ReadWith casts it.
        if (d && std::fabs(*d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
        return d;
    });
}

} // namespace Platform::JsonText
