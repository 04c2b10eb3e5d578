/*
 * Packs text into a Base64 string and back, with a four-byte length in front of the gzip data.
 * Zipping writes the length and then the stream; unzipping checks the length before it
 * decompresses and compares it with the result afterwards. Each failure is logged and gives an
 * empty optional.
 */
#include "core/Zipper.h"

#include "core/Base64.h"
#include "core/Gzip.h"
#include "core/Utf8.h"
#include "platform/engine/Log.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace Vumo {

std::optional<std::string> Zipper::ZipString(std::string_view text)
{
    // The count is read back as a signed 32-bit number, so a longer text would come out negative.
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        Platform::Log::Error("[Zipper] text too long to zip");
        return std::nullopt;
    }
    auto packed = Gzip::Compress(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    if (!packed) {
        Platform::Log::Error("[Zipper] compression failed");
        return std::nullopt;
    }
    // Low byte first: 300 is stored as 2C 01 00 00.
    const uint32_t count = static_cast<uint32_t>(text.size());
    std::vector<uint8_t> bytes{static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
                               static_cast<uint8_t>(count >> 16), static_cast<uint8_t>(count >> 24)};
    bytes.insert(bytes.end(), packed->begin(), packed->end());
    return Base64::Encode(bytes);
}

std::optional<std::string> Zipper::UnzipString(std::string_view text)
{
    auto bytes = Base64::Decode(text);
    if (!bytes) {
        Platform::Log::Warning("[Zipper] not Base64 text");
        return std::nullopt;
    }
    if (bytes->size() < 4) {
        Platform::Log::Warning("[Zipper] zipped text too short");
        return std::nullopt;
    }
    const auto& b = *bytes;
    const int32_t count = static_cast<int32_t>(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                                               (uint32_t(b[3]) << 24));
    const std::span<const uint8_t> stream(b.data() + 4, b.size() - 4);
    // The negative test comes first because the casts after it would turn -1 into a huge size. The
    // product is taken in 64 bits so it does not wrap where size_t is 32 bits wide.
    if (count < 0 || static_cast<uint64_t>(count) > static_cast<uint64_t>(stream.size()) * Gzip::kMaxExpansion ||
        static_cast<size_t>(count) > kMaxTextBytes) {
        Platform::Log::Warning("[Zipper] zipped text has a bad length");
        return std::nullopt;
    }
    auto plain = Gzip::Decompress(stream, static_cast<size_t>(count));
    if (!plain || plain->size() != static_cast<size_t>(count)) {
        Platform::Log::Warning("[Zipper] zipped text is damaged");
        return std::nullopt;
    }
    std::string out(plain->begin(), plain->end());
    // ZipString does not check its input, so invalid bytes can arrive here; each one becomes a
    // question mark.
    if (!Utf8::IsValid(out))
        out = Utf8::Sanitize(out, "?");
    return out;
}

} // namespace Vumo
