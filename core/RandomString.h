#pragma once

#include <string>

class RandomString {
public:
    // size upper-case letters A..Z from a freshly seeded generator (not the engine's).
    static std::string Generate(int size);
};
