/*
 * Turns finished frames into numbered PNG files and, on request, into one contact sheet. FrameDone
 * writes a due frame through WriteOpaquePng, then shrinks it into a thumbnail held in memory;
 * WriteContactSheet later tiles those and saves the result through the same writer. The thumbnails
 * share one width and height, so KeepThumbnails belongs before the first frame to be kept, with
 * the width left alone after that.
 */
#include "flow/play/FrameRecorder.h"

#include "platform/engine/Log.h"
#include "platform/render/Png.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace Vevozer {

// Alpha is dropped by copying only three channels per pixel, so blending leftovers in the screen's
// alpha cannot make the file see-through.
bool WriteOpaquePng(const Platform::Texture& image, const std::string& path)
{
    int w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0) {
        Platform::Log::Error("[FrameRecorder] Nothing to write to " + path);
        return false;
    }
    std::vector<std::uint8_t> rgb;
    rgb.reserve(std::size_t(w) * std::size_t(h) * 3);
    // Texture rows count from the bottom and PNG rows from the top, so the highest row goes first.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            Platform::Color32 c = image.GetPixel32(x, y);
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    std::vector<std::uint8_t> png = Platform::Png::Encode(w, h, 3, rgb);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Catches a failed open too, since writing to a stream that did not open leaves it failed.
    if (!out) {
        Platform::Log::Error("[FrameRecorder] Cannot write " + path);
        return false;
    }
    return true;
}

// An interval below 1 becomes 1 because FrameDone divides by it. A folder that cannot be made is
// only logged here; the caller learns of it when a frame fails to write.
FrameRecorder::FrameRecorder(std::string directory, int every) : m_directory(std::move(directory)), m_every(every < 1 ? 1 : every)
{
    std::error_code error;
    std::filesystem::create_directories(m_directory, error);
    if (error) Platform::Log::Error("[FrameRecorder] Cannot make the folder " + m_directory + ": " + error.message());
}

bool FrameRecorder::FrameDone(const Platform::Texture& screen)
{
    // Skipped frames count too, so names carry the real frame number: an interval of 3 gives
    // 00000, 00003, 00006.
    int frame = m_frame++;
    if (frame % m_every != 0) return true;
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%05d.png", frame);
    std::string path = m_directory + name;
    if (!WriteOpaquePng(screen, path)) return false;
    ++m_written;
    m_lastPath = path;
    const int w = screen.Width(), h = screen.Height();
    if (m_thumbWidth > 0 && w > 0 && h > 0) {
        // The first thumbnail fixes the height for all: 160 wide from 1280x720 gives 90. A later
        // frame of another shape is stretched to fit.
        if (m_thumbs.empty()) m_thumbHeight = std::max(1, m_thumbWidth * h / w);
        // Each thumbnail pixel the mean of the frame's pixels it covers.
        std::vector<Platform::Color32> thumb(static_cast<std::size_t>(m_thumbWidth) * static_cast<std::size_t>(m_thumbHeight));
        for (int ty = 0; ty < m_thumbHeight; ++ty)
            for (int tx = 0; tx < m_thumbWidth; ++tx) {
                // At 1280 to 160, column 1 averages pixels 8 to 15. The max keeps one pixel per
                // box when the frame is narrower than the thumbnail.
                const int x0 = tx * w / m_thumbWidth, x1 = std::max(x0 + 1, (tx + 1) * w / m_thumbWidth);
                const int y0 = ty * h / m_thumbHeight, y1 = std::max(y0 + 1, (ty + 1) * h / m_thumbHeight);
                unsigned r = 0, g = 0, b = 0, n = 0;
                for (int y = y0; y < y1 && y < h; ++y)
                    for (int x = x0; x < x1 && x < w; ++x) {
                        Platform::Color32 c = screen.GetPixel32(x, y);
                        r += c.r, g += c.g, b += c.b, ++n;
                    }
                n = std::max(n, 1u);
                thumb[static_cast<std::size_t>(ty) * static_cast<std::size_t>(m_thumbWidth) + static_cast<std::size_t>(tx)] =
                    Platform::Color32(static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n), static_cast<std::uint8_t>(b / n), 255);
            }
        m_thumbs.push_back(std::move(thumb));
    }
    return true;
}

// A width of 0 stops the keeping of thumbnails.
void FrameRecorder::KeepThumbnails(int width) { m_thumbWidth = std::clamp(width, 0, 1024); }

bool FrameRecorder::WriteContactSheet(const std::string& path, int columns) const
{
    if (m_thumbs.empty()) {
        Platform::Log::Error("[FrameRecorder] No frames for a contact sheet at " + path);
        return false;
    }
    columns = std::clamp(columns, 1, static_cast<int>(m_thumbs.size()));
    // Rounds up so a part-filled last row counts: 10 thumbnails in 8 columns need 2 rows.
    const int rows = (static_cast<int>(m_thumbs.size()) + columns - 1) / columns;
    const int gap = 2;
    const int w = columns * (m_thumbWidth + gap) + gap, h = rows * (m_thumbHeight + gap) + gap;
    Platform::Texture2D sheet(w, h, Platform::TextureFormat::RGB24);
    std::vector<Platform::Color32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Platform::Color32(24, 24, 28, 255));
    for (std::size_t i = 0; i < m_thumbs.size(); ++i) {
        const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const int left = gap + column * (m_thumbWidth + gap);
        // With 2 rows of height 90 the sheet is 186 high, so row 0 starts at 94 and row 1 at 2.
        // Thumbnails are bottom-up like the sheet, so they copy without a flip.
        const int bottom = h - (row + 1) * (m_thumbHeight + gap); // the first row at the top
        for (int y = 0; y < m_thumbHeight; ++y)
            for (int x = 0; x < m_thumbWidth; ++x)
                pixels[static_cast<std::size_t>(bottom + y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(left + x)] =
                    m_thumbs[i][static_cast<std::size_t>(y) * static_cast<std::size_t>(m_thumbWidth) + static_cast<std::size_t>(x)];
    }
    sheet.SetPixels32(pixels);
    return WriteOpaquePng(sheet, path);
}

} // namespace Vevozer
