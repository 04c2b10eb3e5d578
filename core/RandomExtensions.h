#pragma once

#include <cstdint>

namespace Platform {
class Random;
}

class RandomExtensions {
public:
    // Any 32-bit value: a random 0..15 in the top four bits over a random 0..2^28-1.
    static int32_t NextInt32(Platform::Random& random);
};
