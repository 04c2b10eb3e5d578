#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// gzip streams (deflate) through zlib.
namespace Gzip {

// Deflate's best case packs about 1032 bytes of output into one byte of input; a stream
// claiming more than this per input byte is damaged or hostile.
constexpr size_t kMaxExpansion = 1032;

std::optional<std::vector<uint8_t>> Compress(std::span<const uint8_t> bytes);

// Whole stream, every member checked (CRC and size). None when the stream is damaged,
// cut short, followed by stray bytes, or would give more than maxOutput bytes.
std::optional<std::vector<uint8_t>> Decompress(std::span<const uint8_t> stream, size_t maxOutput);

} // namespace Gzip
