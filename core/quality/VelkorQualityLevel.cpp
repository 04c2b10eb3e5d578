/*
 * Converts quality levels to and from their names; the way back knows the three names alone, so a
 * level of 75 becomes "75" but that text gives none.
 */
#include "core/quality/VelkorQualityLevel.h"

std::string ToString(VelkorQualityLevel level)
{
    switch (level) {
    case VelkorQualityLevel::Low: return "Low";
    case VelkorQualityLevel::Medium: return "Medium";
    case VelkorQualityLevel::High: return "High";
    }
    return std::to_string(static_cast<int>(level));
}

std::optional<VelkorQualityLevel> QualityLevelFromName(std::string_view name)
{
    // Matching is exact and case-sensitive: "low" gives none.
    if (name == "Low")
        return VelkorQualityLevel::Low;
    if (name == "Medium")
        return VelkorQualityLevel::Medium;
    if (name == "High")
        return VelkorQualityLevel::High;
    return std::nullopt;
}
