#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Standard Base64: alphabet A-Z a-z 0-9 + /, "=" padding, no line breaks when encoding.
namespace Base64 {

std::string Encode(std::span<const uint8_t> bytes);
inline std::string Encode(std::string_view bytes)
{
    return Encode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// White space between characters is skipped; anything else outside the alphabet, a length that
// is not a multiple of four or misplaced padding gives none.
std::optional<std::vector<uint8_t>> Decode(std::string_view text);

} // namespace Base64
