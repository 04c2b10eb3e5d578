/*
 * Packs a byte block into one gzip member with a single deflate call, and unpacks a run of members
 * chunk by chunk under an output limit set by the caller. Once zlib is initialised, the failure
 * paths release its state before returning, and partial output is not handed out.
 */
#include "core/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace Gzip {
namespace {
constexpr int kGzipWindow = 15 + 16; // zlib: 15-bit window, gzip wrapper
constexpr size_t kChunk = 16384;
} // namespace

std::optional<std::vector<uint8_t>> Compress(std::span<const uint8_t> bytes)
{
    // zlib counts input in a uInt, so a longer block would lose its high bits in the cast below.
    if (bytes.size() > UINT_MAX)
        return std::nullopt;
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(bytes.size())));
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&z, Z_FINISH);
    const size_t written = z.total_out;
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    out.resize(written);
    return out;
}

std::optional<std::vector<uint8_t>> Decompress(std::span<const uint8_t> stream, size_t maxOutput)
{
    std::vector<uint8_t> out;
    size_t offset = 0;
    if (stream.empty())
        return std::nullopt;
    // Members follow each other until the input ends.
    while (offset < stream.size()) {
        z_stream z{};
        if (inflateInit2(&z, kGzipWindow) != Z_OK)
            return std::nullopt;
        const size_t left = stream.size() - offset;
        z.next_in = const_cast<Bytef*>(stream.data() + offset);
        z.avail_in = static_cast<uInt>(std::min<size_t>(left, UINT_MAX));
        int rc = Z_OK;
        uint8_t chunk[kChunk];
        while (rc != Z_STREAM_END) {
            z.next_out = chunk;
            z.avail_out = kChunk;
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END) {
                inflateEnd(&z);
                return std::nullopt; // damaged, or cut short (Z_BUF_ERROR with no input left)
            }
            const size_t produced = kChunk - z.avail_out;
            // Checked before appending, so out stays within maxOutput: with 20000 allowed, a first
            // chunk of 16384 passes and a second full one is refused.
            if (out.size() + produced > maxOutput) {
                inflateEnd(&z);
                return std::nullopt;
            }
            out.insert(out.end(), chunk, chunk + produced);
            if (rc == Z_OK && produced == 0 && z.avail_in == 0) {
                inflateEnd(&z);
                return std::nullopt;
            }
        }
        // total_in counts just the bytes this member used, so the next pass starts at the
        // following header. Stray bytes there make inflate fail, which rejects the whole stream.
        offset += static_cast<size_t>(z.total_in);
        inflateEnd(&z);
    }
    return out;
}

} // namespace Gzip
