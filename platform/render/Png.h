#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

// An 8-bit image in rows from the top, 4 bytes (RGBA) per pixel.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// PNG files through zlib: encoding writes 8-bit RGBA (colour type 6) or RGB (colour type 2)
// without interlacing; decoding reads 8-bit grey, grey-alpha, RGB, RGBA and palette images
// without interlacing, checking every chunk's CRC.
class Png {
public:
    // `pixels` holds width × height × channels bytes, rows from the top; channels is 3 or 4.
    static std::vector<std::uint8_t> Encode(int width, int height, int channels,
                                            std::span<const std::uint8_t> pixels);
    // None for anything that is not a PNG this reader understands; logs why.
    static std::optional<PngImage> Decode(std::span<const std::uint8_t> bytes);
};

} // namespace Platform
