/*
 * Writes and reads PNG images in memory, using zlib for both compression and chunk checksums.
 * Encode emits a signature, a header, one block of compressed rows and an end chunk. Decode goes
 * the other way: it walks and checks the chunks, inflates the joined image data, undoes the row
 * filters and widens each pixel to RGBA. Failures are logged, and come back as an empty vector
 * from Encode and as an empty optional from Decode.
 */
#include "platform/render/Png.h"

#include "platform/engine/Log.h"

#include <zlib.h>

#include <cstring>
#include <string>

namespace Platform {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Most significant byte first, as PNG stores its numbers: 258 goes out as 0, 0, 1, 2.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t GetU32(const std::uint8_t* p)
{
    // Each byte is widened to unsigned before shifting; as a plain int, a first byte of 128 or
    // more would be shifted into the sign bit. The caller must have four readable bytes at p.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
              std::size_t size)
{
    PutU32(out, static_cast<std::uint32_t>(size));
    // The stored length counts the data alone, while the checksum covers type and data. That is
    // why start is taken after the length is written and the checksum runs over size + 4 bytes.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(size + 4));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. For 100, 120
// and 90 the target is 130, the distances are 30, 10 and 40, and b wins. Ties must go to a, then
// b, then c, or the rows decode differently from how they were filtered.
int Paeth(int a, int b, int c)
{
    int p = a + b - c;
    int pa = p > a ? p - a : a - p;
    int pb = p > b ? p - b : b - p;
    int pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return a;
    if (pb <= pc) return b;
    return c;
}

std::optional<PngImage> Fail(const std::string& why)
{
    Log::Warning("[Png] Cannot decode image: " + why);
    return std::nullopt;
}

} // namespace

std::vector<std::uint8_t> Png::Encode(int width, int height, int channels,
                                      std::span<const std::uint8_t> pixels)
{
    std::vector<std::uint8_t> out;
    // The signs are tested first, so the casts in the size product cannot turn a negative into a
    // huge number. A larger buffer is accepted and its extra bytes are ignored.
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
        pixels.size() < std::size_t(width) * std::size_t(height) * std::size_t(channels)) {
        Log::Error("[Png] Encode called with a bad size or pixel buffer");
        return out;
    }
    out.insert(out.end(), kSignature, kSignature + 8);

    std::uint8_t header[13];
    auto put = [&](int at, std::uint32_t v) {
        header[at] = std::uint8_t(v >> 24); header[at + 1] = std::uint8_t(v >> 16);
        header[at + 2] = std::uint8_t(v >> 8); header[at + 3] = std::uint8_t(v);
    };
    put(0, std::uint32_t(width));
    put(4, std::uint32_t(height));
    header[8] = 8;                                  // bit depth
    header[9] = channels == 4 ? 6 : 2;              // colour type
    header[10] = 0; header[11] = 0; header[12] = 0; // deflate, adaptive filter, no interlace
    PutChunk(out, "IHDR", header, sizeof header);

    // Filter type 0 on every row keeps the encoder simple and the output deterministic.
    std::size_t stride = std::size_t(width) * std::size_t(channels);
    std::vector<std::uint8_t> raw;
    // One extra byte per row holds the filter type: a 2 by 2 RGB image has a stride of 6 and takes
    // 14 bytes.
    raw.reserve((stride + 1) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = pixels.data() + stride * std::size_t(y);
        raw.insert(raw.end(), row, row + stride);
    }
    // compressBound gives the worst case for the buffer; compress2 then overwrites packedSize with
    // the length really used, which is what goes into the chunk.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
        Log::Error("[Png] zlib could not compress the image");
        // Not out, which already holds the signature and header, so a failure never yields a
        // partial file.
        return {};
    }
    PutChunk(out, "IDAT", packed.data(), packedSize);
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

std::optional<PngImage> Png::Decode(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return Fail("no PNG signature");
    std::size_t at = 8;
    int width = 0, height = 0, depth = 0, type = -1, interlace = 0;
    std::vector<std::uint8_t> packed;
    std::vector<std::uint8_t> palette, paletteAlpha;
    bool ended = false;
    // 12 is the length, type and checksum around the data. This condition also keeps the
    // subtraction below from wrapping under zero.
    while (at + 12 <= bytes.size()) {
        std::uint32_t size = GetU32(bytes.data() + at);
        if (size > bytes.size() - at - 12) return Fail("chunk runs past the end");
        const std::uint8_t* type4 = bytes.data() + at + 4;
        const std::uint8_t* data = type4 + 4;
        uLong crc = crc32(crc32(0L, Z_NULL, 0), type4, size + 4);
        if (GetU32(data + size) != std::uint32_t(crc)) return Fail("bad chunk CRC");
        std::string name(reinterpret_cast<const char*>(type4), 4);
        // A header of another length is passed over, which leaves the width at 0 and ends in "bad
        // size".
        if (name == "IHDR" && size == 13) {
            // A value too big for int turns negative here and is refused by the size test after
            // the loop.
            width = int(GetU32(data));
            height = int(GetU32(data + 4));
            depth = data[8];
            type = data[9];
            interlace = data[12];
        } else if (name == "PLTE") {
            palette.assign(data, data + size);
        } else if (name == "tRNS") {
            paletteAlpha.assign(data, data + size);
        } else if (name == "IDAT") {
            // The compressed stream may be split over several chunks at any byte, so the pieces
            // are joined in file order before inflating.
            packed.insert(packed.end(), data, data + size);
        } else if (name == "IEND") {
            ended = true;
            break;
        }
        at += 12 + size;
    }
    if (!ended) return Fail("no end chunk");
    // The cap keeps the RGBA result within 16384 * 16384 * 4 bytes, which is 1 GiB.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return Fail("bad size");
    if (depth != 8 || interlace != 0) return Fail("only 8-bit images without interlacing are read");
    // Bytes per pixel as stored, since the depth is 8 bits; a palette image stores one index.
    int channels = 0;
    switch (type) {
    case 0: channels = 1; break;
    case 2: channels = 3; break;
    case 3: channels = 1; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: return Fail("unknown colour type");
    }
    if (type == 3 && palette.empty()) return Fail("palette image without a palette");

    std::size_t stride = std::size_t(width) * std::size_t(channels);
    std::vector<std::uint8_t> raw((stride + 1) * std::size_t(height));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // rawSize goes in as the room available and comes back as the bytes written, so the second
    // test catches a stream that ends early.
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size())
        return Fail("bad compressed data");

    std::vector<std::uint8_t> plain(stride * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        std::uint8_t filter = raw[(stride + 1) * std::size_t(y)];
        const std::uint8_t* src = raw.data() + (stride + 1) * std::size_t(y) + 1;
        std::uint8_t* dst = plain.data() + stride * std::size_t(y);
        const std::uint8_t* up = y > 0 ? dst - stride : nullptr;
        for (std::size_t x = 0; x < stride; ++x) {
            // Neighbours come from dst and the row above it, both already decoded, so rows must
            // run downwards and bytes left to right. The left neighbour is the same channel one
            // pixel back; outside the image it counts as 0.
            int a = x >= std::size_t(channels) ? dst[x - std::size_t(channels)] : 0;
            int b = up ? up[x] : 0;
            int c = (up && x >= std::size_t(channels)) ? up[x - std::size_t(channels)] : 0;
            int v = src[x];
            switch (filter) {
            case 0: break;
            case 1: v += a; break;
            case 2: v += b; break;
            // The sum is taken in int, so 200 and 100 average to 150 without wrapping.
            case 3: v += (a + b) / 2; break;
            case 4: v += Paeth(a, b, c); break;
            default: return Fail("unknown row filter");
            }
            // The cast keeps the low 8 bits, as filters work modulo 256: 300 becomes 44.
            dst[x] = static_cast<std::uint8_t>(v);
        }
    }

    PngImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    for (std::size_t i = 0, n = std::size_t(width) * std::size_t(height); i < n; ++i) {
        const std::uint8_t* s = plain.data() + i * std::size_t(channels);
        std::uint8_t* d = image.rgba.data() + i * 4;
        switch (type) {
        case 0: d[0] = d[1] = d[2] = s[0]; d[3] = 255; break;
        case 4: d[0] = d[1] = d[2] = s[0]; d[3] = s[1]; break;
        case 2: d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; d[3] = 255; break;
        case 6: std::memcpy(d, s, 4); break;
        case 3: {
            std::size_t k = s[0];
            // Tests the last of the entry's three bytes: with a 6-byte palette, index 1 reaches
            // byte 5 and passes, index 2 would need byte 8.
            if (k * 3 + 2 >= palette.size()) return Fail("palette index out of range");
            d[0] = palette[k * 3]; d[1] = palette[k * 3 + 1]; d[2] = palette[k * 3 + 2];
            // The alpha table may be shorter than the palette; entries past its end are opaque.
            d[3] = k < paletteAlpha.size() ? paletteAlpha[k] : 255;
            break;
        }
        }
    }
    return image;
}

} // namespace Platform
