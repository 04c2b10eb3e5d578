#pragma once

#include <cstddef>
#include <cstdint>

// Field keys and wire types of the profile's Protocol Buffers form.
namespace ProfileWire {

enum class WireType : uint8_t {
    Varint = 0,
    Fixed64 = 1,
    LengthDelimited = 2,
    StartGroup = 3,
    EndGroup = 4,
    Fixed32 = 5,
};

constexpr uint32_t kMaxFieldNumber = (1u << 29) - 1;

constexpr uint32_t MakeTag(uint32_t field, WireType type) {
    return (field << 3) | static_cast<uint32_t>(type);
}
constexpr uint32_t TagField(uint32_t tag) { return tag >> 3; }
constexpr WireType TagType(uint32_t tag) { return static_cast<WireType>(tag & 7u); }

constexpr uint64_t ZigZagEncode64(int64_t v) {
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
constexpr int64_t ZigZagDecode64(uint64_t v) {
    return static_cast<int64_t>((v >> 1) ^ (~(v & 1) + 1));
}

// Bounds that keep a decode of outside data finite. Saves are a few kilobytes; nesting in
// real profiles stays below a dozen levels (a car bought inside a car's work is the deepest).
struct WireLimits {
    int maxDepth = 64;
    size_t maxBytes = 64u * 1024u * 1024u;
};

} // namespace ProfileWire
