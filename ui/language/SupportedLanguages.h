#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Languages the game ships; the member names are the localisation table's language names.
enum class SupportedLanguages : int32_t {
    English = 0,
    EnglishUS = 1,
    ChineseSimplified = 2,
    ChineseTraditional = 3,
    French = 4,
    German = 5,
    Italian = 6,
    Japanese = 7,
    Korean = 8,
    Portuguese = 9,
    Russian = 10,
    Spanish = 11,
    Turkish = 12,
    Aussie = 13,
};

std::span<const SupportedLanguages> AllSupportedLanguages();
// The member name; "English" for a value without a member.
std::string_view ToString(SupportedLanguages language);
// The member named exactly `name` (case-sensitive).
std::optional<SupportedLanguages> ParseSupportedLanguage(std::string_view name);
