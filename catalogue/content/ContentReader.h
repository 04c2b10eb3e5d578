#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/ScaledAnimationCurve.h"
#include "platform/math/Curve.h"
#include "platform/math/Vec3.h"
#include "profile/ColorProfile.h"

// Reads one entry of a content file. Missing optional fields keep their defaults; a field of the
// wrong type, a missing required field or a value out of range marks the entry bad. The loader
// then refuses the whole entry with one line naming the file, the entry and the first fault, so
// nothing is half read.
class ContentReader {
public:
    ContentReader(const nlohmann::json& json, std::string file, std::string entry);

    bool Has(std::string_view key) const;
    const nlohmann::json* Child(std::string_view key) const;
    ContentReader Sub(std::string_view key) const; // an empty object when absent

    float Float(std::string_view key, float fallback);
    // Finite and within [min, max].
    float Float(std::string_view key, float fallback, float min, float max);
    int32_t Int(std::string_view key, int32_t fallback);
    int32_t RequiredInt(std::string_view key, int32_t min = 0);
    bool Bool(std::string_view key, bool fallback);
    std::string String(std::string_view key, std::string fallback = {});
    std::string RequiredString(std::string_view key);
    // A name used as a file or node name: letters, digits and '_' only.
    std::string RequiredName(std::string_view key);
    Platform::Vec3 Vec(std::string_view key, Platform::Vec3 fallback);
    // {"min", "max", "curve"} (straight from min to max without "curve") or a plain number.
    ScaledAnimationCurve Scaled(std::string_view key, ScaledAnimationCurve fallback);
    // [[x, y], ...] points joined by straight lines, or {"keys": [[t, v, in, out], ...]}.
    std::optional<Platform::Curve> CurveAt(std::string_view key);
    // {"h", "s", "b", "a", "finish"}.
    ColorProfile Colour(std::string_view key);

    void Fail(const std::string& problem);
    bool Ok() const { return m_problem.empty(); }
    const std::string& Problem() const { return m_problem; }
    // Logs the refusal of the entry; false.
    bool Refuse() const;

    const std::string& File() const { return m_file; }
    const std::string& Entry() const { return m_entry; }
    const nlohmann::json& Json() const { return m_json; }

private:
    nlohmann::json m_json;
    std::string m_file;
    std::string m_entry;
    std::string m_problem;
};

// Whether a content name can stand as a file name below data/Content.
bool IsContentName(std::string_view name);
