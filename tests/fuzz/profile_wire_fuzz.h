#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ProfileWireFuzz {

// Decodes the input as a whole profile and as single nested messages; whatever decodes must
// encode, decode again and encode to the same bytes. Aborts when an invariant breaks.
int FuzzOne(const uint8_t* data, size_t size);

// The large-input case, which seeds of a few kilobytes never reach: the first byte gives the
// size (2^(10 + b % 15) bytes, up to 16 MB), the rest is repeated to fill it, and the whole is
// decoded as a profile. What the decode builds stays within the codec's limits.
std::vector<uint8_t> LargeInput(const uint8_t* data, size_t size);
int FuzzLarge(const uint8_t* data, size_t size);

} // namespace ProfileWireFuzz
