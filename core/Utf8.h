#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Strict UTF-8: no overlong forms, no encoded surrogates, nothing above U+10FFFF.
namespace Utf8 {

// Decodes one character at `pos` and moves past it; false (pos unchanged) on a bad or cut sequence.
bool DecodeNext(std::string_view text, size_t& pos, char32_t& codePoint);

void Append(std::string& out, char32_t codePoint);

bool IsValid(std::string_view text);

// Number of UTF-16 code units the text needs; none when it is not valid UTF-8.
std::optional<size_t> Utf16Length(std::string_view text);

// The text with every byte that does not start a valid sequence replaced.
std::string Sanitize(std::string_view text, std::string_view replacement = "\xEF\xBF\xBD");

} // namespace Utf8
