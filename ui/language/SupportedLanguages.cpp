#include "ui/language/SupportedLanguages.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 14> kNames{
    "English", "EnglishUS", "ChineseSimplified", "ChineseTraditional", "French",  "German",  "Italian",
    "Japanese", "Korean",   "Portuguese",        "Russian",            "Spanish", "Turkish", "Aussie"};

constexpr std::array<SupportedLanguages, 14> kValues{
    SupportedLanguages::English,  SupportedLanguages::EnglishUS,  SupportedLanguages::ChineseSimplified,
    SupportedLanguages::ChineseTraditional, SupportedLanguages::French, SupportedLanguages::German,
    SupportedLanguages::Italian,  SupportedLanguages::Japanese,   SupportedLanguages::Korean,
    SupportedLanguages::Portuguese, SupportedLanguages::Russian,  SupportedLanguages::Spanish,
    SupportedLanguages::Turkish,  SupportedLanguages::Aussie};

} // namespace

std::span<const SupportedLanguages> AllSupportedLanguages() { return kValues; }

std::string_view ToString(SupportedLanguages language)
{
    const auto index = static_cast<std::size_t>(static_cast<int32_t>(language));
    return index < kNames.size() ? kNames[index] : kNames[0];
}

std::optional<SupportedLanguages> ParseSupportedLanguage(std::string_view name)
{
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return kValues[i];
    return std::nullopt;
}
