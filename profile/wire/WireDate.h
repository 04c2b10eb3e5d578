#pragma once

#include <cstdint>
#include <optional>

#include "core/DateTime.h"

// A date travels as its difference from 1970-01-01 in the largest unit that divides it
// exactly; the two ends of the range have their own marker scale.
namespace ProfileWire {

enum class DateScale : int32_t {
    Days = 0,
    Hours = 1,
    Minutes = 2,
    Seconds = 3,
    Milliseconds = 4,
    Ticks = 5,
    MinMax = 15,
};

struct WireDate {
    int64_t value = 0;
    DateScale scale = DateScale::Days;
};

WireDate ToWireDate(DateTime date);
// Nullopt for a scale that is not listed, a marker other than +-1, or a product or sum
// outside the representable dates.
std::optional<DateTime> FromWireDate(int64_t value, int32_t scale);
// The fixed 64-bit form: ticks after (or before) 1970-01-01.
std::optional<DateTime> FromEpochTicks(int64_t ticks);

} // namespace ProfileWire
