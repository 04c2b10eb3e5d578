#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vumo {

// A text packed as Base64 of: the text's byte count (32-bit little-endian) and a gzip stream of
// its bytes. Texts are UTF-8; for ASCII the count equals the character count.
class Zipper {
public:
    // Largest text unzipped, whatever the count claims: a zipped text is a snapshot of a few
    // kilobytes, and deflate packs a thousand zero bytes into one.
    static constexpr size_t kMaxTextBytes = 64u << 20;

    static std::optional<std::string> ZipString(std::string_view text);
    // None, with a log line, for text that is not Base64, a negative or implausible count, a
    // damaged or cut gzip stream, or a stream whose length differs from the count.
    static std::optional<std::string> UnzipString(std::string_view text);
};

} // namespace Vumo
