/*
 * Tests the three layers behind zipped text: Base64 on the outside, a four-byte length in front,
 * and a gzip stream within. Zipper joins them, so its tests use the lower two to open its output,
 * damage it, or build input by hand. Failure at each layer is an empty optional, not an exception.
 * The size limits are tested right at their edges, because the packed size says little about how
 * much comes out.
 */
#include "core/Base64.h"
#include "core/Gzip.h"
#include "core/Zipper.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(Base64, EncodesWithPadding)
{
    struct Case {
        const char* plain;
        const char* encoded;
    };
    // Lengths that leave a remainder of 0, 1 and 2 when divided by 3 give no padding, two signs
    // and one sign.
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::Encode(std::string_view(c.plain)), c.encoded);
        auto back = Base64::Decode(c.encoded);
        ASSERT_TRUE(back.has_value()) << c.encoded;
        EXPECT_EQ(std::string(back->begin(), back->end()), c.plain);
    }
    const Bytes high = {0xFB, 0xFF, 0xFE};
    // The 24 bits split into 62, 63, 63 and 62, which reaches the last two characters of the
    // alphabet.
    EXPECT_EQ(Base64::Encode(high), "+//+");
}

TEST(Base64, SkipsWhiteSpaceAndRefusesTheRest)
{
    auto spaced = Base64::Decode(" Zm9v\r\nYmFy ");
    ASSERT_TRUE(spaced.has_value());
    EXPECT_EQ(std::string(spaced->begin(), spaced->end()), "foobar");
    // Covers a length that is no multiple of four, characters outside the alphabet, the URL
    // variant's dash, too much padding, and padding with more text after it.
    for (const char* bad : {"Zm9", "Zm9v!", "Z===", "Zg=a", "Zg==Zg==", "====", "Zm-v"})
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
}

TEST(Zipper, EmptyTextHasExactBytes)
{
    // Four zero count bytes, then an empty gzip member (header, empty deflate block, CRC 0, size 0).
    auto zipped = Vumo::Zipper::ZipString("");
    ASSERT_TRUE(zipped.has_value());
    auto bytes = Base64::Decode(*zipped);
    ASSERT_TRUE(bytes.has_value());
    // Four count bytes, a ten-byte header, at least two bytes of deflate data and an eight-byte
    // trailer make 24.
    ASSERT_GE(bytes->size(), 24u);
    EXPECT_EQ(Bytes(bytes->begin(), bytes->begin() + 7), (Bytes{0, 0, 0, 0, 0x1F, 0x8B, 0x08}));
    EXPECT_EQ(Bytes(bytes->end() - 8, bytes->end()), Bytes(8, 0));
    EXPECT_EQ(Vumo::Zipper::UnzipString(*zipped), "");
}

TEST(Zipper, RoundTrips)
{
    std::string repeated;
    for (int i = 0; i < 5000; ++i)
        repeated += "{\"id\":" + std::to_string(i % 7) + "}";
    // The second text has 6 characters but 9 bytes, so a count of characters would not match its
    // stream.
    for (const std::string& text : {std::string("abc"), std::string("caf\xC3\xA9 \xE2\x82\xAC"), repeated}) {
        auto zipped = Vumo::Zipper::ZipString(text);
        ASSERT_TRUE(zipped.has_value());
        EXPECT_EQ(zipped->find('\n'), std::string::npos);
        EXPECT_EQ(Vumo::Zipper::UnzipString(*zipped), text);
    }
    // The count in front is the byte count.
    auto bytes = Base64::Decode(*Vumo::Zipper::ZipString("abc"));
    // The count is stored with its lowest byte first.
    EXPECT_EQ(Bytes(bytes->begin(), bytes->begin() + 4), (Bytes{3, 0, 0, 0}));
}

// A zipped text with its bytes rewritten by `edit` before encoding.
std::string Tampered(const std::string& text, void (*edit)(Bytes&))
{
    // Starting from a properly zipped text leaves the edit as the only thing wrong. Bytes 0 to 3
    // hold the count and the gzip stream starts at 4.
    Bytes bytes = *Base64::Decode(*Vumo::Zipper::ZipString(text));
    edit(bytes);
    return Base64::Encode(bytes);
}

TEST(Zipper, DamagedInputFails)
{
    Platform::LogCapture log;
    // 43 bytes long, so the counts of 44 and 42 below are each off by one.
    const std::string text = "the quick brown fox jumps over the lazy dog";
    struct Case {
        const char* name;
        std::string zipped;
    };
    // Each entry breaks one thing. Setting byte 3 to 0x80 turns on the top bit of the 32-bit
    // count, which makes it negative. Setting byte 2 to 0x7F claims 127 * 65536 + 43 = 8323115
    // bytes, far more than so short a stream could give. The CRC fills the first four of the last
    // eight bytes, so the sixth from the end lies inside it.
    const Case cases[] = {
        {"not base64", "@@@@"},
        {"too short", Base64::Encode(Bytes{1, 0})},
        {"count only", Base64::Encode(Bytes{0, 0, 0, 0})},
        {"negative count", Tampered(text, [](Bytes& b) { b[3] = 0x80; })},
        {"count above the stream", Tampered(text, [](Bytes& b) { b[0] = 44; })},
        {"count below the stream", Tampered(text, [](Bytes& b) { b[0] = 42; })},
        {"implausible count", Tampered(text, [](Bytes& b) { b[2] = 0x7F; })},
        {"cut short", Tampered(text, [](Bytes& b) { b.resize(b.size() - 5); })},
        {"bad crc", Tampered(text, [](Bytes& b) { b[b.size() - 6] ^= 0xFF; })},
        {"bad magic", Tampered(text, [](Bytes& b) { b[4] = 0; })},
        {"trailing garbage", Tampered(text, [](Bytes& b) { b.push_back(7); })},
        {"flipped deflate byte", Tampered(text, [](Bytes& b) { b[16] ^= 0x55; })},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Vumo::Zipper::UnzipString(c.zipped).has_value()) << c.name;
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "[Zipper]"));
}

TEST(Zipper, RefusesTextsAboveTheSizeLimit)
{
    // A real stream of zeros whose count is within deflate's ratio but above the limit.
    const size_t size = Vumo::Zipper::kMaxTextBytes + 1;
    const std::vector<uint8_t> zeros(size, 0);
    auto packed = Gzip::Compress(zeros);
    ASSERT_TRUE(packed.has_value());
    // Writes the count by hand in the order the unzipper reads it, and it matches the stream
    // exactly, so only the limit can refuse it.
    Bytes bytes = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size >> 16),
                   static_cast<uint8_t>(size >> 24)};
    bytes.insert(bytes.end(), packed->begin(), packed->end());
    Platform::LogCapture log;
    EXPECT_FALSE(Vumo::Zipper::UnzipString(Base64::Encode(bytes)).has_value());
    // Shows that the length check refused the text, not a failed decompression.
    EXPECT_TRUE(log.Contains("bad length"));
}

TEST(Zipper, InvalidUtf8InsideBecomesQuestionMarks)
{
    // 0xFF never occurs in valid UTF-8. One byte becomes one question mark, so the text is still
    // three bytes long.
    const Bytes raw = {'a', 0xFF, 'b'};
    auto packed = Gzip::Compress(raw);
    Bytes bytes = {3, 0, 0, 0};
    bytes.insert(bytes.end(), packed->begin(), packed->end());
    EXPECT_EQ(Vumo::Zipper::UnzipString(Base64::Encode(bytes)), "a?b");
}

TEST(Gzip, OutputLimitIsEnforced)
{
    const Bytes zeros(100000, 0);
    auto packed = Gzip::Compress(zeros);
    ASSERT_TRUE(packed.has_value());
    EXPECT_LT(packed->size(), 1000u);
    // One byte short of the real size must fail, while the exact size passes below: the limit is
    // inclusive.
    EXPECT_FALSE(Gzip::Decompress(*packed, zeros.size() - 1).has_value());
    auto back = Gzip::Decompress(*packed, zeros.size());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, zeros);
    // Two members one after the other read as one stream.
    Bytes twice = *packed;
    // The gzip format lets members follow one another, and the limit then applies to their joint
    // output.
    twice.insert(twice.end(), packed->begin(), packed->end());
    EXPECT_EQ(Gzip::Decompress(twice, 2 * zeros.size())->size(), 2 * zeros.size());
}

} // namespace
