#pragma once

#include <cstddef>
#include <cstdint>

namespace ProfileWireFuzz {

// Decodes the input as a whole profile and as single nested messages; whatever decodes must
// encode, decode again and encode to the same bytes. Aborts when an invariant breaks.
int FuzzOne(const uint8_t* data, size_t size);

} // namespace ProfileWireFuzz
