// What a decode may build: counts of repeated records and one budget of bytes, so that small
// input cannot turn into gigabytes of records.
#include <functional>

#include <gtest/gtest.h>

#include "profile/AllocationCounter.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileFixtures.h"
#include "profile/ProfileTestSupport.h"
#include "WireTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;
using ProfileWire::WireLimits;

// Encodes seven bits at a time, lowest first, with the high bit set on each byte but the last. 300
// becomes AC 02: its low seven bits are 2C, plus 80 because 2 remains, then 02. The do loop runs
// at least once, so 0 gives the single byte 00.
Bytes Varint(uint64_t v) {
    Bytes out;
    do {
        const uint8_t low = v & 0x7f;
        // Shifted before the push, because what is left of v decides whether the byte gets its
        // continuation bit.
        v >>= 7;
        out.push_back(v ? (low | 0x80) : low);
    } while (v);
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The tag is the field number shifted by three with wire type 0 in the low bits: field 1 with
// value 3 gives 08 03.
Bytes VarintField(uint32_t field, uint64_t v) { return Join({Varint(field << 3), Varint(v)}); }

// Wire type 2, a length and then the body. Texts and packed numbers share this form, so the tests
// use it for them as well. An empty field 1 is 0A 00; an empty field 1001 needs a two-byte tag and
// is CA 3E 00.
Bytes Message(uint32_t field, const Bytes& body) {
    return Join({Varint((field << 3) | 2), Varint(body.size()), body});
}

// Joins n parts and passes each its index, so that records with a key can be given different ones.
Bytes Repeat(int n, const std::function<Bytes(int)>& part) {
    Bytes out;
    for (int i = 0; i < n; ++i) {
        const Bytes p = part(i);
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Runs each kind at exactly its limit, which must pass, and at one more, which must fail. The
// scores are 4 * n zero bytes, that is n packed four-byte values: values of zero still count.
TEST(WireBudget, EachKindOfRepeatedRecordIsCountedAndRefusedBeyondItsLimit) {
    const struct {
        const char* name;
        // A pointer to the member of WireLimits that the case lowers; the other limits keep their
        // defaults, so a refusal comes from this one.
        size_t WireLimits::*limit;
        std::function<Bytes(int)> records; // a root holding n records of the kind
        // The words expected straight after the number in the error, which show which limit was
        // hit.
        const char* reason;
    } cases[] = {
        {"owned cars", &WireLimits::maxCars, [](int n) { return Repeat(n, [](int) { return Message(1, {}); }); }, "cars"},
        {"engines of a car", &WireLimits::maxParts,
         [](int n) { return Message(1, Repeat(n, [](int i) { return Message(10, VarintField(1, i + 1)); })); },
         "part profiles"},
        {"rims of a car", &WireLimits::maxParts,
         [](int n) { return Message(1, Repeat(n, [](int i) { return Message(12, VarintField(1, i + 1)); })); },
         "part profiles"},
        {"work items", &WireLimits::maxWorkItems,
         [](int n) { return Repeat(n, [](int) { return Message(6, Message(1001, {})); }); }, "work items"},
        {"work of a car", &WireLimits::maxWorkItems,
         [](int n) { return Message(1, Repeat(n, [](int) { return Message(9, Message(1003, {})); })); }, "work items"},
        {"receipts", &WireLimits::maxReceipts, [](int n) { return Repeat(n, [](int) { return Message(7, {}); }); },
         "receipts"},
        {"level entries", &WireLimits::maxStatistics,
         [](int n) {
             // Lengths are worked out from the inside: n entries in field 1, wrapped in field 5,
             // wrapped in field 36 of the root. Each entry carries its own number, i + 1, so no
             // two are the same.
             return Message(36, Message(5, Repeat(n, [](int i) { return Message(1, VarintField(1, i + 1)); })));
         },
         "statistics"},
        {"items of a level", &WireLimits::maxStatistics,
         [](int n) {
             // One entry counts as a statistic too, so the items are one fewer.
             return Message(36, Message(5, Message(1, Message(2, Repeat(n - 1, [](int) { return Message(2, {}); })))));
         },
         "statistics"},
        {"freestyle scores", &WireLimits::maxStatistics,
         [](int n) { return Message(36, Message(6, Message(1, Message(2, Bytes(4 * static_cast<size_t>(n), 0))))); },
         "statistics"},
        {"unlock ids, packed", &WireLimits::maxEntries,
         [](int n) { return Message(3, Repeat(n, [](int i) { return Varint(i + 1); })); }, "list entries"},
        {"unlock ids, one per field", &WireLimits::maxEntries,
         [](int n) { return Repeat(n, [](int i) { return VarintField(4, i + 1); }); }, "list entries"},
        {"seen events", &WireLimits::maxEntries, [](int n) { return Repeat(n, [](int) { return Message(40, {}); }); },
         "list entries"},
        {"plates", &WireLimits::maxEntries,
         [](int n) { return Message(41, Repeat(n, [](int) { return Message(1, {}); })); }, "list entries"},
    };
    // The expected error below spells out this 3, so the two must change together. It has to be at
    // least 1, since the items of a level are built with n - 1.
    constexpr size_t kLimit = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WireLimits limits;
        limits.*c.limit = kLimit;
        const GameDataSerializer codec(limits);
        auto within = codec.DeserializeMessage<ProfileSave>(c.records(kLimit));
        EXPECT_TRUE(within) << within.error;
        auto beyond = codec.DeserializeMessage<ProfileSave>(c.records(kLimit + 1));
        EXPECT_FALSE(beyond);
        EXPECT_NE(beyond.error.find(std::string("more than 3 ") + c.reason), std::string::npos) << beyond.error;
        // The same input is a plain profile under the usual limits.
        EXPECT_TRUE(GameDataSerializer().DeserializeMessage<ProfileSave>(c.records(kLimit + 1)));
    }
}

// Takes the size that a successful decode reports and uses it as the budget, so the boundary is
// met exactly whatever the fixture holds.
TEST(WireBudget, OneBudgetBoundsEverythingBuilt) {
    ProfileTestEnvironment environment;
    const auto bytes = WireTest::Codec().Serialize(*MakeFullyPopulatedProfile()).bytes;
    const auto full = WireTest::Codec().DeserializeMessage<ProfileSave>(bytes);
    ASSERT_TRUE(full) << full.error;
    // What is built counts for more than the bytes read, so the input's length alone would be too
    // low a measure of the cost.
    ASSERT_GT(full.built, bytes.size());

    WireLimits limits;
    // The limit is inclusive: a budget equal to the need passes, and one byte less is refused.
    limits.maxBuiltBytes = full.built;
    EXPECT_TRUE(GameDataSerializer(limits).DeserializeMessage<ProfileSave>(bytes));
    limits.maxBuiltBytes = full.built - 1;
    auto over = GameDataSerializer(limits).DeserializeMessage<ProfileSave>(bytes);
    EXPECT_FALSE(over);
    EXPECT_NE(over.error.find("would build more than " + std::to_string(full.built - 1) + " bytes"), std::string::npos)
        << over.error;

    // Texts count by their length.
    limits.maxBuiltBytes = 1u << 20;
    // One text of 2 MiB against a budget of 1 MiB. The parentheses matter: with braces this would
    // be a list of two bytes.
    auto text = GameDataSerializer(limits).DeserializeMessage<ProfileSave>(Message(34, Bytes(2u << 20, 'a')));
    EXPECT_FALSE(text);
    EXPECT_NE(text.error.find("ProfileSave.34: the decode would build more than"), std::string::npos) << text.error;
}

// 16 MB of empty car records is valid wire form under the input limit: it must be refused
// after the first cars, not built into millions of them.
TEST(WireBudget, SixteenMegabytesOfEmptyCarsAreRefusedWithLittleMemory) {
    Bytes cars;
    // A car takes two bytes here, 0A 00 for field 1 of length zero, so 16 MiB holds 8,388,608 of
    // them.
    cars.reserve(16u << 20);
    while (cars.size() < (16u << 20)) cars.insert(cars.end(), {0x0A, 0x00});
    // Declared outside the counting block, so that the result and the count can still be checked
    // after it closes.
    ProfileWire::DecodeResult<ProfileSave> decoded;
    size_t allocated = 0;
    {
        // Counting starts once the input exists, so its 16 MiB are not charged to the decode.
        AllocationCounter::Scope counting;
        decoded = WireTest::Codec().Deserialize(cars);
        allocated = counting.Bytes();
    }
    EXPECT_FALSE(decoded);
    EXPECT_NE(decoded.error.find("ProfileSave.1: more than 1024 cars, beyond what a profile can hold"),
              std::string::npos)
        << decoded.error;
    // 2 MiB is an eighth of the input, so even a single copy of the input would break this bound.
    // Spread over the 1024 cars allowed, it leaves 2048 bytes for each.
    EXPECT_LT(allocated, 2u << 20) << "bytes allocated by the decode";
    // The decoder's own tally, which is filled in for a refused decode too, is held to the same
    // bound as the memory measured from outside.
    EXPECT_LT(decoded.built, 2u << 20);
}

} // namespace
