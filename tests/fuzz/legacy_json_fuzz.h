#pragma once

#include <cstddef>
#include <cstdint>

namespace LegacyJsonFuzz {

// Reads the input as an older save's JSON text (read, fix-up, export) and as the profile's
// current JSON text form. Every refusal carries a reason; every profile that comes out writes a
// text that reads back and writes the same text again. Aborts when an invariant breaks.
int FuzzOne(const uint8_t* data, size_t size);

} // namespace LegacyJsonFuzz
