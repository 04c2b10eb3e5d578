/*
 * Checks the PNG encoder and decoder against each other and against zlib's own CRC. Gradient
 * supplies pixels in which neighbours and channels differ, Encode turns them into file bytes, and
 * the tests either walk those bytes chunk by chunk through U32 or hand them to Decode. Damaged
 * input must come back empty and leave a log line.
 */
#include "platform/render/Png.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

using Platform::Png;

namespace {

// Reads four bytes with the highest first, as PNG stores its numbers: 00 00 01 02 gives 258. The
// caller must leave four bytes from `at` on, since nothing is checked here.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}

// Sums wrap at 256: x 6, y 4, channel 3 gives 222 + 44 + 180 = 446, stored as 190.
std::vector<std::uint8_t> Gradient(int w, int h, int channels)
{
    std::vector<std::uint8_t> p(std::size_t(w * h * channels));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
                p[std::size_t((y * w + x) * channels + c)] = std::uint8_t((x * 37 + y * 11 + c * 60) & 0xFF);
    return p;
}

TEST(Png, EncodedFileHasValidChunksAndCrcs)
{
    auto pixels = Gradient(7, 5, 4);
    auto file = Png::Encode(7, 5, 4, pixels);
    // Signature 8, IHDR 12 + 13 = 25, then 12 bytes of framing each for an IDAT and the IEND; real
    // pixel data must push the size beyond that.
    ASSERT_GT(file.size(), 8u + 25 + 12 + 12);
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(std::memcmp(file.data(), signature, 8), 0);
    // Walk the chunks independently and check every CRC; IHDR first, IEND last.
    std::vector<std::string> names;
    std::size_t at = 8;
    while (at + 12 <= file.size()) {
        std::uint32_t size = U32(file, at);
        std::string name(reinterpret_cast<const char*>(file.data() + at + 4), 4);
        // The CRC covers the four name bytes and the data but not the length field, hence size +
        // 4.
        uLong crc = crc32(crc32(0, Z_NULL, 0), file.data() + at + 4, size + 4);
        EXPECT_EQ(U32(file, at + 8 + size), crc) << name;
        if (name == "IHDR") {
            EXPECT_EQ(size, 13u);
            EXPECT_EQ(U32(file, at + 8), 7u);
            EXPECT_EQ(U32(file, at + 12), 5u);
            // Eight bits per channel, and colour type 6, which is RGB with alpha.
            EXPECT_EQ(file[at + 16], 8);
            EXPECT_EQ(file[at + 17], 6);
        }
        names.push_back(name);
        at += 12 + size;
    }
    EXPECT_EQ(at, file.size());
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names.front(), "IHDR");
    EXPECT_EQ(names.back(), "IEND");
}

TEST(Png, RoundTripsRgbaAndRgb)
{
    for (int channels : {4, 3}) {
        auto pixels = Gradient(13, 9, channels);
        auto image = Png::Decode(Png::Encode(13, 9, channels, pixels));
        ASSERT_TRUE(image) << channels;
        EXPECT_EQ(image->width, 13);
        EXPECT_EQ(image->height, 9);
        for (std::size_t i = 0; i < 13 * 9; ++i) {
            for (int c = 0; c < channels; ++c) {
                ASSERT_EQ(image->rgba[i * 4 + std::size_t(c)], pixels[i * std::size_t(channels) + std::size_t(c)]);
            }
            // Decode gives four channels whatever the file holds, so RGB input must gain an opaque
            // alpha.
            if (channels == 3) {
                ASSERT_EQ(image->rgba[i * 4 + 3], 255);
            }
        }
    }
}

TEST(Png, RejectsDamagedOrForeignBytesWithALogLine)
{
    Platform::LogCapture log;
    auto file = Png::Encode(4, 4, 4, Gradient(4, 4, 4));
    auto damaged = file;
    damaged[40] ^= 0x55; // inside the compressed data: its CRC no longer matches
    EXPECT_FALSE(Png::Decode(damaged));
    // IHDR ends at offset 33, so 30 bytes cut the file inside its first chunk.
    auto truncated = std::vector<std::uint8_t>(file.begin(), file.begin() + 30);
    EXPECT_FALSE(Png::Decode(truncated));
    std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!'};
    EXPECT_FALSE(Png::Decode(text));
    EXPECT_TRUE(log.Contains("[Png]"));
    EXPECT_TRUE(Png::Encode(0, 4, 4, {}).empty());
    // One RGBA pixel is 4 bytes where 2 by 2 needs 16.
    EXPECT_TRUE(Png::Encode(2, 2, 4, Gradient(1, 1, 4)).empty()); // too few pixels
}

} // namespace
