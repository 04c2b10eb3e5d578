// Inputs that must fail, each with a reason; and decoding never breaks on cut, flipped or
// random bytes.
#include <random>

#include <gtest/gtest.h>

#include "profile/ProfileFixtures.h"
#include "profile/ProfileTestSupport.h"
#include "profile/PlayerProfile.h"
#include "WireTestSupport.h"

namespace {

using WireTest::Codec;
using WireTest::Hex;

TEST(WireFailure, MalformedRootsFailWithTheirReason) {
    // Each input fails for one fault in a root message. In "value running past its message", A2 02
    // 02 opens a message of 2 bytes, but 08 96 01 needs 3: the last byte is in the input, yet
    // outside the message. In "date after year 9999", 80 9B EE 02 is the varint 6000000, zigzag
    // for 3000000 days.
    const struct {
        const char* name;
        const char* hex;
        // Only a part of the error text. Some rows give the path of records and field numbers
        // leading to the fault, which pins where it was found as well as what it was.
        const char* reason;
    } cases[] = {
        {"cut varint", "48", "truncated or malformed varint"},
        {"cut fixed 32-bit value", "55 00 00", "truncated or malformed float"},
        {"cut key", "F8", "truncated or malformed field key"},
        {"field number 0", "00 01", "field number 0"},
        {"wire type 6", "0E", "wire type 6 is invalid"},
        {"wire type 7", "0F", "wire type 7 is invalid"},
        {"end-group at the top", "0C", "unexpected end-group"},
        {"group never closed", "FB 07 08 01", "group ended without its end-group key"},
        {"group closed by another number", "FB 07 FC 0F", "unexpected end-group"},
        {"nested length beyond the bytes left", "A2 02 05 08 01", "length 5 of ProfileSaveInternal exceeds the 2 bytes left"},
        {"length of 4 GB", "A2 02 FF FF FF FF 0F", "exceeds the 0 bytes left"},
        {"string beyond the bytes left", "92 02 10 41", "string length 16 exceeds the 1 bytes left"},
        {"packed list beyond the bytes left", "1A 05 01", "length 5 of packed list exceeds the 1 bytes left"},
        {"unknown field beyond the bytes left", "FA 07 09 00", "length 9 of unknown field exceeds the 1 bytes left"},
        {"varint inside a packed list cut", "1A 01 80", "truncated or malformed packed varint"},
        {"length whose varint runs past its message", "32 03 DA 3E E2 00", "length 98 of EnginePurchaseWorkItem exceeds the 0 bytes left"},
        {"value running past its message", "A2 02 02 08 96 01", "ProfileSave.36 > ProfileSaveInternal: a value runs past the end of its message"},
        {"message as a varint", "A0 02 01", "wire type varint is not allowed for ProfileSaveInternal field 36"},
        {"string as a varint", "90 02 01", "wire type varint is not allowed for string field 34"},
        {"float as a varint", "50 01", "wire type varint is not allowed for float field 10"},
        {"integer as length-delimited", "4A 00", "wire type length-delimited is not allowed for integer field 9"},
        {"boolean as length-delimited", "DA 01 00", "not allowed for boolean field 27"},
        {"date as fixed 32-bit", "8D 02 00 00 00 00", "not allowed for date field 33"},
        {"string list entry as fixed 32-bit", "C5 02 00 00 00 00", "not allowed for string field 40"},
        {"steering method 4", "68 04", "4 is not a value of SteerControlMethod"},
        {"steering method -1", "68 FF FF FF FF FF FF FF FF FF 01", "-1 is not a value of SteerControlMethod"},
        {"throttle method 3", "70 03", "3 is not a value of AccelControlMethod"},
        {"port progress 3", "A2 02 04 3A 02 08 03", "ProfileSave.36 > ProfileSaveInternal.7 > PortInfo.1: 3 is not a value"},
        {"shop 6", "9A 02 04 0A 02 18 06", "6 is not a value of GarageShop"},
        {"work category 15", "3A 02 10 0F", "15 is not a value of WorkCategory"},
        {"action count 17", "3A 02 08 11", "17 is not a value of ActionDescription.ActionType"},
        {"finish 3", "CA 02 06 0A 04 32 02 08 03", "3 is not a value of FinishType"},
        {"date scale 6", "8A 02 04 08 02 10 06", "date value 1 with scale 6 is not a representable date"},
        {"date marker 2", "8A 02 04 08 04 10 0F", "date value 2 with scale 15"},
        {"date of 2^62 days", "8A 02 0B 08 80 80 80 80 80 80 80 80 80 01", "is not a representable date"},
        {"date after year 9999", "8A 02 05 08 80 9B EE 02", "date value 3000000 with scale 0"},
        {"date before year 1", "8A 02 04 08 FF D3 61", "date value -800000 with scale 0"},
        {"fixed 64-bit date overflowing", "89 02 FF FF FF FF FF FF FF 7F", "out of range"},
        {"empty work item", "32 00", "ProfileSave.6: empty work item"},
        {"car work item nested in a car", "0A 05 4A 03 08 01 00", "CarProfile.9 > WorkItem.1: work item message does not begin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = Codec().Deserialize(Hex(c.hex));
        EXPECT_FALSE(decoded);
        // Searches the text instead of comparing it whole, and prints the full error on a miss. A
        // decode that wrongly succeeded is caught by the check above.
        EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << decoded.error;
    }
}

TEST(WireFailure, LimitsOnSizeAndNesting) {
    // The first limit is the nesting depth, the second the input size in bytes.
    const GameDataSerializer small(ProfileWire::WireLimits{64, 8});
    // One byte over the limit. The bytes are also malformed, as four key and value pairs leave a
    // ninth byte that is a key without a value; the expected error shows that the size is checked
    // before the content.
    auto big = small.Deserialize(std::vector<uint8_t>(9, 0x48));
    EXPECT_FALSE(big);
    EXPECT_NE(big.error.find("input of 9 bytes exceeds the limit of 8 bytes"), std::string::npos) << big.error;

    // Unknown groups nested far deeper than any profile.
    std::vector<uint8_t> groups;
    // FB 07 opens a group of field 127 and FC 07 closes it. All 100 are closed properly, so the
    // depth is the only thing left to refuse. Skipped groups therefore count towards the same
    // limit as known messages.
    for (int i = 0; i < 100; ++i) groups.insert(groups.end(), {0xFB, 0x07});
    for (int i = 0; i < 100; ++i) groups.insert(groups.end(), {0xFC, 0x07});
    auto deepGroups = Codec().Deserialize(groups);
    EXPECT_FALSE(deepGroups);
    EXPECT_NE(deepGroups.error.find("nests deeper than 64 messages"), std::string::npos) << deepGroups.error;

    // Cars bought inside cars' work: each level nests three messages.
    auto chain = [](int levels) {
        auto profile = std::make_shared<ProfileSave>();
        std::shared_ptr<CarProfile> car;
        // Builds from the inside out: each new car holds a purchase of the car made before it, and
        // the last one made becomes the outermost.
        for (int i = 0; i < levels; ++i) {
            auto purchase = std::make_shared<CarPurchaseWorkItem>();
            // Null on the first pass, so the innermost purchase contains no car and the chain ends
            // there.
            purchase->_cprCarProfile = car;
            car = std::make_shared<CarProfile>();
            car->_witWorkItems.push_back(purchase);
        }
        profile->_crpCarProfile.push_back(car);
        return profile;
    };
    // Allows 1000 levels and 64 MiB, because the ordinary codec would refuse to write the deep
    // chain that its reader is to be tried on.
    const GameDataSerializer deepWriter(ProfileWire::WireLimits{1000, 64u << 20});
    // 10 cars nest about 30 messages, well within 64; the 30 cars below nest about 90, well past
    // it.
    auto shallow = deepWriter.Serialize(*chain(10));
    ASSERT_TRUE(shallow) << shallow.error;
    EXPECT_TRUE(Codec().DeserializeMessage<ProfileSave>(shallow.bytes));
    auto deep = deepWriter.Serialize(*chain(30));
    ASSERT_TRUE(deep) << deep.error;
    auto refused = Codec().DeserializeMessage<ProfileSave>(deep.bytes);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("nests deeper than 64 messages"), std::string::npos) << refused.error;
    // The writer refuses what the reader would refuse.
    auto unwritable = Codec().Serialize(*chain(30));
    EXPECT_FALSE(unwritable);
    // A failed write hands back no partial output.
    EXPECT_TRUE(unwritable.bytes.empty());
    EXPECT_NE(unwritable.error.find("nests deeper than 64 messages"), std::string::npos) << unwritable.error;
}

TEST(WireFailure, EveryCutOfAFullProfileDecodesOrFailsWithAReason) {
    ProfileTestEnvironment env;
    auto encoded = Codec().Serialize(*MakeFullyPopulatedProfile());
    ASSERT_TRUE(encoded) << encoded.error;
    const auto& bytes = encoded.bytes;
    // These three checks guard the sum below, which holds only if the first field has a one-byte
    // key and a length of exactly two bytes.
    ASSERT_EQ(bytes[0], 0x0A); // the first car, its length in two bytes
    ASSERT_TRUE(bytes[1] & 0x80);
    ASSERT_FALSE(bytes[2] & 0x80);
    // Where the first car ends: key and length take 3 bytes, then comes the length itself, low 7
    // bits first. With length bytes AC 02 it would be 44 + 128 * 2 = 300, and the field would end
    // at 303.
    const size_t firstField = 3 + (bytes[1] & 0x7Fu) + 128u * bytes[2];
    size_t failures = 0;
    for (size_t n = 0; n < bytes.size(); ++n) {
        // Decodes only the first n bytes, from none up to one short of the whole.
        auto decoded = Codec().DeserializeMessage<ProfileSave>(std::span(bytes.data(), n));
        if (!decoded) {
            ++failures;
            EXPECT_FALSE(decoded.error.empty());
        }
        // A cut inside the first car must fail. Zero bytes are a valid empty profile, and a later
        // cut may fall between two fields and leave a valid shorter one, so neither is held to
        // failure.
        if (n > 0 && n < firstField) {
            EXPECT_FALSE(decoded) << "cut at " << n << " inside the first car";
        }
    }
    // Most of the bytes lie inside some field, so a reader that quietly accepted cut fields would
    // fall below half.
    EXPECT_GT(failures, bytes.size() / 2);
}

TEST(WireFailure, FlippedAndRandomBytesNeverBreakTheReader) {
    ProfileTestEnvironment env;
    auto encoded = Codec().Serialize(*MakeFullyPopulatedProfile());
    ASSERT_TRUE(encoded) << encoded.error;
    // The seed is fixed, and the numbers are taken with % instead of a library distribution, so
    // every run tries the same inputs.
    std::mt19937 random(20240301);
    auto check = [](const std::vector<uint8_t>& input) {
        auto decoded = Codec().DeserializeMessage<ProfileSave>(input);
        if (!decoded) {
            EXPECT_FALSE(decoded.error.empty());
            return;
        }
        // Whatever was read can be written again, and reads back to the same bytes.
        auto again = Codec().Serialize(*decoded.value);
        // Inside a lambda ASSERT returns from the lambda alone, so the remaining inputs are still
        // tried.
        ASSERT_TRUE(again) << again.error;
        auto reread = Codec().DeserializeMessage<ProfileSave>(again.bytes);
        ASSERT_TRUE(reread) << reread.error;
        // Compares with the first rewrite, not with the input, which may hold unknown fields,
        // repeats or other forms that the writer does not reproduce.
        EXPECT_EQ(Codec().Serialize(*reread.value).bytes, again.bytes);
    };
    for (int i = 0; i < 3000; ++i) {
        // A fresh copy each time, so damage does not build up from one round to the next.
        std::vector<uint8_t> flipped = encoded.bytes;
        const int flips = 1 + static_cast<int>(random() % 4);
        // Flips a single bit of a randomly chosen byte. Two flips may hit the same bit and cancel
        // out, which leaves a valid profile and still a fair input.
        for (int f = 0; f < flips; ++f) flipped[random() % flipped.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
        check(flipped);
    }
    for (int i = 0; i < 3000; ++i) {
        // 0 to 63 bytes. The empty input is included and decodes.
        std::vector<uint8_t> noise(random() % 64);
        for (auto& b : noise) b = static_cast<uint8_t>(random());
        check(noise);
    }
}

} // namespace
