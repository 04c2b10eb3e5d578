/*
 * Builds a string of random capital letters from a generator seeded anew on each call.
 */
#include "core/RandomString.h"

#include "platform/math/Random.h"

#include <cmath>
#include <cstdint>
#include <random>

std::string RandomString::Generate(int size)
{
    // Also keeps a negative size from becoming a huge reserve below.
    if (size <= 0)
        return {};
    int32_t seed = 0;
    if (!Platform::CryptoRandomBytes(std::span(reinterpret_cast<uint8_t*>(&seed), sizeof seed)))
        seed = static_cast<int32_t>(std::random_device{}());
    Platform::Random random(seed);
    std::string out;
    out.reserve(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
        // Value() reaches 1; keep the letter inside A..Z.
        int letter = static_cast<int>(std::floor(random.Value() * 26.0f));
        // A value of 0.5 gives 13, the letter N; exactly 1 gives 26, held to 25 for Z.
        out += static_cast<char>('A' + (letter > 25 ? 25 : letter));
    }
    return out;
}
