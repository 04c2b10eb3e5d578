/*
 * Joins separate draws for the top 4 and the lower 28 bits, which do not overlap.
 */
#include "core/RandomExtensions.h"

#include "platform/math/Random.h"

int32_t RandomExtensions::NextInt32(Platform::Random& random)
{
    const uint32_t high = static_cast<uint32_t>(random.Range(0, 16)) << 28;
    const uint32_t low = static_cast<uint32_t>(random.Range(0, 1 << 28));
    return static_cast<int32_t>(high | low);
}
