/*
 * Converts between hex text and bytes for wire tests: Hex parses a dump, ToHex prints upper-case
 * pairs split by single spaces, Cat joins byte pieces in order, and Codec hands out one shared
 * serializer.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "profile/wire/GameDataSerializer.h"

namespace WireTest {

// "0A 02 12 00" -> bytes; spaces are ignored.
inline std::vector<uint8_t> Hex(std::string_view text) {
    std::vector<uint8_t> out;
    int high = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else continue;
        // A value of -1 means no digit is pending, so an unpaired last digit is dropped: "0A 1"
        // gives just 0A.
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", bytes[i]);
        out += buf;
    }
    return out;
}

inline std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline const GameDataSerializer& Codec() {
    // Built on the first call and const, so callers share one instance.
    static const GameDataSerializer codec;
    return codec;
}

} // namespace WireTest
