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

// What a decode builds, counted against the limits: the repeated records of a profile.
enum class Built : uint8_t {
    Car,       // owned cars
    Part,      // part profiles owned by the cars
    WorkItem,  // timed work, on the profile and on its cars
    Receipt,   // receipts of finished work
    Statistic, // level entries, their items and the values of score and history lists
    Entry,     // every other repeated value: unlock ids, codes, event names, plates, vouchers
};
constexpr int kBuiltKinds = 6;

// Bounds that keep a decode of outside data finite. Saves are a few kilobytes; nesting in
// real profiles stays below a dozen levels (a car bought inside a car's work is the deepest).
// Small records can decode from two bytes each into a few hundred, so the input size alone
// does not bound memory: the counts of repeated records are bounded by what a real profile
// holds (a catalogue of under a hundred cars, tens of parts each, a few hundred levels), with
// a wide margin, and everything built is charged to one budget.
struct WireLimits {
    int maxDepth = 64;
    size_t maxBytes = 64u * 1024u * 1024u;
    size_t maxCars = 1024;
    size_t maxParts = 65536;
    size_t maxWorkItems = 4096;
    size_t maxReceipts = 4096;
    size_t maxStatistics = 65536;
    size_t maxEntries = 65536;
    // Estimated bytes of records, strings and list nodes one decode may build.
    size_t maxBuiltBytes = 32u * 1024u * 1024u;

    size_t MaxCount(Built kind) const {
        switch (kind) {
        case Built::Car: return maxCars;
        case Built::Part: return maxParts;
        case Built::WorkItem: return maxWorkItems;
        case Built::Receipt: return maxReceipts;
        case Built::Statistic: return maxStatistics;
        case Built::Entry: return maxEntries;
        }
        return 0;
    }
};

} // namespace ProfileWire
