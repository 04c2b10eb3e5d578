#include "flow/play/FrameRecorder.h"

#include "platform/engine/Log.h"
#include "platform/render/Png.h"
#include "platform/render/Texture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace Vevozer {

bool WriteOpaquePng(const Platform::Texture& image, const std::string& path)
{
    int w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0) {
        Platform::Log::Error("[FrameRecorder] Nothing to write to " + path);
        return false;
    }
    std::vector<std::uint8_t> rgb;
    rgb.reserve(std::size_t(w) * std::size_t(h) * 3);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            Platform::Color32 c = image.GetPixel32(x, y);
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    std::vector<std::uint8_t> png = Platform::Png::Encode(w, h, 3, rgb);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
        Platform::Log::Error("[FrameRecorder] Cannot write " + path);
        return false;
    }
    return true;
}

FrameRecorder::FrameRecorder(std::string directory, int every) : m_directory(std::move(directory)), m_every(every < 1 ? 1 : every)
{
    std::error_code error;
    std::filesystem::create_directories(m_directory, error);
    if (error) Platform::Log::Error("[FrameRecorder] Cannot make the folder " + m_directory + ": " + error.message());
}

bool FrameRecorder::FrameDone(const Platform::Texture& screen)
{
    int frame = m_frame++;
    if (frame % m_every != 0) return true;
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%05d.png", frame);
    std::string path = m_directory + name;
    if (!WriteOpaquePng(screen, path)) return false;
    ++m_written;
    m_lastPath = path;
    return true;
}

} // namespace Vevozer
