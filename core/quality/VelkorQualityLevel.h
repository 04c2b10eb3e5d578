#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The game's three quality levels; the numbers are stored and compared.
enum class VelkorQualityLevel : std::int32_t { Low = 0, Medium = 50, High = 100 };

// "Low", "Medium", "High", else the number as text.
std::string ToString(VelkorQualityLevel level);
// A level by name ("Low", "Medium", "High"); none for other text.
std::optional<VelkorQualityLevel> QualityLevelFromName(std::string_view name);
